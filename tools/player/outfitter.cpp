#include "outfitter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>

#include "bag_moves.h"
#include "combat/battle_manager.h"
#include "combat/battle_simulator.h"
#include "combat/combat_hooks.h"
#include "combat/dungeon_manager.h"
#include "core/game_manager.h"
#include "core/item_use_rules.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "data/value_text.h"
#include "facilities/studio.h"
#include "facilities/studio_handle.h"
#include "facilities/studio_item.h"
#include "platform/app_context.h"
#include "platform/random.h"
#include "platform/scene/components.h"
#include "story/quest_rules.h"
#include "world/place_rules.h"

namespace {

GameManager& Gm() {
  return GameManager::Instance();
}

// Battles simulated for one readiness answer.
constexpr int kBattles = 120;
// A band counts as ready from this share of battles won, losing at most this share of the
// health in a battle won (the floors between battles give little time to heal), half the health
// of the potions in the bag added.
constexpr double kReadyWinRate = 0.95;
constexpr double kReadyHpShare = 0.45;
// The keeper is one fight, begun with full health: more of it may go, and a win a little less
// sure (a lost keeper fight is run from).
constexpr double kKeeperWinRate = 0.9;
constexpr double kKeeperHpShare = 0.75;
// Rounds a shooting weapon needs to count in the kit, and the stock the outfitter keeps.
constexpr int kMinRounds = 10;
constexpr int kRounds = 20;
// Free bag cells the outfitter leaves when it starts a new stack.
constexpr int kBagRoom = 2;

const char* const kSlots[] = {"head", "body", "hand", "foot", "neck"};
const char* const kClasses[] = {"melee", "shoot", "magic"};

struct Recipe {
  int mode = 0;
  int tab = 0;  // the make table's tab
  float timeneed = 0;
  std::string require, science, event;
};

// The workshop row that makes `id`, whichever table holds it.
bool FindRecipe(const std::string& id, Recipe& out) {
  auto& db = DBManager::Instance();
  if (const MakeTableData* r = db.GetMakeTableData(id)) {
    out = {UConst::StudioType_Make, r->studiotype, r->timeneed, r->require, r->science,
           r->requireevent};
    return true;
  }
  if (const MagicTableData* r = db.GetMagicTableData(id)) {
    out = {UConst::StudioType_Magic, 0, r->timeneed, r->require, r->science, r->requireevent};
    return true;
  }
  if (const AlchemyTableData* r = db.GetAlchemyTableData(id)) {
    out = {UConst::StudioType_Alchemy, 0, r->timeneed, r->require, r->science, r->requireevent};
    return true;
  }
  return false;
}

// Whether the workshop lists the row now (its table stands, its science and event are had).
bool Unlocked(const Recipe& r) {
  GameManager& gm = Gm();
  if (!gm.HasBuilding(StudioRecipe::BuildingOf(r.mode))) return false;
  if (!valuetext::IsNone(r.science) && !gm.HasScience(r.science)) return false;
  if (!valuetext::IsNone(r.event) && !gm.HasEvent(r.event)) return false;
  return true;
}

int Worn(const std::string& id) {
  for (const auto& [slot, worn] : Gm().playerData.equipDic)
    if (worn.bKey == id) return std::max(1, worn.bValue);
  return 0;
}

// Everything the character holds of `id`: bag, box and worn.
int Held(const std::string& id) {
  return Gm().GetItemCount(id, false) + Worn(id);
}

BrelkCountList Split(const std::string& text) {
  if (valuetext::IsNone(text)) return {};
  return GlobalFunction::Instance().SplitStringBrelkValue(text);
}

// "iron:4,wood:2" times `n`.
std::string Times(const std::string& require, int n) {
  std::string out;
  for (const auto& [id, count] : Split(require))
    out += (out.empty() ? "" : ",") + id + ":" + std::to_string(count * n);
  return out;
}

// The day of this life's calendar, told apart from the same day of an earlier life.
int Today() {
  return Gm().day + Gm().playerData.generation * 100000;
}

bool IsItem(const std::string& id) {
  return DBManager::Instance().GetItemData(id) != nullptr;
}

// How many pieces bag and box pay for (states are checked, not counted).
int Affordable(const std::string& require) {
  GameManager& gm = Gm();
  int most = 1000;
  for (const auto& [id, count] : Split(require)) {
    if (count <= 0) continue;
    if (IsItem(id)) {
      most = std::min(most, gm.GetItemCount(id, false) / count);
    } else if (gm.GetPlayerStateAmount(id) < count) {
      return 0;
    }
  }
  return most;
}

const ItemData* Item(const std::string& id) {
  return DBManager::Instance().GetItemData(id);
}

bool IsWeapon(const ItemData& row) {
  return row.type == UConst::ItemType_Weaapon && row.id != PlayerData::kNoWeapon;
}
bool Durable(const ItemData& row) {
  return row.durable > 0;
}

// A weapon's worth within its kind: its damage, and what the special ones add in a battle.
double WeaponValue(const ItemData& w) {
  double v = w.damage;
  if (w.id == UConst::SpecialWeaponID_KnifeStaff) v += 10;  // a handful of knives
  if (w.curse > 0) v += w.curse * 150;                      // a share of the monster's health
  return v;
}

// The rounds a shooting weapon fires ("" for none).
std::string Rounds(const ItemData& w) {
  if (valuetext::IsNone(w.bullet)) return "";
  return w.bullet;
}

// The best durable weapon of a kind the character owns ("" for none).
std::string BestOwned(const std::string& kind) {
  std::string best;
  double value = 0;
  for (const auto& row : DBManager::Instance().GetItemDataArray()) {
    if (!IsWeapon(row) || !Durable(row) || row.weapontype != kind || Held(row.id) < 1) continue;
    if (WeaponValue(row) > value) {
      value = WeaponValue(row);
      best = row.id;
    }
  }
  return best;
}

// The kind of the strongest weapon owned: its skill and the gear that helps it count most.
std::string MainKind() {
  std::string kind = UConst::WeaponType_Melee;
  double value = 0;
  for (const char* k : kClasses) {
    const std::string id = BestOwned(k);
    if (const ItemData* w = id.empty() ? nullptr : Item(id)) {
      const double v = WeaponValue(*w) * (1.0 + 0.1 * Gm().GetSkillLevel(k));
      if (v > value) {
        value = v;
        kind = k;
      }
    }
  }
  return kind;
}

bool DungeonsOpen() {
  GameManager& gm = Gm();
  return gm.HasEvent("minerTale") || gm.HasEvent("dungeonGuide");
}

// The health a potion gives (0 for none).
int PotionHealth(const ItemData& row) {
  if (row.type != UConst::ItemType_Potion) return 0;
  int hp = 0;
  for (const auto& [state, amount] : Split(row.effect))
    if (state == "hp" && amount > 0) hp += amount;
  return hp;
}

// Healing potions in the bag, and the health they give in all.
int HealingInBag(int* health = nullptr) {
  int n = 0;
  int hp = 0;
  GameManager& gm = Gm();
  auto count = [&](const BrelkCountList& list) {
    for (const auto& e : list) {
      const ItemData* row = Item(e.bKey);
      const int each = row ? PotionHealth(*row) : 0;
      if (each <= 0) continue;
      n += e.bValue;
      hp += each * e.bValue;
    }
  };
  count(gm.playerData.bagItemCountList);
  if (health) *health = hp;
  return n;
}

// Moves up to `n` of `id` from the box into the bag, as the box sheet does; the count moved.
int FromBox(const std::string& id, int n) {
  GameManager& gm = Gm();
  const int boxed = gm.GetItemCount(id, false) - gm.GetItemCount(id, true);
  n = std::min(n, boxed);
  if (n <= 0 || gm.curPlaceId != PlaceRules::kHome) return 0;
  return BagMoves::FromBox(id, n);
}

// The game's state a simulated battle touches, kept and put back whole.
class SimulationScope {
 public:
  SimulationScope() {
    GameManager& gm = Gm();
    data_ = gm.playerData;
    mode_ = gm.mode;
    bagSize_ = gm.bagSize;
    isDeath_ = gm.isDeath;
    gameHooks_ = gm.hooks;
    gm.hooks.showMstHandbookRedPoint = nullptr;
    gm.hooks.mstHandbookAddNew = nullptr;
    gm.hooks.showItemHandbookRedPoint = nullptr;
    gm.hooks.itemHandbookAddNew = nullptr;
    monster_ = BattleManager::Instance().monsterData;
    DungeonManager& dm = DungeonManager::Instance();
    dungeonType_ = dm.dungeonType;
    stairCount_ = dm.stairCount;
    CombatHooks& ch = CombatHooks::Instance();
    showBattle_ = std::exchange(ch.showBattle, nullptr);
    hideBattle_ = std::exchange(ch.hideBattle, nullptr);
    refreshBattle_ = std::exchange(ch.refreshBattle, nullptr);
    addBattleLog_ = std::exchange(ch.addBattleLog, nullptr);
    showLoot_ = std::exchange(ch.showLoot, nullptr);
    thiefEventWon_ = std::exchange(ch.thiefEventWon, nullptr);
    // The game's draws go on as if nothing was simulated: its source is kept aside as it stands.
    platform::AppContext& ctx = platform::AppContext::Current();
    if (auto* seeded = dynamic_cast<platform::SeededRandom*>(&ctx.random())) {
      random_ = std::make_unique<platform::SeededRandom>(*seeded);
    } else if (auto* scripted = dynamic_cast<platform::ScriptedRandom*>(&ctx.random())) {
      random_ = std::make_unique<platform::ScriptedRandom>(*scripted);
    }
  }
  bool ok() const { return random_ != nullptr; }
  void Seed(uint64_t seed) {
    platform::AppContext::Current().SetRandom(std::make_unique<platform::SeededRandom>(seed));
  }
  ~SimulationScope() {
    GameManager& gm = Gm();
    BattleManager& bm = BattleManager::Instance();
    if (bm.inBattle) bm.ReleaseBattle();
    bm.monsterData = monster_;  // the last battle's monster, as the loot screen left it
    gm.playerData = data_;
    gm.playerData.GetEquipList();
    gm.mode = mode_;
    gm.bagSize = bagSize_;
    gm.isDeath = isDeath_;
    gm.hooks = gameHooks_;
    DungeonManager& dm = DungeonManager::Instance();
    dm.dungeonType = dungeonType_;
    dm.stairCount = stairCount_;
    CombatHooks& ch = CombatHooks::Instance();
    ch.showBattle = showBattle_;
    ch.hideBattle = hideBattle_;
    ch.refreshBattle = refreshBattle_;
    ch.addBattleLog = addBattleLog_;
    ch.showLoot = showLoot_;
    ch.thiefEventWon = thiefEventWon_;
    if (random_) platform::AppContext::Current().SetRandom(std::move(random_));
  }

 private:
  PlayerData data_;
  std::string mode_;
  int bagSize_ = 0;
  bool isDeath_ = false;
  GameHooks gameHooks_;
  MonsterData monster_;
  int dungeonType_ = 0, stairCount_ = 1;
  std::function<void()> showBattle_, hideBattle_, refreshBattle_;
  std::function<void(const std::string&)> addBattleLog_;
  std::function<void(const BrelkWeightList&)> showLoot_;
  std::function<ThiefEventOutcome()> thiefEventWon_;
  std::unique_ptr<platform::IRandom> random_;
};

uint64_t Hash(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace

// --- the public answers ------------------------------------------------------------------------

int Outfitter::Bands(int type) {
  int bands = 0;
  for (const auto& row : DBManager::Instance().GetDungeonDataList())
    if (row.dungeonType == type) bands = std::max(bands, row.level);
  return bands;
}

std::string Outfitter::BattleWeapon() {
  BattleManager& bm = BattleManager::Instance();
  GameManager& gm = Gm();
  std::string best = PlayerData::kNoWeapon;
  double bestValue = -1;
  for (const std::string& id : gm.GetAllWeaponsIdInBag()) {
    if (!bm.CanPay(id)) continue;
    const double c = bm.GetChance(id);
    const double value = bm.GetPlayerDamage(id) * (c < 0 ? 1.0 + c : 1.0);
    if (value > bestValue) {
      bestValue = value;
      best = id;
    }
  }
  return best;
}

int Outfitter::Keep(const std::string& id) const {
  // Before the dungeons the home's needs come first: the armourer makes from what is at hand.
  if (!DungeonsOpen()) return 0;
  int keep = 0;
  if (auto it = keep_.find(id); it != keep_.end()) keep = it->second;
  if (auto it = wornKeep_.find(id); it != wornKeep_.end()) keep = std::max(keep, it->second);
  // A piece is paid only from what lies above the Player's own stock of it (the iron armour's
  // fourteen iron and the runs' two for a rope): that much more is kept and bought.
  if (keep > 0 && hooks_.reserve) keep += std::max(0, hooks_.reserve(id));
  return keep;
}

bool Outfitter::InKit(const std::string& id) const {
  const ItemData* row = Item(id);
  if (!row || Held(id) < 1) return false;
  if (PotionHealth(*row) > 0) return true;
  if (!valuetext::IsNone(row->equiptype)) {
    for (const char* slot : kSlots)
      if (row->equiptype == slot) return BattleScore(id) > 0 && BestPiece(slot) == id;
    return false;
  }
  for (const char* kind : kClasses) {
    const std::string best = BestOwned(kind);
    if (best.empty()) continue;
    if (best == id) return true;
    if (const ItemData* w = Item(best); w && Rounds(*w) == id) return true;
  }
  return false;
}

std::vector<std::string> Outfitter::KitWeapons() {
  std::vector<std::string> out;
  for (const auto& row : DBManager::Instance().GetItemDataArray()) {
    if (!IsWeapon(row) || Held(row.id) < 1) continue;
    const std::string rounds = Rounds(row);
    if (!rounds.empty() && Held(rounds) < kMinRounds) continue;
    if (!Durable(row) && Held(row.id) < 5) continue;
    out.push_back(row.id);
  }
  return out;
}

std::string Outfitter::BestPiece(const char* slot) const {
  std::string best;
  double score = 0;
  for (const auto& row : DBManager::Instance().GetItemDataArray()) {
    if (row.equiptype != slot || Held(row.id) < 1) continue;
    const double s = BattleScore(row.id);
    if (s > score) {
      score = s;
      best = row.id;
    }
  }
  return best;
}

std::string Outfitter::KitKey(int type, int band) const {
  GameManager& gm = Gm();
  std::ostringstream key;
  key << type << "/" << band << "|";
  for (const std::string& weapon : KitWeapons()) key << weapon << ",";
  key << "|";
  for (const char* slot : kSlots) key << BestPiece(slot) << ",";
  key << "|";
  for (const auto& [skill, level] : gm.playerData.skillDic) key << skill << level << ",";
  key << "|" << gm.playerData.generation;
  return key.str();
}

Outfitter::Readiness Outfitter::ReadyFor(int type, int band) {
  Readiness out;
  GameManager& gm = Gm();
  if (band < 0 || band > Bands(type) || GlobalFunction::Instance().GetDungeonLayer(type) <= 0) {
    out.lacks = "no such band";
    return out;
  }
  mainKind_ = MainKind();
  const std::string key = KitKey(type, band);
  auto cached = readiness_.find(key);
  if (cached == readiness_.end()) {
    Readiness sim;
    out.lacks = Simulate(key, [&](const SimKit& kit) {
      const SimResult r = BattleSimulator::FightBand(type, band, kit, kBattles);
      sim.winRate = r.WinRate();
      sim.hpLost = r.hpLost;
    });
    if (!out.lacks.empty()) return out;
    cached = readiness_.emplace(key, sim).first;
  }
  out.winRate = cached->second.winRate;
  out.hpLost = cached->second.hpLost;
  int potionHp = 0;
  out.healing = HealingInBag(&potionHp);
  // Half the potions' health counts: they are drunk when a fight turns, not before.
  const double budget =
      (band == 0 ? kKeeperHpShare : kReadyHpShare) * gm.GetMaxState("hp") + potionHp / 2.0;
  std::ostringstream lacks;
  if (out.winRate < (band == 0 ? kKeeperWinRate : kReadyWinRate)) {
    lacks << "wins " << static_cast<int>(std::lround(out.winRate * 100)) << " % of its battles";
  } else if (out.hpLost > budget) {
    lacks << "loses " << static_cast<int>(std::lround(out.hpLost)) << " health a battle";
  }
  out.lacks = lacks.str();
  out.ready = out.lacks.empty();
  return out;
}

std::string Outfitter::Simulate(const std::string& key,
                                const std::function<void(const SimKit& kit)>& fight) {
  if (BattleManager::Instance().inBattle) return "a battle is running";
  GameManager& gm = Gm();
  SimKit kit;
  kit.weapons = KitWeapons();
  for (const auto& [skill, level] : gm.playerData.skillDic) kit.skills[skill] = level;
  SimulationScope scope;
  if (!scope.ok()) return "no battle simulation";
  scope.Seed(Hash(key));
  // The kit is weighed as a living character would carry it (the report after a death too).
  gm.isDeath = false;
  // The best battle armour owned, as GearUp puts it on before a dungeon.
  auto& equip = gm.playerData.equipDic;
  for (const char* slot : kSlots) {
    const std::string best = BestPiece(slot);
    if (!best.empty()) equip[slot] = BrelkValue<std::string, int>(best, 1);
  }
  gm.playerData.GetEquipList();
  fight(kit);
  return "";
}

Outfitter::Readiness Outfitter::ReadyForFight(const std::string& mstId, double hpShare) {
  Readiness out;
  GameManager& gm = Gm();
  const MstData* row = DBManager::Instance().GetMstData(mstId);
  if (!row) {
    out.lacks = "no such monster";
    return out;
  }
  mainKind_ = MainKind();
  const std::string key = "fight " + mstId + KitKey(-1, 0);
  auto cached = readiness_.find(key);
  if (cached == readiness_.end()) {
    Readiness sim;
    out.lacks = Simulate(key, [&](const SimKit& kit) {
      const MonsterData monster(*row);
      int wins = 0;
      double lost = 0;
      for (int i = 0; i < kBattles; ++i) {
        int hp = 0, turns = 0;
        if (BattleSimulator::FightOne(monster, kit, &hp, &turns)) {
          ++wins;
          lost += hp;
        }
      }
      sim.winRate = static_cast<double>(wins) / kBattles;
      sim.hpLost = wins > 0 ? lost / wins : 0;
    });
    if (!out.lacks.empty()) return out;
    cached = readiness_.emplace(key, sim).first;
  }
  out.winRate = cached->second.winRate;
  out.hpLost = cached->second.hpLost;
  std::ostringstream lacks;
  if (out.winRate < kReadyWinRate) {
    lacks << "wins " << static_cast<int>(std::lround(out.winRate * 100)) << " % of its fights";
  } else if (out.hpLost > hpShare * gm.GetPlayerStateAmount("hp")) {
    lacks << "loses " << static_cast<int>(std::lround(out.hpLost)) << " health a fight";
  }
  out.lacks = lacks.str();
  out.ready = out.lacks.empty();
  return out;
}

void Outfitter::PrintReadiness(std::ostream& out) {
  static const char* const names[] = {"Sky", "Fire", "Water", "Deep", "Soul", "Dark"};
  out << "readiness (" << kBattles << " simulated battles a band; kit " << KitKey(0, 0) << "):\n";
  for (int type = 0; type < 6; ++type) {
    for (int band = 1; band <= Bands(type) + 1; ++band) {
      const int b = band > Bands(type) ? 0 : band;
      const Readiness r = ReadyFor(type, b);
      out << "  " << names[type] << " band " << b << (b == 0 ? " (keeper)" : "") << ": "
          << (r.ready ? "ready" : "not ready") << ", wins "
          << static_cast<int>(std::lround(r.winRate * 100)) << " %, loses "
          << static_cast<int>(std::lround(r.hpLost)) << " hp"
          << (r.lacks.empty() ? "" : " (" + r.lacks + ")") << "\n";
    }
  }
}

void Outfitter::InArmour(const std::function<void()>& judge) {
  GameManager& gm = Gm();
  auto& equip = gm.playerData.equipDic;
  const auto worn = equip;
  for (const char* slot : kSlots) {
    const std::string best = BestPiece(slot);
    if (!best.empty()) equip[slot] = BrelkValue<std::string, int>(best, 1);
  }
  gm.playerData.GetEquipList();
  judge();
  gm.playerData.equipDic = worn;
  gm.playerData.GetEquipList();
}

bool Outfitter::GearUp() {
  mainKind_ = MainKind();
  bool changed = false;
  for (int i = 0; i < 6 && Dress(true); ++i) changed = true;
  GameManager& gm = Gm();
  if (gm.curPlaceId != PlaceRules::kHome) return changed;
  std::vector<std::string> kit;
  for (const char* kind : kClasses) {
    const std::string best = BestOwned(kind);
    if (best.empty()) continue;
    kit.push_back(best);
    if (const ItemData* w = Item(best); w && !Rounds(*w).empty()) kit.push_back(Rounds(*w));
  }
  for (const auto& row : DBManager::Instance().GetItemDataArray()) {
    if ((IsWeapon(row) && !Durable(row)) || row.type == UConst::ItemType_Potion)
      kit.push_back(row.id);
  }
  for (const std::string& id : kit) {
    const int boxed = gm.GetItemCount(id, false) - gm.GetItemCount(id, true);
    if (boxed <= 0) continue;
    // Cells stay free for the food, the key and what the rooms hold.
    if (gm.GetItemCount(id, true) == 0 && gm.GetBagEmptyCount() <= 3) continue;
    if (FromBox(id, boxed) > 0) changed = true;
  }
  return changed;
}

int Outfitter::QuestKeep(const std::string& id) const {
  GameManager& gm = Gm();
  // Asked for many items an action: worked out once a game hour, or when a quest, a building
  // or a place comes.
  const long stamp = (static_cast<long>(gm.day) * 24 + static_cast<long>(gm.hour)) * 100000 +
                     static_cast<long>(gm.playerData.eventList.size()) * 1000 +
                     static_cast<long>(gm.playerData.placeList.size()) * 30 +
                     static_cast<long>(gm.playerData.buildingUpdateDic.size());
  if (stamp != questStamp_) {
    questStamp_ = stamp;
    questKeep_ = DungeonsOpen() ? WorkOutQuestKeep() : std::map<std::string, int>{};
  }
  auto it = questKeep_.find(id);
  return it == questKeep_.end() ? 0 : it->second;
}

std::map<std::string, int> Outfitter::WorkOutQuestKeep() const {
  GameManager& gm = Gm();
  // (quest, the building its recipes are made at)
  static const std::pair<const char*, const char*> kTeachers[] = {
      {"doctor", "alchemyTable"}, {"hunterLodge", "makeTable"}, {"libraryBooks", "makeTable"}};
  std::map<std::string, int> keep;
  for (const auto& [questId, building] : kTeachers) {
    if (QuestRules::IsDone(questId) || !gm.HasBuilding(building)) continue;
    const MissionData* quest = QuestRules::Find(questId);
    if (!quest) continue;
    const auto& places = gm.playerData.placeList;
    bool open = false;
    for (const auto& row : DBManager::Instance().GetPlaceDataArray()) {
      if (std::find(places.begin(), places.end(), row.id) == places.end()) continue;
      std::stringstream in(row.haveevent);
      for (std::string q; std::getline(in, q, ',');) open = open || q == questId;
    }
    if (!open) continue;
    if (!valuetext::IsNone(quest->requireevent) && !gm.HasEvent(quest->requireevent)) continue;
    for (const auto& [want, count] : QuestRules::Want(*quest, 1))
      keep[want] = std::max(keep[want], count);
  }
  return keep;
}

// --- one step at home ----------------------------------------------------------------------------

bool Outfitter::Act() {
  GameManager& gm = Gm();
  if (gm.curPlaceId != PlaceRules::kHome || gm.isDeath) return false;
  mainKind_ = MainKind();
  if (ReadBooks()) return true;
  if (hooks_.settled && !hooks_.settled()) return false;
  // Before the dungeon gate opens the Player's own crafting is enough for its hunts, and the
  // iron and leather are the story's and the home's.
  if (!DungeonsOpen()) return false;
  static const bool trace = std::getenv("SEASONS_OUTFITTER_TRACE") != nullptr;
  // Nothing to do an hour ago and nothing new since: the tables and the bag are not looked
  // through again within the hour.
  const int hour = Today() * 24 + static_cast<int>(gm.hour);
  const size_t stamp = gm.playerData.bagItemCountList.size() * 7919 +
                       gm.playerData.bigBoxItemCountList.size() * 104729 +
                       gm.playerData.scienceList.size() * 31 + gm.playerData.eventList.size();
  if (idleHour_ == hour && idleStamp_ == stamp) return false;
  if (wornKeepDay_ != Today()) WorkOutWornKeep();
  if (Stow()) return true;
  if (Research()) return true;
  if (MakeSomething()) return true;
  if (Dress(false)) {
    if (trace) {
      std::fprintf(stderr, "outfitter d%d %.2f dress:", gm.day, gm.hour);
      for (const auto& [slot, worn] : gm.playerData.equipDic)
        std::fprintf(stderr, " %s=%s", slot.c_str(), worn.bKey.c_str());
      std::fprintf(stderr, "\n");
    }
    return true;
  }
  idleHour_ = hour;
  idleStamp_ = stamp;
  return false;
}

// The weapons past use go into the box: all but the best of each kind, and a shooting weapon
// with no rounds held (they come back with GearUp, or when the rounds are made).
bool Outfitter::Stow() {
  GameManager& gm = Gm();
  if (!gm.HasBuilding("bigBox")) return false;
  if (gm.GetBigBoxEmptyCount() < 1) return SwapIntoBox();
  std::set<std::string> carried;
  for (const char* kind : kClasses) carried.insert(BestOwned(kind));
  for (const auto& e : std::vector(gm.playerData.bagItemCountList)) {
    const ItemData* row = Item(e.bKey);
    if (!row || !IsWeapon(*row) || !Durable(*row)) continue;
    const std::string rounds = Rounds(*row);
    const bool fed = rounds.empty() || gm.GetItemCount(rounds, true) > 0;
    if (carried.contains(row->id) && fed) continue;
    const int n = gm.GetItemCount(row->id, true);
    if (n <= 0 || !gm.AddItem(row->id, n, false)) continue;
    gm.UseItem(row->id, n, ItemUseSource::Bag);
    if (hooks_.settle) hooks_.settle(0.5);
    return true;
  }
  // The battle pieces the weather took off wait in the box for the next run: in a full bag they
  // are what the Player would leave behind first.
  for (const auto& e : std::vector(gm.playerData.bagItemCountList)) {
    const ItemData* row = Item(e.bKey);
    if (!row || row->type != UConst::ItemType_Equip || !InKit(row->id)) continue;
    const int n = gm.GetItemCount(row->id, true);
    if (n <= 0 || !gm.AddItem(row->id, n, false)) continue;
    gm.UseItem(row->id, n, ItemUseSource::Bag);
    if (hooks_.settle) hooks_.settle(0.5);
    return true;
  }
  return false;
}

// With the box full, a battle piece of the kit the bag holds changes places with a piece of
// clothing the weather wants or a stack of junk from the box, as a player drags one onto the
// other.
bool Outfitter::SwapIntoBox() {
  GameManager& gm = Gm();
  if (!hooks_.keepRank) return false;
  std::string piece;
  for (const auto& e : gm.playerData.bagItemCountList) {
    const ItemData* row = Item(e.bKey);
    if (row && row->type == UConst::ItemType_Equip && InKit(row->id)) {
      piece = row->id;
      break;
    }
  }
  if (piece.empty()) return false;
  // The clothes the weather wants come out first (the Player puts them on, the bag's cell
  // comes back), else the box's junk (left at the next place).
  const int weather = hooks_.weather ? hooks_.weather() : 0;
  std::string out;
  int outRank = 100;
  for (const auto& e : gm.playerData.bigBoxItemCountList) {
    const ItemData* row = Item(e.bKey);
    if (!row || e.bKey == piece || InKit(e.bKey)) continue;
    if (gm.GetItemCount(e.bKey, true) > 0) continue;  // a kind the bag holds would merge
    const bool dress =
        row->type == UConst::ItemType_Equip &&
        (((weather & kCold) && row->tempbuff > 0) || ((weather & kHot) && row->tempbuff < 0));
    const int rank = dress ? -1 : hooks_.keepRank(e.bKey);
    if (rank < outRank) {
      outRank = rank;
      out = e.bKey;
    }
  }
  if (out.empty()) return false;
  const int boxed = gm.GetItemCount(out, false);
  const BagMoves::Swapped moved = BagMoves::Swap(out, boxed, piece, gm.GetItemCount(piece, true));
  if (!moved.toBox) return false;
  if (hooks_.settle) hooks_.settle(0.5);
  return true;
}

// Skill books found in loot and chests: read at once, through the bag's item use.
bool Outfitter::ReadBooks() {
  GameManager& gm = Gm();
  for (const auto& row : DBManager::Instance().GetItemDataArray()) {
    if (row.type != UConst::ItemType_Special || !row.canuse || valuetext::IsNone(row.upgrade))
      continue;
    if (!DBManager::Instance().GetSkillData(row.upgrade)) continue;
    const int held = gm.GetItemCount(row.id, false);
    if (held < 1) continue;
    const int before = gm.GetSkillLevel(row.upgrade);
    gm.HandleClickItem(
        row.id, gm.GetItemCount(row.id, true) > 0 ? ItemUseSource::Bag : ItemUseSource::Box, 1);
    if (hooks_.settle) hooks_.settle(0.5);
    if (gm.GetSkillLevel(row.upgrade) > before || gm.GetItemCount(row.id, false) < held) {
      if (hooks_.mark) hooks_.mark("read " + row.id);
      return true;
    }
  }
  return false;
}

// The sciences that open a piece of gear, and those they need first.
bool Outfitter::Research() {
  GameManager& gm = Gm();
  if (!gm.HasBuilding("scienceTable")) return false;
  auto& db = DBManager::Instance();
  static std::set<std::string> gear;
  if (gear.empty()) {
    for (const auto& row : db.GetItemDataArray()) {
      const bool kit = IsWeapon(row) || row.type == UConst::ItemType_Bullet ||
                       row.type == UConst::ItemType_Potion ||
                       (row.type == UConst::ItemType_Equip && WearScore(row.id) > 0);
      Recipe r;
      if (kit && FindRecipe(row.id, r) && !valuetext::IsNone(r.science)) gear.insert(r.science);
    }
    for (bool grew = true; grew;) {
      grew = false;
      for (const std::string& id : std::set<std::string>(gear)) {
        const ScienceTableData* row = db.GetScienceTableData(id);
        if (row && !valuetext::IsNone(row->science) && gear.insert(row->science).second)
          grew = true;
      }
    }
  }
  for (const auto& row : db.GetScienceTableDataArray()) {
    if (!gear.contains(row.id) || gm.HasScience(row.id)) continue;
    if (!valuetext::IsNone(row.science) && !gm.HasScience(row.science)) continue;
    if (!valuetext::IsNone(row.requireevent) && !gm.HasEvent(row.requireevent)) continue;
    if (!valuetext::IsNone(row.building) && !gm.HasBuilding(row.building)) continue;
    if (Affordable(row.require) < 1) continue;
    if (hooks_.spares && !hooks_.spares(row.require)) continue;
    if (failedDay_[row.id] == Today()) continue;
    Studio& studio = Studio::Instance();
    studio.Show(UConst::StudioType_Science);
    studio.UpdateUI();
    bool done = false;
    for (StudioItem* item : studio.ShownItems()) {
      if (item->id != row.id) continue;
      item->OnPress();  // the production dialog, when the cost is met
      StudioHandle& handle = StudioHandle::Instance();
      if (handle.IsShow()) {
        const double hours = handle.GetTimeNeed(handle.needTime);
        handle.Handle();
        if (hooks_.settle) hooks_.settle(std::max(4.0, GameManager::GetShowTime(hours) + 0.5));
        if (handle.IsShow()) handle.Hide();
      }
      done = gm.HasScience(row.id);
      break;
    }
    if (studio.IsShow()) studio.Hide();
    if (done) {
      if (hooks_.mark) hooks_.mark("research " + row.id);
      return true;
    }
    failedDay_[row.id] = Today();
  }
  return false;
}

// What the kit lacks, the most wanted first: a better weapon of each kind, rounds for the
// shooting weapons owned, a better piece for each slot, then (once the dungeons are open)
// knives, bombs and potions.
std::vector<Outfitter::Want> Outfitter::Wants() const {
  GameManager& gm = Gm();
  auto& db = DBManager::Instance();
  std::vector<Want> first, later;
  for (const char* kind : kClasses) {
    const std::string owned = BestOwned(kind);
    const double have = owned.empty() ? 0 : WeaponValue(*Item(owned));
    std::vector<std::pair<double, std::string>> better;
    for (const auto& row : db.GetItemDataArray()) {
      if (!IsWeapon(row) || !Durable(row) || row.weapontype != kind) continue;
      Recipe r;
      if (WeaponValue(row) <= have || !FindRecipe(row.id, r) || !Unlocked(r)) continue;
      // A shooting weapon only with rounds to fire: held, or made here.
      const std::string rounds = Rounds(row);
      Recipe rr;
      if (!rounds.empty() && Held(rounds) < kMinRounds && !(FindRecipe(rounds, rr) && Unlocked(rr)))
        continue;
      better.push_back({-WeaponValue(row), row.id});
    }
    std::sort(better.begin(), better.end());
    for (size_t i = 0; i < better.size(); ++i) {
      Recipe r;
      FindRecipe(better[i].second, r);
      (i == 0 ? first : later).push_back({r.mode, better[i].second, 1});
    }
  }
  std::vector<Want> out = first;
  // Rounds for every shooting weapon owned that fires made ones.
  for (const auto& row : db.GetItemDataArray()) {
    if (!IsWeapon(row) || !Durable(row) || Held(row.id) < 1) continue;
    const std::string rounds = Rounds(row);
    Recipe r;
    if (rounds.empty() || !FindRecipe(rounds, r) || !Unlocked(r)) continue;
    if (Held(rounds) < kRounds / 2) out.push_back({r.mode, rounds, kRounds - Held(rounds)});
  }
  // Armour and amulets: the best piece the tables make for each slot, when better than the best
  // one owned, in a battle first (the kit), then on the way and in a battle together.
  for (const char* slot : kSlots) {
    for (auto score : {&Outfitter::BattleScore, &Outfitter::WearScore}) {
      double have = 0;
      for (const auto& row : db.GetItemDataArray())
        if (row.equiptype == slot && Held(row.id) > 0)
          have = std::max(have, (this->*score)(row.id));
      std::string pick;
      double best = have + 0.05;
      for (const auto& row : db.GetItemDataArray()) {
        if (row.equiptype != slot) continue;
        Recipe r;
        if (!FindRecipe(row.id, r) || !Unlocked(r)) continue;
        const double s = (this->*score)(row.id);
        if (s > best) {
          best = s;
          pick = row.id;
        }
      }
      Recipe r;
      const bool listed =
          std::any_of(out.begin(), out.end(), [&](const Want& w) { return w.id == pick; });
      if (!pick.empty() && !listed && FindRecipe(pick, r)) out.push_back({r.mode, pick, 1});
    }
  }
  out.insert(out.end(), later.begin(), later.end());
  if (!DungeonsOpen()) return out;
  // Consumables for the dungeons: small stocks.
  const bool magic = !BestOwned(UConst::WeaponType_Magic).empty();
  const std::vector<std::pair<std::string, int>> stocks = {{"healPotion", 4},
                                                           {"bighpPotion", 2},
                                                           {"flyKnife", 10},
                                                           {"fireBumb", 3},
                                                           {"iceBumb", 2},
                                                           {"psPotion", 2},
                                                           {"smallSanPotion", magic ? 2 : 0},
                                                           {"bigSanPotion", magic ? 1 : 0}};
  for (const auto& [id, target] : stocks) {
    Recipe r;
    if (target <= 0 || !FindRecipe(id, r) || !Unlocked(r)) continue;
    if (Held(id) < (target + 1) / 2) out.push_back({r.mode, id, target - Held(id)});
  }
  (void)gm;
  return out;
}

bool Outfitter::MakeSomething() {
  keep_.clear();
  static const bool trace = std::getenv("SEASONS_OUTFITTER_TRACE") != nullptr;
  if (trace) {
    std::fprintf(stderr, "outfitter d%d %.2f wants:", Gm().day, Gm().hour);
    for (const Want& want : Wants()) std::fprintf(stderr, " %s:%d", want.id.c_str(), want.count);
    std::fprintf(stderr, "\n");
  }
  const std::vector<Want> wants = Wants();
  // The materials of the first few pieces wanted, and of the made materials they lack: what the
  // Player keeps and picks up for them.
  for (size_t i = 0; i < wants.size() && i < 4; ++i) {
    Recipe r;
    if (!FindRecipe(wants[i].id, r)) continue;
    for (const auto& [id, count] : Split(r.require)) {
      if (!IsItem(id)) continue;
      const int need = count * wants[i].count;
      keep_[id] = std::max(keep_[id], need);
      Recipe m;
      const int lack = need - Gm().GetItemCount(id, false);
      if (lack <= 0 || !FindRecipe(id, m) || !Unlocked(m)) continue;
      for (const auto& [sub, n] : Split(m.require))
        if (IsItem(sub)) keep_[sub] = std::max(keep_[sub], n * lack);
    }
  }
  for (const Want& want : wants)
    if (MakeOrMaterial(want, 0)) return true;
  // What holds each want back: held / asked, whether the Player spares it, what is kept.
  if (trace) {
    for (const Want& want : wants) {
      Recipe r;
      if (!FindRecipe(want.id, r)) continue;
      std::fprintf(stderr, "outfitter d%d lacks for %s:", Gm().day, want.id.c_str());
      for (const auto& [id, count] : Split(r.require))
        std::fprintf(stderr, " %s %d/%d%s keep %d", id.c_str(), Gm().GetItemCount(id, false), count,
                     !hooks_.spares || hooks_.spares(id + ":" + std::to_string(count))
                         ? ""
                         : " (not spared)",
                     Keep(id));
      std::fprintf(stderr, "\n");
    }
  }
  return false;
}

// Makes `want` when bag and box pay for it, else one of its materials that a table makes.
bool Outfitter::MakeOrMaterial(const Want& want, int depth) {
  GameManager& gm = Gm();
  Recipe r;
  if (!FindRecipe(want.id, r) || !Unlocked(r) || want.count <= 0) return false;
  if (failedDay_[want.id] == Today()) return false;
  const int n = std::min(want.count, Affordable(r.require));
  if (n >= 1) {
    // A stack of the bought rounds or potions may be smaller: as many as leave the stock whole.
    for (int k = n; k >= 1; k = (k > 1 ? k / 2 : 0)) {
      if (!hooks_.spares || hooks_.spares(Times(r.require, k))) return Make(r.mode, want.id, k);
    }
    return false;
  }
  if (depth >= 2) return false;
  for (const auto& [id, count] : Split(r.require)) {
    const int lack = count * want.count - gm.GetItemCount(id, false);
    if (lack <= 0 || !IsItem(id)) continue;
    Recipe m;
    if (!FindRecipe(id, m) || !Unlocked(m)) continue;
    // One piece's worth of the material (a stack of rounds waits for its iron and wood).
    const int need = std::max(1, count - gm.GetItemCount(id, false));
    if (MakeOrMaterial({m.mode, id, need}, depth + 1)) return true;
  }
  return false;
}

bool Outfitter::Make(int mode, const std::string& id, int count) {
  GameManager& gm = Gm();
  Recipe r;
  if (!FindRecipe(id, r)) return false;
  // A new stack only with room to spare: the day's gathering and the food need the bag.
  static const bool trace = std::getenv("SEASONS_OUTFITTER_TRACE") != nullptr;
  if (trace)
    std::fprintf(stderr, "outfitter make %s x%d, bag free %d\n", id.c_str(), count,
                 gm.GetBagEmptyCount());
  // Armour is worn or boxed at once, and a better weapon sends the old one to the box: one
  // piece needs its cell only for the moment.
  const ItemData* product = Item(id);
  const bool piece = product && (product->type == UConst::ItemType_Equip ||
                                 (IsWeapon(*product) && Durable(*product)));
  const int room = piece ? 1 : kBagRoom;
  if (gm.GetItemCount(id, true) == 0 && gm.GetBagEmptyCount() < room) {
    failedDay_[id] = Today();
    return false;
  }
  const int before = Held(id);
  Studio& studio = Studio::Instance();
  studio.Show(mode);
  if (mode == UConst::StudioType_Make) {
    static const char* const tabs[] = {"Tabs/ToolTab", "Tabs/WeaponTab", "Tabs/EquipTab"};
    platform::Node* node =
        studio.root() && r.tab >= 0 && r.tab < 3 ? studio.root()->Find(tabs[r.tab]) : nullptr;
    if (auto* toggle = node ? node->GetComponent<platform::Toggle>() : nullptr)
      toggle->SetIsOn(true);
  }
  studio.UpdateUI();
  for (StudioItem* item : studio.ShownItems()) {
    if (item->id != id) continue;
    item->OnPress();  // the production dialog, when one piece can be paid
    StudioHandle& handle = StudioHandle::Instance();
    if (!handle.IsShow()) break;
    if (count > 1) handle.OnSliderValueChange(static_cast<float>(count));
    const double hours = handle.GetTimeNeed(handle.needTime) * handle.count;
    handle.Handle();
    if (hooks_.settle) hooks_.settle(std::max(4.0, GameManager::GetShowTime(hours) + 0.5));
    if (handle.IsShow()) handle.Hide();
    break;
  }
  if (studio.IsShow()) studio.Hide();
  const bool made = Held(id) > before;
  if (!made) {
    failedDay_[id] = Today();
    return false;
  }
  const ItemData* row = Item(id);
  if (row && hooks_.mark && (IsWeapon(*row) || row->type == UConst::ItemType_Equip))
    hooks_.mark("made " + id);
  readiness_.clear();
  return true;
}

// --- wearing -------------------------------------------------------------------------------------

void Outfitter::WorkOutWornKeep() {
  GameManager& gm = Gm();
  auto& db = DBManager::Instance();
  wornKeepDay_ = Today();
  wornKeep_.clear();
  for (const char* slot : kSlots) {
    const std::string owned = BestPiece(slot);
    const double have = owned.empty() ? 0 : BattleScore(owned);
    for (const auto& row : db.GetItemDataArray()) {
      if (row.equiptype != slot || BattleScore(row.id) <= have + 0.05) continue;
      Recipe r;
      if (!FindRecipe(row.id, r) || valuetext::IsNone(r.science) || gm.HasScience(r.science))
        continue;
      if (!gm.HasBuilding(StudioRecipe::BuildingOf(r.mode))) continue;
      if (!valuetext::IsNone(r.event) && !gm.HasEvent(r.event)) continue;
      const ScienceTableData* science = db.GetScienceTableData(r.science);
      if (!science) continue;
      if (!valuetext::IsNone(science->science) && !gm.HasScience(science->science)) continue;
      if (!valuetext::IsNone(science->requireevent) && !gm.HasEvent(science->requireevent))
        continue;
      if (!valuetext::IsNone(science->building) && !gm.HasBuilding(science->building)) continue;
      std::map<std::string, int> need;
      for (const auto& [id, n] : Split(science->require)) need[id] += n;
      for (const auto& [id, n] : Split(r.require)) need[id] += n;
      for (const auto& [id, n] : need)
        if (IsItem(id)) wornKeep_[id] = std::max(wornKeep_[id], n);
    }
  }
}

// What a piece is worth in a battle and on the way: the battle's worth, and the speed on the
// way, the gathering and the recovery of water.
double Outfitter::WearScore(const std::string& id) const {
  const ItemData* row = Item(id);
  if (!row || valuetext::IsNone(row->equiptype)) return 0;
  double s = BattleScore(id);
  for (const auto& [state, amount] : Split(row->rec))
    if (state == "moist") s += 0.2 * amount;
  if (row->movefaster > 0) s += (1.0 - row->movefaster) * 1.5;
  s += row->collectspeed;
  if (row->rewardchancemul > 0) s += (1.0 - row->rewardchancemul) * 0.5;
  return s;
}

// What a piece is worth in a battle: protection (a share of the blows taken off), agility (five
// points are about a fifth more blows that land, and fewer taken), the help to the main weapon's
// kind, the recovery an amulet gives, and an easier flight.
double Outfitter::BattleScore(const std::string& id) const {
  const ItemData* row = Item(id);
  if (!row || valuetext::IsNone(row->equiptype)) return 0;
  double s = 0;
  const double dmgmul = row->dmgmul > 0 ? row->dmgmul : 1.0;
  s += (1.0 - dmgmul) * 4.0;
  s += row->agileinc * 0.1 + row->pstodef * 2.0 + row->frozenarm;
  // More fights a floor: each one costs health.
  if (row->battlechancemul > 0) s -= (row->battlechancemul - 1.0) * 2.0;
  if (row->runchancemul > 0) s += (1.0 - row->runchancemul) * 0.3;
  const std::string& kind = mainKind_;
  if (kind == UConst::WeaponType_Melee) s += row->meleemul * 1.5 + row->meleecostdec * 0.3;
  if (kind == UConst::WeaponType_Shoot) s += row->shootmul * 1.5 + row->shootcostdec * 0.3;
  if (kind == UConst::WeaponType_Magic) s += row->magicmul * 1.5 + row->magiccostdec * 0.3;
  s += row->reitoatk * Gm().playerData.generation * 1.5 + row->reitodef * 0.05;
  for (const auto& [state, amount] : Split(row->rec)) {
    if (state == "hp") s += 0.5 * amount;
    if (state == "san" || state == "ps") s += 0.3 * amount;
  }
  for (const auto& [state, share] : GlobalFunction::Instance().SplitStringBrelkValueFloat(
           valuetext::IsNone(row->dmgto) ? std::string() : row->dmgto.str()))
    if (state == "hp") s += share * 10.0;
  return s;
}

// Changes one worn piece for a better one owned (bag, or box at home). True when it did.
// Out of battle the clothes for the weather are the Player's: the armourer wears only pieces
// that neither warm nor cool, in a slot the weather leaves free, and takes its piece off again
// when the cold or the heat wants that slot for a piece the character owns.
bool Outfitter::Dress(bool battle) {
  GameManager& gm = Gm();
  auto& db = DBManager::Instance();
  auto& equip = gm.playerData.equipDic;
  const bool home = gm.curPlaceId == PlaceRules::kHome;
  const int weather = (battle || !hooks_.weather) ? 0 : hooks_.weather();
  const bool cold = (weather & kCold) != 0;
  const bool hot = (weather & kHot) != 0;
  auto reach = [&](const std::string& id) {
    return home ? gm.GetItemCount(id, false) : gm.GetItemCount(id, true);
  };
  for (const char* slot : kSlots) {
    auto at = equip.find(slot);
    const std::string worn = (at != equip.end()) ? at->second.bKey : "";
    const ItemData* wornRow = worn.empty() ? nullptr : Item(worn);
    if (!battle) {
      bool weatherWants = false;
      for (const auto& row : db.GetItemDataArray()) {
        if (row.equiptype != slot || row.tempbuff == 0 || reach(row.id) < 1) continue;
        if ((cold && !hot && row.tempbuff > 0) || (hot && !cold && row.tempbuff < 0))
          weatherWants = true;
      }
      if (weatherWants) {
        if (wornRow && wornRow->tempbuff == 0 &&
            ItemUseRules::TakeOff(worn, std::max(1, at->second.bValue)) ==
                ItemUseRules::WearResult::Done) {
          if (hooks_.settle) hooks_.settle(0.5);
          return true;  // the Player's dressing puts the weather's piece on
        }
        continue;
      }
      if (wornRow && wornRow->tempbuff != 0) continue;
    }
    // Before a run the battle's worth alone counts (the stealth boots over the leather ones).
    auto value = [&](const std::string& id) { return battle ? BattleScore(id) : WearScore(id); };
    const double wornScore = worn.empty() ? 0 : value(worn);
    std::string best;
    double score = std::max(0.0, wornScore) + 0.05;
    for (const auto& row : db.GetItemDataArray()) {
      if (row.equiptype != slot || row.id == worn || reach(row.id) < 1) continue;
      if (!battle && row.tempbuff != 0) continue;
      const double s = value(row.id);
      if (s > score) {
        score = s;
        best = row.id;
      }
    }
    if (best.empty()) continue;
    // Room in the bag for the piece coming off and the one coming from the box.
    const bool fromBox = gm.GetItemCount(best, true) < 1;
    if (fromBox && gm.GetBagEmptyCount() < 1) continue;
    if (fromBox && FromBox(best, 1) < 1) continue;
    if (!worn.empty() && ItemUseRules::TakeOff(worn, std::max(1, at->second.bValue)) !=
                             ItemUseRules::WearResult::Done)
      continue;
    if (ItemUseRules::PutOn(best, 1) != ItemUseRules::WearResult::Done) {
      if (!worn.empty()) ItemUseRules::PutOn(worn, 1);
      continue;
    }
    if (hooks_.mark) hooks_.mark("wears " + best);
    if (hooks_.settle) hooks_.settle(0.5);
    return true;
  }
  return false;
}
