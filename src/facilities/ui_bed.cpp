/*
 * Runs the sleep screen, turning a chosen number of hours into state gains, a wood cost in winter
 * and spent time. UpdateBedUI reads level, season and heating into fields that the other methods
 * rely on, and sets the choice back to one hour. The slider and both buttons go through
 * OnSliderValueChange, which clamps the hours and has UpdateGetAndCost rebuild the gains that
 * Sleep later applies. OnShow subscribes to state and time events and OnHide drops them.
 */
#include "facilities/ui_bed.h"

#include <algorithm>
#include <cmath>

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "facilities/facility_util.h"

using namespace platform::ui;

namespace {
constexpr const char* kHeatedBed = "heatedBed";
}

UIBed::UIBed() = default;

// The paths given to SetText, Find and OnClick follow this nesting, so moving or renaming a node
// means changing them too. The winter tips lie outside SleepArea to stay visible when that area is
// hidden.
NodeSpec UIBed::Layout() const {
  return Panel("UIBed", {
                            Label("Title").Style("title"),
                            Label("Level"),
                            Column("SleepArea",
                                   {
                                       SliderBar("HourSlider", 1, 24, true),
                                       Row("HourRow",
                                           {
                                               Btn("MinusBtn", "-"),
                                               Label("Hour"),
                                               Btn("PlusBtn", "+"),
                                           }),
                                       Label("GetCost"),
                                       Btn("SleepBtn").Style("primary"),
                                   }),
                            Label("WinterTip"),
                            Label("WinterWoodTip"),
                            FacilityUpgrade::Layout("Upgrade"),
                            Btn("BackBtn"),
                        });
}

void UIBed::BtnEvent() {
  OnClick("BackBtn", [this] {
    UIServices::PlaySound("pick");
    Hide();
  });
  // The buttons need no bounds of their own: at 1 hour, minus asks for 0 and the clamp gives 1
  // again.
  OnClick("SleepArea/HourRow/PlusBtn", [this] { OnSliderValueChange(sleepTime + 1.0f); });
  OnClick("SleepArea/HourRow/MinusBtn", [this] { OnSliderValueChange(sleepTime - 1.0f); });
  OnClick("SleepArea/SleepBtn", [this] { Sleep(); });
  if (auto* slider = Get<platform::Slider>("SleepArea/HourSlider")) {
    slider->onValueChanged().AddListener([this](float v) { OnSliderValueChange(v); });
  }
  upgrade.Bind(Find("Upgrade"));
  // A new level changes the gain multiplier, so the bed part is redrawn along with the upgrade
  // part.
  upgrade.onUpgraded = [this] {
    if (!IsShow()) return;
    UpdateBedUI();
    upgrade.UpdateUpgrade();
  };
}

void UIBed::OnShow() {
  auto& bus = BrelkEvent::EventManager::Instance();
  // OnHide builds its handlers anew from the same object and methods, so unregistering relies on
  // such handlers comparing equal.
  auto onState = BrelkEvent::EventHandler::Of(this, &UIBed::OnStateChange);
  auto onTime = BrelkEvent::EventHandler::Of(this, &UIBed::OnTimeChange);
  // Showing an open bed again must not subscribe twice.
  bus.UnRegister(GameEvents::kStateChange, onState);
  bus.UnRegister(GameEvents::kTimeChange, onTime);
  bus.Register(GameEvents::kStateChange, onState);
  bus.Register(GameEvents::kTimeChange, onTime);
}

void UIBed::OnHide() {
  auto& bus = BrelkEvent::EventManager::Instance();
  bus.UnRegister(GameEvents::kStateChange,
                 BrelkEvent::EventHandler::Of(this, &UIBed::OnStateChange));
  bus.UnRegister(GameEvents::kTimeChange, BrelkEvent::EventHandler::Of(this, &UIBed::OnTimeChange));
}

void UIBed::Show() {
  sleepTime = 1;
  Screen::Show();
}

void UIBed::UpdateUI() {
  UpdateBedUI();
  upgrade.UpdateUpgrade();
}

// Levels above 4 also fall to the default of 1, so adding a bed level needs a new case here.
float UIBed::SleepGetMul(int level) {
  switch (level) {
    case 1:
      return 1.5f;
    case 2:
      return 2.0f;
    case 3:
      return 2.5f;
    case 4:
      return 3.0f;
    default:
      return 1.0f;
  }
}

void UIBed::SetHourLabel() {
  SetText("SleepArea/HourRow/Hour",
          std::to_string(sleepTime) + Localization::Instance().GetString("hour"));
}

void UIBed::UpdateBedUI() {
  auto& game = GameManager::Instance();
  auto& loc = Localization::Instance();
  bedLevel = game.GetBuindingLevel("sleepPlace");
  inWinter = game.curSeason == "winter";
  heatedBed = game.HasScience(kHeatedBed);

  const BuildingData* building = DBManager::Instance().GetBuildingData("sleepPlace");
  SetText("Title", building ? building->name : "");
  SetText("BackBtn", UIServices::TextOr("back", "Back"));
  SetText("SleepArea/SleepBtn", UIServices::TextOr("btn_sleep", "Sleep"));
  SetText("Level", loc.Format("bed_level", loc.GetString("bed_" + std::to_string(bedLevel))));

  sleepTime = 1;
  if (auto* slider = Get<platform::Slider>("SleepArea/HourSlider")) {
    // Set silently, since a reported move would run OnSliderValueChange in the middle of this
    // redraw.
    slider->SetValueWithoutNotify(1);
  }
  SetHourLabel();
  // Both tips are cleared first, as either may be left from a draw in another season.
  SetText("WinterTip", "");
  SetText("WinterWoodTip", "");

  platform::Node* area = Find("SleepArea");
  // This path returns with the gains, canSleep and maxSleepTime as they were, so Sleep has to test
  // for an unheated winter bed itself.
  if (inWinter && !heatedBed) {
    area->SetActive(false);
    const ScienceTableData* science = DBManager::Instance().GetScienceTableData(kHeatedBed);
    SetText("WinterTip", loc.Format("bed_winter_tip", science ? science->name : kHeatedBed));
    return;
  }
  area->SetActive(true);
  if (inWinter) SetText("WinterWoodTip", loc.GetString("bed_winter_wood_tip"));
  UpdateGetAndCost();
  // maxSleepTime starts at 0, and until it is filled in the clamp holds the choice at 1 hour.
  GetMaxSleepTime();
}

void UIBed::UpdateGetAndCost() {
  auto& loc = Localization::Instance();
  const double m = SleepGetMul(bedLevel);
  const int h = sleepTime;
  // The floor is taken of the whole sleep, not of each hour. At level 1, 3 hours give 1.5 x 10 x 3
  // = 45 "ps" and 1.5 x 0.5 x 3 = 2.25, so 2, of "hp" and "san"; rounding by the hour would give 0
  // of both.
  sleepGetList = {
      {"ps", static_cast<int>(std::floor(m * 10 * h))},
      {"hp", static_cast<int>(std::floor(m * 0.5 * h))},
      {"san", static_cast<int>(std::floor(m * 0.5 * h))},
  };
  std::string getText = loc.GetString("get");
  for (const auto& gain : sleepGetList) {
    getText += Localization::FormatText(
        " {0}:{1} ", {FacilityUtil::StateName(gain.bKey), std::to_string(gain.bValue)});
  }
  if (inWinter && heatedBed) {
    auto check = FacilityUtil::DescribeRequire("wood:" + std::to_string(h), false, false);
    canSleep = check.conform;
    cantSleepTip = check.notConformTip;
    std::string cost = Localization::FormatText("{0}:{1}", {loc.GetString("cost"), check.text});
    SetText("SleepArea/GetCost", Localization::FormatText("{0}\n{1}", {getText, cost}));
  } else {
    // Without a wood cost nothing is short, so a refusal left from an earlier winter draw is taken
    // back.
    canSleep = true;
    cantSleepTip.clear();
    SetText("SleepArea/GetCost", getText);
  }
}

void UIBed::GetMaxSleepTime() {
  maxSleepTime = GameManager::Instance().GetMaxTimeCanUse();
}

void UIBed::OnSliderValueChange(float v) {
  int wanted = FacilityUtil::CeilTolerant(v);
  // The lower bound is applied last and wins: with a limit of 6 a wish for 9 gives 6, while a
  // limit of 0 still gives 1, which Sleep then refuses.
  sleepTime = std::max(1, std::min(maxSleepTime, wanted));
  if (auto* slider = Get<platform::Slider>("SleepArea/HourSlider")) {
    // Moves the handle to the clamped hour without calling this method again.
    slider->SetValueWithoutNotify(static_cast<float>(sleepTime));
  }
  SetHourLabel();
  UpdateGetAndCost();
}

void UIBed::Sleep() {
  UIServices::PlaySound("pick");
  if (maxSleepTime < sleepTime) return;
  if (inWinter && !heatedBed) return;  // the sleep area is hidden then; nothing to do
  // The wood may have moved since the cost was shown (the big box can be open too): check again.
  UpdateGetAndCost();
  if (!canSleep) {
    UIServices::ShowTip(Localization::Instance().GetString("tip_no_more_wood"), 1);
    return;
  }
  auto& game = GameManager::Instance();
  // Copied because UseTime can bring a change of season, and the redraw in OnTimeChange sets
  // sleepTime back to 1.
  const int hours = sleepTime;
  // Winter alone is enough of a test here, as an unheated bed has already returned above.
  if (inWinter) game.UseItem("wood", hours, ItemUseSource::BagAndBox);
  // A state event during this loop changes only maxSleepTime, not the list being walked. Time is
  // spent after the loop because a redraw then may rebuild the list.
  for (const auto& gain : sleepGetList)
    game.PlayerStateChange(gain.bKey, static_cast<float>(gain.bValue), false);
  game.UseTime(static_cast<float>(hours), {}, Localization::Instance().GetString("time_sleep"));
  // The screen may have been closed while the time passed; a closed one is not redrawn.
  if (!IsShow()) return;
  UpdateBedUI();
  upgrade.UpdateUpgrade();
}

void UIBed::Upgrade() {
  upgrade.Upgrade();
}

void UIBed::OnStateChange() {
  // Only the limit is renewed, and the chosen hours stay. If 8 are chosen and the limit drops to
  // 5, Sleep refuses until the choice is changed or redrawn.
  GetMaxSleepTime();
}

void UIBed::OnTimeChange() {
  // A season that turns while the bed is open (a long sleep into winter) changes what the bed
  // allows; redraw then.
  bool winterNow = GameManager::Instance().curSeason == "winter";
  // Compared with the season of the last draw. Redrawing at every time change would throw away the
  // hours the player has picked.
  if (winterNow != inWinter) UpdateBedUI();
}
