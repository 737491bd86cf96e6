#pragma once
// The item handbook: every item the player has ever had, by class (all, weapons, equipment, raw
// meat, cooked food, food, other), with the count shown against the table's total. Items recorded
// since the book was last drawn carry a "new" mark once. Tapping an entry opens its info panel.
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/singleton.h"
#include "collections/handbook_list.h"
#include "collections/handbook_rules.h"

class UIItemHandbook : public Singleton<UIItemHandbook>, public Screen {
 public:
  void Show() override;
  void UpdateUI() override;
  void SelectClass(HandBookType type);
  // An item recorded for the first time: highlighted at the next drawing.
  void AddNewItemId(const std::string& id);
  void BackBtnPress();
  // Forgets the highlights (a game was brought up: nothing loaded is new).
  void ClearNew() { newItemList.clear(); }
  void PressEntry(size_t index);

  // The ids on show, in order, and whether each is highlighted.
  const std::vector<std::string>& ShownIds() const { return list_.ShownIds(); }
  bool IsHighlighted(size_t index) const { return list_.IsHighlighted(index); }

  HandBookType curSelectType = HandBookType::All;
  std::vector<const ItemData*> allItemData;
  std::vector<std::string> newItemList;

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  HandbookList list_;
};
