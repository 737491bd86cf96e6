// Queries of the game database over the fixture tables.
#include <gtest/gtest.h>

#include "data/db_manager.h"
#include "data_fixture.h"
#include "platform/random.h"

namespace {

// Adds nothing to FixtureDbTest beyond a suite name. Its SetUp loads the fixture tables before
// each test, so a test may replace them without disturbing the next.
class DbManagerTest : public FixtureDbTest {};

TEST_F(DbManagerTest, LookupsById) {
  // ASSERT stops the test here on null, because the next line follows the pointer.
  ASSERT_NE(db().GetItemData("axe"), nullptr);
  EXPECT_EQ(db().GetItemData("axe")->durable, 40);
  EXPECT_EQ(db().GetItemData("nothing"), nullptr);
  // The tables write 0 for nothing, so a cell holding it can be looked up directly and gives null
  // like an unknown id.
  EXPECT_EQ(db().GetItemData("0"), nullptr);
  EXPECT_EQ(db().GetItemDataByName("Fish soup")->id, "soup");
  // Names are compared with their case; Fish soup is found and fish soup is not.
  EXPECT_EQ(db().GetItemDataByName("fish soup"), nullptr);
  EXPECT_EQ(db().GetPlaceData("forest")->timeneed, 2.0f);
  EXPECT_EQ(db().GetMstData("bear")->maxhp, 80);
  EXPECT_EQ(db().GetMagicTableData("staff")->require, "iron:2");
  EXPECT_EQ(db().GetBuildingData("cooker")->name, "Cooker");
  EXPECT_EQ(db().GetBuildingData("castle"), nullptr);
  EXPECT_EQ(db().GetSkillData("manage")->cost, 10);
  EXPECT_EQ(db().GetPrefixData("upper")->buff, 0.5f);
  EXPECT_EQ(db().GetTradeData("wood")->give, "wood");
  EXPECT_EQ(db().GetScienceTableData("bag2")->science, "bag1");
}

// These tables have whole numbers as ids but are asked by text. Text that is no number, or is
// empty, must give null instead of an error. Recipes are the exception here and take the number
// itself.
TEST_F(DbManagerTest, IntTablesAreLookedUpByTheirDecimalText) {
  ASSERT_NE(db().GetCropData("9"), nullptr);
  EXPECT_EQ(db().GetCropData("9")->itemget, "herb");
  EXPECT_EQ(db().GetCropData("1")->itemget, "bread");
  EXPECT_EQ(db().GetCropData("2"), nullptr);
  EXPECT_EQ(db().GetCropData("nine"), nullptr);
  EXPECT_EQ(db().GetCropData(""), nullptr);
  EXPECT_EQ(db().GetAlcoData("1")->itemamount, 3);
  EXPECT_EQ(db().GetTrapData("1")->itemget, "fur:1,fish:2");
  EXPECT_EQ(db().GetCookData(3)->itemid, "pie");
  EXPECT_EQ(db().GetCookData(4), nullptr);
}

// The fixtures hold two rows for sleepPlace level 1, and the earlier one is returned. Cooker is a
// known building without upgrade rows, which gives null just as a level beyond the last does.
TEST_F(DbManagerTest, FirstBuildingUpdateRowWins) {
  const BuildingUpdateData* row = db().GetBuildingUpdateData("sleepPlace", 1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->id, "bedUp1");
  EXPECT_EQ(db().GetBuildingUpdateData("sleepPlace", 2)->id, "bedUp2");
  EXPECT_EQ(db().GetBuildingUpdateData("sleepPlace", 3), nullptr);
  EXPECT_EQ(db().GetBuildingUpdateData("cooker", 1), nullptr);
}

// A backslash followed by n in the table becomes a real line break. The path in d_2 shows the
// limit: its backslashes before p and t stay, although t would be a tab in many notations.
TEST_F(DbManagerTest, MissionDialogueGetsLineBreaksOtherBackslashesStay) {
  const MissionData* guide = db().GetMissionData("guide");
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->d_1, "Hello\nworld");
  EXPECT_EQ(guide->d_2, "C:\\path\\tmp\n");
  // Only the dialogue is treated; a description keeps what the table says.
  EXPECT_EQ(db().GetItemData("axe")->desc, "An axe.");
}

// Amounts are asked by place and monster together. A monster that does not live there and a place
// that does not exist both give 0, so callers need no check of their own.
TEST_F(DbManagerTest, BalancedMonsterAmounts) {
  EXPECT_EQ(db().GetPlaceMstBalancedAmount("forest", "wolf"), 3);
  EXPECT_EQ(db().GetPlaceMstBalancedAmount("forest", "bear"), 1);
  EXPECT_EQ(db().GetPlaceMstBalancedAmount("forest", "dragon"), 0);
  // Places whose mst yields no pairs ("0", or an empty cell) give 0 for every monster.
  EXPECT_EQ(db().GetPlaceMstBalancedAmount("lake", "wolf"), 0);
  EXPECT_EQ(db().GetPlaceMstBalancedAmount("cave", "wolf"), 0);
  EXPECT_EQ(db().GetPlaceMstBalancedAmount("nowhere", "wolf"), 0);
}

TEST_F(DbManagerTest, CookIngredientLists) {
  const auto& dic = db().CookDataDic();
  EXPECT_EQ(dic.at(1), (std::vector<std::string>{"fish", "water"}));
  // The recipe keeps fish twice: it is a list of ingredients, not a set.
  EXPECT_EQ(dic.at(2), (std::vector<std::string>{"fish", "fish"}));
  EXPECT_EQ(db().ItemDataDic().size(), db().GetItemDataArray().size());
}

// The order of the rows is part of the result, so reordering a table changes what callers see
// first. A place without resources gives an empty list.
TEST_F(DbManagerTest, ListsInTableOrder) {
  auto forest = db().GetPlaceResourceDataList("forest");
  ASSERT_EQ(forest.size(), 2u);
  EXPECT_EQ(forest[0]->id, "forestWood");
  EXPECT_EQ(forest[1]->id, "forestHerb");
  EXPECT_TRUE(db().GetPlaceResourceDataList("home").empty());

  auto bags = db().GetScienceTableDataListByType("bagSizeBonus");
  ASSERT_EQ(bags.size(), 2u);
  EXPECT_EQ(bags[0]->id, "bag1");
  EXPECT_EQ(bags[1]->id, "bag2");
  EXPECT_EQ(db().GetTradeDataArray().size(), 1u);
  EXPECT_EQ(db().GetPlaceDataArray().front().id, "home");
}

// The first argument is the level and the second the dungeon type, so (1, 1) is Fire and finds
// fur. A level with no row gives null, while a row without rewards gives a layer whose list is
// empty.
TEST_F(DbManagerTest, ParsedDungeonLayers) {
  const ParseDungeonData* layer = db().GetDungeonData(1, 0);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->id, 2);  // the first row of (level 1, Sky), not the later one
  EXPECT_EQ(layer->mstList, (BrelkWeightList{{"wolf", 2}, {"bear", 0.5f}}));
  ASSERT_EQ(layer->thingsList.size(), 2u);
  EXPECT_EQ(layer->thingsList[0].itemId, "wood");
  EXPECT_EQ(layer->thingsList[0].amount, 3);
  EXPECT_FLOAT_EQ(layer->thingsList[0].chance, 0.5f);
  EXPECT_EQ(layer->thingsList[1].itemId, "iron");
  EXPECT_TRUE(db().GetDungeonData(0, 0)->thingsList.empty());
  EXPECT_EQ(db().GetDungeonData(1, 1)->thingsList[0].itemId, "fur");
  EXPECT_EQ(db().GetDungeonData(2, 0), nullptr);
  EXPECT_EQ(db().GetDungeonDataList().size(), db().GetDungeonDataArray().size());
}

// The scripted numbers are handed out in order, and each is a position in the table, not an id: 2
// picks the row with id 5 and 0 picks the row with id 1.
TEST_F(DbManagerTest, Tips) {
  EXPECT_EQ(db().GetTipData(5)->tip, "Keep a spare axe.");
  EXPECT_EQ(db().GetTipData(3), nullptr);
  auto r = std::make_unique<platform::ScriptedRandom>();
  r->PushInt(2);
  r->PushInt(0);
  context_.SetRandom(std::move(r));
  EXPECT_EQ(db().GetRandomTipData()->id, 5);
  EXPECT_EQ(db().GetRandomTipData()->id, 1);
}

TEST_F(DbManagerTest, HandbookCounts) {
  EXPECT_EQ(db().ItemCount(), 14);
  EXPECT_EQ(db().MstCount(), 2);
  const auto& byType = db().ItemHandbookClassCounts();
  EXPECT_EQ(byType.at("met"), 4);
  EXPECT_EQ(byType.at("cooked"), 2);
  // A type without items has no entry at all, so reading it with at would throw.
  EXPECT_EQ(byType.count("art"), 0u);
}

// The hook is added after SetUp has loaded the tables, so that load is not counted. On the reload
// it already sees the new tables, which is why itemsSeen is 14. The bad Tips id then makes a load
// fail, and calls stays at 1.
TEST_F(DbManagerTest, LoadedHooksRunAfterEveryGoodLoad) {
  int calls = 0;
  int itemsSeen = 0;
  db().AddLoadedHook([&] {
    ++calls;
    itemsSeen = db().ItemCount();
  });
  ASSERT_TRUE(db().InitDateBase(FixtureTables()).ok());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(itemsSeen, 14);
  EXPECT_FALSE(db().InitDateBaseFromTexts({{"Tips", "id\ttip\nx\ty\n"}}).ok());
  EXPECT_EQ(calls, 1);
}

// Uses a context of its own and loads nothing. Queries must answer with null or an empty list
// before the first load, including the random tip, which has no row to choose from.
TEST(DbManagerDefaults, AnEmptyDatabaseAnswersNothing) {
  platform::AppContext context;
  auto& db = DBManager::Instance();
  EXPECT_FALSE(db.IsLoaded());
  EXPECT_EQ(db.GetItemData("wood"), nullptr);
  EXPECT_EQ(db.GetRandomTipData(), nullptr);
  EXPECT_TRUE(db.GetTradeDataArray().empty());
}

// Without an argument InitDateBase reads the shipped tables instead of the fixtures.
TEST(DbManagerDefaults, TheShippedTablesLoad) {
  // The real tables must always load; the validator goes further (required ids, languages).
  platform::AppContext context;
  LoadResult result = DBManager::Instance().InitDateBase();
  EXPECT_TRUE(result.ok()) << result.Summary();
}

}  // namespace
