/*
 * Draws one item cell, carries out a tap on it, and runs a grid of such cells for items a screen
 * has collected. Init stores the id, the amount and the owning grid in the cell; OnTap reads them
 * to choose a route, from the bag to an open screen or from a grid back to the bag. Other screens
 * are reached through ItemGridHooks, looked up by ItemBelong. A move back to the bag changes its
 * source only after the bag has taken the items. PendingItemGrid keeps counts by id and redraws
 * its cells from them.
 */
#include "core/ui_item.h"

#include <any>

#include "app/event_manager.h"
#include "app/localization.h"
#include "app/node_helpers.h"
#include "core/bag.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "platform/log.h"

using namespace platform::ui;

namespace {

// The result points into the list, so use it before entries are added or removed; callers copy the
// count out before they call RemoveEntry. Null means the id has no entry.
BrelkValue<std::string, int>* FindEntry(BrelkCountList& list, const std::string& id) {
  for (auto& e : list) {
    if (e.bKey == id) return &e;
  }
  return nullptr;
}

void RemoveEntry(BrelkCountList& list, const std::string& id) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->bKey == id) {
      // Erasing invalidates the iterator, so the function returns at once. Only the first entry
      // with this id goes, and an unknown id changes nothing.
      list.erase(it);
      return;
    }
  }
}

// Moves that edit bagItemCountList directly must call this afterwards, or listeners would go on
// showing the old bag.
void PushUpdateBag() {
  BrelkEvent::EventManager::Instance().PushEvent(GameEvents::kUpdateBag);
}

}  // namespace

// --- hooks ---------------------------------------------------------------------------------------

const ItemGridHook* ItemGridHooks::Find(ItemBelong belong) const {
  auto it = hooks_.find(belong);
  return it == hooks_.end() ? nullptr : &it->second;
}

// A grid that registered no hook counts as closed, so callers need no check of their own.
bool ItemGridHooks::IsOpen(ItemBelong belong) const {
  const ItemGridHook* h = Find(belong);
  return h && h->Open();
}

void ItemGridHooks::Refresh(ItemBelong belong) const {
  const ItemGridHook* h = Find(belong);
  // Both the hook and its refresh function are optional; without them the data still changes and
  // only the redraw is left out.
  if (h && h->refresh) h->refresh();
}

// --- the cell ------------------------------------------------------------------------------------

NodeSpec UIItem::Layout() {
  return Group(kTemplateName)
      .Style("cell")
      .With([](platform::Node& n) {
        // The button is added before the cell because OnAttached looks for it on the same node;
        // without a button no tap would be bound.
        n.AddComponent<platform::Button>();
        n.AddComponent<UIItem>();
      })
      .Children({
          Group("Root",
                {
                    Label("Name"),
                    Label("Amount").Style("count"),
                    Bar("Bar"),
                }),
      });
}

// Copies only the three values that say what the cell holds. The texts belong to the node tree,
// and the tap is bound when the copy is attached.
std::unique_ptr<platform::Component> UIItem::Clone() const {
  auto copy = std::make_unique<UIItem>();
  copy->id = id;
  copy->amount = amount;
  copy->itemBelong = itemBelong;
  return copy;
}

void UIItem::OnAttached() {
  // The tap area is the cell's own button; copies made by cloning get a fresh one without
  // listeners, so each copy binds its own tap here.
  if (auto* b = node()->GetComponent<platform::Button>())
    b->onClick().AddListener([this] { OnTap(); });
}

platform::Node* UIItem::rootObj() {
  return NodeView::NeedAt(node(), "Root");
}
// Null when the node or its text component is absent, so callers test the result before they write
// to it.
platform::Text* UIItem::nameText() {
  platform::Node* n = NodeView::NeedAt(node(), "Root/Name");
  return n ? n->GetComponent<platform::Text>() : nullptr;
}
platform::Node* UIItem::barObj() {
  return NodeView::NeedAt(node(), "Root/Bar");
}
platform::ProgressBar* UIItem::barImage() {
  platform::Node* n = barObj();
  return n ? n->GetComponent<platform::ProgressBar>() : nullptr;
}
platform::Text* UIItem::amountText() {
  platform::Node* n = NodeView::NeedAt(node(), "Root/Amount");
  return n ? n->GetComponent<platform::Text>() : nullptr;
}
platform::Button* UIItem::itemBtn() {
  return node()->GetComponent<platform::Button>();
}

// Fills a cell or empties it, and can be called again on a reused one. All exits go through
// `finish`, which reads `id` and `type` as they stand at that moment.
void UIItem::Init(const std::string& itemId, int count, ItemBelong blong, bool isEmpty) {
  platform::Node* root = rootObj();
  std::string type;
  auto finish = [&] {
    itemBelong = blong;
    // The item's type is a style hint too: the page gives each type its icon.
    node()->SetStyle(id.empty() ? "cell empty" : type.empty() ? "cell" : "cell type-" + type);
    // Moving the cell to the end makes the display order follow the order of the Init calls,
    // whatever place a reused cell had before.
    node()->SetAsLastSibling();
  };
  if (isEmpty) {
    if (root) root->SetActive(false);
    id.clear();
    amount = 0;
    finish();
    return;
  }
  if (root) root->SetActive(true);
  id = itemId;
  amount = count;
  const ItemData* item = DBManager::Instance().GetItemData(itemId);
  // For an id without a record the contents are hidden, but id and amount remain set.
  if (!item) {
    if (root) root->SetActive(false);
    finish();
    return;
  }
  type = item->type;
  RewriteName();
  if (auto* t = amountText()) t->SetText(std::to_string(count));
  if (platform::Node* bar = barObj()) {
    // Items without durability share the same layout, so the bar has to be switched off here and
    // on again below when a cell is reused.
    if (item->durable <= 0) {
      bar->SetActive(false);
    } else {
      bar->SetActive(true);
      auto& game = GameManager::Instance();
      int max = game.GetMaxDurable(itemId);
      // GetDurable is subtracted from the maximum, so it counts wear: with a maximum of 20 and a
      // value of 5 the bar shows 15/20 = 0.75. A maximum of 0 gives an empty bar and avoids the
      // division.
      float left = max > 0
                       ? static_cast<float>(max - game.GetDurable(itemId)) / static_cast<float>(max)
                       : 0.f;
      if (auto* fill = barImage()) fill->SetValue(left);
    }
  }
  finish();
}

// Writes the name again from the item table, in the colour of the item's type. It depends only on
// `id`, so it can run at any time after Init without touching the amount or the bar.
void UIItem::RewriteName() {
  if (id.empty()) return;
  const ItemData* item = DBManager::Instance().GetItemData(id);
  if (!item) return;
  if (auto* t = nameText()) {
    t->SetText(Localization::FormatText(
        UConst::ColorStr, {GlobalFunction::Instance().GetItemColor(item->type), item->name}));
  }
}

// Walks the whole subtree depth first, so one call on a screen's root reaches the cells nested in
// its grids. Nodes without a cell are just passed through.
void UIItem::RewriteNames(platform::Node& root) {
  if (auto* cell = root.GetComponent<UIItem>()) cell->RewriteName();
  for (const auto& child : root.children()) RewriteNames(*child);
}

// For moves between the bag and the big box, which edit both lists directly: the box redraws
// through its hook and the bag through the event.
void UIItem::RefreshBagAndBox() {
  ItemGridHooks::Instance().Refresh(ItemBelong::Box);
  PushUpdateBag();
}

// Callers must test the result: on false they return and leave the source as it was, so that no
// item is lost.
bool UIItem::IntoBag(const std::string& itemId, int n) {
  return GameManager::Instance().AddItem(itemId, n, true);
}

// The arguments travel as std::any, so a listener must cast to exactly std::string, std::string
// and int. `kind` is turned into a std::string for that reason, as a const char* would fail such a
// cast.
void UIItem::ShowDetial(const char* kind, const std::string& itemId, int n) {
  BrelkEvent::EventManager::Instance().PushEvent(
      GameEvents::kShowDetial, nullptr,
      {std::any(std::string(kind)), std::any(itemId), std::any(n)});
}

void UIItem::OnTap() {
  // An empty cell has no id, so a tap on it does nothing and makes no sound.
  if (id.empty()) return;
  UIServices::PlaySound("pick");
  // The cell may be redrawn (and even given back to the pool) by what the move publishes: work
  // on copies of what it showed.
  if (itemBelong == ItemBelong::Bag) {
    TapBagCell();
  } else {
    TapOtherCell();
  }
}

// Tries the possible targets in a fixed order, and the first one that applies ends the tap, even
// when it then refuses the item. The order therefore decides what happens when several screens are
// open.
void UIItem::TapBagCell() {
  const std::string itemId = id;
  const int n = amount;
  auto& game = GameManager::Instance();
  auto& data = game.playerData;
  auto& grids = ItemGridHooks::Instance();

  // 1. The lock only ever shows the details.
  if (Bag::HasInstance() && Bag::Instance().lockBag) {
    ShowDetial("item", itemId, n);
    return;
  }
  // 2. The big box takes the whole entry.
  if (grids.IsOpen(ItemBelong::Box)) {
    auto* bagEntry = FindEntry(data.bagItemCountList, itemId);
    if (!bagEntry) return;
    auto* boxEntry = FindEntry(data.bigBoxItemCountList, itemId);
    // A new kind needs a free box cell, while a kind already there is added to its entry even when
    // the box is full.
    if (!boxEntry && game.GetBigBoxEmptyCount() < 1) return;
    // The live count is moved, not the amount drawn in the cell. With 5 in the bag and 3 in the
    // box, the box entry becomes 8 and the bag entry goes.
    int count = bagEntry->bValue;
    if (boxEntry) {
      boxEntry->bValue += count;
    } else {
      data.bigBoxItemCountList.emplace_back(itemId, count);
    }
    RemoveEntry(data.bagItemCountList, itemId);
    RefreshBagAndBox();
    return;
  }
  // 3. The gas tank, from the second toilet level on.
  if (grids.IsOpen(ItemBelong::Toilet_MarshGas) &&
      game.GetBuindingLevel(UConst::BuildingType_Toilet) > 1) {
    if (itemId == "fertilizer") {
      platform::log::Error("不能向沼气池中放入肥料");
      return;
    }
    // The tank may refuse the item; the bag entry is removed only after it accepted.
    if (!game.AddItemToMarshGas(itemId, n)) return;
    RemoveEntry(data.bagItemCountList, itemId);
    grids.Refresh(ItemBelong::Toilet_MarshGas);
    PushUpdateBag();
    return;
  }
  // 4. The cooker's first empty material slot takes the whole entry.
  if (grids.IsOpen(ItemBelong::Cooker_Material1)) {
    // The Cooker_Material1 hook stands for the whole cooker, both when asking whether it is open
    // and when redrawing. A slot whose key is "0" is empty, and material 1 is filled before
    // material 2.
    auto& cooker = data.cookerData;
    BrelkValue<std::string, int>* slot = nullptr;
    if (cooker.material1KV.bKey == "0") {
      slot = &cooker.material1KV;
    } else if (cooker.material2KV.bKey == "0") {
      slot = &cooker.material2KV;
    }
    if (!slot) {
      platform::log::Info("两个槽位都有物品，不能再放了");
      return;
    }
    // The count is read before RemoveEntry, which would leave this pointer dangling. If the bag
    // has no such entry, the amount shown in the cell is used.
    auto* bagEntry = FindEntry(data.bagItemCountList, itemId);
    *slot = BrelkValue<std::string, int>(itemId, bagEntry ? bagEntry->bValue : n);
    RemoveEntry(data.bagItemCountList, itemId);
    grids.Refresh(ItemBelong::Cooker_Material1);
    PushUpdateBag();
    return;
  }
  // 5. to 13. The screens that collect items from the bag, in this order of precedence.
  static constexpr ItemBelong kCollectors[] = {
      ItemBelong::Tramp,   ItemBelong::PlaceResource, ItemBelong::Quest,  ItemBelong::Trade,
      ItemBelong::Dungeon, ItemBelong::TownEvent,     ItemBelong::Robber, ItemBelong::GiftCode,
  };
  for (ItemBelong belong : kCollectors) {
    const ItemGridHook* grid = grids.Find(belong);
    if (!grid || !grid->Open()) continue;
    // The collector says how many it wants, capped at what the cell holds: for 7 items, an answer
    // of 10 moves 7 and an answer of 2 moves 2.
    int moved = std::min(grid->Count(n), n);
    // Zero or less ends the tap; it is not offered to the next collector, nor are the details
    // shown.
    if (moved <= 0) return;
    // The bag gives the items up before the collector's `add` runs, so a redraw made from there
    // already sees the reduced bag.
    game.UseItem(itemId, moved, ItemUseSource::Bag);
    if (grid->add) grid->add(itemId, moved);
    return;
  }
  // 14. Otherwise the details, and the screens that look at a bag item without taking it.
  ShowDetial("item", itemId, n);
  static constexpr ItemBelong kViewers[] = {ItemBelong::Pastor, ItemBelong::Blacksmith,
                                            ItemBelong::Stone, ItemBelong::SealHeart};
  // At most one viewer is told, the first open one in this order. The bag count is not changed
  // here.
  for (ItemBelong belong : kViewers) {
    const ItemGridHook* grid = grids.Find(belong);
    if (!grid || !grid->Open()) continue;
    if (grid->add) grid->add(itemId, n);
    return;
  }
}

// Handles taps on cells outside the bag. In the cases that move items, IntoBag or an equal check
// comes before the source is reduced, so a full bag leaves everything where it was.
void UIItem::TapOtherCell() {
  const std::string itemId = id;
  const int n = amount;
  const ItemBelong belong = itemBelong;
  auto& game = GameManager::Instance();
  auto& data = game.playerData;
  auto& grids = ItemGridHooks::Instance();
  const ItemGridHook* grid = grids.Find(belong);

  switch (belong) {
    // OnTap sends bag cells to TapBagCell, so this case only completes the switch.
    case ItemBelong::Bag:
      return;
    case ItemBelong::Box: {
      auto* boxEntry = FindEntry(data.bigBoxItemCountList, itemId);
      if (!boxEntry) return;
      int count = boxEntry->bValue;
      auto* bagEntry = FindEntry(data.bagItemCountList, itemId);
      if (!bagEntry && game.GetBagEmptyCount() < 1) return;
      // An existing bag entry is raised directly and needs no free cell; otherwise AddItem must
      // create one, and if it fails the box keeps its entry.
      if (bagEntry) {
        bagEntry->bValue += count;
      } else if (!IntoBag(itemId, count)) {
        return;
      }
      RemoveEntry(data.bigBoxItemCountList, itemId);
      RefreshBagAndBox();
      return;
    }
    case ItemBelong::Well: {
      // The amount comes from the well's own data, not from the cell, and all of it moves or none
      // does.
      if (data.wellWaterAmount <= 0 || !IntoBag("water", data.wellWaterAmount)) return;
      data.wellWaterAmount = 0;
      if (platform::Node* cell = node()) cell->SetActive(false);
      grids.Refresh(ItemBelong::Well);
      return;
    }
    case ItemBelong::Toilet_Shit:
      if (!IntoBag(itemId, n)) return;
      data.toiletShitAmount = 0;
      grids.Refresh(ItemBelong::Toilet_Shit);
      return;
    case ItemBelong::Toilet_MarshGas: {
      if (!IntoBag(itemId, n)) return;
      auto& tank = data.marshGasTank;
      // The tank keeps fertilizer as a plain counter and other things as list entries, so each has
      // its own way of being emptied.
      if (itemId == "fertilizer") {
        tank.fertilizerCount = 0;
      } else {
        RemoveEntry(tank.thingsList, itemId);
      }
      grids.Refresh(ItemBelong::Toilet_MarshGas);
      return;
    }
    case ItemBelong::Cooker_Material1:
    case ItemBelong::Cooker_Material2:
    case ItemBelong::Cooker_Finished: {
      if (!IntoBag(itemId, n)) return;
      auto& cooker = data.cookerData;
      // A reference, so that the assignment below empties the cooker's real slot. Key "0" with
      // count 0 is the empty mark that TapBagCell looks for.
      auto& slot = belong == ItemBelong::Cooker_Material1   ? cooker.material1KV
                   : belong == ItemBelong::Cooker_Material2 ? cooker.material2KV
                                                            : cooker.finishKV;
      slot = BrelkValue<std::string, int>("0", 0);
      grids.Refresh(ItemBelong::Cooker_Material1);
      return;
    }
    case ItemBelong::Tramp:
    case ItemBelong::PlaceResource:
    case ItemBelong::Quest:
    case ItemBelong::TownEvent:
    case ItemBelong::Robber:
    case ItemBelong::Dungeon:
    case ItemBelong::GiftCode:
    case ItemBelong::Trade: {
      // The tramp gives back one at a time, a trade that is not a deal at most its action count.
      int moved = belong == ItemBelong::Tramp
                      ? 1
                      : (belong == ItemBelong::Trade && grid ? grid->Count(n) : n);
      moved = std::min(moved, n);
      if (moved <= 0 || !IntoBag(itemId, moved)) return;
      if (grid && grid->remove) grid->remove(itemId, moved);
      return;
    }
    case ItemBelong::DungeonTrade: {
      // One unit goes per tap, and it is taken out through the Dungeon hook, not through one of
      // this cell's own kind.
      if (!IntoBag(itemId, 1)) return;
      const ItemGridHook* dungeon = grids.Find(ItemBelong::Dungeon);
      if (dungeon && dungeon->remove) dungeon->remove(itemId, 1);
      return;
    }
    case ItemBelong::Equip:
      ShowDetial("equip", itemId, n);
      return;
    case ItemBelong::Pastor:
    case ItemBelong::Blacksmith:
      // The hook gets an empty id and a count of 0, so it has to know by itself what it is
      // showing. Nothing is put in the bag here.
      if (grid && grid->remove) grid->remove("", 0);
      return;
    case ItemBelong::Stone:
    case ItemBelong::SealHeart:
      // Here the hook is told which item and how many; again the bag is not changed by the tap
      // itself.
      if (grid && grid->remove) grid->remove(itemId, n);
      return;
    case ItemBelong::Other:
      return;
  }
}

// --- the pending-item grid
// ------------------------------------------------------------------------

PendingItemGrid::PendingItemGrid(ItemBelong belong, std::function<void()> refresh)
    : belong_(belong), refresh_(std::move(refresh)) {}

// Does not give the cells back to the pool; the owner calls ReleaseItems for that.
PendingItemGrid::~PendingItemGrid() = default;

// A custom refresh replaces the standard redraw completely, so it must call UpdateItem itself if
// the cells are to follow the counts.
void PendingItemGrid::Refresh() {
  if (refresh_) {
    refresh_();
  } else {
    UpdateItem();
  }
}

void PendingItemGrid::AddItem(const std::string& itemId, int n) {
  if (itemId.empty()) platform::log::Error("id is null");
  itemDic[itemId] += n;
  Refresh();
}

void PendingItemGrid::RemoveItem(const std::string& itemId, int n) {
  auto it = itemDic.find(itemId);
  if (it != itemDic.end()) {
    // Counts at zero or below are dropped: taking 5 from 3 removes the entry and leaves no
    // negative count. An unknown id changes nothing, but the grid is still redrawn.
    it->second -= n;
    if (it->second <= 0) itemDic.erase(it);
  }
  Refresh();
}

// Returns the cell at curItemIndex, taking a new one from the pool when the list is too short. It
// does not advance the index; the caller must do so after each cell, or the next call returns the
// same one.
UIItem* PendingItemGrid::GetUIItem() {
  if (curItemIndex < static_cast<int>(itemList.size())) {
    UIItem* item = itemList[static_cast<size_t>(curItemIndex)];
    item->node()->SetActive(true);
    return item;
  }
  UIItem* item = UICtrl::Instance().GetUIItem();
  if (itemGridTsf) item->node()->SetParent(itemGridTsf);
  item->node()->SetLocalScale({1, 1});
  itemList.push_back(item);
  return item;
}

// Redraws from the counts, with one empty cell after the items. With 3 valid entries and 6 cells
// from earlier, the index ends at 4, and cells 4 and 5 are hidden but stay in the list for reuse.
void PendingItemGrid::UpdateItem() {
  curItemIndex = 0;
  if (itemGridTsf) itemGridTsf->SetActive(true);
  for (const auto& [itemId, count] : itemDic) {
    if (itemId.empty()) {
      platform::log::Error("itemdic 有空key存在 {} {}", itemId, count);
      continue;
    }
    // Passing belong_ marks the cell as this grid's, which is how a later tap finds its way to the
    // right case in TapOtherCell.
    GetUIItem()->Init(itemId, count, belong_, false);
    ++curItemIndex;
  }
  GetUIItem()->Init("", 0, belong_, true);
  ++curItemIndex;
  for (size_t i = static_cast<size_t>(curItemIndex); i < itemList.size(); ++i) {
    itemList[i]->node()->SetActive(false);
  }
}

void PendingItemGrid::GetAll() {
  UIServices::PlaySound("pickall");
  auto& game = GameManager::Instance();
  std::vector<std::string> taken;
  // A copy: AddItem publishes the bag change, and a listener may look at this grid meanwhile.
  auto pending = itemDic;
  for (const auto& [itemId, count] : pending) {
    // Items the bag refuses are not noted in `taken`, so they stay pending and can be collected
    // later.
    if (game.AddItem(itemId, count, true)) taken.push_back(itemId);
  }
  // Erased by key after the loop, then drawn once for all of them.
  for (const auto& itemId : taken) itemDic.erase(itemId);
  Refresh();
}

// The pool belongs to UICtrl, so without it there is nowhere to return the cells and only the
// pointers are dropped. The list must be cleared after recycling, because the pool may hand the
// same cells to another grid.
void PendingItemGrid::ReleaseItems() {
  if (!UICtrl::HasInstance()) {
    itemList.clear();
    return;
  }
  for (UIItem* item : itemList) UICtrl::Instance().Recycle(item->node());
  itemList.clear();
  curItemIndex = 0;
}
