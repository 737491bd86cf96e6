// What the production screens change reads back from the save text of the game.
#include <gtest/gtest.h>

#include "facilities/production_rules.h"
#include "facilities/toilet_rules.h"
#include "facilities/trap_rules.h"
#include "facilities/ui_cooker.h"
#include "persistence/archive_sections.h"
#include "production_fixture.h"

namespace {

using home_test::ProductionTest;

// Fills the state partly through the screens and rules and partly by writing the data directly,
// turns it into save text, and applies that text to a game brought up again.
TEST_F(ProductionTest, ProductionStateReadsBackAfterSaveAndReload) {
  for (const char* b : {"cooker", "farm", "alco", "trap", "well"}) Built(b);
  Built("toilet", 2);
  Bag("apple", 5);
  Bag("water", 7);
  Bag("wheat", 4);
  Bag("potato", 3);
  // Cook two of three possible juices; leave the rest in the slots.
  UICooker::Instance().Show();
  // The taps move the stacks into the cooker's slots, and Plus1Btn raises the count from one to
  // two. Two juices use two of the five apples, which is why material1KV must read back as 3
  // apples.
  TapBagStack("apple");
  TapBagStack("water");
  ASSERT_TRUE(Press("UICooker/Recipe/CountRow/Plus1Btn"));
  ASSERT_TRUE(Press("UICooker/Recipe/CookBtn"));
  WaitAll();
  Bag("water", 1);
  ASSERT_TRUE(ProductionRules::Start("farm", 1));
  WaitAll();
  ASSERT_TRUE(TrapRules::Set(2));
  data().trapDataList.emplace_back("1", TrapRules::kCaughtSecond);
  ASSERT_TRUE(ToiletRules::Relieve());
  UICooker::Instance().Hide();
  TapBagStack("potato");  // nothing open: the stack stays
  data().marshGasTank.thingsList.emplace_back("potato", 3);
  data().marshGasTank.fertilizerCount = 2;
  data().wellWaterAmount = 17;
  // The hours pass before the snapshot, so whatever they change is in both the expected values and
  // the save text.
  game().AddTime(3);

  // This has to be a copy: a reference would follow the reload, and the comparisons below would
  // set the loaded data against itself.
  const PlayerData before = data();
  const std::string text = ArchiveSections(game()).GetGameArchiveString();
  game().BringUpGame([&](PlayerData&) { ArchiveSections(game()).ApplyGameArchive(text); });
  const PlayerData& after = data();
  EXPECT_EQ(after.cookerData, before.cookerData);
  EXPECT_EQ(after.cookerData.finishKV.bKey, "juice");
  EXPECT_EQ(after.cookerData.material1KV, (BrelkValue<std::string, int>{"apple", 3}));
  EXPECT_EQ(after.cropDataList, before.cropDataList);
  EXPECT_EQ(after.trapDataList, before.trapDataList);
  EXPECT_EQ(after.alcoDataList, before.alcoDataList);
  EXPECT_EQ(after.wellWaterAmount, 17);
  EXPECT_EQ(after.toiletShitAmount, 4);
  EXPECT_EQ(after.marshGasTank, before.marshGasTank);
  // Asserted first because at() throws on a missing key.
  ASSERT_TRUE(after.coolDownDic.contains("shit"));
  EXPECT_FLOAT_EQ(after.coolDownDic.at("shit"), before.coolDownDic.at("shit"));
  EXPECT_EQ(after.buildingUpdateDic.at("toilet"), 2);
}

}  // namespace
