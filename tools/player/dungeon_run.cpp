#include "dungeon_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "bag_moves.h"
#include "combat/battle_manager.h"
#include "combat/dungeon_manager.h"
#include "combat/monster_data.h"
#include "combat/ui_battle.h"
#include "combat/ui_dungeon.h"
#include "core/game_manager.h"
#include "core/item_use_rules.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "facilities/studio.h"
#include "facilities/studio_handle.h"
#include "facilities/studio_item.h"
#include "facilities/ui_well.h"
#include "facilities/well_rules.h"
#include "kit_upkeep.h"
#include "platform/scene/components.h"
#include "story/quest_rules.h"
#include "story/ui_quest.h"
#include "world/place_rules.h"
#include "world/ui_place.h"
#include "world/ui_place_item.h"
#include "world/ui_place_resource.h"

namespace {

// The dungeon types in the order the story sends a player down them; the Dark opens last.
constexpr int kTypes = 6;
constexpr int kDark = 5;
const char* const kTypeNames[kTypes] = {"Sky", "Fire", "Water", "Deep", "Soul", "Dark"};
const char* const kStones[kTypes - 1] = {"stoneSky", "stoneFire", "stoneWater", "stoneDeep",
                                         "stoneSoul"};

constexpr const char* kPeddler = "peddler";
constexpr const char* kCrossroads = "crossroad";
// Frost town buys furs by the bundle, a gold piece for four, for as long as it is asked.
constexpr const char* kFurTrade = "iceFurTrade";
constexpr const char* kFrostTown = "ice";
constexpr int kFurBundle = 4;
// Bundles sold on one errand at most, and the furs the home keeps whatever the story asks.
constexpr int kBundlesSold = 6;
constexpr int kFurKept = 12;

// Days between two runs: the home, the farm and the winter stock need the bot too.
constexpr int kDaysBetweenRuns = 2;
// Game hours a run lasts at most before it heads home.
constexpr float kLongestRun = 40.f;
// Keys bought from the key collector and carried home for the next run, at most.
constexpr int kKeysCarried = 6;
// Gold a run keeps from the key collector: two return scrolls at the peddler's.
constexpr int kGoldKept = 4;
// Days before the winter from which no run sets out.
constexpr int kWinterMargin = 5;
// What a fight on a floor the bot goes down to may cost at most, as a share of the hit points.
constexpr double kBandShare = 0.33;
constexpr double kKeeperShare = 0.7;

GameManager& Gm() {
  return GameManager::Instance();
}

double Share(const char* state) {
  const int max = Gm().GetMaxState(state);
  return max > 0 ? static_cast<double>(Gm().GetPlayerStateAmount(state)) / max : 1.0;
}

int StateGain(const ItemData& row, const std::string& state) {
  int gain = 0;
  for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(row.effect))
    if (id == state) gain += count;
  return gain;
}

bool IsPotion(const ItemData& row) {
  return row.type == UConst::ItemType_Potion && StateGain(row, "hp") > 0;
}

// Bombs and throwing knives: gone with the throw.
bool IsConsumable(const std::string& weaponId) {
  if (weaponId == PlayerData::kNoWeapon) return false;
  const ItemData* w = DBManager::Instance().GetItemData(weaponId);
  return w && w->durable <= 0;
}

// The hit points the bag's healing potions give together.
int PotionHp() {
  int hp = 0;
  for (const auto& e : Gm().playerData.bagItemCountList) {
    const ItemData* row = DBManager::Instance().GetItemData(e.bKey);
    if (row && IsPotion(*row)) hp += StateGain(*row, "hp") * e.bValue;
  }
  return hp;
}

// The value of what the bag holds for `state` (food for "full", drink for "moist").
int BagValue(const std::string& state) {
  int value = 0;
  for (const auto& e : Gm().playerData.bagItemCountList) {
    const ItemData* row = DBManager::Instance().GetItemData(e.bKey);
    if (!row || !row->canuse) continue;
    bool harms = false;
    for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(row->effect))
      if ((id == "hp" || id == "san") && count < 0) harms = true;
    if (!harms) value += std::max(0, StateGain(*row, state)) * e.bValue;
  }
  return value;
}

// A player's tap on the button at `path` below `root`: only a shown, usable button answers.
bool Press(platform::Node* root, const std::string& path) {
  platform::Node* n = root ? root->Find(path) : nullptr;
  if (!n || !n->activeInHierarchy()) return false;
  auto* b = n->GetComponent<platform::Button>();
  if (!b || !b->interactable()) return false;
  b->Press();
  return true;
}

using BagMoves::FromBox;

}  // namespace

// SEASONS_PLAYER_TRACE prints each step of a run, as the bot's own trace does its turns.
static bool Tracing() {
  static const bool on = std::getenv("SEASONS_PLAYER_TRACE") != nullptr;
  return on;
}

DungeonRun::DungeonRun(DungeonRunHooks hooks) : hooks_(std::move(hooks)) {}

bool DungeonRun::Busy() const {
  return headingOut_ || errand_ ||
         (DungeonManager::HasInstance() && DungeonManager::Instance().inDungeon);
}

int DungeonRun::Keep(const std::string& id) const {
  GameManager& gm = Gm();
  const auto& places = gm.playerData.placeList;
  if (std::find(places.begin(), places.end(), PlaceRules::kDungeonGate) == places.end()) return 0;
  // The rope is made once the deepest floor lies four or more floors down.
  if (id == "iron" && gm.GetItemCount(UConst::ItemId_DungeonRope, false) == 0) {
    const int types = gm.HasEvent("stone") ? kTypes : kTypes - 1;
    for (int type = 0; type < types; ++type)
      if (gm.GetDungeonDeepset(type) >= 4 && !keepersBeaten_.contains(kTypeNames[type])) return 2;
  }
  if (gm.GetItemCount("scroll", false) == 0 && gm.HasBuilding("magicTable")) {
    if (id == "paper") return 2;
    if (id == "crystal") return 1;
  }
  return 0;
}

// --- the bot's judgement -------------------------------------------------------------------------

FightOutlook DungeonRun::Outlook(const MonsterData& monster, bool consumables) {
  BattleManager& bm = BattleManager::Instance();
  GameManager& gm = Gm();
  // The damage figures read the monster of the battle: outside one, the monster in question
  // stands in for the figures and the old one is put back.
  const bool standIn = &monster != &bm.monsterData;
  MonsterData saved;
  if (standIn) {
    saved = bm.monsterData;
    bm.monsterData = monster;
  }
  FightOutlook best;
  const int hp = std::max(1, bm.monsterData.hp);
  const int mstDamage = bm.GetMstDamage();
  std::vector<std::string> weapons = gm.GetAllWeaponsIdInBag();
  weapons.push_back(PlayerData::kNoWeapon);
  auto& db = DBManager::Instance();
  for (const std::string& id : weapons) {
    if (!consumables && IsConsumable(id)) continue;
    if (!bm.CanPay(id)) continue;
    const int damage = bm.GetPlayerDamage(id);
    if (damage <= 0) continue;
    const double c = bm.GetChance(id);
    const double hit = c < 0 ? 1.0 + c : 1.0;
    double struck = c > 0 ? 1.0 - c : 1.0;
    if (const ItemData* w = db.GetItemData(id)) {
      struck *= 1.0 - hit * std::min(1.0, static_cast<double>(w->fear + w->frozen));
      struck *= 1.0 - (1.0 - hit) * w->block;
    }
    const double turns = std::ceil(static_cast<double>(hp) / damage) / std::max(0.05, hit);
    const double lost = std::max(0.0, turns - 1.0) * mstDamage * struck;
    if (best.weapon.empty() || lost < best.hpLost - 1e-9 ||
        (std::abs(lost - best.hpLost) < 1e-9 && turns < best.turns)) {
      best = {id, turns, lost};
    }
  }
  if (standIn) bm.monsterData = std::move(saved);
  return best;
}

bool DungeonRun::CanTake(int type, int floor) const {
  auto& db = DBManager::Instance();
  const int layer = GlobalFunction::Instance().GetDungeonLayer(type);
  if (floor < 1 || floor > layer) return false;
  const bool keeper = floor >= layer;
  const ParseDungeonData* row = nullptr;
  for (int b = keeper ? 0 : DungeonManager::Band(floor); b >= 0 && !row; --b)
    row = db.GetDungeonData(b, type);
  if (!row) return false;
  if (hooks_.ready && !hooks_.ready(type, keeper ? 0 : DungeonManager::Band(floor))) return false;
  const int maxHp = Gm().GetMaxState("hp");
  // Deeper into a band the monsters carry more prefixes: a margin that grows with the floor.
  const double margin = keeper ? 1.0 : 1.0 + 0.05 * (floor % 10);
  const double budget =
      keeper ? kKeeperShare * maxHp + 0.8 * PotionHp() : kBandShare * maxHp + 0.1 * PotionHp();
  for (const auto& [mstId, weight] : row->mstList) {
    const MstData* mst = db.GetMstData(mstId);
    if (!mst) continue;
    const FightOutlook o = Outlook(MonsterData(*mst), keeper);
    if (o.weapon.empty() || o.turns > 25 || o.hpLost * margin > budget) return false;
  }
  return true;
}

int DungeonRun::ReachableFloor(int type) const {
  const int layer = GlobalFunction::Instance().GetDungeonLayer(type);
  int floor = 0;
  while (floor < layer && CanTake(type, floor + 1)) ++floor;
  return floor;
}

int DungeonRun::LootFloor() const {
  return hooks_.lootFloor && type_ >= 0 ? hooks_.lootFloor(type_) : 0;
}

int DungeonRun::ChooseDungeon() const {
  GameManager& gm = Gm();
  const int types = gm.HasEvent("stone") ? kTypes : kTypes - 1;
  // A run for loot the Player wants first, when the kit takes its floor.
  for (int type = 0; type < kTypes && hooks_.lootFloor; ++type)
    if (const int floor = hooks_.lootFloor(type); floor > 0 && CanTake(type, floor)) return type;
  int farm = -1;
  for (int type = 0; type < types; ++type) {
    const int layer = GlobalFunction::Instance().GetDungeonLayer(type);
    const int reach = ReachableFloor(type);
    if (Tracing())
      std::printf("  [dungeon %s: deepest %d, within reach %d]\n", kTypeNames[type],
                  gm.GetDungeonDeepset(type), reach);
    if (reach < 1) continue;
    // A keeper is beaten when its stone is held, and all five once their stones lie on the
    // altar (a game loaded from an archive, or a later life, has no memory of the fights).
    const bool beaten =
        keepersBeaten_.contains(kTypeNames[type]) ||
        (type < kDark && (gm.HasEvent("stone") || gm.GetItemCount(kStones[type], false) > 0));
    if (beaten) continue;
    // Progress: a floor deeper than the deepest reached is within reach, or the keeper's (down
    // the rope once its floor has been reached).
    const int deepest = gm.GetDungeonDeepset(type);
    if (reach > deepest || reach >= layer) return type;
    if (deepest >= layer && gm.GetItemCount(UConst::ItemId_DungeonRope, false) > 0 &&
        CanTake(type, layer))
      return type;
    if (farm < 0) farm = type;
  }
  return farm;
}

// --- setting out ----------------------------------------------------------------------------------

bool DungeonRun::Start() {
  GameManager& gm = Gm();
  if (Busy() || gm.isDeath || gm.curPlaceId != PlaceRules::kHome) return false;
  const auto& places = gm.playerData.placeList;
  if (std::find(places.begin(), places.end(), PlaceRules::kDungeonGate) == places.end())
    return false;
  // The mind worn by the nights down there: what lifts it, eaten at home (the bed does the rest).
  if (Share("san") < 0.6 && hooks_.eat && hooks_.eat("san")) return true;
  if (gm.day < lastRunDay_ + kDaysBetweenRuns) return Refuse("days between runs");
  // Not in the winter nor in its last days before: the dungeon is as cold as the land, and the
  // nights away from the heated bed and the wood stock are too costly.
  bool winter = false;
  for (int d = gm.day; d <= gm.day + kWinterMargin && !winter; ++d)
    winter = gm.GetSeason(d) == "winter";
  gm.GetSeason(gm.day);  // puts the season fields back
  if (winter) return Refuse("winter");
  // Rested (the morning after a night in bed), healthy and fed.
  if (gm.hour < 5 || gm.hour > 11) return false;  // not a refusal: the morning comes
  if (Share("hp") < 0.6 || Share("ps") < 0.8 || Share("full") < 0.4 || Share("moist") < 0.4 ||
      Share("san") < 0.4) {
    if (Tracing())
      std::printf("  [dungeon: stays home, hp %.2f ps %.2f full %.2f moist %.2f san %.2f]\n",
                  Share("hp"), Share("ps"), Share("full"), Share("moist"), Share("san"));
    return Refuse(Share("hp") < 0.6    ? "health"
                  : Share("san") < 0.4 ? "sanity"
                  : Share("ps") < 0.8  ? "stamina"
                                       : "hungry or thirsty");
  }
  // Food and water for the run and for the days after it at home.
  const int maxFull = gm.GetMaxState("full");
  int food = 0;
  auto& db = DBManager::Instance();
  for (const auto* list : {&gm.playerData.bagItemCountList, &gm.playerData.bigBoxItemCountList}) {
    for (const auto& e : *list) {
      const ItemData* row = db.GetItemData(e.bKey);
      if (row && row->canuse && row->type != UConst::ItemType_Potion)
        food += std::max(0, StateGain(*row, "full")) * e.bValue;
    }
  }
  // Short of water: the well's water cell, tapped into the bag.
  if (gm.GetItemCount("water", false) < 8 && DrawWell()) return true;
  if (food < 2 * maxFull || gm.GetItemCount("water", false) < 4 ||
      (hooks_.larderShort && hooks_.larderShort())) {
    if (Tracing())
      std::printf("  [dungeon: stays home, food %d water %d]\n", food,
                  gm.GetItemCount("water", false));
    return Refuse("larder");
  }
  int type = -1;
  if (gm.HasEvent("stone") && hooks_.inArmour)
    hooks_.inArmour([&] { type = ChooseDungeon(); });
  else
    type = ChooseDungeon();
  if (type < 0) {
    // Once, with what stands in the way: the first floor of the Sky against the bag's weapons
    // and the armourer's answer for its kit in bag and box (in the trace every morning).
    if ((!onceSeen_.contains("no dungeon within reach") && hooks_.mark) || Tracing()) {
      std::ostringstream why;
      why << "dungeon: no dungeon within reach of the kit (weapons:";
      for (const std::string& w : gm.GetAllWeaponsIdInBag()) why << " " << w;
      why << "; Sky floor 1:";
      if (const ParseDungeonData* row = db.GetDungeonData(1, 0)) {
        for (const auto& [mstId, weight] : row->mstList) {
          if (const MstData* mst = db.GetMstData(mstId)) {
            const FightOutlook o = Outlook(MonsterData(*mst), false);
            why << " " << mstId << " costs "
                << (o.weapon.empty() ? std::string("all")
                                     : std::to_string(static_cast<int>(o.hpLost)))
                << " hp";
          }
        }
      }
      why << "; armourer's Sky band 1: "
          << (hooks_.ready ? (hooks_.ready(0, 1) ? "ready" : "not ready") : "not asked") << ")";
      if (Tracing()) std::printf("  [%s]\n", why.str().c_str());
      if (hooks_.mark && onceSeen_.insert("no dungeon within reach").second) hooks_.mark(why.str());
    }
    return Refuse("no dungeon within reach");
  }
  // A full stomach and a drink before the walk.
  if (hooks_.eat && Share("full") < 0.85 && hooks_.eat("full")) return true;
  if (hooks_.eat && Share("moist") < 0.85 && hooks_.eat("moist")) return true;
  // The way back and the way down: a return scroll from the magic table, a rope from the make
  // table once the deepest floor lies a few floors down, when the stock can spare them.
  if (gm.GetItemCount("scroll", false) == 0 && gm.HasBuilding("magicTable") &&
      Make(UConst::StudioType_Magic, "scroll"))
    return true;
  if (gm.GetItemCount(UConst::ItemId_DungeonRope, false) == 0 && gm.GetDungeonDeepset(type) >= 4) {
    // The rope's own six ropes first, twisted from grass.
    const int ropes = 6 - gm.GetItemCount("rope", false);
    if (ropes > 0 && Make(UConst::StudioType_Make, "rope", ropes)) return true;
    if (Make(UConst::StudioType_Make, UConst::ItemId_DungeonRope)) return true;
  }
  // No scroll at all: the peddler at the crossroads first, if the gold can be spared. Without
  // one the bot stays home: the way home a room shows comes about one room in eighteen, none at
  // all once a floor is searched out, and runs that counted on it wandered for days.
  if (gm.GetItemCount("scroll", false) == 0) {
    if (ScrollErrand() || GoldErrand()) return true;
    if (onceSeen_.insert("no scroll").second && hooks_.mark)
      hooks_.mark("dungeon: no return scroll for a run (the peddler wants 2 gold)");
    return Refuse("no scroll");
  }
  type_ = type;
  if (hooks_.gearUp) hooks_.gearUp();
  Pack();
  // A cell for the keys and one for what the rooms hold, or the run is not worth the walk.
  if (gm.GetBagEmptyCount() < 2) {
    Unpack();
    lastRunDay_ = gm.day;
    if (onceSeen_.insert("bag full").second && hooks_.mark)
      hooks_.mark("dungeon: no room in the bag for a run");
    return Refuse("bag full");
  }
  const PlaceData* gate = db.GetPlaceData(PlaceRules::kDungeonGate);
  if (!gate) return false;
  if (!PlaceRules::Contents(gate->id)) gm.AddNewPlace(gate->id);
  const float hours = GlobalFunction::Instance().GetTimeNeedOnWay(gate->timeneed);
  headingOut_ = true;
  runStartDay_ = gm.day;
  runStartHour_ = gm.hour;
  const std::string id = gate->id;
  gm.UseTime(hours, [id] { UIPlace::Instance().Show(id); });
  if (hooks_.settle) hooks_.settle(GameManager::GetShowTime(hours) + 0.5);
  return true;
}

// A morning ready for the walk that stays home all the same: why, in the trace (once a day).
bool DungeonRun::Refuse(const char* why) {
  if (Tracing() && refusedDay_ != Gm().day) {
    refusedDay_ = Gm().day;
    std::printf("  [dungeon: no run today, %s]\n", why);
  }
  return false;
}

// Makes one `id` at the workshop table of `mode` through its recipe sheet, when the recipe is
// open, paid for and leaves the stock the Player keeps.
bool DungeonRun::Make(int mode, const std::string& id, int count) {
  GameManager& gm = Gm();
  if (gm.GetBagEmptyCount() <= 0) return false;
  if (makeTried_[id] == gm.day) return false;  // once a day
  makeTried_[id] = gm.day;
  Studio& studio = Studio::Instance();
  studio.Show(mode);
  studio.UpdateUI();
  bool conform = false;
  bool listed = false;
  // The make table lists its recipes under tabs (tools, weapons, gear): each tab's toggle in turn
  // until the recipe shows.
  static const char* const kMakeTabs[] = {"Tabs/ToolTab", "Tabs/WeaponTab", "Tabs/EquipTab"};
  const StudioType tabBefore = studio.curStudioType;
  for (int tab = 0; tab < (mode == UConst::StudioType_Make ? 3 : 1) && !listed; ++tab) {
    if (mode == UConst::StudioType_Make) {
      platform::Node* node = studio.root()->Find(kMakeTabs[tab]);
      auto* toggle = node ? node->GetComponent<platform::Toggle>() : nullptr;
      if (toggle && !toggle->isOn()) toggle->SetIsOn(true);
    }
    for (StudioItem* item : studio.ShownItems()) {
      item->Init(item->id, mode);
      if (item->id == id) {
        listed = true;
        conform = item->conform;
      }
    }
  }
  const bool paid = conform;
  StudioRecipe recipe;
  if (conform && hooks_.spares && StudioRecipe::Find(mode, id, recipe) &&
      !hooks_.spares(recipe.require))
    conform = false;
  if (Tracing())
    std::printf("  [dungeon make %s x%d: %s (listed %d, paid %d)]\n", id.c_str(), count,
                conform ? "yes" : "no", listed, paid);
  bool made = false;
  if (conform) {
    const int before = gm.GetItemCount(id, false);
    StudioHandle& handle = StudioHandle::Instance();
    handle.Open(mode, id);
    if (count > 1) handle.OnSliderValueChange(static_cast<float>(count));
    handle.Handle();
    if (hooks_.settle) hooks_.settle(4.0);
    if (handle.IsShow()) handle.Hide();
    made = gm.GetItemCount(id, false) > before;
    if (made && hooks_.mark && onceSeen_.insert("made " + id).second)
      hooks_.mark("dungeon: made " + id);
  }
  // The tab the table showed before, as a player would leave it.
  if (mode == UConst::StudioType_Make && studio.curStudioType != tabBefore) {
    studio.Show(mode);
    platform::Node* node = studio.root()->Find(kMakeTabs[static_cast<int>(tabBefore)]);
    if (auto* toggle = node ? node->GetComponent<platform::Toggle>() : nullptr)
      toggle->SetIsOn(true);
  }
  if (studio.IsShow()) studio.Hide();
  return made;
}

// Walks to the peddler at the crossroads with the gold for two return scrolls (one when only that
// much can be spared); the purchase itself is the quest's hand-over, made there by Step.
bool DungeonRun::ScrollErrand() {
  GameManager& gm = Gm();
  if (errandDay_ == gm.day) return false;
  errandDay_ = gm.day;
  const MissionData* peddler = QuestRules::Find(kPeddler);
  if (!peddler) return false;
  const auto& places = gm.playerData.placeList;
  if (std::find(places.begin(), places.end(), kCrossroads) == places.end()) return false;
  // Two scrolls when the stock spares the gold; one in any case: a run brings more gold home
  // (the monsters' and the rooms') than the scroll costs, the story's gold included.
  int gold = 0;
  if (gm.GetItemCount("gold", false) >= 4 && (!hooks_.spares || hooks_.spares("gold:4")))
    gold = 4;
  else if (gm.GetItemCount("gold", false) >= 2)
    gold = 2;
  if (gold == 0) return false;
  FromBox("gold", gold - gm.GetItemCount("gold", true));
  if (gm.GetItemCount("gold", true) < 2 || gm.GetBagEmptyCount() < 1) return false;
  const PlaceData* place = DBManager::Instance().GetPlaceData(kCrossroads);
  if (!place) return false;
  if (!PlaceRules::Contents(place->id)) gm.AddNewPlace(place->id);
  const float hours = GlobalFunction::Instance().GetTimeNeedOnWay(place->timeneed);
  errand_ = true;
  errandPlace_ = kCrossroads;
  scrollsWanted_ = gold / 2;
  const std::string id = place->id;
  gm.UseTime(hours, [id] { UIPlace::Instance().Show(id); });
  if (hooks_.settle) hooks_.settle(GameManager::GetShowTime(hours) + 0.5);
  return true;
}

// No scroll and no gold for one: the furs the home has to spare, sold at Frost town a bundle at a
// time for the peddler's price (the heaps of hides the hunts and traps bring home buy the way back
// out of the dungeon). The sale is the quest's hand-over, made there by Step.
bool DungeonRun::GoldErrand() {
  GameManager& gm = Gm();
  if (goldErrandDay_ == gm.day) return false;
  goldErrandDay_ = gm.day;
  if (gm.GetItemCount("gold", false) >= 2 || !QuestRules::Find(kFurTrade)) return false;
  const auto& places = gm.playerData.placeList;
  if (std::find(places.begin(), places.end(), kFrostTown) == places.end()) return false;
  int bundles = std::min(kBundlesSold, (gm.GetItemCount("fur", false) - kFurKept) / kFurBundle);
  while (bundles > 0 && hooks_.spares &&
         !hooks_.spares("fur:" + std::to_string(bundles * kFurBundle)))
    --bundles;
  if (bundles * kFurBundle < 2 * kFurBundle) return false;  // two bundles: a scroll's price
  FromBox("fur", bundles * kFurBundle - gm.GetItemCount("fur", true));
  if (gm.GetItemCount("fur", true) < 2 * kFurBundle) return false;
  // A cell for the gold when none is in the bag yet.
  if (gm.GetItemCount("gold", true) == 0 && gm.GetBagEmptyCount() < 1) return false;
  const PlaceData* place = DBManager::Instance().GetPlaceData(kFrostTown);
  if (!place) return false;
  if (!PlaceRules::Contents(place->id)) gm.AddNewPlace(place->id);
  const float hours = GlobalFunction::Instance().GetTimeNeedOnWay(place->timeneed);
  errand_ = true;
  errandPlace_ = kFrostTown;
  bundlesToSell_ = std::min(bundles, gm.GetItemCount("fur", true) / kFurBundle);
  const std::string id = place->id;
  gm.UseTime(hours, [id] { UIPlace::Instance().Show(id); });
  if (hooks_.settle) hooks_.settle(GameManager::GetShowTime(hours) + 0.5);
  return true;
}

// At Frost town: the fur exchange's quest handed in through its screen, a bundle at a time; home.
bool DungeonRun::SellFur() {
  return HandInAndGoHome(kFurTrade, "gold", bundlesToSell_, "sold fur",
                         "dungeon: sold furs at Frost town for the scrolls' gold");
}

// At the crossroads: the peddler's quest handed in through its screen, once a scroll; then home.
bool DungeonRun::BuyScrolls() {
  return HandInAndGoHome(kPeddler, "scroll", scrollsWanted_, "bought scroll",
                         "dungeon: bought return scrolls from the peddler");
}

// Hands a repeatable quest in up to `times` times, while each hand-in brings more of `gained`;
// the first success is a milestone; then the errand is over and the bot walks home.
bool DungeonRun::HandInAndGoHome(const std::string& quest, const std::string& gained, int times,
                                 const std::string& onceKey, const std::string& milestone) {
  GameManager& gm = Gm();
  for (int i = 0; i < times; ++i) {
    const int before = gm.GetItemCount(gained, true);
    UIQuest& screen = UIQuest::Instance();
    screen.Show(quest);
    screen.UpdateUI();
    screen.ActBtnPress();
    if (hooks_.settle) hooks_.settle(2.0);
    if (screen.IsShow()) {
      screen.GetAll();
      screen.Hide();
    }
    if (hooks_.settle) hooks_.settle(0.5);
    if (gm.GetItemCount(gained, true) <= before) break;
    if (hooks_.mark && onceSeen_.insert(onceKey).second) hooks_.mark(milestone);
  }
  errand_ = false;
  UIPlace::Instance().GoHome();
  if (hooks_.settle) hooks_.settle(8.0);
  return true;
}

// Draws the well's water into the bag with the well screen open; false when there is none.
bool DungeonRun::DrawWell() {
  GameManager& gm = Gm();
  if (!gm.HasBuilding(WellRules::kBuilding) || WellRules::IsFrozen() ||
      gm.playerData.wellWaterAmount <= 0)
    return false;
  UIWell& well = UIWell::Instance();
  well.Show();
  const int before = gm.GetItemCount("water", true);
  UIItem* cell = UICtrl::Instance().GetUIItem();
  cell->Init("water", gm.playerData.wellWaterAmount, ItemBelong::Well, false);
  cell->OnTap();
  UICtrl::Instance().Recycle(cell->node());
  well.Hide();
  if (hooks_.settle) hooks_.settle(0.3);
  return gm.GetItemCount("water", true) > before;
}

// Bag cells a run keeps free for what the rooms hold.
constexpr int kFreeCells = 4;

// What a run takes from the box: the healing potions, scrolls, ropes, weapons and ammunition,
// water and the most filling food. The tools of the home (axe, pickaxe, ...) wait in the box:
// with the box full, a tool's stack changes places with a whole box stack the run takes, as a
// player drags one onto the other.
void DungeonRun::Pack() {
  GameManager& gm = Gm();
  auto& db = DBManager::Instance();
  stowed_.clear();
  const bool box = gm.HasBuilding("bigBox");
  std::vector<std::pair<std::string, int>> tools;
  for (const auto& e : gm.playerData.bagItemCountList) {
    const ItemData* row = db.GetItemData(e.bKey);
    if (box && row && row->type == UConst::ItemType_Tool && e.bKey != "scroll" &&
        e.bKey != UConst::ItemId_DungeonRope && e.bKey != UConst::ItemId_Key)
      tools.push_back({e.bKey, e.bValue});
  }
  auto stow = [&](const std::pair<std::string, int>& tool) {
    if (!gm.AddItem(tool.first, tool.second, false)) return false;
    gm.UseItem(tool.first, tool.second, ItemUseSource::Bag);
    stowed_.push_back(tool);
    return true;
  };
  // Takes `count` of a box item; `cells` bag cells stay free unless a tool makes room.
  auto take = [&](const std::string& id, int count, int cells) {
    const int boxed = gm.GetItemCount(id, false) - gm.GetItemCount(id, true);
    count = std::min(count, boxed);
    if (count <= 0) return;
    if (gm.GetItemCount(id, true) > 0 || gm.GetBagEmptyCount() > cells) {
      FromBox(id, count);
      return;
    }
    if (tools.empty()) return;
    const std::pair<std::string, int> tool = tools.back();
    tools.pop_back();
    if (stow(tool)) {
      FromBox(id, count);
      return;
    }
    // The box is full too: the tool's stack changes places with the box's whole stack.
    if (BagMoves::Swap(id, boxed, tool.first, tool.second).toBox) stowed_.push_back(tool);
  };
  // A full box: whole stacks the run takes make room for the tools.
  std::vector<std::pair<std::string, int>> boxed;
  for (const auto& e : gm.playerData.bigBoxItemCountList) boxed.push_back({e.bKey, e.bValue});
  for (const auto& [id, n] : boxed) {
    const ItemData* row = db.GetItemData(id);
    if (!row) continue;
    const bool kit = IsPotion(*row) || id == "scroll" || id == UConst::ItemId_DungeonRope ||
                     id == UConst::ItemId_Key || row->type == UConst::ItemType_Bullet;
    if (kit) take(id, n, kFreeCells);
  }
  take("water", std::max(0, 8 - gm.GetItemCount("water", true)), 1);
  // The most filling dishes first, up to one and a half stomachs.
  const int want = gm.GetMaxState("full") * 3 / 2;
  std::vector<std::pair<int, std::string>> dishes;
  for (const auto& [id, n] : boxed) {
    const ItemData* row = db.GetItemData(id);
    if (!row || !row->canuse || row->type == UConst::ItemType_Potion) continue;
    bool harms = false;
    for (const auto& [st, count] : GlobalFunction::Instance().SplitStringBrelkValue(row->effect))
      if ((st == "hp" || st == "san") && count < 0) harms = true;
    const int gain = StateGain(*row, "full");
    if (!harms && gain > 0) dishes.push_back({-gain, id});
  }
  std::sort(dishes.begin(), dishes.end());
  for (const auto& [negGain, id] : dishes) {
    const int have = BagValue("full");
    if (have >= want) break;
    take(id, (want - have + (-negGain) - 1) / (-negGain), 1);
  }
  // What lifts the mind through a night away (nights below cost sanity by the hour).
  std::string lift;
  int liftGain = 0;
  for (const auto& [id, n] : boxed) {
    const ItemData* row = db.GetItemData(id);
    if (!row || !row->canuse) continue;
    const int gain = StateGain(*row, "san");
    if (gain > liftGain) {
      lift = id;
      liftGain = gain;
    }
  }
  if (!lift.empty()) take(lift, (gm.GetMaxState("san") + liftGain - 1) / liftGain, 1);
  // The rest of the tools, while the box has room; then the materials the bag carries (the
  // run has no use for them and the rooms want the cells).
  for (const auto& tool : tools) stow(tool);
  std::vector<std::pair<std::string, int>> stuff;
  for (const auto& e : gm.playerData.bagItemCountList) {
    const ItemData* row = db.GetItemData(e.bKey);
    if (box && row && (row->type == UConst::ItemType_Art || row->type == UConst::ItemType_Met) &&
        e.bKey != UConst::ItemId_Key && e.bKey != "water")
      stuff.push_back({e.bKey, e.bValue});
  }
  for (const auto& item : stuff) {
    if (gm.GetBagEmptyCount() > kFreeCells) break;
    stow(item);
  }
  if (Tracing()) {
    std::printf("  [dungeon packed (box free %d):", gm.GetBigBoxEmptyCount());
    for (const auto& e : gm.playerData.bagItemCountList)
      std::printf(" %s:%d", e.bKey.c_str(), e.bValue);
    std::printf("]\n");
  }
  if (hooks_.settle) hooks_.settle(0.5);
}

// Home again: the tools back into the bag's free cells. With a bag the rooms filled they wait in
// the box: the Player fetches the axe itself when the winter's wood calls for it and keeps the
// other tools there when the bag is short of cells. (Making room for them with the plunder, or
// changing places with it, was tried: the tools' cells then held back the next runs and the
// armourer's new pieces, and more seeds went hungry.)
void DungeonRun::Unpack() {
  for (const auto& [id, n] : stowed_) FromBox(id, n);
  stowed_.clear();
}

// --- the run ----------------------------------------------------------------------------------------

bool DungeonRun::Step() {
  GameManager& gm = Gm();
  if (gm.isDeath) return false;
  DungeonManager& dm = DungeonManager::Instance();
  BattleManager& bm = BattleManager::Instance();
  if (Tracing())
    std::printf(
        "  [dungeon d%d h%.1f place %s in %d battle %d loot %d state %d floor %d room %d hp %d ps "
        "%d full %d moist %d bag free %d]\n",
        gm.day, gm.hour, gm.curPlaceId.c_str(), dm.inDungeon, bm.inBattle,
        UIPlaceResource::Instance().IsShow(), (int)dm.state, dm.stairCount, dm.roomCount,
        gm.GetPlayerStateAmount("hp"), gm.GetPlayerStateAmount("ps"),
        gm.GetPlayerStateAmount("full"), gm.GetPlayerStateAmount("moist"), gm.GetBagEmptyCount());
  if (bm.inBattle && dm.inDungeon) return Fight();
  UIPlaceResource& loot = UIPlaceResource::Instance();
  if (dm.inDungeon && loot.IsShow()) {
    TakeLoot();
    return true;
  }
  if (dm.inDungeon) {
    if (UIDungeon::HasInstance() && !UIDungeon::Instance().IsShow()) UIDungeon::Instance().Show();
    if (Room()) return true;
    // Nothing could be pressed (a waiting screen still running): the frames go on.
    if (hooks_.settle) hooks_.settle(1.0);
    return false;
  }
  if (errand_) {
    if (gm.curPlaceId == errandPlace_ && errandPlace_ == kCrossroads) return BuyScrolls();
    if (gm.curPlaceId == errandPlace_ && errandPlace_ == kFrostTown) return SellFur();
    errand_ = false;
    return false;
  }
  if (headingOut_ && gm.curPlaceId == PlaceRules::kDungeonGate) {
    UIPlace& place = UIPlace::Instance();
    if (!place.IsShow()) place.Show(PlaceRules::kDungeonGate);
    // The walk may have tired or starved the character: eat first, or give up for today.
    if (KeepUp()) return true;
    if (Share("hp") < 0.55 || Share("ps") < 0.6 || Share("full") < 0.4 || Share("moist") < 0.4) {
      headingOut_ = false;
      lastRunDay_ = gm.day;
      place.GoHome();
      if (hooks_.settle) hooks_.settle(8.0);
      Unpack();
      return true;
    }
    for (UIPlaceItem* item : place.ShownItems()) {
      if (item->kind() != UIPlaceItem::Kind::Dungeon || item->dungeonType() != type_) continue;
      if (!Press(item->node(), "DungeonBtn")) break;
      if (hooks_.settle) hooks_.settle(0.5);
      ++runs_;
      if (hooks_.mark && onceSeen_.insert(std::string("entered ") + kTypeNames[type_]).second)
        hooks_.mark(std::string("dungeon ") + kTypeNames[type_] + " entered");
      return true;
    }
    headingOut_ = false;
    return false;
  }
  // The run is over (home by scroll or the way home, or never reached the gate).
  if (headingOut_) {
    headingOut_ = false;
    lastRunDay_ = gm.day;
  }
  if (gm.curPlaceId == PlaceRules::kHome) Unpack();
  return false;
}

// Eats and drinks to keep going; true when it did.
bool DungeonRun::KeepUp() {
  if (!hooks_.eat) return false;
  if (Share("full") < 0.5 && hooks_.eat("full")) return true;
  if (Share("moist") < 0.5 && hooks_.eat("moist")) return true;
  if (Share("hp") < 0.6 && hooks_.eat("hp")) return true;
  if (Share("san") < 0.5 && hooks_.eat("san")) return true;
  return false;
}

bool DungeonRun::WantsToLeave() const {
  const std::string why = LeaveReason();
  if (!why.empty() && Tracing()) std::printf("  [dungeon: turns back, %s]\n", why.c_str());
  return !why.empty();
}

// Why the run turns back now ("" while it goes on).
std::string DungeonRun::LeaveReason() const {
  GameManager& gm = Gm();
  const bool scroll = gm.GetItemCount("scroll", true) > 0;
  // Without a scroll the way home has to be found first (a day and more of rooms, a fight or
  // two on the way): it turns back much earlier.
  const double edge = scroll ? 0.0 : 0.3;
  const int maxFull = gm.GetMaxState("full");
  const int maxMoist = gm.GetMaxState("moist");
  const float hours = (gm.day - runStartDay_) * 24.f + (gm.hour - runStartHour_);
  // The keeper beaten: its floor holds nothing more.
  const DungeonManager& dm = DungeonManager::Instance();
  if (dm.stairCount >= dm.GetDungeonLayer() && keepersBeaten_.contains(kTypeNames[dm.dungeonType]))
    return "keeper beaten";
  if (Share("hp") + PotionHp() / std::max(1.0, 1.0 * gm.GetMaxState("hp")) < 0.4 + edge)
    return "health";
  if (Share("ps") < 0.25 + edge) return "stamina";
  if (Share("full") + BagValue("full") / std::max(1.0, 1.0 * maxFull) < 0.5 + edge) return "food";
  if (Share("moist") + BagValue("moist") / std::max(1.0, 1.0 * maxMoist) < 0.5 + edge)
    return "water";
  if (Share("san") < 0.3 + edge) return "sanity";
  // Freezing: the frost takes stamina by the hour and then health (the heat only drinks water,
  // counted above); home before the stamina is gone.
  // On the keeper's own floor (its fight is the run's aim) neither the frost nor the hours turn
  // the run back: the rope's climb down took most of them.
  const bool keeperFloor = dm.stairCount >= dm.GetDungeonLayer() && dm.dungeonType < kDark;
  if (gm.GetPlayerStateAmount("temp") < -25 && Share("ps") < 0.6 && !keeperFloor) return "cold";
  if (hours > kLongestRun * (scroll ? 1.f : 0.5f) && !keeperFloor) return "time";
  // A full bag with no key to go deeper: nothing more to win on this floor.
  if (gm.GetBagEmptyCount() <= 0 && gm.GetItemCount(UConst::ItemId_Key, true) == 0)
    return "bag full";
  return "";
}

bool DungeonRun::Leave() {
  GameManager& gm = Gm();
  DungeonManager& dm = DungeonManager::Instance();
  platform::Node* screen = UIDungeon::Instance().root();
  auto done = [&] {
    if (Tracing())
      std::printf("  [dungeon: home from floor %d, gold %d, scrolls %d, keys %d]\n", dm.stairCount,
                  gm.GetItemCount("gold", false), gm.GetItemCount("scroll", false),
                  gm.GetItemCount(UConst::ItemId_Key, false));
    NoteDepth();
    Unpack();
    headingOut_ = false;
    lastRunDay_ = gm.day;
    if (hooks_.settle) hooks_.settle(1.0);
    return true;
  };
  if (dm.state == DungeonUIState::DungeonHome && Press(screen, "RoomButtons/ActBtn")) return done();
  if (gm.GetItemCount("scroll", true) > 0) {
    // The bag cell's tap reads the scroll.
    gm.HandleClickItem("scroll", ItemUseSource::Bag, 1);
    if (!dm.inDungeon) return done();
  }
  // No scroll: on through the rooms as quietly as it can, looking for the way home. A floor
  // searched to its end shows no more ways home: the stairs down start a fresh one.
  if (dm.roomCount >= DungeonManager::kRoomScale * 2 / 3 && dm.CanGoDown() &&
      Press(screen, "MoveButtons/DownStairBtn")) {
    if (hooks_.settle) hooks_.settle(GameManager::GetShowTime(UConst::Dungeon_Step_Time) + 0.5);
    return true;
  }
  if (Press(screen, "MoveButtons/SneakBtn")) {
    if (hooks_.settle) hooks_.settle(GameManager::GetShowTime(UConst::Dungeon_Step_Time) + 0.5);
    return true;
  }
  return false;
}

bool DungeonRun::Room() {
  GameManager& gm = Gm();
  DungeonManager& dm = DungeonManager::Instance();
  platform::Node* screen = UIDungeon::Instance().root();
  if (KeepUp()) return true;
  NoteDepth();
  auto settleMove = [&] {
    if (hooks_.settle) hooks_.settle(GameManager::GetShowTime(UConst::Dungeon_Step_Time) + 0.5);
    return true;
  };
  // What the room holds first.
  switch (dm.state) {
    case DungeonUIState::DungeonReward:
    case DungeonUIState::DungeonUseKeyAfter:
    case DungeonUIState::DungeonTrapAfter:
    case DungeonUIState::DungeonSellerDeal:
      // The room's cells tapped into the bag, one cell kept free for the key to the next floor.
      if (TakeCells(dm.itemDic, [&dm](const std::string& id, int n) { dm.RemoveItem(id, n); }))
        return true;
      break;
    case DungeonUIState::DungeonGetKey:
      // The key's cell, tapped into the bag.
      if (dm.itemDic.contains(UConst::ItemId_Key) && gm.AddItem(UConst::ItemId_Key, 1, true)) {
        dm.RemoveItem(UConst::ItemId_Key, 1);
        return true;
      }
      break;
    case DungeonUIState::DungeonUseKey:
      if (Press(screen, "RoomButtons/ActBtn")) return true;
      break;
    case DungeonUIState::DungeonSeller:
      if (Trade()) return true;
      break;
    case DungeonUIState::DungeonTrap: {
      // The worst a trap on this floor can do, against the hit points left.
      const double worst = std::ceil((1.0 - std::pow(0.9, dm.stairCount)) * 100.0);
      if (gm.GetPlayerStateAmount("hp") - worst >= 0.5 * gm.GetMaxState("hp") &&
          gm.GetBagEmptyCount() > 0 && Press(screen, "RoomButtons/ActBtn"))
        return true;
      break;
    }
    case DungeonUIState::DungeonRope: {
      // A full stomach and a drink first: nothing is eaten on the way down.
      if (hooks_.eat && Share("moist") < 0.9 && BagValue("moist") > 0 && hooks_.eat("moist"))
        return true;
      if (hooks_.eat && Share("full") < 0.9 && BagValue("full") > 0 && hooks_.eat("full"))
        return true;
      // Down to the deepest floor the kit can take, as far as the rope reaches and as long as the
      // water and food last the hours of the climb (the heat drinks a flask an hour or more).
      const int temp = gm.GetPlayerStateAmount("temp");
      const double thirst = 1.0 + std::max(0, temp - 20) / 10.0;
      const double hoursLeft =
          std::min((gm.GetPlayerStateAmount("moist") - 0.3 * gm.GetMaxState("moist")) / thirst,
                   gm.GetPlayerStateAmount("full") - 0.3 * gm.GetMaxState("full"));
      int target = dm.RopeMaxFloor();
      if (const int loot = LootFloor(); loot > 0) target = std::min(target, loot);
      auto hours = [&](int f) { return std::min(DungeonManager::kMaxRopeHours, (f - 1) / 2); };
      while (target > dm.RopeMinFloor() &&
             (!CanTake(dm.dungeonType, target) || hours(target) > hoursLeft))
        --target;
      if (Tracing())
        std::printf("  [dungeon rope: to floor %d of %d, %.0f hours of water and food]\n", target,
                    dm.RopeMaxFloor(), hoursLeft);
      if (auto* slider = screen->Find("RopeArea/RopeSlider")
                             ? screen->Find("RopeArea/RopeSlider")->GetComponent<platform::Slider>()
                             : nullptr) {
        slider->SetValue(static_cast<float>(target));
      }
      if (Press(screen, "RopeArea/RopeGoBtn")) {
        if (hooks_.settle)
          hooks_.settle(GameManager::GetShowTime(DungeonManager::kMaxRopeHours) + 1.0);
        NoteDepth();
        return true;
      }
      break;
    }
    default:
      break;
  }
  if (WantsToLeave()) return Leave();
  // The way home when it shows and the run is past its best: taken rather than searched for later.
  if (dm.state == DungeonUIState::DungeonHome && gm.GetItemCount("scroll", true) == 0) {
    const float hours = (gm.day - runStartDay_) * 24.f + (gm.hour - runStartHour_);
    if ((hours > kLongestRun / 2 || Share("ps") < 0.5 || Share("hp") < 0.6) &&
        Press(screen, "RoomButtons/ActBtn")) {
      NoteDepth();
      Unpack();
      headingOut_ = false;
      lastRunDay_ = gm.day;
      return true;
    }
  }
  // Down: the stairs with a key, or the rope from the first floor to the deepest reached.
  const int loot = LootFloor();
  if (dm.CanGoDown() && CanTake(dm.dungeonType, dm.stairCount + 1) &&
      (loot < 1 || dm.stairCount < loot) && Press(screen, "MoveButtons/DownStairBtn"))
    return settleMove();
  if (dm.stairCount == 1 && dm.CanUseRope()) {
    bool worth = false;
    for (int f = dm.RopeMaxFloor(); f > dm.RopeMinFloor() && !worth; --f)
      worth = CanTake(dm.dungeonType, f);
    if (worth && Press(screen, "MoveButtons/RopeBtn")) return true;
  }
  // Searching finds more (and meets more); worn down, it sneaks.
  const bool quiet = Share("hp") < 0.6 || Share("ps") < 0.45 ||
                     !CanTake(dm.dungeonType, dm.stairCount) ||
                     dm.roomCount >= DungeonManager::kRoomScale;
  if (Press(screen, quiet ? "MoveButtons/SneakBtn" : "MoveButtons/SearchBtn")) return settleMove();
  return false;
}

bool DungeonRun::Fight() {
  GameManager& gm = Gm();
  BattleManager& bm = BattleManager::Instance();
  DungeonManager& dm = DungeonManager::Instance();
  UIBattle& screen = UIBattle::Instance();
  if (!screen.IsShow()) screen.Show();
  const MonsterData& foe = bm.monsterData;
  const bool keeper = dm.stairCount >= dm.GetDungeonLayer();
  lastMonster_ = foe.id;
  keeperFight_ = keeper;
  const int hp = gm.GetPlayerStateAmount("hp");
  const int maxHp = gm.GetMaxState("hp");
  FightOutlook plan = Outlook(foe, false);
  if (keeper || plan.weapon.empty() || plan.hpLost > 0.4 * hp) {
    const FightOutlook bombs = Outlook(foe, true);
    if (!bombs.weapon.empty() && (plan.weapon.empty() || bombs.hpLost < plan.hpLost)) plan = bombs;
  }
  if (Tracing())
    std::printf("  [dungeon fight %s hp %d: %s, %.1f turns, %.0f hp to lose, run chance %.2f]\n",
                foe.id.c_str(), foe.hp, plan.weapon.c_str(), plan.turns, plan.hpLost,
                bm.GetRunChance());
  // The fight turns against the character: a potion, the smallest that does the job.
  // Against a keeper (who does not let anyone run) sooner. The expected loss hides a run of
  // misses, so a potion also when two more of the monster's blows would kill and the monster
  // is not about to fall.
  const int blow = bm.GetMstDamage();
  const bool twoBlowsKill = blow > 0 && hp <= 2 * blow && (hp <= blow || plan.turns > 1.0);
  if (twoBlowsKill || (hp < (keeper ? 0.6 : 0.45) * maxHp &&
                       (plan.weapon.empty() || plan.hpLost >= (keeper ? 0.5 : 0.7) * hp))) {
    std::string pick;
    int pickGain = 0;
    for (const auto& e : gm.playerData.bagItemCountList) {
      const ItemData* row = DBManager::Instance().GetItemData(e.bKey);
      if (!row || !IsPotion(*row)) continue;
      const int gain = StateGain(*row, "hp");
      if (pick.empty() || (pickGain < maxHp - hp ? gain > pickGain : gain < pickGain)) {
        pick = row->id;
        pickGain = gain;
      }
    }
    if (!pick.empty()) {
      gm.HandleClickItem(pick, ItemUseSource::Bag, 1);
      if (hooks_.settle) hooks_.settle(0.3);
      if (gm.GetPlayerStateAmount("hp") > hp) return true;
    }
  }
  platform::Node* root = screen.root();
  // A fight it would lose: away, if the monster lets it.
  if ((plan.weapon.empty() || plan.hpLost >= hp - 0.1 * maxHp) && bm.GetRunChance() > 0.25) {
    Press(root, "Choices/RunChoice/ActBtn");
    if (hooks_.settle) hooks_.settle(0.5);
    if (!bm.inBattle && hooks_.mark && onceSeen_.insert("fled " + foe.id).second)
      hooks_.mark("dungeon: fled from " + foe.id);
    return true;
  }
  // The weapon row's drop-down set to the weapon, then its attack button.
  const std::string weapon = plan.weapon.empty() ? PlayerData::kNoWeapon : plan.weapon;
  const std::string foeId = foe.id;
  const auto& ids = screen.choice1.weaponIdList;
  auto at = std::find(ids.begin(), ids.end(), weapon);
  platform::Node* row = root->Find("Choices/Choice1/Weapon");
  if (at != ids.end() && row) {
    if (auto* dd = row->GetComponent<platform::Dropdown>())
      dd->SetValue(static_cast<int>(at - ids.begin()));
  }
  const int monsterHp = bm.monsterData.hp;
  Press(root, "Choices/Choice1/ActBtn");
  if (bm.inBattle && bm.monsterData.hp == monsterHp && gm.GetPlayerStateAmount("hp") == hp) {
    // The row refused the attack (its cost cannot be paid): bare hands in the second row.
    const auto& ids2 = screen.choice2.weaponIdList;
    auto bare = std::find(ids2.begin(), ids2.end(), PlayerData::kNoWeapon);
    if (platform::Node* row2 = root->Find("Choices/Choice2/Weapon"); row2 && bare != ids2.end()) {
      if (auto* dd = row2->GetComponent<platform::Dropdown>())
        dd->SetValue(static_cast<int>(bare - ids2.begin()));
    }
    if (!Press(root, "Choices/Choice2/ActBtn")) Press(root, "Choices/RunChoice/ActBtn");
  }
  if (hooks_.settle) hooks_.settle(0.3);
  if (!bm.inBattle && !gm.isDeath && keeper) {
    keepersBeaten_.insert(kTypeNames[dm.dungeonType]);
    if (hooks_.mark)
      hooks_.mark(std::string("dungeon ") + kTypeNames[dm.dungeonType] + " keeper beaten (" +
                  foeId + ")");
  }
  return true;
}

// How many of a dungeon seller's goods the run would buy now.
int DungeonRun::Wants(const std::string& id) const {
  GameManager& gm = Gm();
  const int have = gm.GetItemCount(id, true);
  if (id == "scroll") return std::max(0, 2 - have);
  if (id == "healPotion") return std::max(0, 3 - have);
  if (id == UConst::ItemId_DungeonRope) return have > 0 ? 0 : 1;
  // Keys carried down: each one is a floor gone down at once instead of five rooms searched.
  if (id == UConst::ItemId_Key) return std::max(0, kKeysCarried - have);
  if (id == "psPotion") return Share("ps") < 0.6 ? std::max(0, 2 - have) : 0;
  if (id == "bread") return BagValue("full") < gm.GetMaxState("full") ? 4 : 0;
  auto& db = DBManager::Instance();
  // The rounds of any weapon carried (the hunting bow's arrows are the dragon bow's too).
  if (id == "arrow") {
    for (const auto& e : gm.playerData.bagItemCountList) {
      const ItemData* row = db.GetItemData(e.bKey);
      if (row && row->type == UConst::ItemType_Weaapon && row->bullet == id)
        return std::max(0, 40 - have);
    }
    return 0;
  }
  // With the late kit, a repair kit (ordinary weapons) or an energy orb (magic ones) while a
  // weapon carried has worn past half its uses: nothing else down there mends it.
  if ((id == "durableBall" || id == "energyBall") && KitUpkeep::LateKit()) {
    if (have > 0) return 0;
    const bool magic = id == "energyBall";
    for (const auto& [worn, wear] : gm.playerData.durableDic) {
      const ItemData* row = db.GetItemData(worn);
      if (!row || row->type != UConst::ItemType_Weaapon || gm.GetItemCount(worn, true) < 1)
        continue;
      if ((row->weapontype == UConst::WeaponType_Magic) == magic &&
          2 * wear >= gm.GetMaxDurable(worn))
        return 1;
    }
  }
  return 0;
}

// What a seller may have of the bag: the rooms' plunder the home and the story do not use.
static bool Spare(const ItemData& row) {
  static const std::set<std::string> keep = {
      "gold",  "crystal",  "gem",   "iron",       "coal",        "paper",      "candle",
      "torch", "wood",     "stone", "rope",       "dragonScale", "dragonBone", "fireCore",
      "wheat", "seaPearl", "fur",   "skyFeather", "bone",        "sulfur"};
  if (keep.contains(row.id)) return false;
  if (std::find(std::begin(kStones), std::end(kStones), row.id) != std::end(kStones)) return false;
  return row.type == UConst::ItemType_Met || row.type == UConst::ItemType_Art;
}

// A seller with goods the run wants: the spare stacks offered a piece at a time, the cheapest
// first, until the offer buys what is wanted; then the deal.
bool DungeonRun::Trade() {
  GameManager& gm = Gm();
  DungeonManager& dm = DungeonManager::Instance();
  const std::string mark = std::to_string(dm.stairCount) + "/" + std::to_string(dm.roomCount);
  if (tradedRoom_ == mark) return false;
  tradedRoom_ = mark;
  const int want = std::min(Wants(dm.sellerGive), dm.sellerMax);
  if (want <= 0) return false;
  auto& db = DBManager::Instance();
  auto& gf = GlobalFunction::Instance();
  for (int guard = 0; guard < 200 && dm.quote.amount < want; ++guard) {
    std::string pick;
    int pickValue = 0;
    for (const auto& e : gm.playerData.bagItemCountList) {
      const ItemData* row = db.GetItemData(e.bKey);
      const int value = gf.GetValue(e.bKey);
      if (!row || !Spare(*row) || value <= 0) continue;
      // Nothing the Player keeps (the story's wants, the monks' dust and dark gold).
      if (hooks_.spares && !hooks_.spares(e.bKey + ":" + std::to_string(1))) continue;
      if (pick.empty() || value < pickValue) {
        pick = e.bKey;
        pickValue = value;
      }
    }
    // The key collector takes gold too (a piece buys a key): what the story and two return
    // scrolls leave of it, since a key saves a floor's search.
    if (pick.empty() && dm.sellerGive == UConst::ItemId_Key && gm.GetItemCount("gold", true) > 0 &&
        gm.GetItemCount("gold", false) > kGoldKept &&
        (!hooks_.spares || hooks_.spares("gold:" + std::to_string(kGoldKept + 1))))
      pick = "gold";
    if (pick.empty()) break;
    // The bag cell tapped onto the seller's grid.
    gm.UseItem(pick, 1, ItemUseSource::Bag);
    dm.AddItem(pick, 1);
  }
  platform::Node* screen = UIDungeon::Instance().root();
  if (dm.quote.CanDeal() && Press(screen, "RoomButtons/DealBtn")) {
    if (hooks_.mark && onceSeen_.insert("bought " + dm.sellerGive).second)
      hooks_.mark("dungeon: bought " + dm.sellerGive + " from a seller");
    return true;
  }
  Press(screen, "RoomButtons/WithdrawBtn");
  return true;
}

bool DungeonRun::TakeCells(const OrderedDic<std::string, int>& cells,
                           const std::function<void(const std::string&, int)>& remove) {
  GameManager& gm = Gm();
  std::vector<std::pair<std::string, int>> items;
  for (const auto& [id, n] : cells) items.push_back({id, n});
  bool took = false;
  for (const auto& [id, n] : items) {
    if (n <= 0) continue;
    const bool stone = std::find(std::begin(kStones), std::end(kStones), id) != std::end(kStones);
    const bool key = id == UConst::ItemId_Key;
    if (!stone && !key && hooks_.useful && !hooks_.useful(id)) continue;
    const bool stacks = gm.GetItemCount(id, true) > 0;
    if (!stacks && !stone && !key && gm.GetBagEmptyCount() <= 1) continue;
    if (!gm.AddItem(id, n, true)) continue;
    remove(id, n);
    took = true;
    if (stone && stonesWon_.insert(id).second && hooks_.mark) hooks_.mark("stone won: " + id);
  }
  return took;
}

void DungeonRun::TakeLoot() {
  UIPlaceResource& screen = UIPlaceResource::Instance();
  TakeCells(screen.itemDic(),
            [&screen](const std::string& id, int n) { screen.RemoveItem(id, n); });
  // What does not fit stays behind (the sheet's back button with the give-up answered yes).
  if (screen.itemDic().empty()) {
    screen.BackBtnPress();
  } else {
    screen.Hide();
  }
  if (hooks_.settle) hooks_.settle(0.3);
}

void DungeonRun::NoteDepth() {
  if (!hooks_.mark) return;
  GameManager& gm = Gm();
  const int types = gm.HasEvent("stone") ? kTypes : kTypes - 1;
  for (int type = 0; type < types; ++type) {
    const int deepest = gm.GetDungeonDeepset(type);
    int& noted = deepestNoted_[type];
    if (noted == 0) noted = 1;  // every type starts known to floor 1
    // A milestone at each new band (floors 10, 20, ...) and the last floor.
    const int layer = GlobalFunction::Instance().GetDungeonLayer(type);
    const int band = deepest >= layer ? 1000 : deepest / 10;
    const int notedBand = noted >= layer ? 1000 : noted / 10;
    if (deepest > noted && (band > notedBand || noted == 1)) {
      hooks_.mark(std::string("dungeon ") + kTypeNames[type] + " floor " + std::to_string(deepest));
    }
    noted = std::max(noted, deepest);
  }
}

std::string DungeonRun::Summary() const {
  GameManager& gm = Gm();
  std::ostringstream out;
  out << "Dungeons (" << runs_ << " runs): deepest floor";
  const int types = gm.HasEvent("stone") ? kTypes : kTypes - 1;
  for (int type = 0; type < types; ++type) {
    out << (type ? ", " : " ") << kTypeNames[type] << " " << gm.GetDungeonDeepset(type) << "/"
        << GlobalFunction::Instance().GetDungeonLayer(type);
  }
  out << "; keepers beaten:";
  if (keepersBeaten_.empty()) out << " none";
  for (const auto& k : keepersBeaten_) out << " " << k;
  out << "; stones won:";
  if (stonesWon_.empty()) out << " none";
  for (const auto& s : stonesWon_) out << " " << s;
  out << ".";
  return out.str();
}
