#pragma once
// The player bot's dungeon runs. Once the dungeon gate is open, the bot sets out from home when it
// is rested, fed and carries a kit that can beat the floors it is heading for: it packs food, water
// and the healing potions from the box, walks to the gate, chooses a dungeon (the first of Sky,
// Fire, Water, Deep, Soul, then the Dark, whose keeper it has not beaten and whose floors the kit
// can take), climbs down its rope to the deepest floor reached when that floor is safe, and then
// plays floor by floor through the dungeon and battle screens: searching rooms, taking what they
// hold, keys down the stairs while the next floor is within reach, each battle with the weapon
// that does most for what it costs (bombs and throwing knives kept for the fights that need them),
// potions when a fight turns against it, running when it would be lost. It goes home (a return
// scroll, or the way home a room shows) before the food, the water, the stamina or the health
// run short, and comes back another day, deeper.
//
//   DungeonRun dungeon(DungeonRunHooks{settle, eat, mark});
//   if (dungeon.Busy()) { dungeon.Step(); return; }   // first thing in the bot's turn
//   if (atHome && dungeon.Start()) return;            // when the home has nothing more urgent
//
// The Player fills in the hooks; the run reaches the game only through its screens and rules.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/ordered_dic.h"

struct MonsterData;

struct DungeonRunHooks {
  // Lets `seconds` of frames pass (waiting screens, fly tips).
  std::function<void(double seconds)> settle;
  // Eats or drinks the bag item that gives most of `state`; false when the bag has none.
  std::function<bool(const std::string& state)> eat;
  // A milestone for the report.
  std::function<void(const std::string& what)> mark;
  // Whether a loot item is worth a bag cell (nothing given: everything is).
  std::function<bool(const std::string& id)> useful;
  // The armourer's answer whether the kit is ready for band `band` of dungeon type `type`
  // (band 0: the keeper's floor); nothing given: the run's own judgement alone decides.
  std::function<bool(int type, int band)> ready;
  // Whether paying `require` ("rope:6,iron:2") leaves what the Player keeps (the winter's stock,
  // the story's wants); nothing given: anything the bag and box pay may be spent.
  std::function<bool(const std::string& require)> spares;
  // Whether the larder is short for the season (before the winter it must hold the winter's
  // food): no run sets out then, since a run eats from it.
  std::function<bool()> larderShort;
  // Before a run, at home: the armourer puts on the battle armour and packs the kit.
  std::function<void()> gearUp;
  // The floor of dungeon type `type` whose loot the Player sends a run to (the late kit's deep
  // ore), 0 for none: such a run goes even to a dungeon whose keeper is beaten, and neither the
  // rope nor the stairs take it below that floor.
  std::function<int(int type)> lootFloor;
  // Runs a judgement as if the best battle armour owned were worn (the armourer's); past the
  // stones the morning's choice of a dungeon is made so, not in the clothes of the day.
  std::function<void(const std::function<void()>& judge)> inArmour;
};

// What the bot expects of a fight with one monster, with the weapons in its bag now.
struct FightOutlook {
  std::string weapon;  // the weapon it would strike with ("" when none can hurt the monster)
  double turns = 0;    // expected turns to win
  double hpLost = 0;   // expected hit points lost on the way
};

class DungeonRun {
 public:
  explicit DungeonRun(DungeonRunHooks hooks);

  // A run is under way: on the way to or at the gate, in a dungeon, a battle or its loot.
  bool Busy() const;
  // At home: sets out when a run is due (the gate open, rested, fed, a dungeon within reach);
  // packs and walks to the gate. False when it stays home.
  bool Start();
  // One step of the run under way; false when it did nothing (the caller's turn goes on).
  bool Step();

  // What the next run needs kept in stock of `id` (the armourer and the home spend only what lies
  // beyond it, the market buys it): the rope's two iron while no dungeon rope is held, the
  // scroll's paper and crystal while no return scroll is. 0 before the gate opens.
  int Keep(const std::string& id) const;

  // The report's lines: the deepest floor per dungeon type, the keepers beaten, the stones won.
  std::string Summary() const;

  // --- the bot's judgement (public for its tests) -----------------------------------------------
  // The fight against `monster` with the best weapon of the bag that can be paid for;
  // `consumables` counts the bombs and throwing knives too.
  static FightOutlook Outlook(const MonsterData& monster, bool consumables);
  // Whether the kit can take floor `floor` of `type`: every monster of its band beaten for at
  // most a share of the hit points (the keeper's floor: with the potions in the bag).
  bool CanTake(int type, int floor) const;
  // The deepest floor of `type` the kit can take, from 1 (0: not even the first).
  int ReachableFloor(int type) const;
  // The dungeon the next run goes to, or -1.
  int ChooseDungeon() const;
  // How many of `id` a dungeon seller's offer is taken for (0: not wanted).
  int Wants(const std::string& id) const;

 private:
  // The Player's loot floor for the run under way (0: none).
  int LootFloor() const;
  bool Refuse(const char* why);
  bool Fight();
  bool Room();
  bool Leave();
  bool WantsToLeave() const;
  std::string LeaveReason() const;
  bool KeepUp();
  void Pack();
  bool DrawWell();
  bool ScrollErrand();
  bool BuyScrolls();
  bool GoldErrand();
  bool SellFur();
  bool HandInAndGoHome(const std::string& quest, const std::string& gained, int times,
                       const std::string& onceKey, const std::string& milestone);
  bool Make(int mode, const std::string& id, int count = 1);
  void Unpack();
  void NoteDepth();
  void TakeLoot();
  bool Trade();
  // Taps the cells of a room or loot grid into the bag (what fits and is worth a cell).
  bool TakeCells(const OrderedDic<std::string, int>& cells,
                 const std::function<void(const std::string&, int)>& remove);

  DungeonRunHooks hooks_;
  bool headingOut_ = false;  // on the way to the gate or standing at it for a run
  bool errand_ = false;      // gone to the peddler for return scrolls
  int errandDay_ = -1;
  int scrollsWanted_ = 0;
  std::string errandPlace_;  // where the errand goes: the peddler's crossroads, Frost town
  int goldErrandDay_ = -1;
  int bundlesToSell_ = 0;
  int type_ = -1;  // the dungeon of the run under way
  int runStartDay_ = 0;
  float runStartHour_ = 0;
  int lastRunDay_ = -100;
  int refusedDay_ = -1;
  int runs_ = 0;
  std::string lastMonster_;
  std::string tradedRoom_;
  bool keeperFight_ = false;
  std::map<int, int> deepestNoted_;  // dungeon type -> deepest floor recorded as a milestone
  std::set<std::string> keepersBeaten_;
  std::set<std::string> stonesWon_;
  std::set<std::string> onceSeen_;
  std::map<std::string, int> makeTried_;             // item -> the day it was last tried
  std::vector<std::pair<std::string, int>> stowed_;  // the home's tools boxed for the run
};
