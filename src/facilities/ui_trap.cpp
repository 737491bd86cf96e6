/*
 * Shows a row of trap slots and, below it, the traps that TrapRules lists. UpdateUI redraws both,
 * first the slots, which also works out whether something was caught, then the list. Time changes
 * redraw the screen while it is open. On closing, Hide passes the last result for caught traps to
 * the building list as its attention mark.
 */
#include "facilities/ui_trap.h"

#include <algorithm>

#include "app/event_manager.h"
#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "facilities/facility_util.h"
#include "facilities/trap_rules.h"
#include "facilities/ui_trap_item.h"
#include "facilities/ui_trap_top_item.h"

using namespace platform::ui;

UITrap::UITrap() = default;
// Defined here, where both item types are complete, as destroying the unique_ptr elements needs.
UITrap::~UITrap() = default;

NodeSpec UITrap::Layout() const {
  return Panel("UITrap", {
                             Label("Title").Style("title"),
                             Label("Tip").Style("caption"),
                             Row("Slots"),
                             Row("Head",
                                 {
                                     Label("Trap").Style("caption"),
                                     Label("Require").Style("caption"),
                                     Label("Rate").Style("caption"),
                                     Label("Get").Style("caption"),
                                 }),
                             ScrollList("List"),
                             Btn("BackBtn"),
                         });
}

void UITrap::BtnEvent() {
  OnClick("BackBtn", [this] {
    UIServices::PlaySound("pick");
    Hide();
  });
}

void UITrap::OnShow() {
  auto& bus = BrelkEvent::EventManager::Instance();
  auto handler = BrelkEvent::EventHandler::Of(this, &UITrap::OnTimeChange);
  // Removing first keeps one registration if OnShow runs again without OnHide.
  bus.UnRegister(GameEvents::kTimeChange, handler);
  bus.Register(GameEvents::kTimeChange, handler);
}

void UITrap::OnHide() {
  BrelkEvent::EventManager::Instance().UnRegister(
      GameEvents::kTimeChange, BrelkEvent::EventHandler::Of(this, &UITrap::OnTimeChange));
}

void UITrap::OnTimeChange() {
  if (IsShow()) UpdateUI();
}

void UITrap::Hide() {
  // Read before Screen::Hide, since IsShow no longer tells afterwards whether the screen was open.
  // A Hide call on a closed screen must leave the mark alone, because anyCaught may date from an
  // earlier visit.
  const bool wasShown = IsShow();
  Screen::Hide();
  auto& hooks = GameManager::Instance().hooks;
  if (wasShown && hooks.showBuildingRedPoint) {
    hooks.showBuildingRedPoint(TrapRules::kBuilding, anyCaught);
  }
}

void UITrap::UpdateUI() {
  auto& loc = Localization::Instance();
  const BuildingData* building = DBManager::Instance().GetBuildingData(TrapRules::kBuilding);
  SetText("Title", building ? building->name : "");
  SetText("Tip", loc.GetString("trap_tip"));
  SetText("Head/Trap", loc.GetString("trap"));
  SetText("Head/Require", loc.GetString("require"));
  SetText("Head/Rate", loc.GetString("trap_rate"));
  SetText("Head/Get", loc.GetString("get"));
  SetText("BackBtn", UIServices::TextOr("back", "Back"));
  SetTopItem();
  SetItem();
}

// The slot count is raised to at least 0 before the cast to size_t, where a negative number would
// turn into a huge one. With 3 slots and 5 traps set, five entries are shown.
void UITrap::SetTopItem() {
  const auto& traps = GameManager::Instance().playerData.trapDataList;
  EmptyCount = TrapRules::FreeSlots();
  anyCaught = false;
  // Never hide a set trap: a save with more traps than slots shows them all.
  const size_t shown =
      std::max(static_cast<size_t>(std::max(0, TrapRules::SlotCount())), traps.size());
  platform::Node* row = Find("Slots");
  while (slots_.size() < shown) {
    slots_.push_back(std::make_unique<UITrapTopItem>(BuildUnder(*row, UITrapTopItem::Template())));
  }
  slotsUsed_ = shown;
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i]->node()->SetActive(i < shown);
    if (i >= shown) continue;
    slots_[i]->Init(i);
    anyCaught = anyCaught || slots_[i]->canGet;
  }
}

void UITrap::SetItem() {
  platform::Node* list = Find("List");
  const auto traps = TrapRules::ListedTraps();
  while (items_.size() < traps.size()) {
    items_.push_back(std::make_unique<UITrapItem>(BuildUnder(*list, UITrapItem::Template())));
  }
  // Table order first, then every trap whose bait is at hand moves to the top as it is filled.
  for (size_t i = 0; i < items_.size(); ++i) {
    items_[i]->node()->SetActive(i < traps.size());
    items_[i]->node()->SetAsLastSibling();
  }
  for (size_t i = 0; i < traps.size(); ++i) {
    items_[i]->Init(*traps[i]);
    // Moving matches to the front one at a time reverses their order: from A, B, C, D with bait
    // for B and D, the list becomes B, A, C, D and then D, B, A, C. The earlier pass put the nodes
    // back in table order, so old moves don't pile up.
    if (items_[i]->conform) items_[i]->node()->SetAsFirstSibling();
  }
}

std::vector<UITrapTopItem*> UITrap::ShownSlots() const {
  std::vector<UITrapTopItem*> out;
  for (size_t i = 0; i < slotsUsed_ && i < slots_.size(); ++i) out.push_back(slots_[i].get());
  return out;
}

// Walks the nodes on screen and not items_, because SetItem reorders the nodes alone; the result
// follows what the player sees.
std::vector<UITrapItem*> UITrap::ShownItems() {
  std::vector<UITrapItem*> out;
  for (const auto& child : Find("List")->children()) {
    if (!child->activeSelf()) continue;
    for (const auto& item : items_) {
      if (item->node() == child.get()) out.push_back(item.get());
    }
  }
  return out;
}
