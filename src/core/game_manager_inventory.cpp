// GameManager: the bag and the big box, wear and breakage of tools, the item handbook.
#include <algorithm>

#include "app/event_manager.h"
#include "app/localization.h"
#include "core/core_events.h"
#include "core/game_manager.h"
#include "core/rounding.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "platform/log.h"

namespace {

// Returns the first entry with the id, or null. The pointer leads into the list itself, so it must
// not be used after an entry is added to or erased from that list.
BrelkValue<std::string, int>* FindEntry(BrelkCountList& list, std::string_view id) {
  for (auto& e : list) {
    if (e.bKey == id) return &e;
  }
  return nullptr;
}

const BrelkValue<std::string, int>* FindEntry(const BrelkCountList& list, std::string_view id) {
  for (const auto& e : list) {
    if (e.bKey == id) return &e;
  }
  return nullptr;
}

const ItemData* FindItem(const std::string& id) {
  const auto& items = DBManager::Instance().ItemDataDic();
  auto it = items.find(id);
  return it == items.end() ? nullptr : it->second;
}

const ItemData* FindItem(std::string_view id) {
  // Building a std::string selects the overload above; without the conversion this function would
  // call itself.
  return FindItem(std::string(id));
}

// Drops the entry once its count is 0 or less, since an empty stack would still take up a slot.
void RemoveEmpty(BrelkCountList& list, std::string_view id) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.bKey == id; });
  if (it != list.end() && it->bValue <= 0) list.erase(it);
}

}  // namespace

bool GameManager::AddItem(const std::string& id, int count, bool isBag) {
  BrelkCountList& list = isBag ? playerData.bagItemCountList : playerData.bigBoxItemCountList;
  int capacity = isBag ? bagSize : bigBoxSize;
  BrelkValue<std::string, int>* entry = FindEntry(list, id);
  // Capacity counts entries, not units. With 12 slots and 12 entries a known id still stacks,
  // while a new id is refused with a tip and nothing changes.
  if (!entry && static_cast<int>(list.size()) >= capacity) {
    UIServices::ShowTip(Localization::Instance().GetString(isBag ? "tip_bag_full" : "tip_box_full"),
                        1);
    return false;
  }
  if (entry) {
    entry->bValue += count;
  } else {
    list.emplace_back(id, count);
  }
  // Only the bag announces the change and records the item in the handbook; things put straight
  // into the box do neither.
  if (isBag) {
    PushEvent(core::events::UpdateBag());
    AddItemHandbook(id);
  }
  return true;
}

// Pays all of `count` or nothing, and reports no result. A caller that must know whether the cost
// was met has to ask CheckItem first.
void GameManager::UseItem(const std::string& id, int count, ItemUseSource itemUseSource) {
  BrelkValue<std::string, int>* b = FindEntry(playerData.bagItemCountList, id);
  BrelkValue<std::string, int>* x = FindEntry(playerData.bigBoxItemCountList, id);
  switch (itemUseSource) {
    case ItemUseSource::Bag:
      if (b && b->bValue >= count) b->bValue -= count;
      break;
    case ItemUseSource::Box:
      if (x && x->bValue >= count) x->bValue -= count;
      break;
    case ItemUseSource::BagAndBox:
      // Tries the bag alone, then the box alone, and splits the cost only when neither suffices.
      // With 3 in the bag and 5 in the box, a cost of 4 leaves 3 and 1; a cost of 7 empties the
      // bag and leaves 5 + 3 - 7 = 1 in the box.
      if (b && b->bValue >= count) {
        b->bValue -= count;
      } else if (x && x->bValue >= count) {
        x->bValue -= count;
      } else if (b && x && b->bValue + x->bValue >= count) {
        x->bValue = x->bValue + b->bValue - count;
        b->bValue = 0;
      }
      break;
    case ItemUseSource::Other:
      break;
  }
  // Box first, then bag: removing from one list leaves the other's entry pointer valid.
  if (x) RemoveEmpty(playerData.bigBoxItemCountList, id);
  if (b) RemoveEmpty(playerData.bagItemCountList, id);
  // Sent even when nothing was taken, and after the empty stacks are gone, so listeners see the
  // final lists.
  PushEvent(core::events::UpdateBag());
}

bool GameManager::CheckItem(std::string_view id, int count, bool bagOnly) const {
  // For a count of 0 the two paths differ: an absent item fails the bag check but passes the
  // combined one, where 0 >= 0.
  if (bagOnly) {
    const auto* b = FindEntry(playerData.bagItemCountList, id);
    return b && b->bValue >= count;
  }
  return GetItemCount(id, false) >= count;
}

int GameManager::GetItemCount(std::string_view id, bool bagOnly) const {
  int n = 0;
  if (const auto* b = FindEntry(playerData.bagItemCountList, id)) n += b->bValue;
  if (!bagOnly) {
    if (const auto* x = FindEntry(playerData.bigBoxItemCountList, id)) n += x->bValue;
  }
  return n;
}

int GameManager::GetBagEmptyCount() const {
  return bagSize - static_cast<int>(playerData.bagItemCountList.size());
}

int GameManager::GetBigBoxEmptyCount() const {
  return bigBoxSize - static_cast<int>(playerData.bigBoxItemCountList.size());
}

void GameManager::AddMstHandbook(const std::string& mstId) {
  if (mstId.empty()) return;
  auto& list = playerData.mstHandbookIdList;
  // An id already recorded returns before the hooks, so the attention mark is raised only for a
  // new entry.
  if (std::find(list.begin(), list.end(), mstId) != list.end()) return;
  list.push_back(mstId);
  if (hooks.showMstHandbookRedPoint) hooks.showMstHandbookRedPoint(true);
  if (hooks.mstHandbookAddNew) hooks.mstHandbookAddNew(mstId);
}

void GameManager::AddItemHandbook(const std::string& itemId) {
  auto& list = playerData.itemHandbookIdList;
  if (std::find(list.begin(), list.end(), itemId) != list.end()) return;
  list.push_back(itemId);
  if (hooks.showItemHandbookRedPoint) hooks.showItemHandbookRedPoint(true);
  if (hooks.itemHandbookAddNew) hooks.itemHandbookAddNew(itemId);
}

std::vector<std::string> GameManager::GetAllWeaponsIdInBag() const {
  // The "no weapon" id always comes first, so the result is never empty, even with an empty bag.
  std::vector<std::string> ids{PlayerData::kNoWeapon};
  for (const auto& e : playerData.bagItemCountList) {
    const ItemData* item = FindItem(e.bKey);
    if (item && item->type == "weapon") ids.push_back(e.bKey);
  }
  return ids;
}

int GameManager::GetMaxDurable(std::string_view id) const {
  const ItemData* item = FindItem(id);
  if (!item) {
    platform::log::Warn("data is null :{}", id);
    return 0;
  }
  // Magic weapons have their own research line; everything else uses the general one. Each
  // researched row adds a quarter: durable 50 with two rows gives 1.5 x 50 = 75.
  int n = GetScienceLevel(item->weapontype == "magic" ? "magicDurableUpdate" : "durableUpdate");
  return core::RoundHalfEven((static_cast<float>(n) * 0.25f + 1.0f) *
                             static_cast<float>(item->durable));
}

void GameManager::DurableChange(const BrelkCountList& kvList, bool isNegative) {
  for (const auto& kv : kvList) DurableChange(kv.bKey, kv.bValue, isNegative);
}

void GameManager::DurableChange(const std::string& sKey, int sValue, bool isNegative) {
  auto& wear = playerData.durableDic;
  // The wear entry is created at 0 on first use. Items with durable 0 never get one and are
  // consumed instead. Keys that name no item, such as the player states in a mixed cost list, fall
  // through untouched.
  if (!wear.contains(sKey)) {
    if (const ItemData* item = FindItem(sKey)) {
      if (item->durable > 0) {
        wear.emplace(sKey, 0);
      } else if (item->durable == 0) {
        UseItem(sKey, sValue, ItemUseSource::Bag);  // a consumable cost
      }
    }
  }
  auto it = wear.find(sKey);
  if (it != wear.end()) {
    // The stored number is wear, not remaining durability, so a cost (`isNegative`) raises it and
    // a repair lowers it.
    it->second += isNegative ? sValue : -sValue;
    // With a maximum of 50, wear 48 plus 3 reaches 51 and breaks one unit. The excess of 1 is not
    // carried over to the next unit.
    if (it->second >= GetMaxDurable(sKey)) {
      // One unit breaks; the next unit in the bag starts unworn.
      UseItem(sKey, 1, ItemUseSource::Bag);
      // UseItem publishes "Event_UpdateBag"; a listener may have changed the wear list.
      it = wear.find(sKey);
      if (it != wear.end()) {
        if (GetItemCount(sKey, true) >= 1) {
          it->second = 0;
        } else {
          // With no unit left the entry goes, so a tool obtained later starts unworn.
          wear.erase(it);
        }
      }
    }
  }
  PushEvent(core::events::UpdateBag());
}

void GameManager::PlayerStateUse(const BrelkCountList& kvList, bool isNegative) {
  // Both calls get the full list, and each passes over keys it does not know. All states change
  // first, so the death check can already have run when the items wear.
  PlayerStateChange(kvList, isNegative);
  DurableChange(kvList, isNegative);
}

void GameManager::PlayerStateUse(const std::string& sKey, int sValue, bool isNegative) {
  PlayerStateChange(sKey, static_cast<float>(sValue), isNegative);
  DurableChange(sKey, sValue, isNegative);
}
