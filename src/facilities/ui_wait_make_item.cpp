/*
 * Fills one entry for a kind of batch and starts that batch on a press. Init looks the kind up by
 * building and id and keeps both, since SetItem passes them to ProductionRules. A refused start
 * shows a tip, and a successful one redraws the shared screen.
 */
#include "facilities/ui_wait_make_item.h"

#include "app/localization.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "facilities/facility_util.h"
#include "facilities/production_rules.h"
#include "facilities/ui_wait_make.h"

using namespace platform::ui;

NodeSpec UIWaitMakeItem::Template() {
  return Column("UIWaitMakeItem",
                {
                    Row("Head", {Label("Name").Style("subtitle"), Label("Time")}),
                    Label("Require"),
                    Label("Get"),
                    Btn("StartBtn"),
                })
      .Style("entry");
}

UIWaitMakeItem::UIWaitMakeItem(platform::Node* node) : NodeView(node) {
  OnClick("StartBtn", [this] { SetItem(); });
}

void UIWaitMakeItem::Init(const std::string& building, int kind) {
  buildingId = building;
  kindId = kind;
  ProductionRules::BatchKind row;
  // Reset before the lookup, so an unknown kind ends up not startable and without the tip of the
  // kind shown before.
  conform = false;
  notConformTip.clear();
  if (!ProductionRules::FindKind(buildingId, std::to_string(kindId), row)) return;
  auto check = FacilityUtil::DescribeRequire(row.require, false, false);
  conform = check.conform;
  notConformTip = check.notConformTip;
  const ItemData* item = DBManager::Instance().GetItemData(row.itemget);
  SetText("Head/Name", row.desc);
  SetText("Head/Time", std::to_string(row.timemax));
  SetText("Require", check.text);
  // The amount comes from the rules for this building, not straight from the row. An item missing
  // from the tables appears by its id.
  SetText("Get", Localization::FormatText(
                     "{0}:{1}", {item ? item->name.str() : row.itemget,
                                 std::to_string(ProductionRules::HarvestAmount(buildingId, row))}));
  SetText("StartBtn", UIServices::TextOr("handle", "Start"));
}

void UIWaitMakeItem::SetItem() {
  UIServices::PlaySound("pick");
  RuleOutcome done = ProductionRules::Start(buildingId, kindId);
  if (!done) {
    UIServices::ShowTip(done.tip, done.tipSeconds);
    return;
  }
  UIWaitMake::Instance().UpdateUI();
}
