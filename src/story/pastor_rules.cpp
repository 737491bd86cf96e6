/*
 * Checks and changes the player's saved state for the pastor's two services, repair and healing.
 * The functions keep no state of their own: wear lives in the player data's durableDic, and health
 * changes go through GameManager.
 */
#include "story/pastor_rules.h"

#include "app/event_manager.h"
#include "core/game_manager.h"
#include "data/db_manager.h"

namespace PastorRules {

// An id with no item record gives false.
bool IsMagicWeapon(const std::string& itemId) {
  const ItemData* item = DBManager::Instance().GetItemData(itemId);
  return item && item->type == "weapon" && item->weapontype == "magic";
}

// Having an entry in durableDic is what counts as wear; the stored value is not looked at.
bool NeedsRepair(const std::string& itemId) {
  return !itemId.empty() && GameManager::Instance().playerData.durableDic.contains(itemId);
}

void Repair(const std::string& itemId) {
  auto& wear = GameManager::Instance().playerData.durableDic;
  wear.erase(itemId);
  BrelkEvent::EventManager::Instance().PushEvent(GameEvents::kUpdateBag);
}

void HealFully() {
  auto& game = GameManager::Instance();
  // The maximum is passed as the amount of change, not as a target value.
  game.PlayerStateChange("hp", static_cast<float>(game.GetMaxState("hp")), false);
}

bool HasMagicTable() {
  return GameManager::Instance().HasBuilding(kMagicTable);
}

}  // namespace PastorRules
