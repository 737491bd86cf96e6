// Levels, lists, capacities and the bring-up of a game.
#include <gtest/gtest.h>

#include "core/core_fixture.h"
#include "data/global_function.h"

// Calls the game manager directly, without any screens, and checks what it writes to the player's
// record. The tests share one pattern: set up the record by hand, make one call, then compare
// lists, levels or capacities. Capacities are kept values, worked out from buildings and research,
// so a change to the record shows in them only after a recompute. Hooks are replaced with small
// functions that note when they ran, which lets the tests check the order of steps.
class GameStateTest : public CoreTest {};

TEST_F(GameStateTest, NewGameHasBaseCapacitiesAndResearchRaisesTheBagAtOnce) {
  EXPECT_EQ(game().bagSize, 12);
  EXPECT_EQ(game().bigBoxSize, 16);
  EXPECT_EQ(game().trapSize, 2);
  EXPECT_EQ(game().cropSize, 2);
  EXPECT_EQ(game().alcoSize, 2);

  game().AddScience("bag1");
  // Bag research adds its place to the base of 12 in the same call.
  EXPECT_EQ(game().bagSize, 13);
  // Other research only counts when the capacities are recomputed.
  game().AddScience("trapSize1");
  EXPECT_EQ(game().trapSize, 2);
  game().InitTrapSize();
  EXPECT_EQ(game().trapSize, 3);
}

TEST_F(GameStateTest, CapacitiesFollowBuildingsAndResearchAfterALoad) {
  // The callback fills the new record before the capacities are worked out, so they already
  // reflect it. Two bag researches give 12 + 2 = 14, and a level 2 big box holds 24 instead of 16.
  game().BringUpGame([](PlayerData& d) {
    d.buildingUpdateDic = {{"bigBox", 2}};
    d.scienceList = {"bag1", "bag2", "farm1", "alco1", "trapSize1"};
  });
  EXPECT_EQ(game().bagSize, 14);
  EXPECT_EQ(game().bigBoxSize, 24);
  EXPECT_EQ(game().trapSize, 3);
  EXPECT_EQ(game().cropSize, 3);
  EXPECT_EQ(game().alcoSize, 3);
}

TEST_F(GameStateTest, BringUpInstallsAFreshRecordThenUpdatesQuestsShowsTheScreenAndReleases) {
  data().eventList = {"old"};
  std::vector<std::string> order;
  // The bag size is noted at the moment the quests are updated. Reading 13 rather than 12 proves
  // that the capacities were recomputed first.
  game().hooks.updateQuests = [&] { order.push_back("quests:" + std::to_string(game().bagSize)); };
  game().hooks.showMainScreen = [&] { order.push_back("main"); };
  game().hooks.releaseDungeonAndBattle = [&] { order.push_back("release"); };
  game().BringUpGame([&](PlayerData& d) {
    // The old events are gone before the callback runs, so a loader can fill the record without
    // clearing it.
    EXPECT_TRUE(d.eventList.empty());
    d.scienceList = {"bag1"};
    game().day = 16;
  });
  EXPECT_EQ(order, (std::vector<std::string>{"quests:13", "main", "release"}));
  EXPECT_EQ(game().curSeason, "summer");  // a save loaded on day 16 shows summer at once
}

TEST_F(GameStateTest, ABroughtUpGameIsAtHomeWhereverTheLastOneWas) {
  // The last character died at the camp; the new game (or a slot load) starts at home.
  game().curPlaceId = "camp";
  game().BringUpGame([](PlayerData&) {});
  EXPECT_EQ(game().curPlaceId, "home");
}

TEST_F(GameStateTest, ScienceLevelCountsResearchedRowsOfOneType) {
  EXPECT_EQ(game().GetScienceLevel("durableUpdate"), 0);
  game().AddScience("dur1");
  game().AddScience("dur1");  // appended again, but the row counts once
  EXPECT_EQ(data().scienceList.size(), 2u);
  // The level counts matching rows of the science table, not entries in the list, so a repeated id
  // cannot raise it.
  EXPECT_EQ(game().GetScienceLevel("durableUpdate"), 1);
  game().AddScience("dur2");
  EXPECT_EQ(game().GetScienceLevel("durableUpdate"), 2);
  EXPECT_EQ(game().GetScienceLevel("noSuchType"), 0);
}

// A missing entry reads as zero instead of failing, so callers need not check whether something
// was ever recorded. The first added building level then gives 1.
TEST_F(GameStateTest, LevelsOfThingsNeverRecordedAreZero) {
  EXPECT_EQ(game().GetSkillLevel("manage"), 0);
  EXPECT_EQ(game().GetBuindingLevel("well"), 0);
  EXPECT_EQ(game().GetDurable("axe"), 0);
  game().AddBuildingLevel("well");
  EXPECT_EQ(game().GetBuindingLevel("well"), 1);
  game().AddBuildingLevel("well");
  EXPECT_EQ(game().GetBuindingLevel("well"), 2);
}

TEST_F(GameStateTest, AddSkillLevelCreatesTheSkillAndMarksTheSkillButton) {
  int marks = 0;
  // Only calls that turn the mark on are counted, and each gain in level makes one, whatever its
  // size.
  game().hooks.showSkillRedPoint = [&](bool show) { marks += show ? 1 : 0; };
  game().AddSkillLevel("manage", 2);
  game().AddSkillLevel("manage", 1);
  EXPECT_EQ(game().GetSkillLevel("manage"), 3);
  EXPECT_EQ(marks, 2);
}

TEST_F(GameStateTest, EventsAndPlacesAreRecordedOnce) {
  game().AddEvent("guide");
  game().AddEvent("guide");
  EXPECT_EQ(data().eventList, (std::vector<std::string>{"guide"}));
  game().AddNewPlace("forest");
  // The stock is cut to 1 and the new mark removed so that the second opening has something to
  // restore.
  data().placeDataDic.at("forest").resList[0].bValue = 1;
  data().placeDataDic.at("forest").isNew.clear();
  // Opening it again refreshes its contents but lists (and saves) it once.
  game().AddNewPlace("forest");
  EXPECT_EQ(data().placeList, (std::vector<std::string>{"forest"}));
  EXPECT_FLOAT_EQ(data().placeDataDic.at("forest").resList[0].bValue, 20.f);
  EXPECT_EQ(data().placeDataDic.at("forest").isNew, "new");
}

TEST_F(GameStateTest, NewPlaceStartsWithItsResourcesMonstersAndThings) {
  game().AddNewPlace("forest");
  const PlayerPlaceData& place = data().placeDataDic.at("forest");
  EXPECT_EQ(place.isNew, "new");
  EXPECT_EQ(place.resList, (BrelkWeightList{{"tree", 20.f}, {"herb", 10.f}}));
  EXPECT_EQ(place.mstList, (BrelkWeightList{{"wolf", 4.f}}));
  // Amounts are fractional, and 2.5 must arrive without being rounded.
  EXPECT_EQ(place.thingsList, (BrelkWeightList{{"apple", 3.f}, {"wood", 2.5f}}));
}

TEST_F(GameStateTest, DungeonDepthBeyondTheListReadsOneAndIgnoresWrites) {
  data().dungeonDeepsetList = {1, 4, 1};
  EXPECT_EQ(game().GetDungeonDeepset(1), 4);
  // The list has places 0 to 2. An index of 3 or -1 falls outside it and reads as 1, the depth of
  // a dungeon not yet explored.
  EXPECT_EQ(game().GetDungeonDeepset(3), 1);
  EXPECT_EQ(game().GetDungeonDeepset(-1), 1);
  // This write is dropped and does not lengthen the list, while the next one, to the last place,
  // goes through.
  game().SetDungeonDeepset(3, 9);
  game().SetDungeonDeepset(2, 7);
  EXPECT_EQ(data().dungeonDeepsetList, (std::vector<int>{1, 4, 7}));
}

// The limit is on different ids, not on amounts. Adding to an id already present raises its entry,
// so the apples become 3 + 4 = 7 and keep their place at the front.
TEST_F(GameStateTest, MarshGasTankTakesAtMostFiveDifferentIds) {
  for (const char* id : {"apple", "meat", "stew", "wheat"}) {
    ASSERT_TRUE(game().AddItemToMarshGas(id, 3));
  }
  EXPECT_TRUE(game().AddItemToMarshGas("water", 2));  // the fifth id
  EXPECT_FALSE(game().AddItemToMarshGas("wood", 1));  // a sixth is refused
  EXPECT_TRUE(game().AddItemToMarshGas("apple", 4));  // a present id always fits
  const auto& things = data().marshGasTank.thingsList;
  ASSERT_EQ(things.size(), 5u);
  EXPECT_EQ(things[0], (BrelkValue<std::string, int>{"apple", 7}));
  EXPECT_EQ(things[4], (BrelkValue<std::string, int>{"water", 2}));
}

// One row of the table below: the research done, the seller skill level and the trade limit they
// should give for wood.
struct TradeMaxCase {
  std::vector<std::string> science;
  int seller;
  int expected;
};

class TradeMaxTest : public CoreTest, public ::testing::WithParamInterface<TradeMaxCase> {};

TEST_P(TradeMaxTest, RoundsHalvesToEven) {
  const auto& c = GetParam();
  data().scienceList = c.science;
  // Level 0 leaves the skill out of the record altogether, so those cases also cover a character
  // who never learned it.
  if (c.seller > 0) data().skillDic["seller"] = c.seller;
  const TradeData* wood = DBManager::Instance().GetTradeData("wood");  // max 5
  ASSERT_NE(wood, nullptr);
  EXPECT_EQ(game().GetTradeMaxAmount(*wood), c.expected);
}

// The first research multiplies the base by 1.5, which makes 5 into 7.5. The last case adds the
// second research and a seller level to reach 20.
INSTANTIATE_TEST_SUITE_P(Cases, TradeMaxTest,
                         ::testing::Values(TradeMaxCase{{}, 0, 5},
                                           TradeMaxCase{{"beaconMax1"}, 0, 8},  // 7.5 -> 8
                                           TradeMaxCase{{"beaconMax1", "beaconMax2"}, 1, 20}));

// Rounding halves upwards would also give 8 for 7.5 in the cases above, but it would turn 4.5 into
// 5. Only this case tells the two rules apart.
TEST_F(GameStateTest, TradeMaxRoundsAHalfDownToTheEvenNeighbour) {
  data().scienceList = {"beaconMax1"};
  TradeData offer;
  offer.max = 3;  // 1.5 x 3 = 4.5 -> 4
  EXPECT_EQ(game().GetTradeMaxAmount(offer), 4);
}

TEST_F(GameStateTest, DefaultTradesOpenForTwoHundredHours) {
  // One trade is a default and one is not. The default is raised from 3 back to 200 hours and the
  // other keeps its 10, while five missing trades are added to make seven.
  data().tradeDic = {{"wood", 3}, {"springApple", 10}};
  game().InitDefaultTradeData();
  EXPECT_EQ(data().tradeDic.size(), 7u);
  EXPECT_EQ(data().tradeDic.at("wood"), 200);
  EXPECT_EQ(data().tradeDic.at("springApple"), 10);
  EXPECT_EQ(data().tradeDic.at("wheat_ads"), 200);
}

TEST_F(GameStateTest, EquipListSkipsIdsWithoutARecordAndKeepsSlotOrder) {
  data().equipDic["body"] = {"coat", 1};
  // The hat has no row in the item table, so it is left out of the list rather than appearing as a
  // null entry that callers would have to guard against.
  data().equipDic["head"] = {"noSuchHat", 1};
  data().equipDic["neck"] = {"ring", 1};
  const auto& list = data().GetEquipList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->id, "coat");
  EXPECT_EQ(list[1]->id, "ring");
  data().equipDic.erase("body");
  // The list is built from the slots as they are at the call, so taking off the coat leaves only
  // the ring.
  EXPECT_EQ(data().GetEquipList().size(), 1u);
}

TEST_F(GameStateTest, SevenDayGiftRecordsTheFirstClaimDateOnly) {
  auto clock = std::make_unique<platform::FixedClock>();
  // The context takes ownership of the clock below. The plain pointer is kept so the test can
  // still move the time, and it is good only while the context holds that clock.
  auto* fixed = clock.get();
  fixed->SetLocal({2024, 3, 9, 10, 0, 0});
  context_.SetClock(std::move(clock));
  game().GetSevenDayGift(1);
  fixed->SetLocal({2024, 3, 10, 10, 0, 0});
  // Claiming the same gift again a day later must not move its date. The second gift is claimed on
  // that later day and gets it.
  game().GetSevenDayGift(1);
  game().GetSevenDayGift(2);
  EXPECT_EQ(data().sevenDayGiftDic.at(1), BrelkDate(9, 3, 2024));
  EXPECT_EQ(data().sevenDayGiftDic.at(2), BrelkDate(10, 3, 2024));
}

TEST_F(GameStateTest, ArchiveTitleShowsSeasonDayTimeAndGeneration) {
  // The generation text ends in a space because the title joins its parts without adding any. The
  // season comes in brackets directly before the day.
  Localization::Instance().SetTexts({{"spring", "Spring"},
                                     {"season_day", "Day {0} {1}"},
                                     {"time_10", "morning"},
                                     {"generation", "Gen {0} "}});
  game().day = 3;
  game().hour = 7.5f;
  // Hour 7.5 falls in the part of the day named by the key time_10. The first title has no
  // generation part, which appears once the number is 2.
  EXPECT_EQ(game().GetCurArchiveTitle(), "[Spring]Day 3 morning");
  data().generation = 2;
  EXPECT_EQ(game().GetCurArchiveTitle(), "Gen 2 [Spring]Day 3 morning");
}

TEST_F(GameStateTest, PlaceChangePublishesPlaysTheDoorAndOpensTheRobberAtHome) {
  EventCounter placeChanges;
  Listen(GameEvents::kPlaceChange, placeChanges);
  std::vector<std::string> sounds;
  int robberOpened = 0;
  game().hooks.playSound = [&](const std::string& s) { sounds.push_back(s); };
  game().hooks.openRobber = [&] { ++robberOpened; };

  game().PlaceChange("forest");
  EXPECT_EQ(game().curPlaceId, "forest");
  game().PlaceChange("home");
  // Coming home with nothing stolen does not open the robber. The player must leave and return
  // after the theft is recorded for it to open.
  EXPECT_EQ(robberOpened, 0);
  data().robberData.stoledDic["apple"] = 2;
  game().PlaceChange("forest");
  game().PlaceChange("home");
  EXPECT_EQ(robberOpened, 1);
  EXPECT_EQ(placeChanges.count, 4);
  // Leaving home plays the opening sound and arriving plays the closing one, so two round trips
  // give two of each.
  EXPECT_EQ(sounds, (std::vector<std::string>{"door", "door_closed", "door", "door_closed"}));
}

TEST_F(GameStateTest, RedPointsForReadyCropsBrewsAndCatches) {
  EXPECT_FALSE(game().CheckRedPoint("farm"));
  // The first crop is one step short of ready at 9 and the second is further behind. Raising the
  // first to 10 is enough, as a single ready crop sets the mark.
  data().cropDataList = {{"1", 9}, {"2", 5}};
  EXPECT_FALSE(game().CheckRedPoint("farm"));
  data().cropDataList[0].bValue = 10;
  EXPECT_TRUE(game().CheckRedPoint("farm"));
  data().alcoDataList = {{"1", 8}};
  EXPECT_TRUE(game().CheckRedPoint("alco"));
  // A trap with the value 2 is still waiting and one with 1 has a catch. One catch among waiting
  // traps is enough.
  data().trapDataList = {{"1", 2}};
  EXPECT_FALSE(game().CheckRedPoint("trap"));
  data().trapDataList.push_back({"2", 1});
  EXPECT_TRUE(game().CheckRedPoint("trap"));
  // A place with nothing to collect in this way reads false rather than failing.
  EXPECT_FALSE(game().CheckRedPoint("well"));
}

TEST_F(GameStateTest, StartInstallsAFreshRecordAndHandsOverToTheSaveSlots) {
  data().eventList = {"old"};
  int started = 0;
  // The hook checks the record from inside the call, which proves that it was replaced before the
  // save slots take over.
  game().hooks.startGame = [&] {
    EXPECT_TRUE(data().eventList.empty());
    ++started;
  };
  game().Start();
  EXPECT_EQ(started, 1);
  // The hook may be unset, and Start must then skip it, since calling an empty function would
  // throw.
  game().hooks.startGame = nullptr;
  game().Start();  // nobody to hand over to: nothing else happens
  EXPECT_EQ(started, 1);
}

TEST_F(GameStateTest, WithoutASoundHookTheDoorPlaysThroughTheSoundPlayer) {
  // Effects left over from the setup are thrown away first, so whatever is found afterwards comes
  // from the change of place.
  context_.effects().Drain();
  game().PlaceChange("forest");
  std::string played;
  for (const auto& effect : context_.effects().Drain()) {
    // Sound data is gathered into one string, so the check does not depend on how many effects
    // there were or in what order.
    if (effect.kind == "sound") played += effect.data.dump();
  }
  EXPECT_NE(played.find("door"), std::string::npos) << played;
}
