// The player bot's dungeon runs on the shipped tables, from the developer archives: the fight
// outlook picks the weapon the bag can pay for and leaves the battle state as it was, the floor
// judgement tells the first Sky floor from the Soul's, a run does not set out without a return
// scroll, keys kept in the box go down with the run, and a whole run to the Sky's keeper beats
// it, takes its stone and comes home alive. Two blows from death, a potion is drunk whatever the
// expected loss. A run's tools come back into the bag's free cells
// and wait in the box when the rooms filled the bag, none lost.
#include "dungeon_run.h"

#include <gtest/gtest.h>

#include "archive_game_test.h"

#include <algorithm>

#include "bootstrap/game_bootstrap.h"
#include "bootstrap/headless_game.h"
#include "combat/battle_manager.h"
#include "combat/dungeon_manager.h"
#include "combat/monster_data.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "platform/app_context.h"
#include "world/place_rules.h"

namespace {

class DungeonRunTest : public ArchiveGameTest {
 protected:
  DungeonRunHooks Hooks() {
    DungeonRunHooks hooks;
    hooks.settle = [this](double seconds) { Settle(seconds); };
    hooks.eat = EatBest;
    hooks.mark = [this](const std::string& what) { marks_.push_back(what); };
    return hooks;
  }

  // Lets the run play from home until it is home again (or the day limit passes).
  void PlayRun(DungeonRun& run, int days) {
    GameManager& gm = GameManager::Instance();
    const int until = gm.day + days;
    bool started = false;
    for (int step = 0; step < 20000 && gm.day < until && !gm.isDeath; ++step) {
      if (run.Busy()) {
        started = true;
        run.Step();
        continue;
      }
      if (started) return;
      if (!run.Start()) {
        // Not this hour: an hour passes at home.
        gm.UseTime(1);
        context_->loop().Advance(GameManager::GetShowTime(1) + 0.5);
      }
    }
  }
};

TEST_F(DungeonRunTest, TheOutlookPicksAWeaponTheBagCanPayForAndPutsTheBattleBack) {
  Load("dungeon-gate.txt");
  BattleManager& bm = BattleManager::Instance();
  const MstData* imp = DBManager::Instance().GetMstData("skyImp");
  ASSERT_NE(imp, nullptr);
  const std::string before = bm.monsterData.id;

  const FightOutlook withArrows = DungeonRun::Outlook(MonsterData(*imp), false);
  EXPECT_EQ(withArrows.weapon, "bow");  // faster than the imp and harder than the spear
  EXPECT_GT(withArrows.turns, 0);
  EXPECT_EQ(bm.monsterData.id, before);

  // Without arrows the bow cannot be paid for: the spear, at a higher cost in health.
  Gm().UseItem("arrow", Gm().GetItemCount("arrow", true), ItemUseSource::Bag);
  const FightOutlook spear = DungeonRun::Outlook(MonsterData(*imp), false);
  EXPECT_EQ(spear.weapon, "stoneSpear");
  EXPECT_GT(spear.hpLost, withArrows.hpLost);
}

// The expected loss of a fight against a weak monster is small, but a run of misses lets its
// blows land one after another: two blows from death, the bag's potion is drunk.
TEST_F(DungeonRunTest, TwoBlowsFromDeathAPotionIsDrunkWhateverTheExpectedLoss) {
  Load("dungeon-keeper.txt");
  BattleManager& bm = BattleManager::Instance();
  const MstData* imp = DBManager::Instance().GetMstData("skyImp");
  ASSERT_NE(imp, nullptr);
  ASSERT_TRUE(Gm().AddItem("healPotion", 1, true));
  const int potions = Gm().GetItemCount("healPotion", true);
  DungeonManager::Instance().inDungeon = true;
  bm.StartBattle(MonsterData(*imp));
  const int blow = bm.GetMstDamage();
  ASSERT_GT(blow, 0);
  const FightOutlook plan = DungeonRun::Outlook(bm.monsterData, false);
  ASSERT_GT(plan.turns, 1.0);
  const int hp = 2 * blow - 1;
  Gm().PlayerStateChange("hp", static_cast<float>(Gm().GetPlayerStateAmount("hp") - hp), true);
  ASSERT_EQ(Gm().GetPlayerStateAmount("hp"), hp);
  ASSERT_LT(plan.hpLost, 0.7 * hp);  // by the expected loss alone the bot would strike on

  DungeonRun run(Hooks());
  run.Step();
  EXPECT_EQ(Gm().GetItemCount("healPotion", true), potions - 1);
  EXPECT_GT(Gm().GetPlayerStateAmount("hp"), hp);
  bm.ReleaseBattle();
  DungeonManager::Instance().inDungeon = false;
}

TEST_F(DungeonRunTest, TheEarlyKitTakesTheFirstSkyFloorAndNotTheSoulsNorTheSkyKeeper) {
  Load("dungeon-gate.txt");
  DungeonRun run(Hooks());
  EXPECT_TRUE(run.CanTake(0, 1));
  EXPECT_FALSE(run.CanTake(4, 1));   // Soul
  EXPECT_FALSE(run.CanTake(0, 50));  // the Lord of the Winds
  EXPECT_FALSE(run.CanTake(0, 51));  // below the last floor
  EXPECT_GE(run.ReachableFloor(0), 1);
  EXPECT_EQ(run.ReachableFloor(4), 0);
  EXPECT_EQ(run.ChooseDungeon(), 0);
}

// Once the five stones lie on the altar they are gone from bag and box: a loaded game (or a later
// life) must not take the five dungeons' keepers for unbeaten and go back to the Sky's.
TEST_F(DungeonRunTest, OnceTheStonesAreLaidTheRunsGoToTheDark) {
  Load("dark-stair.txt");
  ASSERT_TRUE(Gm().HasEvent("stone"));
  ASSERT_EQ(Gm().GetItemCount("stoneSky", false), 0);
  DungeonRun run(Hooks());
  ASSERT_GE(run.ReachableFloor(0), GlobalFunction::Instance().GetDungeonLayer(0));
  ASSERT_GE(run.ReachableFloor(5), 1);
  EXPECT_EQ(run.ChooseDungeon(), 5);
}

// A loot floor the Player asks for sends the run to its dungeon, also with the keeper beaten.
TEST_F(DungeonRunTest, ALootFloorSendsTheRunToItsDungeon) {
  Load("dark-stair.txt");
  const struct {
    int lootType;  // the dungeon type the hook names (-1: none)
    int floor;
    int chosen;
  } cases[] = {{-1, 0, 5}, {3, 39, 3}, {3, 0, 5}, {0, 49, 0}};
  for (const auto& c : cases) {
    DungeonRunHooks hooks = Hooks();
    hooks.lootFloor = [c](int type) { return type == c.lootType ? c.floor : 0; };
    DungeonRun run(hooks);
    EXPECT_EQ(run.ChooseDungeon(), c.chosen) << c.lootType << " " << c.floor;
  }
}

TEST_F(DungeonRunTest, ASellersArrowsAndMendingAreWantedForTheWeaponsCarried) {
  Load("dark-stair.txt");  // a dragon bow with 60 arrows, a mithril sword, a storm staff
  GameManager& gm = Gm();
  DungeonRun run(Hooks());
  EXPECT_EQ(run.Wants("arrow"), 0);
  gm.UseItem("arrow", 50, ItemUseSource::Bag);
  EXPECT_EQ(run.Wants("arrow"), 30);  // the dragon bow's rounds, up to forty carried
  const struct {
    const char* weapon;
    double worn;
    int repairKits, energyOrbs;
  } cases[] = {
      {"mithrilSword", 0.3, 0, 0},
      {"mithrilSword", 0.6, 1, 0},
      {"stormStaff", 0.6, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.weapon) + " " + std::to_string(c.worn));
    gm.playerData.durableDic.clear();
    gm.playerData.durableDic[c.weapon] = static_cast<int>(c.worn * gm.GetMaxDurable(c.weapon));
    EXPECT_EQ(run.Wants("durableBall"), c.repairKits);
    EXPECT_EQ(run.Wants("energyBall"), c.energyOrbs);
  }
}

TEST_F(DungeonRunTest, NoRunSetsOutWithoutAReturnScroll) {
  Load("dungeon-gate.txt");
  Gm().UseItem("scroll", Gm().GetItemCount("scroll", true), ItemUseSource::Bag);
  Gm().UseItem("gold", Gm().GetItemCount("gold", false) - Gm().GetItemCount("gold", true),
               ItemUseSource::Box);
  ASSERT_EQ(Gm().GetItemCount("scroll", false), 0);
  DungeonRun run(Hooks());
  PlayRun(run, 2);
  EXPECT_FALSE(run.Busy());
  EXPECT_EQ(Gm().curPlaceId, PlaceRules::kHome);
  EXPECT_TRUE(Marked("dungeon: no return scroll for a run (the peddler wants 2 gold)"));
  EXPECT_EQ(DungeonManager::Instance().Deepest(), 1);
}

TEST_F(DungeonRunTest, KeysInTheBoxAreCarriedDownAndTakeTheStairsAtOnce) {
  Load("dungeon-gate.txt");
  ASSERT_TRUE(Gm().AddItem(UConst::ItemId_Key, 2, false));  // into the box
  DungeonRun run(Hooks());
  DungeonManager& dm = DungeonManager::Instance();
  const int until = Gm().day + 3;
  int roomsOnFirstFloor = 0;
  int deepest = 0;
  for (int step = 0; step < 20000 && Gm().day < until && !Gm().isDeath; ++step) {
    if (run.Busy()) {
      run.Step();
      if (dm.inDungeon && dm.stairCount == 1)
        roomsOnFirstFloor = std::max(roomsOnFirstFloor, dm.roomCount);
      if (dm.inDungeon) deepest = std::max(deepest, dm.stairCount);
      if (deepest >= 3) break;
      continue;
    }
    if (deepest > 0) break;
    if (!run.Start()) {
      Gm().UseTime(1);
      context_->loop().Advance(GameManager::GetShowTime(1) + 0.5);
    }
  }
  // Both keys went down with the run: floor 1 left from its first room, floor 3 reached.
  EXPECT_EQ(roomsOnFirstFloor, 1);
  EXPECT_GE(deepest, 3);
}

TEST_F(DungeonRunTest, ARunToTheSkyKeeperBeatsItTakesTheStoneAndComesHome) {
  Load("dungeon-keeper.txt");
  DungeonRun run(Hooks());
  PlayRun(run, 6);
  EXPECT_FALSE(Gm().isDeath);
  EXPECT_FALSE(run.Busy());
  EXPECT_EQ(Gm().curPlaceId, PlaceRules::kHome);
  EXPECT_FALSE(DungeonManager::Instance().inDungeon);
  EXPECT_TRUE(Marked("dungeon Sky entered"));
  EXPECT_TRUE(Marked("dungeon Sky keeper beaten (skyLord)"));
  EXPECT_TRUE(Marked("stone won: stoneSky"));
  EXPECT_GE(Gm().GetItemCount("stoneSky", false), 1);
  EXPECT_NE(run.Summary().find("keepers beaten: Sky"), std::string::npos);
}

TEST_F(DungeonRunTest, NoScrollAndNoGoldSellsSpareFursAtFrostTownAndThenBuysAScroll) {
  Load("dungeon-gate.txt");
  GameManager& gm = Gm();
  gm.UseItem("scroll", gm.GetItemCount("scroll", true), ItemUseSource::Bag);
  gm.UseItem("gold", gm.GetItemCount("gold", false) - gm.GetItemCount("gold", true),
             ItemUseSource::Box);
  ASSERT_TRUE(gm.AddItem("fur", 28, false));  // 40 in the box
  ASSERT_EQ(gm.GetItemCount("gold", false), 0);
  DungeonRun run(Hooks());
  PlayRun(run, 4);  // the way to Frost town and back
  EXPECT_TRUE(Marked("dungeon: sold furs at Frost town for the scrolls' gold"));
  EXPECT_GE(gm.GetItemCount("gold", false), 2);
  // Home again, a drink (the Player's care at home, which this harness leaves out).
  for (int i = 0; i < 6 && gm.GetPlayerStateAmount("moist") < gm.GetMaxState("moist") * 4 / 5; ++i)
    EatBest("moist");
  PlayRun(run, 4);  // the next morning: the peddler
  EXPECT_TRUE(Marked("dungeon: bought return scrolls from the peddler"));
  // Six bundles at most, and the home's twelve furs stay.
  EXPECT_EQ(gm.GetItemCount("fur", false), 40 - 6 * 4);
  EXPECT_GE(gm.GetItemCount("scroll", false), 1);
}

// Fills the bag's free cells with one-piece stacks of materials.
void FillWithPlunder() {
  GameManager& gm = GameManager::Instance();
  const char* const plunder[] = {"feather", "clay",      "hide",    "skyFeather", "bone",
                                 "wax",     "cotton",    "flower",  "sulfur",     "seaPearl",
                                 "gem",     "cloth",     "leather", "glass",      "candle",
                                 "paper",   "soulShard", "darkDust"};
  for (const char* id : plunder) {
    if (gm.GetBagEmptyCount() > 0 && gm.GetItemCount(id, false) == 0) gm.AddItem(id, 1, true);
  }
}

TEST_F(DungeonRunTest, TheToolsComeBackIntoFreeCellsAndWaitInTheBoxOtherwise) {
  for (const bool fullBag : {false, true}) {
    SCOPED_TRACE(fullBag ? "bag full" : "bag with room");
    Load("dungeon-gate.txt");
    GameManager& gm = Gm();
    ASSERT_EQ(gm.GetItemCount("axe", true), 1);
    DungeonRun run(Hooks());
    bool started = false;
    for (int hour = 0; hour < 72 && !started; ++hour) {
      started = run.Start() && run.Busy();
      if (!started && !run.Busy()) {
        gm.UseTime(1);
        context_->loop().Advance(GameManager::GetShowTime(1) + 0.5);
      }
    }
    ASSERT_TRUE(started);
    // Packed for the run: the axe waits in the box.
    ASSERT_EQ(gm.GetItemCount("axe", true), 0);
    ASSERT_EQ(gm.GetItemCount("axe", false), 1);
    // Worn out at the gate, the run turns home, with the bag filled by the way or not.
    if (fullBag) {
      FillWithPlunder();
      ASSERT_EQ(gm.GetBagEmptyCount(), 0);
    }
    gm.PlayerStateUse("ps", gm.GetPlayerStateAmount("ps") - gm.GetMaxState("ps") / 4, true);
    for (int step = 0; step < 50 && run.Busy(); ++step) run.Step();
    ASSERT_FALSE(run.Busy());
    ASSERT_EQ(gm.curPlaceId, PlaceRules::kHome);
    EXPECT_EQ(gm.GetItemCount("axe", true), fullBag ? 0 : 1);
    EXPECT_EQ(gm.GetItemCount("axe", false), 1);
  }
}

}  // namespace
