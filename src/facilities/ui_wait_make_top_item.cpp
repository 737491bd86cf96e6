/*
 * Shows one production slot as empty, of unknown kind, growing or ready. Init compares the batch's
 * progress with its kind's timemax and sets canHarvest only when it is ready. Harvest checks that
 * flag, passes the stored building and index to ProductionRules, and redraws the screen if that
 * succeeds.
 */
#include "facilities/ui_wait_make_top_item.h"

#include "app/localization.h"
#include "core/ui_services.h"
#include "facilities/facility_util.h"
#include "facilities/production_rules.h"
#include "facilities/ui_wait_make.h"

using namespace platform::ui;

NodeSpec UIWaitMakeTopItem::Template() {
  return Column("UIWaitMakeTopItem",
                {
                    Column("Content",
                           {
                               Label("Name").Style("subtitle"),
                               Bar("Progress"),
                               Btn("HarvestBtn").Style("primary"),
                           }),
                })
      .Style("entry");
}

UIWaitMakeTopItem::UIWaitMakeTopItem(platform::Node* node) : NodeView(node) {
  OnClick("Content/HarvestBtn", [this] { Harvest(); });
}

void UIWaitMakeTopItem::Init(const std::string& building, size_t slot) {
  buildingId = building;
  index = slot;
  // Cleared first, so every early return below leaves the button's handler without effect.
  canHarvest = false;
  platform::Node* content = Need("Content");
  const auto& batches = ProductionRules::Batches(buildingId);
  ProductionRules::BatchKind kind;
  if (slot >= batches.size()) {
    content->SetActive(false);  // an empty slot
    return;
  }
  content->SetActive(true);
  platform::Node* bar = Need("Content/Progress");
  platform::Node* btn = Need("Content/HarvestBtn");
  if (!ProductionRules::FindKind(buildingId, batches[slot].bKey, kind)) {
    // A batch of a kind the tables no longer have (an old or damaged save): the slot shows it is
    // taken, and the batch stays in the save untouched.
    SetText("Content/Name", batches[slot].bKey);
    bar->SetActive(false);
    btn->SetActive(false);
    return;
  }
  SetText("Content/Name", kind.desc);
  const int progress = batches[slot].bValue;
  // With timemax 8, progress 2 fills a quarter of the bar; from 8 on the batch is ready.
  if (progress < kind.timemax) {
    bar->SetActive(true);
    if (auto* p = bar->GetComponent<platform::ProgressBar>()) {
      // Guards the division: a timemax of zero gets here only with negative progress, and the bar
      // then shows full.
      p->SetValue(kind.timemax > 0 ? static_cast<float>(progress) / static_cast<float>(kind.timemax)
                                   : 1.0f);
    }
    btn->SetActive(false);
    return;
  }
  // Bar and button are both switched in each state of a taken slot, because the view may have
  // shown another state before.
  bar->SetActive(false);
  btn->SetActive(true);
  SetText("Content/HarvestBtn", Localization::Instance().GetString("harvest"));
  canHarvest = true;
}

void UIWaitMakeTopItem::Harvest() {
  UIServices::PlaySound("pick");
  if (!canHarvest) return;
  if (ProductionRules::Harvest(buildingId, index)) UIWaitMake::Instance().UpdateUI();
}
