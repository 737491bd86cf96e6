#pragma once
// The bed: sleep a chosen number of hours to win back stamina, health and sanity. A better bed
// gives more per hour; in winter only a heated bed lets the player sleep, and it burns one wood
// per hour.
#include <string>

#include "app/event_manager.h"
#include "app/screen.h"
#include "app/singleton.h"
#include "data/brelk_value.h"
#include "facilities/facility_upgrade.h"

class UIBed : public Singleton<UIBed>, public Screen {
 public:
  UIBed();

  void Show() override;
  void UpdateUI() override;

  void UpdateBedUI();
  void UpdateGetAndCost();
  void GetMaxSleepTime();
  void OnSliderValueChange(float v);
  void Sleep();
  void Upgrade();

  // Gain multiplier of a bed level: 1.5, 2, 2.5, 3 at levels 1 to 4, else 1.
  static float SleepGetMul(int level);

  int bedLevel = 0;
  int sleepTime = 1;
  int maxSleepTime = 0;
  bool inWinter = false;
  bool heatedBed = false;
  BrelkCountList sleepGetList;
  bool canSleep = true;
  std::string cantSleepTip;
  FacilityUpgrade upgrade{"sleepPlace"};

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnShow() override;
  void OnHide() override;

 private:
  void OnStateChange();
  void OnTimeChange();
  void SetHourLabel();
};
