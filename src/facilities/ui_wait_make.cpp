/*
 * Runs the production screen for whichever building `buildingId` names. Each refresh writes the
 * headings, then rebuilds the slots and the list of kinds from `ProductionRules`, reusing the
 * nodes made earlier. A time change, or a successful press in a slot or a list entry, leads back
 * to `UpdateUI`. The slot pass also records whether a batch is ready, which `Hide` hands on to the
 * building's red point.
 */
#include "facilities/ui_wait_make.h"

#include <algorithm>

#include "app/event_manager.h"
#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "facilities/facility_util.h"
#include "facilities/production_rules.h"
#include "facilities/ui_wait_make_item.h"
#include "facilities/ui_wait_make_top_item.h"

using namespace platform::ui;

// Constructor and destructor are defined here because the header only declares the slot and entry
// types, and destroying a `unique_ptr` needs the complete type.
UIWaitMake::UIWaitMake() = default;
UIWaitMake::~UIWaitMake() = default;

NodeSpec UIWaitMake::Layout() const {
  return Panel("UIWaitMake", {
                                 Label("Title").Style("title"),
                                 Label("Tip").Style("caption"),
                                 Row("Slots"),
                                 Row("Head",
                                     {
                                         Label("Type").Style("caption"),
                                         Label("Require").Style("caption"),
                                         Label("Time").Style("caption"),
                                         Label("Get").Style("caption"),
                                     }),
                                 ScrollList("List"),
                                 Btn("BackBtn"),
                             });
}

void UIWaitMake::BtnEvent() {
  OnClick("BackBtn", [this] {
    UIServices::PlaySound("pick");
    Hide();
  });
}

void UIWaitMake::OnShow() {
  auto& bus = BrelkEvent::EventManager::Instance();
  auto handler = BrelkEvent::EventHandler::Of(this, &UIWaitMake::OnTimeChange);
  // Removing the handler first keeps a repeated `OnShow` from leaving it registered twice.
  bus.UnRegister(GameEvents::kTimeChange, handler);
  bus.Register(GameEvents::kTimeChange, handler);
}

void UIWaitMake::OnHide() {
  BrelkEvent::EventManager::Instance().UnRegister(
      GameEvents::kTimeChange, BrelkEvent::EventHandler::Of(this, &UIWaitMake::OnTimeChange));
}

void UIWaitMake::OnTimeChange() {
  if (IsShow()) UpdateUI();
}

void UIWaitMake::Show(const std::string& id) {
  // An id that is no production building falls back to the farm. It is set before `Screen::Show`,
  // so whatever that draws already uses the new building.
  buildingId = ProductionRules::IsProductionBuilding(id) ? id : ProductionRules::kFarm;
  Screen::Show();
}

void UIWaitMake::Hide() {
  // Read before the screen closes, so hiding a screen that is already closed does not call the
  // hook. The hook gets `anyReady` as the last refresh left it.
  const bool wasShown = IsShow();
  Screen::Hide();
  auto& hooks = GameManager::Instance().hooks;
  if (wasShown && hooks.showBuildingRedPoint) hooks.showBuildingRedPoint(buildingId, anyReady);
}

void UIWaitMake::UpdateUI() {
  auto& loc = Localization::Instance();
  const bool farm = buildingId == ProductionRules::kFarm;
  const bool winter = GameManager::Instance().curSeason == "winter";
  const bool spring = GameManager::Instance().curSeason == "spring";
  std::string tip;
  if (farm) {
    tip = loc.GetString("farm_tip");
    // The farm's seasonal text is added to its general tip, while the brewery's winter tip below
    // replaces the normal one.
    if (spring) tip += loc.GetString("farm_tip_spring");
    if (winter) tip += loc.GetString("farm_tip_winter");
  } else {
    tip = loc.GetString(winter ? "alco_tip_winter" : "alco_tip");
  }
  const BuildingData* building = DBManager::Instance().GetBuildingData(buildingId);
  SetText("Title", building ? building->name : "");
  SetText("Tip", tip);
  SetText("Head/Type", loc.GetString("type"));
  SetText("Head/Require", loc.GetString("require"));
  SetText("Head/Time", loc.GetString(farm ? "timeDesc_farm" : "timeDesc_alco"));
  SetText("Head/Get", loc.GetString("get"));
  SetText("BackBtn", UIServices::TextOr("back", "Back"));
  SetTopItem();
  SetItem();
}

void UIWaitMake::SetTopItem() {
  // A negative count is raised to 0 before the cast, since -1 as `size_t` would ask for a huge
  // number of slots. With 2 slots and 3 batches, 3 are shown.
  const int count = ProductionRules::SlotCount(buildingId);
  EmptyCount = ProductionRules::FreeSlots(buildingId);
  anyReady = false;
  platform::Node* row = Find("Slots");
  // Never hide a batch: a save with more batches than slots (research lost) shows them all.
  const size_t shown = std::max(static_cast<size_t>(std::max(0, count)),
                                ProductionRules::Batches(buildingId).size());
  // Slots are added but not removed: going from 4 to 2 hides the last two, and they are used again
  // when needed.
  while (slots_.size() < shown) {
    slots_.push_back(
        std::make_unique<UIWaitMakeTopItem>(BuildUnder(*row, UIWaitMakeTopItem::Template())));
  }
  slotsUsed_ = shown;
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i]->node()->SetActive(i < shown);
    // A hidden slot keeps the state of its last `Init`, so it must not count towards `anyReady`.
    if (i >= shown) continue;
    slots_[i]->Init(buildingId, i);
    anyReady = anyReady || slots_[i]->canHarvest;
  }
}

void UIWaitMake::SetItem() {
  platform::Node* list = Find("List");
  const auto kinds = ProductionRules::Kinds(buildingId);
  while (items_.size() < kinds.size()) {
    items_.push_back(
        std::make_unique<UIWaitMakeItem>(BuildUnder(*list, UIWaitMakeItem::Template())));
  }
  // Both buildings share these entries, so the number in use follows the building now open, not
  // the size of `items_`.
  itemsUsed_ = kinds.size();
  for (size_t i = 0; i < items_.size(); ++i) {
    items_[i]->node()->SetActive(i < kinds.size());
    if (i < kinds.size()) items_[i]->Init(buildingId, kinds[i].id);
  }
}

// The pointers stay owned by the screen; callers must not delete them.
std::vector<UIWaitMakeTopItem*> UIWaitMake::ShownSlots() const {
  std::vector<UIWaitMakeTopItem*> out;
  for (size_t i = 0; i < slotsUsed_ && i < slots_.size(); ++i) out.push_back(slots_[i].get());
  return out;
}

std::vector<UIWaitMakeItem*> UIWaitMake::ShownItems() const {
  std::vector<UIWaitMakeItem*> out;
  for (size_t i = 0; i < itemsUsed_ && i < items_.size(); ++i) out.push_back(items_[i].get());
  return out;
}
