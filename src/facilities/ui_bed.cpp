/*
 * Runs the sleep screen around one value, sleepTime, which the slider, the buttons, the labels and
 * the plan all follow. UpdateBedUI redraws from BedRules and puts the hours back to 1, while a
 * change of hours goes through OnSliderValueChange, which clamps it and works out gains, cost and
 * preview again. Sleep hands the hours to BedRules and redraws according to the outcome. Between
 * OnShow and OnHide the screen also follows state and time events.
 */
#include "facilities/ui_bed.h"

#include <algorithm>

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/state_preview.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "facilities/bed_rules.h"
#include "facilities/facility_util.h"

using namespace platform::ui;

UIBed::UIBed() = default;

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
                                       // The states on waking, gains and the night included.
                                       Label("Preview").Style("caption"),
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
  // Both buttons share the slider's handler and so its clamp: minus at 1 hour asks for 0 and stays
  // at 1.
  OnClick("SleepArea/HourRow/PlusBtn", [this] { OnSliderValueChange(sleepTime + 1.0f); });
  OnClick("SleepArea/HourRow/MinusBtn", [this] { OnSliderValueChange(sleepTime - 1.0f); });
  OnClick("SleepArea/SleepBtn", [this] { Sleep(); });
  if (auto* slider = Get<platform::Slider>("SleepArea/HourSlider")) {
    slider->onValueChanged().AddListener([this](float v) { OnSliderValueChange(v); });
  }
  upgrade.Bind(Find("Upgrade"));
  // A new level can change what the bed offers, so the sleep part is redrawn along with the
  // upgrade part, and the chosen hours return to 1.
  upgrade.onUpgraded = [this] {
    if (!IsShow()) return;
    UpdateBedUI();
    upgrade.UpdateUpgrade();
  };
}

void UIBed::OnShow() {
  auto& bus = BrelkEvent::EventManager::Instance();
  // Handlers are built anew from the same object and method each time; UnRegister, here and in
  // OnHide, relies on such handlers matching the registered ones.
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

void UIBed::SetHourLabel() {
  SetText("SleepArea/HourRow/Hour",
          std::to_string(sleepTime) + Localization::Instance().GetString("hour"));
}

void UIBed::UpdateBedUI() {
  auto& loc = Localization::Instance();
  bedLevel = BedRules::Level();
  // The season drawn is remembered because OnTimeChange compares against it to notice a turn.
  inWinter = BedRules::InWinter();
  heatedBed = BedRules::HasHeatedBed();

  const BuildingData* building = DBManager::Instance().GetBuildingData(BedRules::kBuilding);
  SetText("Title", building ? building->name : "");
  SetText("BackBtn", UIServices::TextOr("back", "Back"));
  SetText("SleepArea/SleepBtn", UIServices::TextOr("btn_sleep", "Sleep"));
  SetText("Level", loc.Format("bed_level", loc.GetString("bed_" + std::to_string(bedLevel))));

  sleepTime = 1;
  if (auto* slider = Get<platform::Slider>("SleepArea/HourSlider")) {
    // Notifying would run OnSliderValueChange, which builds a plan and fills the cost before the
    // season has been checked below.
    slider->SetValueWithoutNotify(1);
  }
  SetHourLabel();
  SetText("WinterTip", "");
  SetText("WinterWoodTip", "");

  platform::Node* area = Find("SleepArea");
  // When the season forbids sleeping, the whole sleep area is hidden and the tip names the
  // research that would allow it, or its raw key if the table has no such row. The early return
  // skips the plan and the hour limit.
  if (!BedRules::SeasonAllows()) {
    area->SetActive(false);
    const ScienceTableData* science =
        DBManager::Instance().GetScienceTableData(BedRules::kHeatedBed);
    SetText("WinterTip",
            loc.Format("bed_winter_tip", science ? science->name : BedRules::kHeatedBed));
    return;
  }
  area->SetActive(true);
  if (inWinter) SetText("WinterWoodTip", loc.GetString("bed_winter_wood_tip"));
  UpdateGetAndCost();
  GetMaxSleepTime();
}

void UIBed::UpdateGetAndCost() {
  auto& loc = Localization::Instance();
  // Gains, cost text, preview and canSleep are all taken from this one plan, so they describe the
  // same number of hours. A plan without a cost drops the second line of the label.
  const BedRules::SleepPlan plan = BedRules::Plan(sleepTime);
  sleepGetList = plan.gains;
  std::string getText = loc.GetString("get");
  for (const auto& gain : sleepGetList) {
    getText += Localization::FormatText(
        " {0}:{1} ", {FacilityUtil::StateName(gain.bKey), std::to_string(gain.bValue)});
  }
  UpdatePreview(plan);
  canSleep = plan.costCheck.conform;
  cantSleepTip = plan.costCheck.notConformTip;
  if (!plan.cost.empty()) {
    std::string cost =
        Localization::FormatText("{0}:{1}", {loc.GetString("cost"), plan.costCheck.text});
    SetText("SleepArea/GetCost", Localization::FormatText("{0}\n{1}", {getText, cost}));
  } else {
    SetText("SleepArea/GetCost", getText);
  }
}

void UIBed::UpdatePreview(const BedRules::SleepPlan& plan) {
  const std::string after = StatePreview::Line(static_cast<float>(sleepTime), plan.gains);
  SetText("SleepArea/Preview", after);
  // An empty preview is hidden rather than left as a blank label.
  Find("SleepArea/Preview")->SetActive(!after.empty());
}

void UIBed::GetMaxSleepTime() {
  maxSleepTime = BedRules::MaxHours();
}

void UIBed::OnSliderValueChange(float v) {
  // The outer max wins, so the result is at least 1 even when maxSleepTime is 0. With a limit of
  // 8, a value of 9 gives 8 and 0 gives 1.
  sleepTime = std::max(1, std::min(maxSleepTime, FacilityUtil::CeilTolerant(v)));
  if (auto* slider = Get<platform::Slider>("SleepArea/HourSlider")) {
    // The slider runs to 24 whatever the limit, so the clamped value is written back to pull its
    // handle into line; doing it without notifying keeps this handler from calling itself.
    slider->SetValueWithoutNotify(static_cast<float>(sleepTime));
  }
  SetHourLabel();
  UpdateGetAndCost();
}

void UIBed::Sleep() {
  UIServices::PlaySound("pick");
  // The rule checks again: the wood may have moved since the cost was shown (the big box can be
  // open too), and the states may have changed.
  RuleOutcome done = BedRules::Sleep(sleepTime);
  if (!done) {
    if (!done.tip.empty()) UIServices::ShowTip(done.tip, done.tipSeconds);
    // A refusal keeps the chosen hours and only refreshes gains and cost. Success takes the full
    // redraw further down, which starts again at 1 hour and also updates the upgrade part, since
    // sleeping may have used up wood it needs.
    if (IsShow()) UpdateGetAndCost();
    return;
  }
  if (!IsShow()) return;
  UpdateBedUI();
  upgrade.UpdateUpgrade();
}

void UIBed::Upgrade() {
  upgrade.Upgrade();
}

void UIBed::OnStateChange() {
  GetMaxSleepTime();
  // New states move the hour limit and the preview but leave the chosen hours alone. Out of season
  // the preview sits in the hidden area, so no plan is made.
  if (BedRules::SeasonAllows()) UpdatePreview(BedRules::Plan(sleepTime));
}

void UIBed::OnTimeChange() {
  // A season that turns while the bed is open (a long sleep into winter) changes what the bed
  // allows; redraw then.
  bool winterNow = BedRules::InWinter();
  // Redrawing only on a turn of season matters because UpdateBedUI resets the hours; doing it at
  // every time change would throw away the player's choice.
  if (winterNow != inWinter) UpdateBedUI();
}
