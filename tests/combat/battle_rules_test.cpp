// The battle formulas and one turn's rolls, with the fixture's weapons, skills and monsters.
#include "combat/battle_simulator.h"
#include "combat_fixture.h"

namespace combat_test {
namespace {

// Checks the battle rules against figures worked out by hand: speed advantage, hit and miss rolls,
// damage both ways, costs, special effects, rewards, the ways a battle ends, and seeded
// simulations. Many tests walk a table of rows: set skills, equipment or states, start a battle
// with Fight, adjust the monster the battle now holds, push the random draws, then call one
// formula or a whole turn. Draws have to be pushed before the call that uses them, in the order
// the turn asks for them. Player data and the battle live in singletons, so what one row changes
// stays for the next until it is set again, cleared or replaced by StartGame.
class BattleRulesTest : public CombatTest {};

// --- speed advantage
// ------------------------------------------------------------------------------

struct ChanceCase {
  const char* name;
  int agileLevel;      // agile skill (buff 1 per level) adds to the player's speed
  const char* weapon;  // its range adds too
  int monsterRange;
  std::vector<std::string> prefixes;
  float expected;
};

TEST_F(BattleRulesTest, SpeedAdvantageFollowsTheSpeedGap) {
  // The expected values fit c = d / (|d| + 20), where d is player speed minus monster speed. 30
  // against 10 gives 20 / 40 = 0.5, and swapping the two flips the sign. The gun row reaches the
  // same 0.5 with agile 20, so the gun's range brings the missing 10.
  const ChanceCase cases[] = {
      {"equal speeds", 0, "sword", 0, {}, 0.f},
      {"30 against 10", 30, "sword", 10, {}, 0.5f},
      {"10 against 30", 10, "sword", 30, {}, -0.5f},
      {"the gun's range counts", 20, "gun", 10, {}, 0.5f},
      {"an agile prefix speeds the monster", 30, "sword", 20, {"agile"}, 0.f},  // 20 x 1.5
  };
  for (const auto& c : cases) {
    Skill("agile", c.agileLevel);
    Fight(Monster("rat", c.prefixes));
    // Set after Fight, on the monster the battle holds. The agile row still comes out at 30
    // against 20 x 1.5 = 30, so the prefix is applied when the chance is worked out, not when the
    // battle starts.
    battle().monsterData.range = c.monsterRange;
    EXPECT_NEAR(battle().GetChance(c.weapon), c.expected, 1e-5) << c.name;
  }
  // Two agile prefixes multiply: 16 x 1.5 x 1.5 = 36 against 16, d = 20, c = -0.5.
  Skill("agile", 16);
  Fight(Monster("rat", {"agile", "agile"}));
  battle().monsterData.range = 16;
  EXPECT_NEAR(battle().GetChance("sword"), -0.5f, 1e-5);
}

TEST_F(BattleRulesTest, EquipmentAgilityAddsToThePlayersSpeed) {
  Equip("foot", "boots");  // agileinc 10
  Fight(Monster("rat"));
  // Matches the 10 from the boots, so the gap is 0. Without the boots the player would be 10
  // slower and the chance negative.
  battle().monsterData.range = 10;
  EXPECT_FLOAT_EQ(battle().GetChance("sword"), 0.f);
}

// Who misses, turn by turn: the player misses when r <= -c, the monster when r <= c.
struct RollCase {
  const char* name;
  int agileLevel;  // player speed (monster speed 10)
  float hitRoll;
  float mstRoll;
  // The two results are independent: a player who misses can still be hit in the same turn, as the
  // row with c = -1/3 shows.
  bool playerHit;
  bool monsterMissed;
};

TEST_F(BattleRulesTest, HitAndMissRollsFollowTheAdvantage) {
  // With speed 30 against 10, c is 0.5: a monster roll of 0.6 hits, while exactly 0.5 misses
  // because the limit itself counts as a miss. The player's lowest roll, 0.0, is still above -0.5
  // and hits. With speed 0, c = -10 / 30, so 0.3 misses and 0.4 hits.
  const RollCase cases[] = {
      {"equal speeds: both hit", 10, 0.01f, 0.01f, true, false},
      {"faster: the player never misses", 30, 0.0f, 0.6f, true, false},
      {"faster: the monster misses below c", 30, 0.5f, 0.5f, true, true},
      {"slower: the player misses below -c", 0, 0.3f, 0.0f, false, false},  // c = -1/3
      {"slower: the player hits above -c", 0, 0.4f, 0.0f, true, false},
  };
  for (const auto& c : cases) {
    Skill("agile", c.agileLevel);
    // The rows share one game, and the turtle takes 6 hp whenever it hits, so health is put back
    // before each fight.
    SetState("hp", 100);
    Fight(Monster("turtle"));
    battle().monsterData.range = 10;
    // The turn takes the player's roll first and the monster's second; swapping them would test
    // the wrong side.
    Draws({c.hitRoll, c.mstRoll});
    auto turn = battle().HandleAttack("sword");
    ASSERT_TRUE(turn) << c.name;
    EXPECT_EQ(turn->playerHit, c.playerHit) << c.name;
    EXPECT_EQ(turn->monsterMissed, c.monsterMissed) << c.name;
    EXPECT_EQ(turn->damageTaken, c.monsterMissed ? 0 : 6) << c.name;
  }
}

// --- damage ------------------------------------------------------------------------------------

struct DamageCase {
  const char* name;
  const char* weapon;
  const char* monster;
  std::vector<std::string> prefixes;
  // Runs after StartGame and before the fight; a row with nullptr keeps the fresh game as it is.
  std::function<void(CombatTest&)> setup;
  int expected;
};

// The fixture's helpers are protected, and C++ does not let a derived class call them through a
// plain CombatTest&. The set-up lambdas therefore ignore their argument and work on the captured
// test object through these public wrappers.
class DamageTest : public BattleRulesTest {
 public:
  // The qualified name is needed: this method hides the fixture's Bag, and a bare call would call
  // itself without end.
  void Bag(const std::string& id, int n) { CombatTest::Bag(id, n); }
  void SetSkill(const std::string& id, int n) { Skill(id, n); }
  void SetSan(float v) { SetState("san", v); }
  // Writes the durability entry directly, so a row can start with a worn weapon without fighting
  // any turns first.
  void Wear(const std::string& id, int n) { data().durableDic[id] = n; }
  void Wearing(const std::string& slot, const std::string& id) { Equip(slot, id); }
};

TEST_F(DamageTest, PlayerDamageCombinesWeaponSkillsEquipmentPrefixesAndSanity) {
  auto& self = *this;
  // Prefix rows scale by 0.7 for the matching kind of attack: 10 x 0.7 = 7. The two deadStaff rows
  // fit 20 + 2 per piece of human meat: 10 pieces give 40, and 1500 count as 1000 and give 2020
  // instead of 3020.
  const std::vector<DamageCase> cases = {
      {"plain sword", "sword", "rat", {}, nullptr, 10},
      {"hpmul 2 halves it", "sword", "turtle", {}, nullptr, 5},
      {"a def prefix takes 30% off melee", "sword", "rat", {"def"}, nullptr, 7},
      {"a magic prefix leaves melee alone", "sword", "rat", {"magic"}, nullptr, 10},
      {"a magic prefix takes 30% off magic", "wand", "rat", {"magic"}, nullptr, 7},
      {"a def prefix leaves magic alone", "wand", "rat", {"def"}, nullptr, 10},
      {"no prefix touches shooting", "gun", "rat", {"def", "magic"}, nullptr, 8},
      {"the cursed blade adds 0.1 of the monster's hp", "curseBlade", "turtle", {}, nullptr, 6},
      {"the scope doubles a gun",
       "gun",
       "rat",
       {},
       [&](CombatTest&) { self.Wearing("hand", "scope"); },
       16},
      {"half sanity", "sword", "rat", {}, [&](CombatTest&) { self.SetSan(50); }, 9},
      {"fighter 1 doubles",
       "sword",
       "rat",
       {},
       [&](CombatTest&) { self.SetSkill("fighter", 1); },
       20},
      {"melee 2 doubles", "sword", "rat", {}, [&](CombatTest&) { self.SetSkill("melee", 2); }, 20},
      {"a worn blade bites harder",
       "wornSword",
       "rat",
       {},
       [&](CombatTest&) {
         self.Bag("wornSword", 1);
         // Comes after Bag so that the 5 stands, whatever adding the item does to the durability
         // entry.
         self.Wear("wornSword", 5);
       },
       15},
      {"deadStaff counts at most 1000 human meat",
       "deadStaff",
       "rat",
       {},
       [&](CombatTest&) { self.Bag("humanMeat", 1500); },
       2020},
      {"deadStaff with 10 human meat",
       "deadStaff",
       "rat",
       {},
       [&](CombatTest&) { self.Bag("humanMeat", 10); },
       40},
      {"knifeStaff adds every throwing knife",
       "knifeStaff",
       "rat",
       {},
       [&](CombatTest&) { self.Bag("flyKnife", 30); },
       42},
  };
  for (const auto& c : cases) {
    // A new game for every row, so the scope, the lowered sanity or the skills of an earlier row
    // cannot change this one's damage.
    StartGame();
    if (c.setup) c.setup(*this);
    Fight(Monster(c.monster, c.prefixes));
    // The formula is called directly, so no hit roll is involved and no draws are needed.
    EXPECT_EQ(battle().GetPlayerDamage(c.weapon), c.expected) << c.name;
  }
}

TEST_F(DamageTest, MonsterDamageCombinesAtkPrefixDefenceAndArmour) {
  struct Case {
    const char* name;
    std::vector<std::string> prefixes;
    int defLevel;
    bool cloak;
    int expected;
  };
  // A fraction is rounded up here, so weak defence can have no visible effect: 5.4 becomes 6, the
  // same as with no defence at all. Level 3 brings the factor to 0.7311, and 4.4 becomes 5.
  const Case cases[] = {
      {"def 0: the monster's damage", {}, 0, false, 6},
      {"a cloak (dmgmul 0.5) halves it", {}, 0, true, 3},
      {"an atk prefix adds 30%", {"atk"}, 0, false, 8},  // 7.8 up
      {"def 1 with buff 0.9", {}, 1, false, 6},          // 6 x 0.9004 = 5.4 up
      {"def 3 with buff 0.9", {}, 3, false, 5},          // 6 x (0.0385 + 0.6926) = 4.4 up
  };
  for (const auto& c : cases) {
    StartGame();
    Skill("def", c.defLevel);
    if (c.cloak) Equip("body", "cloak");
    Fight(Monster("turtle", c.prefixes));
    EXPECT_EQ(battle().GetMstDamage(), c.expected) << c.name;
  }
}

// --- costs -------------------------------------------------------------------------------------

TEST_F(BattleRulesTest, AttackCostsListStatesItemsAndAmmunition) {
  struct Case {
    const char* weapon;
    bool scope;
    BrelkCountList expected;
  };
  const Case cases[] = {
      {"sword", false, {}},           {"noWeapon", false, {{"ps", 1}}},
      {"wand", false, {{"san", 4}}},  {"gun", false, {{"bullet", 1}}},
      {"gun", true, {{"bullet", 1}}},  // the decrease rounds states, never the bullet
  };
  // One battle serves the whole table, because GetRequire is asked for the list of costs and no
  // attack is carried out.
  Fight(Monster("rat"));
  for (const auto& c : cases) {
    data().equipDic.clear();
    if (c.scope) Equip("hand", "scope");
    // Compares the whole list, so an extra cost fails the row as well as a missing or wrong one.
    EXPECT_EQ(battle().GetRequire(c.weapon), c.expected) << c.weapon;
  }
}

// --- special effects -----------------------------------------------------------------------------

TEST_F(BattleRulesTest, FearFreezeAndBlockStopTheMonstersAnswer) {
  struct Case {
    const char* name;
    const char* weapon;
    int monsterRange;  // 30 makes the player (speed 0) miss on a low roll
    std::initializer_list<float> draws;
    const char* line;
  };
  // In the buckler row the player's speed 0 against 30 gives c = -30 / 50 = -0.6, so the first
  // draw, 0.1, is a miss. The last draw, 0.9, would let the turtle hit, so the damage of 0 comes
  // from the block.
  const Case cases[] = {
      {"fear", "fearStick", 0, {0.5f, 0.5f, 0.5f}, "Turtle is too scared to move."},
      {"frozen by the weapon", "iceWand", 0, {0.5f, 0.5f, 0.5f}, "Turtle is frozen solid."},
      {"blocked after a miss", "buckler", 30, {0.1f, 0.5f, 0.9f}, "You block Turtle's attack."},
  };
  for (const auto& c : cases) {
    // Brings hp back to 100, which the last check of the row relies on, and leaves the previous
    // row's weapon behind.
    StartGame();
    Bag(c.weapon, 1);
    Fight(Monster("turtle"));
    battle().monsterData.range = c.monsterRange;
    Draws(c.draws);
    auto turn = battle().HandleAttack(c.weapon);
    ASSERT_TRUE(turn) << c.name;
    EXPECT_EQ(turn->damageTaken, 0) << c.name;
    // Searches for the sentence instead of comparing the whole line, since the turn's text may
    // hold other sentences around it.
    EXPECT_NE(turn->line.find(c.line), std::string::npos) << c.name << ": " << turn->line;
    EXPECT_EQ(State("hp"), 100) << c.name;
  }
}

TEST_F(BattleRulesTest, FrozenArmourFreezesOnAMissToo) {
  Equip("hand", "scope");  // frozenarm 1
  Fight(Monster("turtle"));
  // Against speed 0 this gives c = -0.6, so the roll of 0.1 misses. The freeze must then come from
  // what is worn, not from a hit.
  battle().monsterData.range = 30;
  Draws({0.1f, 0.5f, 0.9f});  // miss, frozen by the armour, (monster roll)
  auto turn = battle().HandleAttack("sword");
  ASSERT_TRUE(turn);
  EXPECT_FALSE(turn->playerHit);
  EXPECT_TRUE(turn->monsterFrozen);
}

TEST_F(BattleRulesTest, DamageToHealthRecoversAPartOfEachHit) {
  Bag("fang", 1);
  // Below full health, so there is room for the recovered points to show up in the total.
  SetState("hp", 50);
  std::vector<std::string> log;
  CombatHooks::Instance().addBattleLog = [&](const std::string& l) { log.push_back(l); };
  Fight(Monster("turtle"));
  Draws({0.5f, 0.9f});  // hit, the turtle hits back (c = 0: r <= 0 only misses)
  auto turn = battle().HandleAttack("fang");
  ASSERT_TRUE(turn);
  // 10 / hpmul 2 = 5 dealt; 5 x 0.5 = 2.5 -> 2 (halves to even) recovered; 6 taken.
  EXPECT_EQ(turn->damageDealt, 5);
  // Both changes land in the same turn: 50 + 2 - 6 = 46.
  EXPECT_EQ(State("hp"), 50 + 2 - 6);
  ASSERT_EQ(log.size(), 2u);
  // The recovery has its own log entry, and it comes first of the two.
  EXPECT_NE(log[0].find("You recover"), std::string::npos) << log[0];
}

TEST_F(BattleRulesTest, EveryHitWearsTheWeapon) {
  Bag("sword", 2);  // durable 5
  Fight(Monster("turtle"));
  // Each turn also costs the player 6 hp, 30 in all, so the starting 100 last through the five
  // hits.
  for (int i = 0; i < 5; ++i) {
    Draws({0.5f, 0.9f});
    battle().HandleAttack("sword");
  }
  EXPECT_EQ(BagCount("sword"), 1);  // the first one broke at its fifth hit
  // The value counts wear upwards: the second sword has taken no hit yet and reads 0.
  EXPECT_EQ(game().GetDurable("sword"), 0);
}

// --- rewards -------------------------------------------------------------------------------------

TEST_F(BattleRulesTest, RewardsGrowWithPrefixesAndLuck) {
  struct Case {
    std::vector<std::string> prefixes;
    int lucky;
    float wood;
  };
  // Each prefix adds 0.45 to a factor of 1, whichever prefix it is, so two give 1.9 and three
  // 2.35. Lucky 1 doubles the rat's 3 wood to 6 before that factor is applied.
  const Case cases[] = {
      {{}, 0, 3},
      {{"fat"}, 0, 4},                  // 1.45 x 3
      {{"atk", "def"}, 1, 11},          // 1.9 x 6 = 11.4
      {{"upper", "atk", "def"}, 0, 7},  // 2.35 x 3 = 7.05
  };
  for (const auto& c : cases) {
    Skill("lucky", c.lucky);
    // GetReward works from the monster passed in, so no battle has to be started.
    BrelkWeightList take = battle().GetReward(Monster("rat", c.prefixes));
    ASSERT_EQ(take.size(), 1u);
    EXPECT_EQ(take[0].bKey, "wood");
    EXPECT_FLOAT_EQ(take[0].bValue, c.wood) << c.prefixes.size() << " prefixes, lucky " << c.lucky;
  }
}

TEST_F(BattleRulesTest, ChanceDropsAddOnePieceWhenTheirDrawComesUp) {
  Draws({0.4f});
  BrelkWeightList take = battle().GetReward(Monster("turtle"));
  // The certain reward comes first and the chance drop is appended as a separate entry. When the
  // draw of 0.6 fails, the list is one entry shorter; there is no gem entry with amount 0.
  ASSERT_EQ(take.size(), 2u);
  EXPECT_EQ(take[1].bKey, "gem");
  EXPECT_FLOAT_EQ(take[1].bValue, 1);
  Draws({0.6f});
  EXPECT_EQ(battle().GetReward(Monster("turtle")).size(), 1u);
}

// --- winning, running, dying
// -----------------------------------------------------------------------

TEST_F(BattleRulesTest, AWinRunsTheEndActionOnceAndShowsTheLoot) {
  Skill("blood", 1);
  SetState("hp", 50);
  std::vector<bool> ends;
  BrelkWeightList shown;
  CombatHooks::Instance().showLoot = [&](const BrelkWeightList& t) { shown = t; };
  Fight(Monster("rat"), [&](bool won) { ends.push_back(won); });
  // Less than the sword's 10, so one hit wins. A single draw is enough, because the beaten monster
  // does not answer; the hp check further down would show any damage.
  battle().monsterData.hp = 5;
  Draws({0.5f});
  auto turn = battle().HandleAttack("sword");
  ASSERT_TRUE(turn);
  EXPECT_TRUE(turn->won);
  EXPECT_FALSE(battle().inBattle);
  EXPECT_EQ(ends, std::vector<bool>{true});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].bKey, "wood");
  EXPECT_EQ(State("hp"), 60);                    // blood 1 x 0.1 x 100
  // Once the battle is over, HandleAttack returns an empty result, and the end action must not run
  // a second time.
  EXPECT_FALSE(battle().HandleAttack("sword"));  // nothing after the end
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(BattleRulesTest, TheThiefEventDecidesWhetherRewardsFollow) {
  int shown = 0;
  CombatHooks::Instance().showLoot = [&](const BrelkWeightList&) { ++shown; };
  for (auto [outcome, expected] :
       {std::pair{ThiefEventOutcome::NoRewards, 0}, std::pair{ThiefEventOutcome::WithRewards, 1}}) {
    shown = 0;
    // The init capture copies the outcome into the hook; before C++20 a lambda could not capture a
    // structured binding by its plain name.
    CombatHooks::Instance().thiefEventWon = [outcome = outcome] { return outcome; };
    Fight(Monster("rat"));
    battle().monsterData.hp = 1;
    Draws({0.5f});
    battle().HandleAttack("sword");
    EXPECT_EQ(shown, expected);
  }
}

TEST_F(BattleRulesTest, RunningAwayFollowsTheChaseChance) {
  struct Case {
    const char* monster;
    bool cloak;
    float expected;
  };
  // The bat's 0.6 leaves a chase chance of 0.4. The cloak's row fits half of that: 1 - 0.4 x 0.5 =
  // 0.8.
  const Case cases[] = {
      {"rat", false, 1.f}, {"bat", false, 0.6f}, {"bat", true, 0.8f}, {"skyLord", false, 0.1f}};
  for (const auto& c : cases) {
    // Takes the cloak off again, or it would also raise the skyLord row after it.
    data().equipDic.clear();
    if (c.cloak) Equip("body", "cloak");
    Fight(Monster(c.monster));
    EXPECT_NEAR(battle().GetRunChance(), c.expected, 1e-5) << c.monster;
  }
  // chasechance 0: escaped whatever the draw.
  std::vector<bool> ends;
  Fight(Monster("rat"), [&](bool won) { ends.push_back(won); });
  Draws({1.0f});
  EXPECT_TRUE(battle().HandleRun());
  // The end action runs for an escape too, with false, so a caller can tell it from a win.
  EXPECT_EQ(ends, std::vector<bool>{false});
}

TEST_F(BattleRulesTest, AFailedRunCostsTheMonstersHit) {
  Fight(Monster("bat"));  // run chance 0.6
  // Above the bat's 0.6, so the escape fails. The battle goes on, and the bat's hit takes 2 hp.
  Draws({0.7f});
  EXPECT_FALSE(battle().HandleRun());
  EXPECT_TRUE(battle().inBattle);
  EXPECT_EQ(State("hp"), 98);
}

TEST_F(BattleRulesTest, DyingInBattleOpensGameOverAndStopsTheBattle) {
  SetState("hp", 5);
  Fight(Monster("skyLord"));
  Draws({0.5f, 0.9f});
  auto turn = battle().HandleAttack("sword");
  // The turn in which the player dies still returns its result; it is the next attack or run that
  // is refused.
  ASSERT_TRUE(turn);
  EXPECT_TRUE(game().IsDeath());
  EXPECT_FALSE(battle().HandleAttack("sword"));
  EXPECT_FALSE(battle().HandleRun());
  // Loading a game releases the battle without its end action.
  bool ended = false;
  // Put straight on the manager, because Fight was called without an end action and the test needs
  // one to see that it stays silent.
  battle().battleEndCallBack = [&](bool) { ended = true; };
  StartGame();
  EXPECT_FALSE(battle().inBattle);
  EXPECT_FALSE(ended);
}

}  // namespace
}  // namespace combat_test

namespace combat_test {
namespace {

// The balance report's simulator: fixed seeds give fixed figures, and a kit that outclasses a
// band wins every battle there while bare hands against the keeper lose.
TEST_F(BattleRulesTest, SimulatedBattlesRepeatWithTheirSeed) {
  const SimKit kit{{"sword", "gun"}, {{"melee", 2}}};
  auto run = [&](uint64_t seed) {
    // Each run gets a new generator, so the same seed starts from the same point of its sequence.
    // This replaces the fixture's scripted generator, so Draws has no effect on the battles that
    // follow.
    context_.SetRandom(std::make_unique<platform::SeededRandom>(seed));
    return BattleSimulator::FightBand(0, 1, kit, 60);
  };
  SimResult a = run(5);
  SimResult b = run(5);
  EXPECT_EQ(a.battles, 60);
  EXPECT_EQ(a.wins, b.wins);
  // Exact comparison is right here: both runs do the same sums in the same order on the same
  // draws.
  EXPECT_DOUBLE_EQ(a.hpLost, b.hpLost);
  EXPECT_DOUBLE_EQ(a.turns, b.turns);
  EXPECT_EQ(a.wins, 60);

  context_.SetRandom(std::make_unique<platform::SeededRandom>(5));
  // Band 0 is the last floor's, and the empty kit carries neither weapons nor skills.
  SimResult keeper = BattleSimulator::FightBand(0, 0, SimKit{}, 20);
  EXPECT_EQ(keeper.battles, 20);
  EXPECT_EQ(keeper.wins, 0);
  // The simulator fights through the shared battle manager, so it must not leave a battle open
  // behind it.
  EXPECT_FALSE(battle().inBattle);
}

}  // namespace
}  // namespace combat_test
