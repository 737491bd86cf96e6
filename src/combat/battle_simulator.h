#pragma once
// Whole battles fought without a screen, for the balance report and the benchmarks. The player
// starts each battle with full states, carries a kit of weapons (and ammunition enough for all of
// them) and, every turn, attacks with the weapon that is expected to do the most damage and can
// be paid for. The player never runs. Every draw comes from the context's random source, so a
// seeded source gives the same figures on every run.
//
// The game must be up (GameManager with a PlayerData); the simulator puts the kit in the bag and
// sets the skills, and leaves the game in "DEBUG" mode so a lost battle ends the battle, not the
// game.
#include <map>
#include <string>
#include <vector>

#include "combat/monster_data.h"

struct SimKit {
  std::vector<std::string> weapons;
  std::map<std::string, int> skills;
};

struct SimResult {
  int battles = 0;
  int wins = 0;
  double hpLost = 0;  // average over the battles won
  double turns = 0;   // average over every battle
  double WinRate() const { return battles > 0 ? static_cast<double>(wins) / battles : 0; }
};

class BattleSimulator {
 public:
  // Turns after which a battle counts as lost (the player could not hurt the monster).
  static constexpr int kMaxTurns = 200;

  // Puts the kit on the character: its weapons in the bag with ammunition, its skill levels.
  static void Equip(const SimKit& kit);
  // One battle against `monster`; true on a win. `hpLost` and `turns` are filled.
  static bool FightOne(const MonsterData& monster, const SimKit& kit, int* hpLost, int* turns);
  // `count` battles against the monsters of one band of a dungeon type, on floors of that band
  // (band 0: the last floor), with the dungeon's prefixes.
  static SimResult FightBand(int dungeonType, int band, const SimKit& kit, int count);
};
