/*
 * Shows one trap slot in one of four states: empty, trap not in the tables, waiting, or holding a
 * catch. Init picks the state from the player's trap list, and only the last one sets canGet.
 * GetBtnPress relies on that flag and on the stored index, then redraws the trap screen after a
 * successful collect.
 */
#include "facilities/ui_trap_top_item.h"

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "facilities/facility_util.h"
#include "facilities/trap_rules.h"
#include "facilities/ui_trap.h"

using namespace platform::ui;

NodeSpec UITrapTopItem::Template() {
  return Column("UITrapTopItem",
                {
                    Column("Content",
                           {
                               Label("Name").Style("subtitle"),
                               Btn("GetBtn").Style("primary"),
                           }),
                })
      .Style("entry");
}

UITrapTopItem::UITrapTopItem(platform::Node* node) : NodeView(node) {
  OnClick("Content/GetBtn", [this] { GetBtnPress(); });
}

void UITrapTopItem::Init(size_t slot) {
  index = slot;
  // Cleared before the early returns, so a view filled again for another slot can't keep an old
  // catch collectable.
  canGet = false;
  platform::Node* content = Need("Content");
  platform::Node* btn = Need("Content/GetBtn");
  const auto& traps = GameManager::Instance().playerData.trapDataList;
  // Slots map to list positions: with two traps, slots 0 and 1 are taken and slot 2 is empty.
  if (slot >= traps.size()) {
    content->SetActive(false);  // an empty slot
    return;
  }
  content->SetActive(true);
  const TrapData* trap = DBManager::Instance().GetTrapData(traps[slot].bKey);
  if (!trap) {
    // A trap the tables no longer have (an old or damaged save): the slot shows it is taken, and
    // the trap stays in the save untouched.
    SetText("Content/Name", traps[slot].bKey);
    btn->SetActive(false);
    return;
  }
  auto& loc = Localization::Instance();
  if (!TrapRules::HasCatch(slot)) {
    SetText("Content/Name", loc.GetString("trap_bait") + " " + trap->desc);
    btn->SetActive(false);
    return;
  }
  const auto catches = TrapRules::Catches(*trap);
  // The saved value picks the catch by position. A negative one turns huge in this cast and fails
  // the bounds check, leaving the name blank.
  const size_t which = static_cast<size_t>(traps[slot].bValue);
  std::string name;
  if (which < catches.size()) {
    const ItemData* item = DBManager::Instance().GetItemData(catches[which].bKey);
    name = item ? item->name.str() : catches[which].bKey;
  }
  SetText("Content/Name", name);
  btn->SetActive(true);
  SetText("Content/GetBtn", loc.GetString("harvest"));
  canGet = true;
}

void UITrapTopItem::GetBtnPress() {
  UIServices::PlaySound("pick");
  if (!canGet) return;
  if (TrapRules::Collect(index)) UITrap::Instance().UpdateUI();
}
