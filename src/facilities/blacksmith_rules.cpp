/*
 * Lets a weapon be mended through checks that nest: Repair runs CanRepair, which runs CanTake, so
 * calling Repair directly skips none of them. The shared state is the player's durableDic, where
 * an entry under the weapon's id stands for wear. Refusals worth explaining carry a text, the
 * others carry none.
 */
#include "facilities/blacksmith_rules.h"

#include "app/event_manager.h"
#include "core/game_manager.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "data/u_const.h"

RuleOutcome BlacksmithRules::CanTake(const std::string& weaponId) {
  const ItemData* item = DBManager::Instance().GetItemData(weaponId);
  if (!item) return RuleOutcome::No();
  if (item->type != UConst::ItemType_Weaapon || item->weapontype == UConst::WeaponType_Magic) {
    return RuleOutcome::No(UIServices::Text("blacksmith_weapon_tip"));
  }
  return RuleOutcome::Done();
}

RuleOutcome BlacksmithRules::CanRepair(const std::string& weaponId) {
  if (weaponId.empty()) return RuleOutcome::No();
  if (RuleOutcome take = CanTake(weaponId); !take) return take;
  if (!GameManager::Instance().playerData.durableDic.contains(weaponId)) {
    return RuleOutcome::No(UIServices::Text("pastor_weapon_cannot_repair"));
  }
  return RuleOutcome::Done();
}

RuleOutcome BlacksmithRules::Repair(const std::string& weaponId) {
  if (RuleOutcome can = CanRepair(weaponId); !can) return can;
  // The wear goes before the event is pushed, so listeners find the weapon already mended.
  GameManager::Instance().playerData.durableDic.erase(weaponId);
  BrelkEvent::EventManager::Instance().PushEvent(GameEvents::kUpdateBag);
  return RuleOutcome{true, UIServices::Text("pastor_weapon_finish"), 1};
}
