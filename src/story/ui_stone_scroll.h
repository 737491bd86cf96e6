#pragma once
// The stone scroll: names the five elemental stones; touching a point shows that stone's details.
#include "app/screen.h"
#include "app/singleton.h"

class UIStoneScroll : public Singleton<UIStoneScroll>, public Screen {
 public:
  void Show() override;
  void BackBtnPress();
  // Shows the details of the stone of point `point` (1 to 5).
  void PointBtnPress(int point);

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
};
