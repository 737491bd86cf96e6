/*
 * Keeps a list of pooled item cells as long as the bag is large and fills it from the player's
 * saved entries. Init shows the panel, draws the cells and resets the lock; later redraws come
 * through the bag event or UpdateUI. ReleaseUIItem empties the list, and UpdateUI reads an empty
 * list as a bag not drawn yet.
 */
#include "core/bag.h"

#include "app/event_manager.h"
#include "core/game_manager.h"
#include "core/ui_item.h"
#include "core/ui_services.h"

using namespace platform::ui;

namespace {
constexpr int kColumns = 4;
}

NodeSpec Bag::Layout() const {
  return Group("Bag",
               {
                   Row("Head",
                       {
                           Label("Title").Style("subtitle"),
                           // Cells in use of all cells: stays in view on every
                           // screen, with the state bar and the clock.
                           Label("Used").Style("count"),
                           ToggleBox("LockToggle"),
                       }),
                   Grid("Grid", kColumns),
               })
      .Style("bag");
}

platform::Node* Bag::gridTsf() {
  return Need("Grid");
}

platform::Toggle* Bag::lockToggle() {
  return Need<platform::Toggle>("Head/LockToggle");
}

void Bag::BtnEvent() {
  if (auto* t = lockToggle()) t->onValueChanged().AddListener([this](bool on) { lockBag = on; });
}

// The handler is removed before it is added, so showing the bag again does not make each change
// draw twice.
void Bag::OnShow() {
  auto& bus = BrelkEvent::EventManager::Instance();
  auto handler = BrelkEvent::EventHandler::Of(this, &Bag::UpdateBag);
  bus.UnRegister(GameEvents::kUpdateBag, handler);
  bus.Register(GameEvents::kUpdateBag, handler);
}

void Bag::OnHide() {
  BrelkEvent::EventManager::Instance().UnRegister(
      GameEvents::kUpdateBag, BrelkEvent::EventHandler::Of(this, &Bag::UpdateBag));
}

void Bag::UpdateUI() {
  SetText("Head/Title", UIServices::TextOr("bag", "Bag"));
  SetText("Head/LockToggle", UIServices::TextOr("bag_lock", "Lock"));
  // A shown bag draws its cells again (their names follow a change of language by themselves,
  // UIItem::RewriteNames).
  if (!itemList.empty()) UpdateBag();
}

void Bag::Init() {
  Show();
  UpdateBag();
  ShowLock(true);
}

void Bag::UpdateBag() {
  auto& game = GameManager::Instance();
  const auto& bag = game.playerData.bagItemCountList;
  // A negative size is raised to 0 first; cast directly it would become a huge count and the loop
  // below would keep asking for cells.
  const size_t size = static_cast<size_t>(std::max(0, game.bagSize));
  platform::Node* grid = gridTsf();
  while (itemList.size() < size) itemList.push_back(UICtrl::Instance().GetUIItem());
  // A smaller bag than before (a new game after an upgrade): the extra cells go back.
  while (itemList.size() > size) {
    UICtrl::Instance().Recycle(itemList.back()->node());
    itemList.pop_back();
  }
  size_t used = 0;
  // Counts only entries with an amount, within the bag's size: 8 cells and 5 entries, one of them
  // at 0, give "4/8".
  for (size_t i = 0; i < size && i < bag.size(); ++i) used += bag[i].bValue > 0 ? 1 : 0;
  SetText("Head/Used", std::to_string(used) + "/" + std::to_string(size));
  for (size_t i = 0; i < size; ++i) {
    UIItem* cell = itemList[i];
    platform::Node* node = cell->node();
    // Cells come from a shared pool, so parent, visibility and scale are set here and not assumed.
    if (node->parent() != grid) node->SetParent(grid);
    node->SetActive(true);
    node->SetLocalScale({1, 1});
    // An entry with amount 0 is drawn as an empty cell in its own place; later entries do not move
    // up.
    if (i < bag.size() && bag[i].bValue > 0) {
      cell->Init(bag[i].bKey, bag[i].bValue, ItemBelong::Bag, false);
    } else {
      cell->Init("", 0, ItemBelong::Bag, true);
    }
  }
}

void Bag::ShowLock(bool isShow) {
  platform::Toggle* toggle = lockToggle();
  if (isShow) {
    // The toggle is changed without notice, so the listener from BtnEvent does not run and lockBag
    // has to be reset by hand.
    if (toggle) toggle->SetIsOnWithoutNotify(false);
    lockBag = false;
  }
  SetShown("Head/LockToggle", isShow);
}

// If the pool's owner is already gone, the cells are not handed back. The list is cleared either
// way, so no pointer to a returned cell is kept.
void Bag::ReleaseUIItem() {
  if (UICtrl::HasInstance()) {
    for (UIItem* cell : itemList) UICtrl::Instance().Recycle(cell->node());
  }
  itemList.clear();
}
