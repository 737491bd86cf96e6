#pragma once
// Where the dungeon and battle rules reach their screens and the screens of other subsystems.
// The rules never include a screen header: `InstallCombat` (combat/combat_install.h) plugs the
// real screens in at start-up, and tests plug in recorders. A hook left empty does nothing, so the
// rules run headless (the balance tool and the benchmarks fight whole battles without a screen).
#include <functional>
#include <string>

#include "app/singleton.h"
#include "data/brelk_value.h"

// What the quest screen says about a won battle while its thief event is under way.
enum class ThiefEventOutcome {
  None,         // no thief event: the rewards follow as usual
  WithRewards,  // the robber is killed: the quest closes and the rewards follow
  NoRewards,    // the quest ends the event itself, without rewards
};

class CombatHooks : public Singleton<CombatHooks> {
 public:
  // --- the battle screen ---------------------------------------------------------------------
  std::function<void()> showBattle;
  std::function<void()> hideBattle;
  std::function<void()> refreshBattle;
  // One line on top of the battle log.
  std::function<void(const std::string& line)> addBattleLog;

  // --- the dungeon screen ----------------------------------------------------------------------
  std::function<void()> showDungeon;
  std::function<void()> hideDungeon;
  std::function<void()> refreshDungeon;

  // --- other subsystems ------------------------------------------------------------------------
  // The loot screen with a battle's rewards (item id -> count).
  std::function<void(const BrelkWeightList& take)> showLoot;
  // Asked once a battle is won, before the rewards.
  std::function<ThiefEventOutcome()> thiefEventWon;
};
