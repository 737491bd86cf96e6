#pragma once
// The dungeon screen: the floor line (floor, rooms visited, deepest floor, a bar filling towards
// the floor's end), what the current room holds, its item grid, the room's buttons and the four
// move buttons. A sheet over the lower part of the home screen, so the bag stays in view and its
// stacks can be tapped into the grid (or offered to a seller). DungeonManager holds the room;
// this screen draws it and sends the buttons.
#include "app/screen.h"
#include "app/singleton.h"
#include "core/ui_item.h"

class UIDungeon : public Singleton<UIDungeon>, public Screen {
 public:
  UIDungeon();
  ~UIDungeon();

  void UpdateUI() override;
  void Hide() override;
  // The grid's side of the item transfers.
  void AddItem(const std::string& id, int amount);
  void RemoveItem(const std::string& id, int amount);
  bool GridIsShow() const;
  // Registers the grid with the item cells' tap handler.
  static void RegisterItemGrid();

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnShow() override;
  void OnHide() override;

 private:
  void Choice(const char* choice);
  void UpdateFloorLine();
  void UpdateGrid();
  void OnUpdateBag();
  // The rope's hours and the states at the bottom (eating while choosing changes them).
  void UpdateRopePreview();
  PendingItemGrid grid_;
  PendingItemGrid tradeGrid_;
  // Set while the screen writes its controls, so the slider's own notices are not taken for moves.
  bool updating_ = false;
};
