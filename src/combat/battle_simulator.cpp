/*
 * Plays battles automatically through the real BattleManager and averages the results. FightBand
 * picks a floor, asks DungeonManager for a monster and passes it to FightOne, which resets the
 * character and repeats choose, attack and pay until someone falls or the turn limit is reached.
 * All of it works on the live game singletons, so bag, skills, states and the dungeon position
 * stay changed afterwards.
 */
#include "combat/battle_simulator.h"

#include <algorithm>

#include "combat/battle_manager.h"
#include "combat/dungeon_manager.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "platform/app_context.h"

namespace {

constexpr int kAmmunition = 999;
// Weapons used up by each hit (throwing knives, bombs) are carried by the handful: the knife
// staff, which strikes with every knife in the bag, must not count a thousand.
constexpr int kThrown = 30;

void FullStates() {
  auto& gm = GameManager::Instance();
  auto& states = gm.playerData.playerStateAmountDic;
  for (const char* s : {"full", "moist", "hp", "ps", "san"})
    states[s] = static_cast<float>(gm.GetMaxState(s));
  states["temp"] = 0.f;
}

// The weapon expected to do the most damage this turn among those the character can pay for.
std::string BestWeapon(const SimKit& kit) {
  // The value is damage times the chance to hit: 50 damage at c = -0.2 counts as 40. An advantage
  // adds nothing, as the hit is already certain.
  auto& bm = BattleManager::Instance();
  std::string best = PlayerData::kNoWeapon;
  // Starting below 0 lets a weapon with no damage be chosen. Ties keep the earlier candidate, and
  // bare hands come first.
  double bestValue = -1;
  auto consider = [&](const std::string& id) {
    if (id != PlayerData::kNoWeapon && GameManager::Instance().GetItemCount(id, true) < 1) return;
    if (!bm.CanPay(id)) return;
    const double c = bm.GetChance(id);
    const double value = bm.GetPlayerDamage(id) * (c < 0 ? 1.0 + c : 1.0);
    if (value > bestValue) {
      bestValue = value;
      best = id;
    }
  };
  consider(PlayerData::kNoWeapon);
  for (const auto& id : kit.weapons) consider(id);
  return best;
}

}  // namespace

void BattleSimulator::Equip(const SimKit& kit) {
  auto& gm = GameManager::Instance();
  auto& data = gm.playerData;
  gm.mode = "DEBUG";
  data.bagItemCountList.clear();
  data.durableDic.clear();
  // Room for each weapon and its ammunition plus four more slots, so three weapons need 10. The
  // bag is never made smaller.
  gm.bagSize = std::max(gm.bagSize, static_cast<int>(kit.weapons.size()) * 2 + 4);
  auto& db = DBManager::Instance();
  for (const auto& id : kit.weapons) {
    const ItemData* w = db.GetItemData(id);
    if (!w) continue;
    // Throwing weapons are their own ammunition; durable weapons wear one unit at a time.
    data.bagItemCountList.emplace_back(id, w->durable > 0 ? 1 : kThrown);
    if (w->bullet != "0" && !w->bullet.empty())
      data.bagItemCountList.emplace_back(w->bullet, kAmmunition);
  }
  data.skillDic.clear();
  for (const auto& [id, level] : kit.skills) data.skillDic[id] = level;
}

bool BattleSimulator::FightOne(const MonsterData& monster, const SimKit& kit, int* hpLost,
                               int* turns) {
  // Done before every battle, so wear, spent ammunition and lost health do not carry over to the
  // next.
  Equip(kit);
  FullStates();
  auto& gm = GameManager::Instance();
  auto& bm = BattleManager::Instance();
  bm.StartBattle(monster);
  int turn = 0;
  bool won = false;
  while (turn < kMaxTurns) {
    ++turn;
    const std::string weapon = BestWeapon(kit);
    // Read before the attack and paid only if a turn was played, in the same order as a press on
    // the battle screen.
    const BrelkCountList cost = bm.GetRequire(weapon);
    std::optional<BattleTurn> result = bm.HandleAttack(weapon);
    if (!result) break;
    if (!cost.empty()) gm.PlayerStateUse(cost, true);
    if (result->won) {
      won = true;
      break;
    }
    if (gm.playerData.playerStateAmountDic["hp"] <= 0) break;
  }
  // A win has already closed the battle through EndBattle; a defeat or the turn limit leaves it
  // open.
  if (bm.inBattle) bm.ReleaseBattle();
  if (hpLost)
    *hpLost = gm.GetMaxState("hp") - static_cast<int>(gm.playerData.playerStateAmountDic["hp"]);
  if (turns) *turns = turn;
  return won;
}

SimResult BattleSimulator::FightBand(int dungeonType, int band, const SimKit& kit, int count) {
  SimResult result;
  auto& dm = DungeonManager::Instance();
  auto& rng = platform::AppContext::Current().random();
  const int layer = GlobalFunction::Instance().GetDungeonLayer(dungeonType);
  // GetDungeonBattle takes no arguments and relies on the type and floor set on the manager.
  dm.dungeonType = dungeonType;
  double hpLost = 0;
  double turns = 0;
  for (int i = 0; i < count; ++i) {
    if (band == 0) {
      dm.stairCount = layer;
    } else {
      const int first = (band - 1) * 10 + 1;
      // Band 2 starts at floor 11. The cap keeps the last floor for band 0: with 15 layers, a pick
      // of 18 becomes 14.
      dm.stairCount = std::min(layer - 1, first + rng.Range(0, 10));
    }
    std::optional<MonsterData> monster = dm.GetDungeonBattle();
    // A floor without a monster is not counted, so battles can end up below count.
    if (!monster) continue;
    int lost = 0;
    int t = 0;
    ++result.battles;
    if (FightOne(*monster, kit, &lost, &t)) {
      ++result.wins;
      hpLost += lost;
    }
    turns += t;
  }
  result.hpLost = result.wins > 0 ? hpLost / result.wins : 0;
  result.turns = result.battles > 0 ? turns / result.battles : 0;
  return result;
}
