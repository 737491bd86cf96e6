#include "forager.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "bag_keeper.h"
#include "body_care.h"
#include "combat/battle_manager.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "data/value_text.h"
#include "dungeon_run.h"
#include "facilities/cooker_rules.h"
#include "facilities/production_rules.h"
#include "facilities/trap_rules.h"
#include "home_care.h"
#include "home_works.h"
#include "late_story.h"
#include "stock.h"
#include "town_story.h"
#include "world/place_rules.h"
#include "world/ui_place.h"
#include "world/ui_place_resource.h"
#include "world/world_hooks.h"

using namespace Look;

namespace {

// The hour the bot wants to be home by (the game's night starts later).
constexpr float kNightStarts = 21.5f;

}  // namespace

bool Forager::Traps() {
  GameManager& gm = Gm();
  if (!gm.HasBuilding(TrapRules::kBuilding)) return false;
  bool did = false;
  for (size_t slot = gm.playerData.trapDataList.size(); slot-- > 0;) {
    if (TrapRules::HasCatch(slot) && TrapRules::Collect(slot)) {
      p_.frames.MarkOnce("trap catch");
      did = true;
    }
  }
  if (TrapRules::FreeSlots() <= 0) return did;
  // The traps whose catch the bot wants most first: fur while the story or the warm clothes
  // lack it, food, and nothing for a catch that is all junk.
  auto& gf = GlobalFunction::Instance();
  std::vector<std::pair<int, const TrapData*>> ranked;
  for (const TrapData* trap : TrapRules::ListedTraps()) {
    int score = 0;
    for (const auto& [got, count] : gf.SplitStringBrelkValue(trap->itemget)) {
      const ItemData* row = DBManager::Instance().GetItemData(got);
      if (!row) continue;
      if (got == "fur")
        score += (WantsFur() || p_.story->StoryNeeds("fur") > 0) ? 10 : 3;
      else if (p_.story->StoryNeeds(got) > 0)
        score += 10;
      else if (row->type == UConst::ItemType_Met || Stock::FoodValue(*row) > 0)
        score += 3;
    }
    if (score > 0) ranked.push_back({-score, trap});
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Bait the bot can spare: never the meat it would eat, nor the wheat the farm or the
  // story's bread needs.
  for (const auto& [score, trap] : ranked) {
    if (TrapRules::FreeSlots() <= 0) break;
    bool spare = true;
    for (const auto& [need, count] : gf.SplitStringBrelkValue(trap->require)) {
      int keep = (need == "rope") ? 3 : (need == "wheat") ? 4 : 0;
      keep = std::max(keep, p_.story->StoryWant(need) + Stock::SeedKeep(need));
      if (gm.GetItemCount(need, false) < count + keep) spare = false;
    }
    if (!spare) continue;
    if (TrapRules::Set(trap->id)) {
      if (trapsSeen_.insert(trap->id).second) p_.frames.Mark("set trap " + trap->desc);
      did = true;
    }
  }
  if (did) p_.frames.Settle(0.5);
  return did;
}

bool Forager::Harvest() {
  GameManager& gm = Gm();
  if (!gm.HasBuilding(ProductionRules::kFarm)) return false;
  bool did = false;
  auto& batches = ProductionRules::Batches(ProductionRules::kFarm);
  for (size_t slot = batches.size(); slot-- > 0;) {
    if (ProductionRules::IsReady(ProductionRules::kFarm, slot) &&
        ProductionRules::Harvest(ProductionRules::kFarm, slot)) {
      if (!harvested_) p_.frames.Mark("harvest");
      harvested_ = true;
      did = true;
    }
  }
  if (did) p_.frames.Settle(0.5);
  return did;
}

bool Forager::Farm() {
  GameManager& gm = Gm();
  if (!gm.HasBuilding(ProductionRules::kFarm) || Winter()) return false;
  if (ProductionRules::FreeSlots(ProductionRules::kFarm) <= 0) return false;
  // A crop sown too late for the season would stand through the winter.
  if (DaysToWinter() < 3) return false;
  for (const auto& kind : ProductionRules::Kinds(ProductionRules::kFarm)) {
    bool spare = true;
    for (const auto& [need, count] :
         GlobalFunction::Instance().SplitStringBrelkValue(kind.require)) {
      const int keep = (need == "water") ? 2 : 0;
      if (gm.GetItemCount(need, false) < count + keep) spare = false;
    }
    if (!spare) continue;
    if (ProductionRules::Start(ProductionRules::kFarm, kind.id)) {
      if (sownSeen_.insert(kind.desc).second) p_.frames.Mark("sow " + kind.desc);
      p_.frames.SettleHours(kind.timeneed);
      return true;
    }
  }
  return false;
}

bool Forager::Hunt() {
  GameManager& gm = Gm();
  if (!p_.hunt) return false;
  if (gm.curPlaceId == PlaceRules::kHome || Share("hp") < 0.7 || State("ps") < 20) return false;
  // Game is food only with a cooker to roast it, and its meat, hides and feathers need room.
  if (!gm.HasBuilding(CookerRules::kBuilding)) return false;
  const int room = gm.GetBagEmptyCount() + (gm.HasBuilding("bigBox") ? 2 : 0);
  if (room < 3) return false;
  if (Share("full") > 0.75 && !WantsFur() && !Stock::LarderShort() &&
      p_.story->StoryNeeds("fur") <= 0)
    return false;
  if (huntedDay_[gm.curPlaceId] >= gm.day) return false;  // one hunt a day a place
  const PlaceData* place = DBManager::Instance().GetPlaceData(gm.curPlaceId);
  if (!place || valuetext::IsNone(place->mst)) return false;
  PlaceRules::AlignMstList(gm.curPlaceId, *place);
  if (!PlaceRules::HasMstToHunt(gm.curPlaceId)) return false;
  // No hunting where game roams that the bot has seen it cannot beat, or that the weapons in the
  // bag would not beat for half its hit points (as the battle screen's figures tell): the draw
  // may bring it, and running away is not sure.
  if (PlayerPlaceData* here = PlaceRules::Contents(gm.curPlaceId)) {
    for (const auto& m : here->mstList) {
      const MstData* row = m.bValue >= 1 ? DBManager::Instance().GetMstData(m.bKey) : nullptr;
      if (!row) continue;
      const FightOutlook outlook = DungeonRun::Outlook(MonsterData(*row), false);
      if (outlook.weapon.empty() || outlook.hpLost > State("hp") * 0.5) {
        if (p_.trace)
          std::printf("  no hunt at %s: %s beyond the kit\n", gm.curPlaceId.c_str(),
                      m.bKey.c_str());
        return false;
      }
    }
    for (const auto& m : here->mstList) {
      if (m.bValue >= 1 && TooStrong(m.bKey)) {
        if (p_.trace)
          std::printf("  no hunt at %s: %s too strong\n", gm.curPlaceId.c_str(), m.bKey.c_str());
        return false;
      }
    }
  }
  const std::string mstId = PlaceRules::DrawMst(gm.curPlaceId);
  const MstData* mst = mstId.empty() ? nullptr : DBManager::Instance().GetMstData(mstId);
  auto& hooks = WorldHooks::Instance();
  if (!mst || !hooks.startBattle) return false;
  huntedDay_[gm.curPlaceId] = gm.day;
  const std::string placeId = gm.curPlaceId;
  bool won = false, fled = false;
  hooks.startBattle(*mst, [placeId, mstId, &won](bool w) {
    won = w;
    if (w) PlaceRules::RemoveMst(placeId, mstId);
  });
  BattleManager& battle = BattleManager::Instance();
  for (int turn = 0; turn < 200 && battle.inBattle && !gm.isDeath; ++turn) {
    if (Share("hp") < 0.35) {
      battle.HandleRun();
    } else {
      std::string best;
      int bestDamage = -1;
      for (const std::string& w : gm.GetAllWeaponsIdInBag()) {
        if (!battle.CanPay(w)) continue;
        const int d = battle.GetPlayerDamage(w);
        if (d > bestDamage) {
          bestDamage = d;
          best = w;
        }
      }
      // A fight the character would not survive: away at once, as a careful player would
      // on seeing the damage exchange the screen shows.
      const MonsterData& foe = battle.monsterData;
      const int turns = bestDamage > 0 ? (foe.hp + bestDamage - 1) / bestDamage : 1000;
      if (best.empty() || turns * battle.GetMstDamage() > State("hp") * 6 / 10) {
        fled = true;
        battle.HandleRun();
      } else {
        const BrelkCountList cost = battle.GetRequire(best);
        if (battle.HandleAttack(best) && !cost.empty()) gm.PlayerStateUse(cost, true);
      }
    }
    p_.frames.Settle(0.5);
  }
  p_.frames.Settle(2.0);
  TakeLootAndClose();
  // Ran from: tried again once the kit may have grown; lost to: much later.
  if (fled || !won) tooStrong_[mstId] = gm.day + (fled ? kFledDays : kLostDays);
  if (p_.trace)
    std::printf("  hunt %s at %s: %s\n", mstId.c_str(), placeId.c_str(),
                won    ? "won"
                : fled ? "fled"
                       : "lost");
  p_.frames.MarkOnce(std::string(won    ? "hunt won: "
                                 : fled ? "hunt fled: "
                                        : "hunt lost: ") +
                     mstId);
  if (gm.curPlaceId == placeId && !UIPlace::Instance().IsShow() && !gm.isDeath)
    UIPlace::Instance().Show(placeId);
  return true;
}

bool Forager::WantsFur() {
  int need = 0;
  for (const char* id : {"furHat", "furCoat", "furBoots"}) {
    if (!Owns(id)) need += (std::string(id) == "furCoat") ? 6 : 3;
  }
  return need > Gm().GetItemCount("fur", false);
}

bool Forager::PickUp() {
  GameManager& gm = Gm();
  if (gm.curPlaceId == PlaceRules::kHome || gm.GetBagEmptyCount() <= 1 || State("ps") < 6)
    return false;
  PlayerPlaceData* contents = PlaceRules::Contents(gm.curPlaceId);
  if (!contents || contents->thingsList.empty()) return false;
  // Once a day: the ground holds little, and the hours are better spent gathering.
  if (pickedDay_[gm.curPlaceId] == gm.day) return false;
  pickedDay_[gm.curPlaceId] = gm.day;
  const std::string placeId = gm.curPlaceId;
  gm.UseTime(PlaceRules::kPickHours, [placeId] {
    BrelkWeightList take = PlaceRules::TakeRandomThings(placeId);
    UIPlaceResource::Instance().ShowThings(take);
    GameManager::Instance().PlayerStateUse(
        GlobalFunction::Instance().SplitStringBrelkValue(PlaceRules::kPickRequire), true);
  });
  p_.frames.SettleHours(PlaceRules::kPickHours);
  TakeLootAndClose();
  return true;
}

// The loot screen a hunt, a search or a gather left open: what is worth it goes into the bag,
// then the screen is closed. False when no loot screen was open.
bool Forager::TakeLootAndClose() {
  UIPlaceResource& screen = UIPlaceResource::Instance();
  if (!screen.IsShow()) return false;
  p_.bag->TakeLoot(screen);
  screen.BackBtnPress();
  p_.frames.Settle(0.5);
  if (screen.IsShow()) screen.Hide();
  return true;
}

int Forager::Scarcity(const PlaceResourceData& res) const {
  int least = 1 << 30;
  for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(res.things)) {
    least = std::min(least, Gm().GetItemCount(id, false));
  }
  return least;
}

int Forager::Want(const PlaceResourceData& res) const {
  int want = 0;
  auto& gf = GlobalFunction::Instance();
  for (const auto& [id, count] : gf.SplitStringBrelkValue(res.things)) {
    const ItemData* item = DBManager::Instance().GetItemData(id);
    if (!item || !item->canuse) continue;
    for (const auto& [state, gain] : gf.SplitStringBrelkValue(item->effect)) {
      if (gain <= 0) continue;
      // Water in stock: a summer day's heat drinks a flask every few hours.
      if (state == "moist" && Stock::StockNeeds(id) > 0) want += 20;
      if (state == "moist" && Share("moist") < 0.5) want += 30;
      if (state == "full" && Share("full") < 0.7) want += 10;
      if (state == "full" && Stock::LarderShort()) want += 12;
      // Going hungry: food outweighs whatever the next building lacks.
      if (state == "full" && Share("full") < 0.4) want += 40;
    }
  }
  return want;
}

bool Forager::Spare(const PlaceResourceData& res, float amount) const {
  if (Winter() || Share("full") < 0.3 || Share("moist") < 0.3) return false;
  // Water is drawn whenever the flasks run low: going thirsty is never the careful choice.
  if (res.things.rfind("water:", 0) == 0 && Stock::StockNeeds("water") > 0) return false;
  // Without an axe the fallen branches are the only wood, and the next axe needs some.
  if (res.things.rfind("wood:", 0) == 0 && !Owns("axe")) return false;
  return amount < res.initamount * 0.4f;
}

bool Forager::Gather() {
  GameManager& gm = Gm();
  if (gm.curPlaceId == PlaceRules::kHome) return false;
  if (gm.GetBagEmptyCount() <= 0) {
    if (!gm.HasBuilding("bigBox") && p_.bag->Discard()) return true;
    // Going home frees no cell when the box is full, nor when the bot left home with a full bag
    // (the box took all it would): the bag would shuttle home and back with nothing.
    const bool homeFrees = gm.GetBigBoxEmptyCount() > 0 && !leftFull_;
    // Thirsty: the least needed stack stays here.
    if (!homeFrees && Share("moist") < 0.6 && gm.GetItemCount("water", false) < 1 &&
        p_.bag->Discard(Share("moist") < 0.3))
      return true;
    // Nor for the winter's wood: a log short at home is a cold night, and with none left for
    // tonight's heated bed a night awake in the frost (the body wears out without sleep), so
    // then the least needed stack stays here whatever it is.
    const bool nightShort = Winter() && Gm().GetItemCount("wood", false) <= kNightWood;
    if (!homeFrees && Stock::StockNeeds("wood") > 0 && Gives("wood") && p_.bag->Discard(nightShort))
      return true;
    if (leftFull_ && p_.bag->Discard()) return true;
    GoHome();
    return true;
  }
  PlayerPlaceData* contents = PlaceRules::Contents(gm.curPlaceId);
  if (!contents) return false;
  // Wanted first: water when thirsty, food when hungry, else the scarcest thing.
  std::vector<std::pair<int, std::string>> order;
  for (const auto& entry : contents->resList) {
    if (entry.bValue < 1) continue;
    const PlaceResourceData* res = DBManager::Instance().GetPlaceResourceData(entry.bKey);
    if (!res || Spare(*res, entry.bValue)) continue;
    bool useful = false;
    for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(res->things))
      useful = useful || p_.bag->Useful(id);
    if (!useful) continue;
    int goal = 0;
    for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(res->things))
      goal += (p_.works->GoalNeeds(id) > 0 ? 15 : 0) + (p_.story->QuestNeeds(id) > 0 ? 12 : 0) +
              (Stock::StockNeeds(id) > 0 ? 14 : 0) +
              (id == "grass" && p_.works->GoalNeeds("rope") > 0 ? 15 : 0) +
              (p_.story->StoryNeeds(id) > 0 || p_.late->Lacks(id) > 0 ? 12 : 0) +
              (Stock::ScrollNeeds(id) > 0 ? 12 : 0) + (p_.care && p_.care->Lacks(id) > 0 ? 10 : 0);
    order.push_back({Scarcity(*res) - Want(*res) - goal, entry.bKey});
  }
  std::sort(order.begin(), order.end());
  UIPlaceResource& screen = UIPlaceResource::Instance();
  const PlaceData* here = DBManager::Instance().GetPlaceData(gm.curPlaceId);
  const float wayHome = here ? GlobalFunction::Instance().GetTimeNeedOnWay(here->timeneed) : 0;
  for (const auto& [scarcity, resId] : order) {
    // No gathering that would keep the character out past nightfall: nights away from home
    // cost sanity, and the bed is at home.
    const PlaceResourceData* res = DBManager::Instance().GetPlaceResourceData(resId);
    if (res && gm.HasBuilding("sleepPlace") && p_.body->noSleepDay() != gm.day &&
        gm.hour + PlaceRules::GatherTime(res->timeneed) + wayHome > kNightStarts)
      continue;
    screen.Show(gm.curPlaceId, resId);
    screen.UpdateUI();
    if (!screen.actConform()) {
      screen.Hide();
      continue;
    }
    if (p_.trace) std::printf("  gather %s\n", resId.c_str());
    screen.ActionBtnPress();
    p_.frames.Settle(6.0);
    if (!TakeLootAndClose()) p_.frames.Settle(0.5);
    return true;
  }
  return false;
}

bool Forager::Gives(const std::string& id) const {
  PlayerPlaceData* contents = PlaceRules::Contents(Gm().curPlaceId);
  if (!contents) return false;
  for (const auto& entry : contents->resList) {
    const PlaceResourceData* res = DBManager::Instance().GetPlaceResourceData(entry.bKey);
    if (!res || entry.bValue < 1) continue;
    for (const auto& [got, n] : GlobalFunction::Instance().SplitStringBrelkValue(res->things))
      if (got == id) return true;
  }
  return false;
}

void Forager::GoHome() {
  if (Gm().curPlaceId == PlaceRules::kHome) return;
  UIPlace::Instance().GoHome();
  p_.frames.Settle(8.0);
}

int Forager::Worth(const PlaceData& place) {
  GameManager& gm = Gm();
  auto& gf = GlobalFunction::Instance();
  PlayerPlaceData* contents = PlaceRules::Contents(place.id);
  if (!contents) return 12;  // never seen: worth a look
  int worth = 0;
  std::set<std::string> storyNeeds;
  if (Stock::Comfortable()) {
    for (const char* id : {"wheat", "bread", "wood", "fur", "torch", "iron", "grass", "coal"})
      if (p_.story->StoryNeeds(id) > 0) storyNeeds.insert(id);
  }
  for (const auto& entry : contents->resList) {
    if (entry.bValue < 1) continue;
    const PlaceResourceData* res = DBManager::Instance().GetPlaceResourceData(entry.bKey);
    if (!res || Spare(*res, entry.bValue)) continue;
    if (res->requireevent != "0" && !gm.HasEvent(res->requireevent)) continue;
    if (!valuetext::IsNone(res->require)) {
      bool conform = true;
      std::string tip;
      gf.GetRequireItemDesc(res->require, true, false, conform, tip);
      if (!conform) continue;
    }
    worth += 2 + std::max(0, Want(*res) + 1) / 2;
    // What the next building or the heated bed lacks draws the bot to where it grows.
    for (const auto& [id, count] : gf.SplitStringBrelkValue(res->things)) {
      if (p_.works->GoalNeeds(id) > 0) worth += 8;
      if (Stock::StockNeeds(id) > 0) worth += 8;
      if (Stock::ScrollNeeds(id) > 0) worth += 8;
      // The winter's logs are the nights in the heated bed: a night without one is a night
      // awake in the frost, so the wood draws the bot before anything else.
      if (id == "wood" && (Winter() || DaysToWinter() <= 12) && Stock::StockNeeds(id) > 0)
        worth += 30;
      if (storyNeeds.contains(id)) worth += 8;
      if (p_.late->Lacks(id) > 0) worth += 8;
      if (p_.care && p_.care->Lacks(id) > 0) worth += 8;
    }
  }
  if (!contents->thingsList.empty() && pickedDay_[place.id] != gm.day) worth += 6;
  return worth;
}

bool Forager::WaterRun() {
  GameManager& gm = Gm();
  auto& db = DBManager::Instance();
  auto hasWater = [&](const std::string& placeId) {
    PlayerPlaceData* contents = PlaceRules::Contents(placeId);
    if (!contents) return false;
    for (const auto& entry : contents->resList) {
      const PlaceResourceData* res = db.GetPlaceResourceData(entry.bKey);
      if (res && entry.bValue >= 1 && res->things.rfind("water:", 0) == 0) return true;
    }
    return false;
  };
  if (gm.curPlaceId != PlaceRules::kHome) {
    if (hasWater(gm.curPlaceId)) return false;  // Gather draws it here
    GoHome();
    return true;
  }
  const PlaceData* best = nullptr;
  float bestHours = 1e9f;
  for (const PlaceData* p : PlaceRules::ListedPlaces()) {
    const float hours = GlobalFunction::Instance().GetTimeNeedOnWay(p->timeneed);
    if (hours < bestHours && hasWater(p->id)) {
      best = p;
      bestHours = hours;
    }
  }
  if (!best) return false;
  const std::string id = best->id;
  gm.UseTime(bestHours, [id] { UIPlace::Instance().Show(id); });
  p_.frames.SettleHours(bestHours);
  return true;
}

void Forager::Travel() {
  GameManager& gm = Gm();
  if (gm.curPlaceId != PlaceRules::kHome) {
    GoHome();  // the place screens do not chain trips
    return;
  }
  if (p_.story->Errand()) return;
  const PlaceData* best = nullptr;
  int bestWorth = 0;
  for (const PlaceData* p : PlaceRules::ListedPlaces()) {
    const float hours = GlobalFunction::Instance().GetTimeNeedOnWay(p->timeneed);
    if (hours > 4) continue;
    const int worth = Worth(*p) * 10 - static_cast<int>(hours * 4);
    if (p_.trace)
      std::printf("  worth %.*s %d\n", static_cast<int>(p->id.size()), p->id.data(), worth);
    if (!best || worth > bestWorth) {
      best = p;
      bestWorth = worth;
    }
  }
  if (!best) return;
  if (!PlaceRules::Contents(best->id)) gm.AddNewPlace(best->id);
  const std::string id = best->id;
  p_.bag->Pack(id);
  leftFull_ = gm.GetBagEmptyCount() <= 0;
  const float hours = GlobalFunction::Instance().GetTimeNeedOnWay(best->timeneed);
  gm.UseTime(hours, [id] { UIPlace::Instance().Show(id); });
  p_.frames.SettleHours(hours);
}

bool Forager::TooStrong(const std::string& mstId) const {
  auto it = tooStrong_.find(mstId);
  return it != tooStrong_.end() && Gm().day < it->second;
}

void Forager::NewLife() {
  trapsSeen_.clear();
  sownSeen_.clear();
  pickedDay_.clear();
  huntedDay_.clear();
  harvested_ = false;
}
