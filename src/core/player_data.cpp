/*
 * Rebuilds the equipped items' records from the equipment slots on each call, overwriting the list
 * that earlier callers still reference.
 */
#include "core/player_data.h"

#include "data/db_manager.h"

const std::vector<const ItemData*>& PlayerData::GetEquipList() {
  equipList.clear();
  const auto& items = DBManager::Instance().ItemDataDic();
  for (const auto& [slot, equipped] : equipDic) {
    auto it = items.find(equipped.bKey);
    if (it != items.end() && it->second) equipList.push_back(it->second);
  }
  return equipList;
}
