/*
 * Draws one trap slot as empty, unknown to the tables, waiting, or holding a catch. `Init` tests
 * these states in that order and returns early from the first three, so only the last one sets
 * `canGet`. The collect button acts on that flag and on the slot kept by `Init`, then refreshes
 * the trap screen if the collecting succeeded.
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

namespace {
void SetLabel(platform::Node* root, const char* path, const std::string& text) {
  platform::Node* n = root->Find(path);
  if (!n) return;
  auto* t = n->GetComponent<platform::Text>();
  if (!t) t = n->GetComponentInChildren<platform::Text>(true);
  if (t) t->SetText(text);
}
}  // namespace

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

UITrapTopItem::UITrapTopItem(platform::Node* node) : node_(node) {
  if (platform::Node* btn = node_->Find("Content/GetBtn")) {
    if (auto* b = btn->GetComponent<platform::Button>())
      b->onClick().AddListener([this] { GetBtnPress(); });
  }
}

void UITrapTopItem::Init(size_t slot) {
  index = slot;
  // Cleared first, so that each early return below leaves the slot uncollectable.
  canGet = false;
  platform::Node* content = node_->Find("Content");
  platform::Node* btn = node_->Find("Content/GetBtn");
  const auto& traps = GameManager::Instance().playerData.trapDataList;
  // Traps fill the slots from the front: with two traps, slots 0 and 1 are drawn and slot 2 has
  // its content hidden.
  if (slot >= traps.size()) {
    content->SetActive(false);  // an empty slot
    return;
  }
  content->SetActive(true);
  const TrapData* trap = DBManager::Instance().GetTrapData(traps[slot].bKey);
  if (!trap) {
    // A trap the tables no longer have (an old or damaged save): the slot shows it is taken, and
    // the trap stays in the save untouched.
    SetLabel(node_, "Content/Name", traps[slot].bKey);
    btn->SetActive(false);
    return;
  }
  auto& loc = Localization::Instance();
  if (!TrapRules::HasCatch(slot)) {
    SetLabel(node_, "Content/Name", loc.GetString("trap_bait") + " " + trap->desc);
    btn->SetActive(false);
    return;
  }
  const auto catches = TrapRules::Catches(*trap);
  // `bValue` is the position of the catch in the trap's list: 1 picks the second entry. A negative
  // value turns into a huge index, fails the range check below and leaves the name blank.
  const size_t which = static_cast<size_t>(traps[slot].bValue);
  std::string name;
  if (which < catches.size()) {
    const ItemData* item = DBManager::Instance().GetItemData(catches[which].bKey);
    // An item the tables do not know is shown by its key.
    name = item ? item->name : catches[which].bKey;
  }
  SetLabel(node_, "Content/Name", name);
  // Nodes are reused, so an earlier `Init` may have hidden the button.
  btn->SetActive(true);
  SetLabel(node_, "Content/GetBtn", loc.GetString("harvest"));
  canGet = true;
}

void UITrapTopItem::GetBtnPress() {
  UIServices::PlaySound("pick");
  if (!canGet) return;
  if (TrapRules::Collect(index)) UITrap::Instance().UpdateUI();
}
