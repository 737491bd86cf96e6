/*
 * Draws the box as a grid of pooled item cells and turns its buttons into calls to the storage
 * rules. The redraws meet in UpdateBigBox, which reads the player's box list and capacity afresh,
 * so a sort, an upgrade and a bag change need no state of their own here. The bag event is
 * listened to from OnShow until OnHide. Cells are borrowed from UICtrl and go back through Recycle
 * when the grid shrinks or ReleaseUIItem runs.
 */
#include "facilities/ui_big_box.h"

#include <algorithm>

#include "app/event_manager.h"
#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "facilities/facility_util.h"
#include "facilities/storage_rules.h"

using namespace platform::ui;

UIBigBox::UIBigBox() = default;
UIBigBox::~UIBigBox() = default;

NodeSpec UIBigBox::Layout() const {
  return Panel("UIBigBox",
               {
                   Row("Head", {Label("Title").Style("title"), Label("Used")}),
                   Grid("Grid", 4),
                   Row("Buttons", {Btn("SortBtn"), Btn("AllInBtn")}),
                   FacilityUpgrade::Layout("Upgrade"),
                   Btn("BackBtn"),
               })
      // A sheet over the lower part of the home screen: the bag stays in view and tappable, and
      // a tapped bag stack moves into the box.
      .Style("panel sheet");
}

void UIBigBox::BtnEvent() {
  OnClick("BackBtn", [this] { Back(); });
  OnClick("Buttons/SortBtn", [this] { SortBigBox(); });
  OnClick("Buttons/AllInBtn", [this] { AllIn(); });
  upgrade.Bind(Find("Upgrade"));
  // The box grows the moment the level rises, before the hours are spent.
  upgrade.onLevelRaised = [this] {
    // Must come before the redraw, which takes the cell count and the "Used" label from
    // bigBoxSize.
    GameManager::Instance().InitBigBoxSize();
    if (IsShow()) UpdateBigBox();
  };
  upgrade.onUpgraded = [this] {
    if (!IsShow()) return;
    UpdateBigBox();
    upgrade.UpdateUpgrade();
  };
}

void UIBigBox::OnShow() {
  auto& bus = BrelkEvent::EventManager::Instance();
  auto handler = BrelkEvent::EventHandler::Of(this, &UIBigBox::OnUpdateBag);
  bus.UnRegister(GameEvents::kUpdateBag, handler);  // a second Show must not subscribe twice
  bus.Register(GameEvents::kUpdateBag, handler);
}

void UIBigBox::OnHide() {
  BrelkEvent::EventManager::Instance().UnRegister(
      GameEvents::kUpdateBag, BrelkEvent::EventHandler::Of(this, &UIBigBox::OnUpdateBag));
}

void UIBigBox::Back() {
  UIServices::PlaySound("pick");
  Hide();
}

void UIBigBox::UpdateUI() {
  const BuildingData* building = DBManager::Instance().GetBuildingData(StorageRules::kBuilding);
  SetText("Head/Title", building ? building->name : "");
  SetText("Buttons/SortBtn", UIServices::TextOr("btn_sort", "Sort"));
  SetText("Buttons/AllInBtn", UIServices::TextOr("btn_all_in", "Store all"));
  SetText("BackBtn", UIServices::TextOr("back", "Back"));
  UpdateBigBox();
  upgrade.UpdateUpgrade();
}

// The cell count is the larger of capacity and stacks held. With a capacity of 20, 5 stacks give
// 20 cells and "5/20", while 23 stacks give 23 cells and "23/20". A negative capacity counts as 0
// before the cast, which would otherwise turn it into a huge size.
void UIBigBox::UpdateBigBox() {
  auto& game = GameManager::Instance();
  level = game.GetBuindingLevel(StorageRules::kBuilding);
  const auto& list = game.playerData.bigBoxItemCountList;
  // Never hide a stack: a box that holds more stacks than cells (an old save) shows them all.
  const size_t count = std::max(static_cast<size_t>(std::max(0, game.bigBoxSize)), list.size());
  platform::Node* grid = Find("Grid");
  while (itemList.size() < count) itemList.push_back(UICtrl::Instance().GetUIItem());
  // Trimming from the back keeps cell i paired with list entry i.
  while (itemList.size() > count) {
    UICtrl::Instance().Recycle(itemList.back()->node());
    itemList.pop_back();
  }
  for (size_t i = 0; i < count; ++i) {
    UIItem* cell = itemList[i];
    platform::Node* node = cell->node();
    // Parent, active flag and scale are set on each redraw because a pooled cell may still carry
    // the state of its last use.
    if (node->parent() != grid) node->SetParent(grid);
    node->SetActive(true);
    node->SetLocalScale({1, 1});
    if (i < list.size() && list[i].bValue > 0) {
      cell->Init(list[i].bKey, list[i].bValue, ItemBelong::Box, false);
    } else {
      cell->Init("", 0, ItemBelong::Box, true);
    }
  }
  SetText("Head/Used", std::to_string(list.size()) + "/" + std::to_string(game.bigBoxSize));
}

// The list is cleared even when UICtrl is gone, so no pointer to a returned cell is kept.
void UIBigBox::ReleaseUIItem() {
  if (UICtrl::HasInstance()) {
    for (UIItem* cell : itemList) UICtrl::Instance().Recycle(cell->node());
  }
  itemList.clear();
}

// Redraws directly instead of waiting for the bag event that AllIn relies on.
void UIBigBox::SortBigBox() {
  UIServices::PlaySound("pick");
  StorageRules::SortBigBox();
  UpdateBigBox();
}

void UIBigBox::AllIn() {
  UIServices::PlaySound("all_in");
  StorageRules::AllIn();  // the box redraws on the bag-change event it publishes
}

void UIBigBox::Upgrade() {
  upgrade.Upgrade();
}

void UIBigBox::OnUpdateBag() {
  if (IsShow()) UpdateBigBox();
}
