#pragma once
// The bag grid of the main screen: always exactly `bagSize` cells, the bag's entries first and
// empty cells after them, and the lock switch. While the lock is on, tapping a bag cell only
// shows the item's details and never moves it.
#include <vector>

#include "app/singleton.h"
#include "core/ui_ctrl.h"

class UIItem;

class Bag : public Singleton<Bag>, public MainPanel {
 public:
  void Init();
  void UpdateBag();
  // Showing sets the switch off (and the lock with it); then the switch is shown or hidden.
  void ShowLock(bool isShow);
  // Gives every cell back to the pool.
  void ReleaseUIItem();

  std::vector<UIItem*> itemList;
  bool lockBag = false;

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnShow() override;
  void OnHide() override;
  void UpdateUI() override;

 private:
  platform::Node* gridTsf();
  platform::Toggle* lockToggle();
};
