#include "hideout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bag_keeper.h"
#include "body_care.h"
#include "combat/battle_manager.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "outfitter.h"
#include "story/quest_rules.h"
#include "story/robber_rules.h"
#include "story/ui_quest.h"
#include "world/place_rules.h"
#include "world/ui_place.h"
#include "world/ui_place_resource.h"

using namespace Look;

namespace {

constexpr const char* kPlace = "hideout";
constexpr const char* kNotice = "thief_1";  // the sheriff's notice: opens the hideout
constexpr const char* kQuest = "thief_2";   // the fights
constexpr int kRetryDays = 30;              // after a fight lost or fled
constexpr int kWeakDays = 10;               // after the kit looked too weak
constexpr double kShare = 0.5;              // the most of the health a fight may look to take

int Today() {
  return Gm().day + Gm().playerData.generation * 100000;
}

bool Ready(Outfitter* outfitter, const char* mstId) {
  return outfitter && outfitter->ReadyForFight(mstId, kShare).ready;
}

}  // namespace

bool Hideout::Act() {
  GameManager& gm = Gm();
  if (gm.curPlaceId != PlaceRules::kHome || gm.isDeath) return false;
  if (!QuestRules::IsDone(kNotice) || QuestRules::IsDone(kQuest) ||
      gm.HasEvent(RobberRules::kThiefDone))
    return false;
  const auto& places = gm.playerData.placeList;
  if (std::find(places.begin(), places.end(), kPlace) == places.end()) return false;
  if (Today() < nextTry_) return false;
  // A calm morning, rested and fit: the hideout lies hours out, and the chief hits hard.
  if (Winter() || DaysToWinter() <= 4 || gm.hour > 10) return false;
  if (Share("hp") < 0.9 || Share("ps") < 0.6 || Share("san") < 0.6) return false;
  // Room for the thief's loot (the book among it).
  if (gm.GetBagEmptyCount() < 2) return false;
  if (Share("full") < 0.7 && p_.body && p_.body->Eat("full")) return true;
  if (Share("moist") < 0.7 && p_.body && p_.body->Eat("moist")) return true;
  if (Share("full") < 0.7 || Share("moist") < 0.7) return false;
  if (!p_.outfitter) return false;
  p_.outfitter->GearUp();
  const Outfitter::Readiness outlook =
      p_.outfitter->ReadyForFight(RobberRules::kRobberHead, kShare);
  static const bool trace = std::getenv("SEASONS_PLAYER_TRACE") != nullptr;
  if (trace)
    std::printf("  hideout: the chief %s (wins %.0f %%, loses %.0f hp)\n",
                outlook.ready ? "can be beaten" : outlook.lacks.c_str(), outlook.winRate * 100,
                outlook.hpLost);
  if (!outlook.ready) {
    nextTry_ = Today() + kWeakDays;
    return false;
  }
  const PlaceData* place = DBManager::Instance().GetPlaceData(kPlace);
  if (!place) return false;
  nextTry_ = Today() + kRetryDays;
  const float hours = GlobalFunction::Instance().GetTimeNeedOnWay(place->timeneed);
  const std::string id = kPlace;
  gm.UseTime(hours, [id] { UIPlace::Instance().Show(id); });
  p_.frames.SettleHours(hours);
  if (gm.curPlaceId != kPlace || gm.isDeath) return true;

  UIQuest& screen = UIQuest::Instance();
  screen.Show(kQuest);
  screen.UpdateUI();
  screen.ActBtnPress();  // the chief
  const bool chief = Fight();
  p_.frames.MarkOnce(chief ? "hideout: the robbers' chief beaten" : "hideout: fled the chief");
  if (chief && screen.IsShow()) {
    // The thief's loot (the agility book, gold) when that fight looks won too, else his jacket.
    if (Ready(p_.outfitter, RobberRules::kThief)) {
      screen.Act2BtnPress();
      const bool thief = Fight();
      TakeLoot();
      p_.frames.MarkOnce(thief ? "hideout: the thief beaten" : "hideout: fled the thief");
    } else {
      screen.ActBtnPress();  // gives him up
      p_.frames.Settle(0.5);
      if (screen.IsShow()) screen.GetAll();
      p_.frames.MarkOnce("hideout: the thief given up");
    }
  }
  p_.frames.Settle(0.5);
  if (screen.IsShow()) screen.Hide();
  if (gm.curPlaceId == kPlace && !gm.isDeath && !UIPlace::Instance().IsShow())
    UIPlace::Instance().Show(kPlace);
  return true;
}

bool Hideout::Fight() {
  GameManager& gm = Gm();
  BattleManager& battle = BattleManager::Instance();
  auto& db = DBManager::Instance();
  bool fled = false;
  for (int turn = 0; turn < 200 && battle.inBattle && !gm.isDeath; ++turn) {
    const std::string weapon = Outfitter::BattleWeapon();
    const int hp = State("hp");
    // Hurt: a healing potion from the bag, the smallest one.
    if (Share("hp") < 0.45) {
      std::string pick;
      int gain = 0;
      for (const auto& e : gm.playerData.bagItemCountList) {
        const ItemData* row = db.GetItemData(e.bKey);
        if (!row || row->type != UConst::ItemType_Potion) continue;
        int heal = 0;
        for (const auto& [state, n] : GlobalFunction::Instance().SplitStringBrelkValue(row->effect))
          if (state == "hp") heal += n;
        if (heal > 0 && (pick.empty() || heal < gain)) {
          pick = row->id;
          gain = heal;
        }
      }
      if (!pick.empty()) {
        gm.HandleClickItem(pick, ItemUseSource::Bag, 1);
        p_.frames.Settle(0.3);
        if (State("hp") > hp) continue;
      }
    }
    // Away only when the foe lets one go: the chief and the thief chase hard, and every failed
    // try costs a blow.
    if (weapon == PlayerData::kNoWeapon || (Share("hp") < 0.3 && battle.GetRunChance() > 0.25)) {
      battle.HandleRun();
      fled = fled || !battle.inBattle;
    } else {
      const BrelkCountList cost = battle.GetRequire(weapon);
      if (battle.HandleAttack(weapon) && !cost.empty()) gm.PlayerStateUse(cost, true);
    }
    p_.frames.Settle(0.5);
  }
  p_.frames.Settle(2.0);
  return !fled && !gm.isDeath && !battle.inBattle;
}

void Hideout::TakeLoot() {
  UIPlaceResource& screen = UIPlaceResource::Instance();
  if (!screen.IsShow()) return;
  if (p_.bag) p_.bag->TakeLoot(screen);
  screen.BackBtnPress();
  p_.frames.Settle(0.5);
  if (screen.IsShow()) screen.Hide();
}
