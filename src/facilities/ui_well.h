#pragma once
// The well: its level, the water it adds each day and the water cell (a tap draws it all into the
// bag); in winter only the frozen-well hint. Carries the shared upgrade area.
#include "app/screen.h"
#include "app/singleton.h"
#include "facilities/facility_upgrade.h"

class UIItem;

class UIWell : public Singleton<UIWell>, public Screen {
 public:
  UIWell();

  void Hide() override;
  void UpdateUI() override;
  void UpdateWell();

  FacilityUpgrade upgrade{"well"};

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  UIItem* water_ = nullptr;
};
