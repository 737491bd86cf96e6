#pragma once
// The place screen: what can be done where the character stands. Events first, then the
// resources, the things lying about and the hunt, as the towns allow (see
// PlaceRules::GetCampSwitches); at the dungeon entrance the dungeons. The go-home button spends
// the travel time back.
#include <memory>
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/singleton.h"
#include "world/ui_place_item.h"

class UIPlace : public Singleton<UIPlace>, public Screen {
 public:
  // Arrival: marks the place visited, builds the entries, shows the screen, makes it the current
  // place (PlaceChange) and rebuilds on every state change while shown.
  void Show(const std::string& placeId);
  // Shows the place screen again after a battle or another screen, without arrival effects.
  void Show() override;
  void UpdateUI() override;
  void Hide() override;
  // Hides at once and spends the way back; the character is home when the time has passed.
  void GoHome();

  // The place shown (or last shown); empty before the first arrival.
  const std::string& placeId() const { return placeId_; }
  // The entries in use, in screen order (the Dark dungeon, when there, comes first).
  std::vector<UIPlaceItem*> ShownItems() const;

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnShow() override;
  void OnHide() override;

 private:
  UIPlaceItem* GetPlaceItem();
  void OnStateChange();

  std::string placeId_;
  const PlaceData* placeData_ = nullptr;
  std::vector<std::unique_ptr<UIPlaceItem>> placeItemList;
  size_t curPlaceItemIndex = 0;
};
