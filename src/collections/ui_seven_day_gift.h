#pragma once
// The seven-day gift calendar met at a place: seven days with their gifts and claim buttons. A
// claimed gift is handed over on the loot screen (WorldHooks::showLoot), from which the player
// takes it into the bag.
#include <functional>
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/singleton.h"
#include "data/brelk_value.h"

class UISevenDayGift : public Singleton<UISevenDayGift>, public Screen {
 public:
  void UpdateUI() override;
  void BackBtnPress();
  // The claim button of a day.
  void ActBtnPress(int day);

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
};
