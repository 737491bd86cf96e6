#pragma once
// The place list: every place the player can travel to from home, with its travel time and a
// preview of what lies there. Opened by the home screen's go-out button (`GoOut`).
#include <memory>
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/singleton.h"
#include "world/ui_place_list_item.h"

class UIPlaceList : public Singleton<UIPlaceList>, public Screen {
 public:
  // The home screen's go-out button: saves first when the go-out save switch is on, opens the
  // list, shows a random tip in the details panel and plays "pick".
  void GoOut();

  // Rebuilds the list: one entry per listed place, in table order; entries are reused and the
  // surplus ones hidden.
  void UpdateUI() override;

  // The entries in use, in list order (for the front-end's tests).
  std::vector<UIPlaceListItem*> ShownItems() const;

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnShow() override;
  void OnHide() override;

 private:
  UIPlaceListItem* GetItem(size_t index);
  // Eating or drinking while the list is open changes what each journey leaves; an hour passing
  // redraws the previews once, when its step is over.
  void OnStateChange();

  std::vector<std::unique_ptr<UIPlaceListItem>> placeListItemList;
  size_t shownCount_ = 0;
};
