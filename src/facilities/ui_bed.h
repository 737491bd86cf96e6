#pragma once
// The bed's screen: the level, an hour slider, what the sleep gives and costs, the upgrade area.
// What a sleep gives and costs, and the sleep itself, are the bed rules (facilities/bed_rules.h).
#include <string>

#include "app/event_manager.h"
#include "app/screen.h"
#include "app/singleton.h"
#include "data/brelk_value.h"
#include "facilities/bed_rules.h"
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
  // The states on waking from the sleep the slider shows.
  void UpdatePreview(const BedRules::SleepPlan& plan);
};
