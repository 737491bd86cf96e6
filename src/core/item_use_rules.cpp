/*
 * Looks up an item's record and lets its type decide what a use does, working on the player data
 * held by GameManager. A refused use returns before UseItem is reached, so it costs no unit. PutOn
 * and TakeOff move units between the bag and equipDic, which is keyed by equipment type and so
 * holds one item id per slot.
 */
#include "core/item_use_rules.h"

#include <vector>

#include "app/localization.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "platform/log.h"

namespace ItemUseRules {
namespace {

bool IsFood(const std::string& type) {
  return type == UConst::ItemType_Cooked || type == UConst::ItemType_Food ||
         type == UConst::ItemType_Potion;
}

// Null both for an unknown id and for a record that is not equipment, which is why TakeOff and
// PutOn answer NoItem to either.
const ItemData* Equipment(const std::string& id) {
  const ItemData* item = DBManager::Instance().GetItemData(id);
  return item && item->type == UConst::ItemType_Equip ? item : nullptr;
}

}  // namespace

void Use(const std::string& id, ItemUseSource source, int useAmount) {
  auto& db = DBManager::Instance();
  const ItemData* item = db.GetItemData(id);
  if (!item) {
    platform::log::Error("item data is null  : {}", id);
    return;
  }
  auto& game = GameManager::Instance();
  auto& gf = GlobalFunction::Instance();
  auto& loc = Localization::Instance();
  // The battle and dungeon state, and the screens a use opens, come through the game hooks,
  // which the combat installer and the main screen fill.
  auto& hooks = game.hooks;

  if (IsFood(item->type)) {
    BrelkCountList effect = gf.SplitStringBrelkValue(item->effect);
    bool helps = false;
    for (const auto& kv : effect) {
      // One state below its maximum is enough: with one named state full and another at 40 of 100,
      // the item is used and its whole effect list is applied.
      if (game.GetPlayerStateAmount(kv.bKey) < game.GetMaxState(kv.bKey)) helps = true;
    }
    if (!helps) {
      gf.ShowTip(loc.GetFormatString("no_need_use_item", {item->name}), 1);
      return;
    }
    game.PlayerStateChange(effect, false);
    game.UseItem(id, 1, source);
    UIServices::PlaySound(item->isdrink || item->type == UConst::ItemType_Potion ? "drink" : "eat");
    return;
  }
  if (item->type == UConst::ItemType_Tool) {
    if (id == "scroll") {
      // Battle is tested first, so a fight inside a dungeon still refuses the scroll. With neither
      // going on, nothing happens and the scroll is kept.
      if (hooks.InBattle()) {
        gf.ShowTip(loc.GetString("tip_cant_use_scroll_inbattle"), 2);
      } else if (hooks.InDungeon()) {
        if (hooks.leaveDungeon) hooks.leaveDungeon();
        game.PlaceChange(UConst::Place_Home);
        UIServices::PlaySound("scroll");
        game.UseItem(id, 1, ItemUseSource::Bag);
      }
      return;
    }
    if (id == "energyBall" || id == "durableBall") {
      const bool magic = item->durablerec == "magic";
      std::vector<std::string> mended;
      for (const auto& [wornId, wear] : game.playerData.durableDic) {
        const ItemData* worn = db.GetItemData(wornId);
        if (!worn) continue;
        // Comparing the two flags matches both ways: a magic repair item picks the entries whose
        // weapontype is magic, the other kind picks all the rest.
        if ((worn->weapontype == "magic") == magic) mended.push_back(wornId);
      }
      if (mended.empty()) {
        gf.ShowTip(loc.GetString("durable_cant_use"), 1);
        return;
      }
      // The ids were gathered first because durableDic stores its entries in a vector, and erasing
      // inside the loop over it would invalidate that loop's iterators.
      for (const auto& m : mended) game.playerData.durableDic.erase(m);
      UIServices::PlaySound(item->sound == "0" ? "pick" : item->sound);
      game.UseItem(id, 1, ItemUseSource::Bag);
    }
    return;
  }
  if (item->type == UConst::ItemType_Equip) {
    platform::log::Info("打开装备穿戴界面");
    if (hooks.openScreen) hooks.openScreen("equip");
    return;
  }
  if (item->type == UConst::ItemType_Special) {
    // An upgrade of "0" names no skill: no unit is consumed, though the sound below still plays.
    if (item->upgrade != "0") {
      game.AddSkillLevel(item->upgrade, useAmount);
      game.UseItem(id, useAmount, source);
    }
    UIServices::PlaySound(item->isdrink ? "drink" : "scroll");
  }
}

WearResult TakeOff(const std::string& id, int amount) {
  const ItemData* item = Equipment(id);
  if (!item) return WearResult::NoItem;
  auto& game = GameManager::Instance();
  // The bag must accept the units before the slot is cleared; in the other order a full bag would
  // lose them.
  if (!game.AddItem(id, amount, true)) {
    platform::log::Info("提醒玩家整理背包");
    return WearResult::BagFull;
  }
  game.playerData.equipDic.erase(item->equiptype);
  return WearResult::Done;
}

WearResult PutOn(const std::string& id, int amount) {
  const ItemData* item = Equipment(id);
  if (!item) return WearResult::NoItem;
  auto& game = GameManager::Instance();
  auto& equip = game.playerData.equipDic;
  auto slot = equip.find(item->equiptype);
  const bool wearsIt = slot != equip.end() && slot->second.bKey == id;
  // An entry with an empty item id counts as a free slot, and the id already worn passes so that
  // it can stack.
  if (slot != equip.end() && !slot->second.bKey.empty() && !wearsIt) {
    platform::log::Info("请先卸下装备");
    return WearResult::SlotTaken;
  }
  if (wearsIt) {
    // Wearing 3 and putting on 2 more leaves 5 in the slot.
    slot->second.bValue += amount;
  } else if (game.GetItemCount(id, true) < 1) {
    return WearResult::NotInBag;
  } else {
    equip[item->equiptype] = BrelkValue<std::string, int>(id, amount);
  }
  game.UseItem(id, amount, ItemUseSource::Bag);
  return WearResult::Done;
}

}  // namespace ItemUseRules
