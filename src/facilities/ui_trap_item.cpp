/*
 * Fills one trap list entry and sets that trap when its button is pressed. Init copies the record
 * into the labels and keeps its id, which SetBtnPress passes to TrapRules. A refusal ends in a
 * tip, while a success redraws the whole trap screen.
 */
#include "facilities/ui_trap_item.h"

#include <algorithm>

#include "app/localization.h"
#include "core/ui_services.h"
#include "facilities/facility_util.h"
#include "facilities/trap_rules.h"
#include "facilities/ui_trap.h"

using namespace platform::ui;

NodeSpec UITrapItem::Template() {
  return Column("UITrapItem",
                {
                    Label("Name").Style("subtitle"),
                    Label("Require"),
                    Row("RateRow", {Label("RateLabel").Style("caption"), Bar("Rate")}),
                    Label("Get"),
                    Btn("SetBtn"),
                })
      .Style("entry");
}

UITrapItem::UITrapItem(platform::Node* node) : NodeView(node) {
  OnClick("SetBtn", [this] { SetBtnPress(); });
}

void UITrapItem::Init(const TrapData& trap) {
  auto& loc = Localization::Instance();
  trapId = trap.id;
  auto check = FacilityUtil::DescribeRequire(trap.require, false, true);
  conform = check.conform;
  notConformTip = check.notConformTip;
  SetText("Name", Localization::FormatText("{0}[{1}]", {loc.GetString("trap_bait"), trap.desc}));
  SetText("Require", check.text);
  SetText("RateRow/RateLabel", loc.GetString("trap_rate"));
  // The bar shows the chance a day really has of a catch.
  if (platform::Node* bar = Need("RateRow/Rate")) {
    if (auto* p = bar->GetComponent<platform::ProgressBar>()) {
      // The clamp keeps the bar within 0 to 1, so a computed chance of 1.2 shows as full.
      p->SetValue(std::clamp(TrapRules::DailyChance(trap), 0.0f, 1.0f));
    }
  }
  std::string label = TrapRules::CatchLabel(trap);
  // With an empty label the text already in "Get" stays.
  if (!label.empty()) SetText("Get", label);
  SetText("SetBtn", loc.GetString("trap_set"));
}

void UITrapItem::SetBtnPress() {
  UIServices::PlaySound("pick");
  // The rules decide at the press itself; conform, worked out in Init, isn't consulted here.
  RuleOutcome done = TrapRules::Set(trapId);
  if (!done) {
    UIServices::ShowTip(done.tip, done.tipSeconds);
    return;
  }
  UITrap::Instance().UpdateUI();
}
