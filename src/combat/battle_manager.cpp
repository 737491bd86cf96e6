/*
 * Runs one battle at a time: it works out chances, damage and costs, and plays the turns.
 * StartBattle sets monsterData, the end action and inBattle, which the later calls read. The
 * number methods change nothing, so the screen can preview with the same formulas that
 * HandleAttack and HandleRun apply. EndBattle closes a battle with a result, ReleaseBattle without
 * one. Screens and loot are reached through CombatHooks, and each hook is tested before its call
 * because it may be unset.
 */
#include "combat/battle_manager.h"

#include <algorithm>
#include <cmath>

#include "app/localization.h"
#include "combat/combat_hooks.h"
#include "combat/dungeon_manager.h"
#include "core/game_manager.h"
#include "core/rounding.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "platform/app_context.h"
#include "platform/log.h"

namespace {

// Products of fractions such as 0.1 x 100 land a hair above or below the whole number they
// stand for; without the trim a damage of exactly 10 would round up to 11.
constexpr double kTrim = 1e-6;
// A value of 10.2 gives 11, while 10.0000001 gives 10.
int CeilTrim(double v) {
  return static_cast<int>(std::ceil(v - kTrim));
}
// The trim is added here, since for rounding down the harmful error is the one just below a whole
// number: 5.9999999 gives 6.
int FloorTrim(double v) {
  return static_cast<int>(std::floor(v + kTrim));
}

float Draw() {
  return platform::AppContext::Current().random().Value();
}

const ItemData* Weapon(const std::string& id) {
  return DBManager::Instance().GetItemData(id);
}

const std::vector<const ItemData*>& Equipped() {
  return GameManager::Instance().playerData.GetEquipList();
}

// An unknown skill counts as a buff of 0, which drops it out of the sums that use it.
float SkillBuff(const std::string& id) {
  const SkillData* skill = DBManager::Instance().GetSkillData(id);
  return skill ? skill->buff : 0.f;
}

int SkillLevel(const std::string& id) {
  return GameManager::Instance().GetSkillLevel(id);
}

float PrefixBuff(const std::string& id) {
  const PrefixData* prefix = DBManager::Instance().GetPrefixData(id);
  return prefix ? prefix->buff : 0.f;
}

// The filled share of a state, from 0 to 1. A state without a maximum counts as full, which also
// avoids dividing by zero.
float StateRatio(const char* state) {
  auto& gm = GameManager::Instance();
  const int max = gm.GetMaxState(state);
  if (max <= 0) return 1.f;
  return std::clamp(static_cast<float>(gm.GetPlayerStateAmount(state)) / static_cast<float>(max),
                    0.f, 1.f);
}

// Adds to an existing entry instead of appending a second one, so a key stays unique: 0.25 and
// then 0.5 for the same key leave one entry of 0.75.
void AddWeight(BrelkWeightList& list, const std::string& key, float v) {
  int at = GlobalFunction::BrelkValueListIndex(key, list);
  if (at < 0) {
    list.emplace_back(key, v);
  } else {
    list[static_cast<size_t>(at)].bValue += v;
  }
}

}  // namespace

// --- lifecycle --------------------------------------------------------------------------------

void BattleManager::StartBattle(const MstData& mst, EndAction onEnd) {
  StartBattle(MonsterData(mst), std::move(onEnd));
}

// The battle state is set before showBattle runs, so a screen that asks for numbers while opening
// already gets this monster's.
void BattleManager::StartBattle(MonsterData monster, EndAction onEnd) {
  inBattle = true;
  monsterData = std::move(monster);
  battleEndCallBack = std::move(onEnd);
  AddMstHandbook(monsterData.id);
  if (auto& show = CombatHooks::Instance().showBattle) show();
}

void BattleManager::EndBattle(bool won) {
  if (auto& hide = CombatHooks::Instance().hideBattle) hide();
  // Cleared before the end action runs: an end action that starts the next battle (a quest
  // chain) must find the new one running afterwards, and the action can never run twice.
  EndAction action = std::move(battleEndCallBack);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
  battleEndCallBack = nullptr;
  inBattle = false;
  if (action) action(won);
}

// Drops the battle without running the end action. Unlike in EndBattle, the state is already
// cleared when hideBattle runs.
void BattleManager::ReleaseBattle() {
  inBattle = false;
  monsterData = MonsterData{};
  battleEndCallBack = nullptr;
  if (auto& hide = CombatHooks::Instance().hideBattle) hide();
}

void BattleManager::AddMstHandbook(const std::string& mstId) {
  GameManager::Instance().AddMstHandbook(mstId);
}

// --- the numbers ------------------------------------------------------------------------------

float BattleManager::GetChance(const std::string& weaponId) const {
  double player = 0;
  for (const ItemData* e : Equipped()) player += e->agileinc;
  player += SkillBuff(UConst::Skill_Agile) * SkillLevel(UConst::Skill_Agile);
  if (const ItemData* w = Weapon(weaponId)) player += w->range;

  double monster = monsterData.range;
  for (const auto& p : monsterData.prefixList) {
    // Repeated prefixes multiply: a range of 10 with a buff of 0.5 becomes 15, and a second such
    // prefix makes it 22.5.
    if (p == UConst::PrefixId_Agile) monster *= 1.0 + PrefixBuff(p);
  }
  const double d = std::fabs(player - monster);
  // Treats sides that differ by rounding noise as equal, so neither gets a tiny advantage.
  if (d < kTrim) return 0.f;
  const double c = d / (d + 20.0);
  return static_cast<float>(player > monster ? c : -c);
}

// The equipment's factors scale the monster's chase chance, not the escape chance: 0.6 with a
// factor of 0.5 leaves 0.3, so the player gets away with 0.7. A factor of 0 means no effect and is
// skipped, and a chase chance pushed above 1 gives 0 instead of a negative result.
float BattleManager::GetRunChance() const {
  if (monsterData.chasechance == 0) return 1.f;
  double m = 1;
  for (const ItemData* e : Equipped()) {
    if (e->runchancemul > 0) m *= e->runchancemul;
  }
  return static_cast<float>(std::max(0.0, 1.0 - monsterData.chasechance * m));
}

std::string BattleManager::GetDamageBuffType(const std::string& weaponId) const {
  const ItemData* w = Weapon(weaponId);
  return w ? w->weapontype.str() : std::string();
}

// Bonuses of one kind are added up (s for equipment, k for the weapon type's skill, p for
// resisting prefixes), and the sums are then multiplied together. With every bonus at 0 and sanity
// full, a base of 10 stays 10. An unknown weapon deals 0, and the result is never negative even if
// the resisting prefixes take p below -1.
int BattleManager::GetPlayerDamage(const std::string& weaponId) const {
  const ItemData* w = Weapon(weaponId);
  if (!w) return 0;
  auto& gm = GameManager::Instance();
  const std::string& type = w->weapontype;
  const bool magic = type == UConst::WeaponType_Magic;
  const bool melee = type == UConst::WeaponType_Melee;
  const bool shoot = type == UConst::WeaponType_Shoot;
  const int generation = gm.playerData.generation;

  double s = 0;
  for (const ItemData* e : Equipped()) {
    if (magic) s += e->magicmul;
    if (melee) s += e->meleemul;
    if (shoot) s += e->shootmul;
    // Grows as hp falls: a value of 0.5 adds nothing at full hp and 0.25 at half hp.
    if (magic && e->hpto_magic > 0) s += e->hpto_magic * (1.0 - StateRatio("hp"));
    if (e->reitoatk > 0) s += e->reitoatk * generation;
  }
  const double k = (magic || melee || shoot) ? SkillBuff(type) * SkillLevel(type) : 0.0;
  double p = 0;
  for (const auto& prefix : monsterData.prefixList) {
    if ((magic && prefix == UConst::PrefixId_Magic) || (melee && prefix == UConst::PrefixId_Def)) {
      p -= PrefixBuff(prefix);
    }
  }

  double base = w->damage;
  // A cursed weapon adds a share of the monster's full hp, not of what is left: 0.1 against 200
  // with a damage of 5 gives 25. The generation and staff bonuses below are added to the base too,
  // so the multipliers apply to them as well.
  if (w->curse > 0) base = w->curse * monsterData.maxhp + w->damage;
  if (w->reitodmg > 0) base += static_cast<double>(w->reitodmg) * generation;
  if (weaponId == UConst::SpecialWeaponID_DeadStaff) {
    base += 2.0 * std::min(gm.GetItemCount(UConst::ItemId_HumanMeat, true), 1000);
  } else if (weaponId == UConst::SpecialWeaponID_KnifeStaff) {
    base += std::min(gm.GetItemCount(UConst::ItemId_FlyKnife, true), 1000);
  }
  const double h = monsterData.hpmul > 0 ? 1.0 / monsterData.hpmul : 1.0;
  // The power softens the loss: half sanity still leaves about 0.81 of the damage, but at zero
  // sanity the damage is 0.
  const double sanity = std::pow(StateRatio("san"), 0.3);

  double damage = base * ((s + 1) * (k + 1) * (p + 1) * h) * sanity;
  if (w->durabledec) {
    const int max = gm.GetMaxDurable(weaponId);
    // The factor runs from 2 at full durability down towards 1 as the weapon wears; at half it is
    // 1.5.
    if (max > 0) damage *= static_cast<double>(gm.GetDurable(weaponId)) / max + 1.0;
  }
  return std::max(0, CeilTrim(damage * (SkillLevel(UConst::Skill_Fighter) + 1)));
}

int BattleManager::GetMstDamage() const {
  auto& gm = GameManager::Instance();
  const int generation = gm.playerData.generation;
  const double ps = gm.GetPlayerStateAmount("ps");
  double a = 1;
  for (const ItemData* e : Equipped()) {
    if (e->dmgmul > 0) a *= e->dmgmul;
    // The defence grows with the ps state: 0.5 at a ps of 40 takes off 0.2, leaving a factor of
    // 0.8.
    if (e->pstodef > 0) a *= 1.0 - e->pstodef * ps * 0.01;
    // Compounds once per generation: a value of 10 at generation 2 gives 0.9 x 0.9 = 0.81.
    if (e->reitodef > 0) a *= std::pow(1.0 - e->reitodef * 0.01, generation);
  }
  double t = 0;
  for (const auto& prefix : monsterData.prefixList) {
    if (prefix == UConst::PrefixId_Atk) t = PrefixBuff(prefix);  // the last one counts
  }
  const int d = SkillLevel(UConst::Skill_Def);
  const double b = SkillBuff(UConst::Skill_Def);
  // At skill level 0 both parts are whole, 0.05 + 0.95 = 1, so an unskilled player takes the
  // unreduced damage. At level 10 with a buff of 0.9 it is about 0.025 + 0.331 = 0.356.
  const double guard = (10.0 / (d + 10)) * 0.05 + std::pow(b, d) * 0.95;
  return std::max(0, CeilTrim((t + 1) * guard * monsterData.damage * a));
}

// The price of one attack, empty when the weapon asks for nothing. An empty text and "0" both mean
// no entry. Equipment reductions for the weapon's type multiply, so two of 0.5 leave a quarter.
BrelkCountList BattleManager::GetRequire(const std::string& weaponId) const {
  BrelkCountList cost;
  const ItemData* w = Weapon(weaponId);
  if (!w) return cost;
  const bool noRequire = w->require.empty() || w->require == "0";
  const bool noBullet = w->bullet.empty() || w->bullet == "0";
  if (noRequire && noBullet) return cost;
  double r = 1;
  for (const ItemData* e : Equipped()) {
    float dec = 0;
    if (w->weapontype == UConst::WeaponType_Magic) dec = e->magiccostdec;
    if (w->weapontype == UConst::WeaponType_Melee) dec = e->meleecostdec;
    if (w->weapontype == UConst::WeaponType_Shoot) dec = e->shootcostdec;
    if (dec != 0) r *= 1.0 - dec;
  }
  for (auto& [key, amount] : GlobalFunction::Instance().SplitStringBrelkValue(w->require)) {
    // Halves go to the even number: 5 at a half is 2.5 and costs 2, 3 at a half is 1.5 and costs
    // 2. An amount that rounds to 0 is left out of the list.
    const int n = core::RoundHalfEven(amount * r);
    if (n >= 1) cost.emplace_back(key, n);
  }
  // Added after the reductions, so one bullet is spent whatever the equipment saves.
  if (!noBullet) cost.emplace_back(w->bullet, 1);
  return cost;
}

// Collects which states a hit restores and by what share of the damage; weapon and equipment
// entries for the same state are summed.
BrelkWeightList BattleManager::CheckDmgTo(const std::string& weaponId) const {
  BrelkWeightList ratios;
  auto& gf = GlobalFunction::Instance();
  auto add = [&](const std::string& text) {
    if (text.empty() || text == "0") return;
    for (const auto& [state, ratio] : gf.SplitStringBrelkValueFloat(text))
      AddWeight(ratios, state, ratio);
  };
  if (const ItemData* w = Weapon(weaponId)) add(w->dmgto);
  for (const ItemData* e : Equipped()) add(e->dmgto);
  return ratios;
}

// When there is a cost, why receives the tip text whatever the answer; for a free attack it is
// left untouched.
bool BattleManager::CanPay(const std::string& weaponId, std::string* why) const {
  BrelkCountList cost = GetRequire(weaponId);
  if (cost.empty()) return true;
  bool conform = true;
  std::string tip;
  GlobalFunction::Instance().GetRequireItemDesc(cost, true, false, conform, tip);
  if (why) *why = tip;
  return conform;
}

// --- a turn -----------------------------------------------------------------------------------

std::optional<BattleTurn> BattleManager::HandleAttack(const std::string& weaponId) {
  auto& gm = GameManager::Instance();
  if (!inBattle || gm.IsDeath()) return std::nullopt;
  const ItemData* w = Weapon(weaponId);
  if (!w) {
    platform::log::Error("attack with an unknown weapon: {}", weaponId);
    return std::nullopt;
  }
  auto& loc = Localization::Instance();
  BattleTurn turn;

  // Both damages and the chance are fixed before anything changes, so states restored or
  // durability lost during this turn count from the next one.
  const int playerDamage = GetPlayerDamage(weaponId);
  const int mstDamage = GetMstDamage();
  double frozenArm = 0;
  for (const ItemData* e : Equipped()) frozenArm += e->frozenarm;
  const float c = GetChance(weaponId);

  // With a chance of -0.33 the player misses on draws up to 0.33; with a positive chance the bound
  // is below zero and the strike lands.
  turn.playerHit = !(Draw() <= -c);
  if (turn.playerHit) {
    // Fear and the weapon's own freezing need a hit, while blocking belongs to a miss. An effect
    // with no chance takes no draw, so the number of draws in a turn varies.
    if (w->fear > 0) turn.monsterFeared = Draw() < w->fear;
    if (w->frozen > 0 && Draw() < w->frozen) {
      turn.monsterFrozen = true;
    } else if (frozenArm > 0 && Draw() < frozenArm) {
      turn.monsterFrozen = true;
    }
  } else {
    if (frozenArm > 0) turn.monsterFrozen = Draw() < frozenArm;
    if (w->block > 0) turn.monsterBlocked = Draw() < w->block;
  }
  turn.monsterMissed = Draw() <= c;

  std::string playerLine;
  if (!turn.playerHit) {
    playerLine = loc.GetString("you_miss");
  } else {
    BrelkWeightList ratios = CheckDmgTo(weaponId);
    if (!ratios.empty()) {
      BrelkCountList gains;
      for (const auto& [state, ratio] : ratios) {
        // Based on the full damage figure, even when the monster had less hp left. With a ratio of
        // 0.25, damage of 10 gives 2.5 and restores 2.
        const int n = core::RoundHalfEven(static_cast<double>(playerDamage) * ratio);
        gains.emplace_back(state, n);
        gm.PlayerStateChange(state, static_cast<float>(n), false);
      }
      Log(loc.GetFormatString("your_rec", {GlobalFunction::Instance().GetGetDesc(gains, false)}));
    }
    turn.damageDealt = playerDamage;
    monsterData.hp -= playerDamage;
    playerLine = loc.GetFormatString("cause_dmg", {std::to_string(playerDamage)});
    // Bare hands are not an item of the bag; every real weapon wears with each hit.
    if (weaponId != UConst::ItemId_NoWeapon) gm.DurableChange(weaponId, 1, true);
  }

  // A dead monster does not strike back: this branch returns before the damage to the player
  // below.
  if (monsterData.hp < 1) {
    turn.won = true;
    const int blood = SkillLevel(UConst::Skill_Blood);
    if (blood > 0) {
      // Scales with the maximum, not with the damage dealt: a buff of 0.02 at level 3 with 100 max
      // hp restores 6.
      gm.PlayerStateChange("hp",
                           static_cast<float>(FloorTrim(SkillBuff(UConst::Skill_Blood) * blood *
                                                        gm.GetMaxState("hp"))),
                           false);
    }
    const int absorb = SkillLevel(UConst::Skill_Absorb);
    if (absorb > 0) {
      gm.PlayerStateChange("san",
                           static_cast<float>(FloorTrim(SkillBuff(UConst::Skill_Absorb) * absorb *
                                                        gm.GetMaxState("san"))),
                           false);
    }
    turn.line = playerLine;
    Log(turn.line);
    EndBattle(true);
    // Without a thief hook the outcome stays None and the reward is handed out; NoRewards is the
    // one answer that withholds it.
    ThiefEventOutcome outcome = ThiefEventOutcome::None;
    if (auto& thief = CombatHooks::Instance().thiefEventWon) outcome = thief();
    if (outcome != ThiefEventOutcome::NoRewards) HandleReward();
    return turn;
  }

  std::string mstLine;
  if (turn.monsterFeared || turn.monsterFrozen || turn.monsterBlocked || turn.monsterMissed) {
    // Any one of the four cancels the monster's strike. When several apply, the line names the
    // first in this order.
    const char* key = turn.monsterFeared    ? "mst_feared"
                      : turn.monsterFrozen  ? "mst_frozon"
                      : turn.monsterBlocked ? "mst_blocked"
                                            : "mst_miss";
    mstLine = loc.GetFormatString(key, {monsterData.name});
  } else {
    turn.damageTaken = mstDamage;
    mstLine = loc.GetFormatString("get_dmg", {std::to_string(mstDamage)});
    gm.PlayerStateChange("hp", static_cast<float>(mstDamage), true);
  }
  turn.line = playerLine + " " + mstLine;
  Log(turn.line);
  Refresh();
  return turn;
}

bool BattleManager::HandleRun() {
  auto& gm = GameManager::Instance();
  if (!inBattle || gm.IsDeath()) return false;
  // A sure escape stays sure when the draw comes up exactly 1.
  const float chance = GetRunChance();
  const float r = Draw();
  // A chance of 0.7 escapes on a draw of 0.69 and fails on 0.7.
  if (chance >= 1.f || chance > r) {
    EndBattle(false);
    // Resumed after EndBattle, so the end action has run and inBattle was cleared before the
    // dungeon goes on.
    auto& dungeon = DungeonManager::Instance();
    if (dungeon.inDungeon) dungeon.ResumeAfterBattle();
    return true;
  }
  // A failed run takes the monster's full damage; there is no draw here for it to miss.
  const int mstDamage = GetMstDamage();
  auto& loc = Localization::Instance();
  Log(loc.GetString("run_fail") + loc.GetFormatString("get_dmg", {std::to_string(mstDamage)}));
  gm.PlayerStateChange("hp", static_cast<float>(mstDamage), true);
  Refresh();
  return false;
}

// Draws anew on each call, so two calls for the same monster can differ in the chance drops.
BrelkWeightList BattleManager::GetReward(const MonsterData& monster) const {
  BrelkWeightList take;
  auto& gf = GlobalFunction::Instance();
  const int lucky = SkillLevel(UConst::Skill_Lucky);
  const double prefixMul = static_cast<double>(monster.prefixList.size()) * 0.45 + 1.0;
  for (const auto& [id, amount] : gf.SplitStringBrelkValue(monster.reward)) {
    // Each prefix adds 0.45 to the multiplier and each lucky level one more base amount: two
    // prefixes, lucky 1 and an amount of 3 give 1.9 x 2 x 3 = 11.4, so 11.
    AddWeight(take, id, static_cast<float>(FloorTrim(prefixMul * ((lucky + 1.0) * amount))));
  }
  if (!monster.chanceget.empty() && monster.chanceget != "0") {
    for (const auto& [id, chance] : gf.SplitStringBrelkValueFloat(monster.chanceget)) {
      // One piece per successful draw; neither luck nor prefixes change these. An item that is
      // also in the fixed reward is added to that entry.
      if (chance > Draw()) AddWeight(take, id, 1.f);
    }
  }
  return take;
}

BrelkWeightList BattleManager::HandleReward() {
  BrelkWeightList take = GetReward(monsterData);
  if (auto& loot = CombatHooks::Instance().showLoot) loot(take);
  return take;
}

void BattleManager::Log(const std::string& line) const {
  if (auto& log = CombatHooks::Instance().addBattleLog) log(line);
}

void BattleManager::Refresh() const {
  if (auto& refresh = CombatHooks::Instance().refreshBattle) refresh();
}
