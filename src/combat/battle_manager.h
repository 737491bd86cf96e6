#pragma once
// Battles: turn-based duels between the character and one monster. Places, quests and the thief
// story start one with a monster record and an end action; dungeons with a prepared monster and
// no end action. Every formula lives here (speed advantage, hits and misses, damage both ways,
// attack costs, the special weapons, rewards, running away); the battle screen only shows the
// numbers and sends the player's choices. Every draw comes from the context's random source.
//
// A turn:
//   auto& bm = BattleManager::Instance();
//   if (!bm.CanPay(weaponId)) ...           // the screen refuses an attack it cannot pay
//   bm.HandleAttack(weaponId);              // both sides act; may end the battle
//   game.PlayerStateUse(bm.GetRequire(weaponId), true);  // then the cost is paid
#include <functional>
#include <optional>
#include <string>

#include "app/singleton.h"
#include "combat/monster_data.h"
#include "data/brelk_value.h"
#include "data/records.h"

// What one attack turn did, for the log and for tests.
struct BattleTurn {
  bool playerHit = false;
  bool monsterFeared = false;
  bool monsterFrozen = false;
  bool monsterBlocked = false;
  bool monsterMissed = false;
  int damageDealt = 0;  // hit points the monster lost
  int damageTaken = 0;  // hit points the character lost
  bool won = false;
  std::string line;  // the joined log line
};

class BattleManager : public Singleton<BattleManager> {
 public:
  using EndAction = std::function<void(bool won)>;

  // --- state ---------------------------------------------------------------------------------
  bool inBattle = false;
  MonsterData monsterData;
  EndAction battleEndCallBack;

  // --- lifecycle -----------------------------------------------------------------------------
  void StartBattle(const MstData& mst, EndAction onEnd);
  void StartBattle(MonsterData monster, EndAction onEnd = {});
  // Hides the screen, clears the battle, then runs the end action (once) with `won`.
  void EndBattle(bool won);
  // Forgets any battle without running its end action (a game is loaded).
  void ReleaseBattle();

  // --- the numbers -----------------------------------------------------------------------------
  // Speed advantage c in (-1, 1): positive when the character is faster.
  float GetChance(const std::string& weaponId) const;
  float GetRunChance() const;
  std::string GetDamageBuffType(const std::string& weaponId) const;
  int GetPlayerDamage(const std::string& weaponId) const;
  int GetMstDamage() const;
  // What one attack with the weapon costs (states and items); empty when it costs nothing.
  BrelkCountList GetRequire(const std::string& weaponId) const;
  // Recovery ratios per state of a hit: the weapon's `dmgto` plus every equipped item's.
  BrelkWeightList CheckDmgTo(const std::string& weaponId) const;
  // Whether the bag and the states can pay an attack; `why` names what is missing.
  bool CanPay(const std::string& weaponId, std::string* why = nullptr) const;

  // --- the player's choices ---------------------------------------------------------------------
  // One attack turn. Does nothing (and returns nothing) outside a battle or after death.
  std::optional<BattleTurn> HandleAttack(const std::string& weaponId);
  // One attempt to run; true when it worked.
  bool HandleRun();
  // The rewards of the monster just beaten (item id -> count), shown on the loot screen.
  BrelkWeightList HandleReward();
  // The rewards without showing them (the balance tool counts them).
  BrelkWeightList GetReward(const MonsterData& monster) const;

  // The monster handbook learns of a monster met.
  static void AddMstHandbook(const std::string& mstId);

 private:
  void Log(const std::string& line) const;
  void Refresh() const;
};
