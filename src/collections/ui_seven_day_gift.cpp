/*
 * Shows the seven gift days and turns a press into loot. UpdateUI asks SevenDayGiftRules for the
 * state of each day and sets the row's texts and button from it. ActBtnPress claims through the
 * same rules, redraws the calendar and passes the gift to the world's showLoot hook, so that hook
 * has to be set before a press can claim anything.
 */
#include "collections/ui_seven_day_gift.h"

#include "app/localization.h"
#include "collections/seven_day_gift_rules.h"
#include "core/ui_services.h"
#include "data/global_function.h"
#include "platform/log.h"
#include "world/world_hooks.h"

using namespace platform::ui;

namespace {

// The path has to match the names given in Layout: day 3 is "Days/Day3".
std::string DayRow(int day) {
  return "Days/Day" + std::to_string(day);
}

}  // namespace

NodeSpec UISevenDayGift::Layout() const {
  std::vector<NodeSpec> days;
  for (int day = 1; day <= SevenDayGiftRules::kDays; ++day) {
    days.push_back(Row("Day" + std::to_string(day),
                       {
                           Label("DayLabel").Style("subtitle"),
                           Label("RewardLabel").Style("caption"),
                           Btn("ActBtn").Style("button primary"),
                       })
                       .Style("entry"));
  }
  return Panel("UISevenDayGift", {
                                     Label("Title").Style("title"),
                                     Column("Days", std::move(days)),
                                     Btn("BackBtn"),
                                 });
}

void UISevenDayGift::BtnEvent() {
  for (int day = 1; day <= SevenDayGiftRules::kDays; ++day) {
    OnClick(DayRow(day) + "/ActBtn", [this, day] { ActBtnPress(day); });
  }
  OnClick("BackBtn", [this] { BackBtnPress(); });
}

void UISevenDayGift::UpdateUI() {
  auto& loc = Localization::Instance();
  SetText("Title", loc.GetFormatString("seven_day_title",
                                       {std::to_string(SevenDayGiftRules::ClaimedCount())}));
  SetText("BackBtn", UIServices::Text("back"));
  // Read once, so that the rows are judged by one date even if midnight passes during the loop.
  const BrelkDate today = SevenDayGiftRules::Today();
  for (int day = 1; day <= SevenDayGiftRules::kDays; ++day) {
    const std::string row = DayRow(day);
    SetText(row + "/DayLabel", loc.GetFormatString("saven_day", {std::to_string(day)}));
    SetText(row + "/RewardLabel",
            GlobalFunction::Instance().GetGetDesc(SevenDayGiftRules::GiftText(day)));
    const auto state = SevenDayGiftRules::StateOf(day, today);
    const bool claimed = state == SevenDayGiftRules::DayState::Claimed;
    SetText(row + "/ActBtn", loc.GetString(claimed ? "seven_day_get2" : "seven_day_get"));
    // A locked day hides its button, while a claimed day keeps it visible but not pressable.
    if (platform::Node* btn = Find(row + "/ActBtn")) {
      btn->SetActive(state != SevenDayGiftRules::DayState::Locked);
    }
    if (platform::Button* b = ButtonAt(row + "/ActBtn")) b->SetInteractable(!claimed);
  }
}

void UISevenDayGift::BackBtnPress() {
  UIServices::PlaySound("pick");
  Hide();
}

void UISevenDayGift::ActBtnPress(int day) {
  auto& showLoot = WorldHooks::Instance().showLoot;
  // Without a loot screen the gift could not be handed over: nothing is claimed.
  if (!showLoot) {
    platform::log::Warn("seven-day gift: no loot screen to hand day {} over", day);
    return;
  }
  // The rule is checked again at the press: the device's date may have changed meanwhile.
  BrelkCountList gift = SevenDayGiftRules::Claim(day);
  // Empty means the claim was refused; the redraw brings the buttons in line with the state that
  // caused it.
  if (gift.empty()) {
    UpdateUI();
    return;
  }
  UIServices::PlaySound("pick");
  BrelkWeightList loot;
  // The loot list takes float weights, so the counts are converted: iron:10 becomes iron with
  // 10.0.
  for (const auto& kv : gift) loot.emplace_back(kv.bKey, static_cast<float>(kv.bValue));
  // The calendar is redrawn first, so the day already reads as claimed when the loot is handed
  // over.
  UpdateUI();
  showLoot(loot);
}
