/*
 * Sorts the big box and empties the bag into it, working directly on the two stack lists in the
 * player data. Sorting looks up each item's type and ranks it; the transfer merges stacks by item
 * id and announces the bag change at the end.
 */
#include "facilities/storage_rules.h"

#include <algorithm>
#include <iterator>

#include "app/event_manager.h"
#include "core/game_manager.h"
#include "data/db_manager.h"

namespace StorageRules {
namespace {

int ItemRank(const std::string& id) {
  const auto& items = DBManager::Instance().ItemDataDic();
  auto it = items.find(id);
  // An id without a usable row shares rank 100 with unlisted types.
  return it == items.end() || !it->second ? 100 : SortRank(it->second->type);
}

BrelkValue<std::string, int>* FindEntry(BrelkCountList& list, const std::string& id) {
  for (auto& e : list) {
    if (e.bKey == id) return &e;
  }
  return nullptr;
}

}  // namespace

int SortRank(const std::string& itemType) {
  static const char* const kOrder[] = {"weapon", "equip",   "bullet", "poizon", "cooked", "food",
                                       "met",    "special", "tool",   "art",    "quest"};
  for (size_t i = 0; i < std::size(kOrder); ++i) {
    if (itemType == kOrder[i]) return static_cast<int>(i) + 1;
  }
  return 100;
}

void SortBigBox() {
  auto& list = GameManager::Instance().playerData.bigBoxItemCountList;
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    const int ra = ItemRank(a.bKey);
    const int rb = ItemRank(b.bKey);
    if (ra != rb) return ra < rb;
    return a.bValue > b.bValue;
  });
}

int AllIn() {
  auto& game = GameManager::Instance();
  auto& bag = game.playerData.bagItemCountList;
  auto& box = game.playerData.bigBoxItemCountList;
  int moved = 0;
  // Going backwards keeps the erase below from shifting stacks not yet visited. With one free cell
  // and neither kind in the box, a bag of A, B, A moves the last A into the cell, leaves B, and
  // joins the first A to it, returning 2.
  for (size_t i = bag.size(); i-- > 0;) {
    if (BrelkValue<std::string, int>* entry = FindEntry(box, bag[i].bKey)) {
      entry->bValue += bag[i].bValue;
    } else if (game.GetBigBoxEmptyCount() > 0) {
      box.emplace_back(bag[i].bKey, bag[i].bValue);
    } else {
      continue;  // a new kind and no free cell: the stack stays in the bag
    }
    bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(i));
    ++moved;
  }
  BrelkEvent::EventManager::Instance().PushEvent(GameEvents::kUpdateBag);
  return moved;
}

}  // namespace StorageRules
