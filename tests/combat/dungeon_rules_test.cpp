// Dungeon runs: the odds of a move, room events, treasure and monster bands, traps, keys, the
// rope, sellers and the deepest-floor record, played on the rule class without a screen.
#include "combat_fixture.h"
#include "persistence/archive_manager.h"
#include "platform/save_store.h"

namespace combat_test {
namespace {

class DungeonRulesTest : public CombatTest {
 protected:
  void Enter(int type = 0) { dungeon().ComeDungeon(type); }
};

TEST_F(DungeonRulesTest, MoveOddsFollowTheChoiceEquipmentAndRoomCount) {
  struct Case {
    const char* choice;
    const char* equip;  // slot:item or ""
    int roomCount;
    float battle;
    float reward;
  };
  const Case cases[] = {
      {"search", "", 1, 0.6f * 44 / 45, 0.4f * 44 / 45},
      {"sneak", "", 1, 0.1f * 44 / 45, 0.3f * 44 / 45},
      {"search", "foot:boots", 0, 0.8f, 0.4f},  // battlechancemul 0.5
      {"search", "neck:charm", 0, 0.6f, 0.7f},  // rewardchancemul 0.5
      {"search", "", 45, 0.f, 0.f},
      {"sneak", "", 50, -0.1f * 5 / 45, -0.3f * 5 / 45},
  };
  Enter();
  for (const auto& c : cases) {
    data().equipDic.clear();
    std::string equip = c.equip;
    if (!equip.empty()) Equip(equip.substr(0, equip.find(':')), equip.substr(equip.find(':') + 1));
    dungeon().roomCount = c.roomCount;
    EXPECT_NEAR(dungeon().GetBattleChance(c.choice), c.battle, 1e-5)
        << c.choice << " " << c.equip << " " << c.roomCount;
    EXPECT_NEAR(dungeon().GetRewardChance(c.choice), c.reward, 1e-5)
        << c.choice << " " << c.equip << " " << c.roomCount;
  }
}

TEST_F(DungeonRulesTest, EnteringStartsOnFloorOneAtTheGate) {
  Enter(1);
  EXPECT_TRUE(dungeon().inDungeon);
  EXPECT_EQ(dungeon().dungeonType, 1);
  EXPECT_EQ(dungeon().stairCount, 1);
  EXPECT_EQ(dungeon().roomCount, 1);
  EXPECT_EQ(dungeon().state, DungeonUIState::DungeonCome);
  EXPECT_EQ(game().curPlaceId, "dunguen");
}

TEST_F(DungeonRulesTest, AFloorSearchedFortyFiveTimesOnlyHoldsTheKey) {
  Enter();
  for (bool key : {false, true}) {
    if (key) Bag("dungeonKey", 1);
    for (int i = 0; i < 200; ++i) {
      dungeon().roomCount = 45 + i % 3;
      EXPECT_FALSE(dungeon().GetBattleChance("search") > 0);
      dungeon().roomCount = 44 + i % 3;  // the room about to be entered is the 45th or later
      dungeon().GetNewRoom("search");
      EXPECT_EQ(dungeon().state,
                key ? DungeonUIState::DungeonEmpty : DungeonUIState::DungeonGetKey);
    }
  }
}

TEST_F(DungeonRulesTest, MovingOnSpendsTwoHoursAndMayStartABattle) {
  Enter();
  int battles = 0;
  CombatHooks::Instance().showBattle = [&] { ++battles; };
  const float hour = game().hour;
  Draws({0.05f});  // below the search odds: a battle
  dungeon().HandleChoice("search");
  EXPECT_EQ(battles, 1);
  EXPECT_TRUE(battle().inBattle);
  EXPECT_EQ(battle().monsterData.id, "skyImp");
  WaitAll();
  EXPECT_FLOAT_EQ(game().hour, hour + 2);
  // Running away draws the next room with the sneak odds at once.
  battle().ReleaseBattle();
  Fight(Monster("rat"));
  const int rooms = dungeon().roomCount;
  Draws({0.0f});  // rat: chasechance 0
  EXPECT_TRUE(battle().HandleRun());
  EXPECT_EQ(dungeon().roomCount, rooms + 1);
}

TEST_F(DungeonRulesTest, TreasureComesFromEveryBandAtAndAboveTheFloor) {
  struct Case {
    int floor;
    OrderedDic<std::string, int> expected;
  };
  // Every fixture treasure has chance 1: band 1 gives 2 wood, band 2 one gem, band 3 has no row.
  const Case cases[] = {
      {1, {{"wood", 2}}},
      {10, {{"wood", 2}}},
      {11, {{"gem", 1}, {"wood", 2}}},
      {20, {{"gem", 1}, {"wood", 2}}},
      {21, {{"gem", 1}, {"wood", 2}}},
  };
  Enter();
  for (const auto& c : cases) {
    EXPECT_EQ(dungeon().GetReward(c.floor), c.expected) << "floor " << c.floor;
  }
}

TEST_F(DungeonRulesTest, MonstersComeFromTheFloorsBandAndTheSearchStopsAtBandZero) {
  struct Case {
    int type;
    int floor;
    float strongRoll;      // below 0.1: one band deeper, and "upper"
    const char* expected;  // "" for no monster
    bool upper;
  };
  const Case cases[] = {
      {0, 5, 0.5f, "skyImp", false},   {0, 10, 0.05f, "harpy", true},
      {0, 15, 0.5f, "harpy", false},   {0, 25, 0.5f, "harpy", false},  // band 3 has no row: band 2
      {0, 50, 0.5f, "skyLord", false},                                 // the last floor is band 0
      {1, 15, 0.5f, "fireImp", false},                                 // band 2 has no row: band 1
      {2, 5, 0.5f, "", false},  // a type without rows has no monster
  };
  for (const auto& c : cases) {
    Enter(c.type);
    dungeon().stairCount = c.floor;
    if (c.floor < dungeon().GetDungeonLayer()) Draws({c.strongRoll});
    Draws({0.5f, 0.0f});  // the monster of the row, then the prefix count: none but "upper"
    std::optional<MonsterData> m = dungeon().GetDungeonBattle();
    if (std::string(c.expected).empty()) {
      EXPECT_FALSE(m) << "type " << c.type << " floor " << c.floor;
      continue;
    }
    ASSERT_TRUE(m) << "type " << c.type << " floor " << c.floor;
    EXPECT_EQ(m->id, c.expected) << "floor " << c.floor;
    EXPECT_EQ(m->HasPrefix("upper"), c.upper) << "floor " << c.floor;
  }
}

TEST_F(DungeonRulesTest, EveryTenthFloorGivesNoRandomPrefixes) {
  for (int floor : {10, 20, 30}) {
    for (float r : {0.0f, 0.5f, 1.0f}) {
      Draws({r});
      EXPECT_TRUE(DungeonManager::DrawPrefixes(floor, false).empty()) << floor;
      Draws({r});
      EXPECT_EQ(DungeonManager::DrawPrefixes(floor, true), std::vector<std::string>{"upper"})
          << floor;
    }
  }
  // Floor 9 with the top roll: k = 4 draws; repeats are dropped.
  Draws({1.0f});
  random_->PushInt(1);
  random_->PushInt(1);
  random_->PushInt(2);
  random_->PushInt(5);
  EXPECT_EQ(DungeonManager::DrawPrefixes(9, false),
            (std::vector<std::string>{"atk", "agile", "def"}));
}

TEST_F(DungeonRulesTest, TrappedTreasureDamageAndAmountGrowWithTheFloor) {
  struct Case {
    int floor;
    float springRoll;
    float damageRoll;
    int damage;
    int amount;
  };
  const Case cases[] = {
      {1, 0.1f, 1.0f, 10, 2},  // at most 10 on floor 1
      {1, 0.6f, 0.0f, 0, 2},   // it does not go off
      {2, 0.1f, 1.0f, 19, 3},
      {40, 0.1f, 0.5f, 50, 4},  // 40^0.2 + 1 = 3.09
  };
  Enter();
  for (const auto& c : cases) {
    dungeon().stairCount = c.floor;
    SetState("hp", 100);
    Draws({0.1f, c.springRoll});
    if (c.springRoll < 0.5f) Draws({c.damageRoll});
    dungeon().ActTrap();
    EXPECT_EQ(dungeon().state, DungeonUIState::DungeonTrap);
    EXPECT_EQ(dungeon().trapDamage, c.damage) << "floor " << c.floor;
    EXPECT_EQ(dungeon().trapAmount, c.amount) << "floor " << c.floor;
    EXPECT_TRUE(dungeon().itemDic.empty());
    dungeon().ActBtn();
    EXPECT_EQ(dungeon().state, DungeonUIState::DungeonTrapAfter);
    EXPECT_EQ(State("hp"), 100 - c.damage);
    EXPECT_EQ(dungeon().itemDic.at(dungeon().trapItem), c.amount);
  }
}

TEST_F(DungeonRulesTest, TheRopeLeadsDownToTheDeepestFloorAtHalfAnHourAFloor) {
  struct Case {
    int type;
    int from;
    int deepest;
    int to;
    float hours;
  };
  const Case cases[] = {
      {0, 3, 40, 40, 18},
      {5, 1, 99, 99, 20},  // at most 20 hours
      {0, 3, 40, 4, 0},
      {0, 3, 40, 2, 0},  // the slider never goes up: floor 4 it is
  };
  for (const auto& c : cases) {
    StartGame();
    Enter(c.type);
    game().SetDungeonDeepset(c.type, c.deepest);
    dungeon().stairCount = c.from;
    Bag("dungeonRope", 1);
    ASSERT_TRUE(dungeon().CanUseRope());
    dungeon().HandleChoice("dungeonRope");
    EXPECT_EQ(dungeon().state, DungeonUIState::DungeonRope);
    EXPECT_EQ(dungeon().ropeFloor, c.deepest);
    dungeon().SetRopeFloor(static_cast<float>(c.to) - 0.5f);  // rounded up
    const float before = game().hour + 24 * game().day;
    EXPECT_EQ(dungeon().RopeGo(), "");
    WaitAll();
    EXPECT_EQ(dungeon().stairCount, std::max(c.to, c.from + 1));
    EXPECT_EQ(BagCount("dungeonRope"), 0);
    EXPECT_NEAR(game().hour + 24 * game().day - before, c.hours, 1e-4) << c.from << "->" << c.to;
    EXPECT_EQ(game().GetDungeonDeepset(c.type), c.deepest);  // never lowered
  }
}

TEST_F(DungeonRulesTest, KeysOpenTheWayDownAndLockedChestsKeepThem) {
  Enter();
  EXPECT_FALSE(dungeon().CanGoDown());
  Bag("dungeonKey", 1);
  dungeon().state = DungeonUIState::DungeonUseKey;
  dungeon().ActBtn();
  EXPECT_EQ(dungeon().state, DungeonUIState::DungeonUseKeyAfter);
  EXPECT_EQ(dungeon().itemDic.at("wood"), 2);
  EXPECT_EQ(BagCount("dungeonKey"), 1);
  ASSERT_TRUE(dungeon().CanGoDown());
  EXPECT_EQ(dungeon().HandleChoice("downStair"), "");
  EXPECT_EQ(dungeon().stairCount, 2);
  EXPECT_EQ(dungeon().roomCount, 1);  // the first room of a floor is entered at once
  EXPECT_EQ(BagCount("dungeonKey"), 0);
  EXPECT_EQ(game().GetDungeonDeepset(0), 2);
}

TEST_F(DungeonRulesTest, TheLastFloorHasNoWayDown) {
  Enter(3);  // Deep: 40 floors
  dungeon().stairCount = 40;
  Bag("dungeonKey", 1);
  const float hour = game().hour;
  EXPECT_EQ(dungeon().HandleChoice("downStair"), "This is the deepest floor.");
  WaitAll();
  EXPECT_EQ(game().hour, hour);
  EXPECT_EQ(BagCount("dungeonKey"), 1);
  EXPECT_FALSE(dungeon().CanGoDown());
}

TEST_F(DungeonRulesTest, SellersTradeAtTheSharedValueRules) {
  Enter();
  Skill("seller", 0);
  random_->PushInt(0);
  dungeon().GetRandomSeller();
  ASSERT_EQ(dungeon().state, DungeonUIState::DungeonSeller);
  EXPECT_EQ(dungeon().sellerGive, "gem");
  EXPECT_EQ(dungeon().sellerMax, 1);
  EXPECT_EQ(dungeon().SellerReply(), "Gem dealer\nWant Gem? Put your goods here to trade.");
  // 33 wood (330) and one bread (7): 337 x 0.75 = 252.75 -> 253, worth two gems, capped at one.
  Bag("wood", 33);
  Bag("bread", 1);
  game().UseItem("wood", 33, ItemUseSource::Bag);
  dungeon().AddItem("wood", 33);
  EXPECT_EQ(dungeon().quote.kind, TradeQuote::Kind::Capped);
  EXPECT_EQ(dungeon().quote.amount, 1);
  EXPECT_NE(dungeon().SellerReply().find("That's all the Gem I have."), std::string::npos);
  // Moving on hands the offer back rather than leaving it with the seller.
  Draws({0.99f, 0.99f, 0.0f, 0.99f});
  dungeon().HandleChoice("sneak");
  EXPECT_EQ(BagCount("wood"), 33);
}

TEST_F(DungeonRulesTest, ASellerDealTurnsTheOfferIntoGoods) {
  Enter();
  Skill("seller", 1);  // cap 2
  random_->PushInt(0);
  dungeon().GetRandomSeller();
  dungeon().AddItem("wood", 20);  // 200 x 0.75 = 150: one gem
  EXPECT_EQ(dungeon().quote.amount, 1);
  dungeon().AddItem("wood", 7);  // 270 x 0.75 = 202.5 -> 202: two
  EXPECT_EQ(dungeon().quote.kind, TradeQuote::Kind::Give);
  dungeon().Deal();
  EXPECT_EQ(dungeon().state, DungeonUIState::DungeonSellerDeal);
  EXPECT_EQ(dungeon().itemDic, (OrderedDic<std::string, int>{{"gem", 2}}));
  // The deal goes into the journal (the key stands for the text in these tests).
  ASSERT_FALSE(game().journal.empty());
  EXPECT_EQ(game().journal.entries().back().day, game().day);
  dungeon().TakeAll();
  EXPECT_EQ(BagCount("gem"), 2);
}

TEST_F(DungeonRulesTest, TheHomeRoomEndsTheRunAtHome) {
  Enter();
  dungeon().state = DungeonUIState::DungeonHome;
  dungeon().ActBtn();
  EXPECT_FALSE(dungeon().inDungeon);
  EXPECT_EQ(game().curPlaceId, "home");
}

TEST_F(DungeonRulesTest, TheDeepestFloorsAndWeaponsReadBackAfterASaveAndAReload) {
  context_.SetService<platform::ISaveStore>(std::make_unique<platform::MemorySaveStore>());
  auto& archive = ArchiveManager::Instance();
  archive.curArchiveId = 2;
  Enter(4);
  dungeon().GetNewStair(7);
  data().weapon1 = "sword";
  data().weapon2 = "gun";
  ASSERT_TRUE(archive.SavePlayerData());
  // Whatever is in memory, loading the slot (still in the dungeon) reads the save back.
  data().dungeonDeepsetList.assign(6, 1);
  data().weapon1 = data().weapon2 = "noWeapon";
  archive.RestoeGameDataV2();
  EXPECT_FALSE(dungeon().inDungeon);  // a loaded game resumes outside the dungeon
  EXPECT_FALSE(IsShown("UIDungeon"));
  EXPECT_EQ(game().GetDungeonDeepset(4), 7);
  EXPECT_EQ(game().GetDungeonDeepset(0), 1);
  EXPECT_EQ(data().weapon1, "sword");
  EXPECT_EQ(data().weapon2, "gun");
}

}  // namespace
}  // namespace combat_test
