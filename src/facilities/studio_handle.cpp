#include "facilities/studio_handle.h"

#include <cmath>

#include "app/event_manager.h"
#include "app/localization.h"
#include "core/game_manager.h"
#include "core/state_preview.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "facilities/facility_util.h"
#include "facilities/research_rules.h"
#include "facilities/studio.h"

using namespace platform::ui;

NodeSpec StudioHandle::Layout() const {
  return Panel("StudioHandle",
               {
                   Label("FinishedTitle").Style("caption"),
                   Label("Name").Style("title"),
                   Label("RequireTitle").Style("caption"),
                   Label("Require"),
                   Row("CountRow", {Label("CountTitle").Style("caption"), Label("Count")}),
                   SliderBar("CountSlider", 1, 1, true),
                   Row("TimeRow", {Label("TimeTitle").Style("caption"), Label("Time")}),
                   Label("Preview").Style("caption"),
                   Btn("HandleBtn").Style("primary"),
               })
      .Style("card");
}

platform::Node& StudioHandle::Parent() const {
  return *Studio::Instance().root();
}

void StudioHandle::BtnEvent() {
  OnClick("HandleBtn", [this] { Handle(); });
  if (auto* slider = Get<platform::Slider>("CountSlider")) {
    slider->onValueChanged().AddListener([this](float v) { OnSliderValueChange(v); });
  }
}

void StudioHandle::UpdatePreview() {
  const std::string after = StatePreview::Line(GetTimeNeed(needTime) * count);
  SetText("Preview", after);
  Find("Preview")->SetActive(!after.empty());
}

void StudioHandle::OnHide() {
  BrelkEvent::EventManager::Instance().UnRegister(
      GameEvents::kStateChange, BrelkEvent::EventHandler::Of(this, &StudioHandle::OnStateChange));
}

void StudioHandle::OnShow() {
  auto& bus = BrelkEvent::EventManager::Instance();
  auto handler = BrelkEvent::EventHandler::Of(this, &StudioHandle::OnStateChange);
  bus.UnRegister(GameEvents::kStateChange, handler);  // opened again while open: once
  bus.Register(GameEvents::kStateChange, handler);
  // Right under the workshop's title, above a recipe list that may be long, so the dialog is in
  // view when a recipe far down the list is picked.
  root()->SetSiblingIndex(1);
}

void StudioHandle::Open(int mode, const std::string& recipeId) {
  studioType = mode;
  id = recipeId;
  StudioRecipe recipe;
  if (!StudioRecipe::Find(mode, recipeId, recipe)) {
    recipe = StudioRecipe{};
    recipe.id = recipeId;
    recipe.name = recipeId;
  }
  require = recipe.require;
  needTime = recipe.timeneed;
  itemName = recipe.name;
  count = 1;
  requireList.clear();
  for (const auto& kv : FacilityUtil::ParseCounts(require))
    requireList.emplace_back(kv.bKey, kv.bValue);

  platform::Node* sliderNode = Find("CountSlider");
  if (mode != UConst::StudioType_Science) {
    maxCount = GetMaxCount();
    if (auto* slider = sliderNode->GetComponent<platform::Slider>()) {
      // Back to one piece before the range changes: a narrower range clamps the old value and
      // would report that clamp as a move of the slider. The range never ends below its start,
      // even when not one piece can be paid.
      slider->SetValueWithoutNotify(static_cast<float>(count));
      slider->SetRange(1, static_cast<float>(std::max(1, maxCount)));
    }
    sliderNode->SetActive(true);
  } else {
    maxCount = 1;
    sliderNode->SetActive(false);
  }
  Screen::Show();  // draws the labels for this recipe
}

float StudioHandle::GetTimeNeed(float hours) const {
  if (studioType != UConst::StudioType_Make) return hours;
  int level = GameManager::Instance().GetScienceLevel("makeSpeed");
  return static_cast<float>(hours * std::pow(0.8, level));
}

int StudioHandle::GetMaxCount() {
  auto& game = GameManager::Instance();
  maxCount = 0;
  for (const auto& [key, amount] : requireList) {
    int owned = FacilityUtil::IsItem(key) ? game.GetItemCount(key, false) : 0;
    int q = amount > 0 ? owned / amount : 0;
    if (maxCount == 0 || q < maxCount) maxCount = q;
  }
  const double perPiece = GetTimeNeed(needTime);
  if (perPiece > 0) {
    // Rounded up: the last piece may run a little past the budget.
    int cap = FacilityUtil::CeilTolerant(game.GetMaxTimeCanUse() / perPiece);
    if (cap < maxCount) maxCount = cap;
  }
  return maxCount;
}

void StudioHandle::OnSliderValueChange(float value) {
  count = FacilityUtil::RoundHalfEven(value);
  UpdateUI();
}

void StudioHandle::UpdateUI() {
  auto& loc = Localization::Instance();
  SetText("FinishedTitle", loc.GetString("finished_item"));
  SetText("RequireTitle", loc.GetString("require"));
  SetText("CountRow/CountTitle", loc.GetString("count"));
  SetText("TimeRow/TimeTitle", loc.GetString("requiretime"));
  SetText("HandleBtn", UIServices::TextOr("handle", "Start"));

  SetText("Name", itemName);
  const float hours = GetTimeNeed(needTime) * count;
  SetText("TimeRow/Time", GlobalFunction::Instance().HoursText(hours));
  UpdatePreview();
  requireListMul.clear();
  for (const auto& [key, amount] : requireList) requireListMul.emplace_back(key, amount * count);
  auto check = FacilityUtil::DescribeRequire(requireListMul, true, true);
  conform = check.conform;
  notConformTip = check.notConformTip;
  SetText("Require", check.text);
  SetText("CountRow/Count", std::to_string(count));
  // The start button looks ready only when the cost can be paid; a tap still says what is missing.
  if (platform::Node* btn = Find("HandleBtn")) btn->SetStyle(conform ? "primary" : "unmet");
}

void StudioHandle::Handle() {
  // Bag and box may have changed since the dialog was drawn (an item eaten from the details
  // panel): check the cost again before paying.
  UpdateUI();
  if (!conform) {
    UIServices::ShowTip(notConformTip, 2);
    return;
  }
  auto& game = GameManager::Instance();
  if (studioType == UConst::StudioType_Science) {
    game.AddScience(id);
    const std::string opened = ResearchRules::OpenedText(id);
    if (!opened.empty()) UIServices::ShowTip(opened, 2);
  } else {
    bool haveStack = game.GetItemCount(id, true) > 0;
    if (!haveStack && game.GetBagEmptyCount() < 1) {
      UIServices::ShowTip(Localization::Instance().GetString("tip_bag_full"), 2);
      return;
    }
    if (!game.AddItem(id, count, true)) return;
  }
  const float hours = GetTimeNeed(needTime) * count;
  game.UseTime(hours, {}, "");
  if (hours >= 2) UIServices::PlaySound("build");
  for (const auto& [key, amount] : requireList) {
    // Player states must be met but are not consumed.
    if (FacilityUtil::IsItem(key)) game.UseItem(key, amount * count, ItemUseSource::BagAndBox);
  }
  // The list behind shows what is owned now (a recipe's colours, a learned row gone).
  if (studioType == UConst::StudioType_Science) {
    Hide();
    if (Studio::Instance().IsShow()) Studio::Instance().UpdateUI();
  } else {
    if (Studio::Instance().IsShow()) Studio::Instance().UpdateUI();
    Open(studioType, id);
  }
}
