/*
 * Draws one kind of batch in the production list and starts it on a press. `Init` looks the kind
 * up for the given building and fills in its inputs, time and harvest. The button starts the kind
 * kept by that call, and success refreshes the whole screen.
 */
#include "facilities/ui_wait_make_item.h"

#include "app/localization.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "facilities/facility_util.h"
#include "facilities/production_rules.h"
#include "facilities/ui_wait_make.h"

using namespace platform::ui;

namespace {
// Falls back to a text among the children when the node has none itself, and does nothing if
// neither exists.
void SetLabel(platform::Node* root, const char* path, const std::string& text) {
  platform::Node* n = root->Find(path);
  if (!n) return;
  auto* t = n->GetComponent<platform::Text>();
  if (!t) t = n->GetComponentInChildren<platform::Text>(true);
  if (t) t->SetText(text);
}
}  // namespace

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

UIWaitMakeItem::UIWaitMakeItem(platform::Node* node) : node_(node) {
  if (platform::Node* btn = node_->Find("StartBtn")) {
    if (auto* b = btn->GetComponent<platform::Button>())
      b->onClick().AddListener([this] { SetItem(); });
  }
}

void UIWaitMakeItem::Init(const std::string& building, int kind) {
  buildingId = building;
  kindId = kind;
  ProductionRules::BatchKind row;
  // Cleared before the lookup, so an unknown kind cannot keep the answer of the kind shown here
  // before.
  conform = false;
  notConformTip.clear();
  // The lookup takes the id as text, the same form in which a batch keeps its kind in `bKey`.
  if (!ProductionRules::FindKind(buildingId, std::to_string(kindId), row)) return;
  auto check = FacilityUtil::DescribeRequire(row.require, false, false);
  conform = check.conform;
  notConformTip = check.notConformTip;
  const ItemData* item = DBManager::Instance().GetItemData(row.itemget);
  SetLabel(node_, "Head/Name", row.desc);
  SetLabel(node_, "Head/Time", std::to_string(row.timemax));
  SetLabel(node_, "Require", check.text);
  // An amount of 6 of an item named Wheat reads "Wheat:6"; an item missing from the tables shows
  // its raw key.
  SetLabel(node_, "Get",
           Localization::FormatText(
               "{0}:{1}", {item ? item->name : row.itemget,
                           std::to_string(ProductionRules::HarvestAmount(buildingId, row))}));
  SetLabel(node_, "StartBtn", UIServices::TextOr("handle", "Start"));
}

void UIWaitMakeItem::SetItem() {
  UIServices::PlaySound("pick");
  // The rule decides whether the batch may start, whatever `conform` said at the last refresh.
  RuleOutcome done = ProductionRules::Start(buildingId, kindId);
  if (!done) {
    UIServices::ShowTip(done.tip, done.tipSeconds);
    return;
  }
  UIWaitMake::Instance().UpdateUI();
}
