#pragma once
// The big box: the home's second item store. One item cell per box cell (16 + 4 per level), a
// sort button, a store-everything button and the shared upgrade area.
//
// Single stacks move through the item cells' tap handler (core/ui_item.h): while the box is open
// a tap on a bag stack moves the whole stack in, a tap on a box cell moves it back to the bag.
// `InstallHomeHooks` tells that handler when the box is open and how to redraw it.
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/singleton.h"
#include "facilities/facility_upgrade.h"

class UIItem;

class UIBigBox : public Singleton<UIBigBox>, public Screen {
 public:
  UIBigBox();
  ~UIBigBox();

  void UpdateUI() override;
  // The back button.
  void Back();

  // Redraws the cells from the player's box list.
  void UpdateBigBox();
  // The sort and store-everything buttons: the storage rules (facilities/storage_rules.h).
  void SortBigBox();
  void AllIn();
  void Upgrade();

  // Gives every cell back to the widget pool (the interface is reset for a load, a restart or
  // a new generation); the next redraw takes fresh ones.
  void ReleaseUIItem();

  // The cells drawn: the capacity, or more when an old save holds more stacks than the box has
  // cells.
  std::vector<UIItem*> itemList;

  int level = 0;
  FacilityUpgrade upgrade{"bigBox"};

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnShow() override;
  void OnHide() override;

 private:
  void OnUpdateBag();
};
