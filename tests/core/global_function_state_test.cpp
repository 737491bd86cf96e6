// The requirement text every screen shows before an action, and travel time with equipment.
#include <gtest/gtest.h>

#include "core/core_fixture.h"
#include "data/global_function.h"

// Checks the text and the two results of GetRequireItemDesc: whether the whole list is met, and
// the tip for a list that is not. Item amounts come from the bag or the box, and state amounts
// from the player.
class RequirementTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Localization::Instance().SetTexts(
        {{"ps_name", "Stamina"}, {"hp_name", "Health"}, {"tip_not_conform_2", "Need more {0}"}});
  }
  // The call writes its verdict into conform_ and tip_, so both describe the latest Desc call
  // only.
  std::string Desc(const std::string& require, bool bagOnly, bool total, bool newLine = false) {
    return GlobalFunction::Instance().GetRequireItemDesc(require, bagOnly, total, conform_, tip_,
                                                         newLine);
  }
  bool conform_ = false;
  // Starts with a leftover text so that a met list has to clear it, not merely leave it alone.
  std::string tip_ = "stale";
};

TEST_F(RequirementTest, AMetListIsGreenWithNoTip) {
  data().bagItemCountList = {{"wood", 7}};
  EXPECT_EQ(Desc("wood:3,ps:5", true, false),
            "Wood<color=#12C31C>3</color> · Stamina<color=#12C31C>5</color>");
  EXPECT_TRUE(conform_);
  EXPECT_EQ(tip_, "");
}

// The held amount follows the slash outside the colour tag. States are rounded up before the
// comparison, so 4.2 meets a need of 5 while 3.9 counts as 4 and does not.
TEST_F(RequirementTest, TotalsShowWhatIsHeld) {
  data().bagItemCountList = {{"wood", 7}};
  EXPECT_EQ(Desc("wood:3", true, true), "Wood<color=#12C31C>3</color>/7");
  SetState("ps", 4.2f);
  EXPECT_EQ(Desc("ps:5", true, true), "Stamina<color=#12C31C>5</color>/5");  // 4.2 reads as 5
  EXPECT_TRUE(conform_);
  SetState("ps", 3.9f);
  EXPECT_EQ(Desc("ps:5", true, true), "Stamina<color=#FF0000>5</color>/4");
  EXPECT_FALSE(conform_);
}

// All three entries fail, and the tip names the last one, Health. The iron in the box does not
// help while only the bag counts; with the box included, wood is 1 + 5 = 6.
TEST_F(RequirementTest, TheLastUnmetEntryNamesTheTip) {
  data().bagItemCountList = {{"wood", 1}};
  data().bigBoxItemCountList = {{"wood", 5}, {"iron", 1}};
  SetState("hp", 2);
  std::string text = Desc("wood:3,iron:2,hp:5", true, false);
  EXPECT_EQ(text,
            "Wood<color=#FF0000>3</color> · Iron<color=#FF0000>2</color> · "
            "Health<color=#FF0000>5</color>");
  EXPECT_FALSE(conform_);
  EXPECT_EQ(tip_, "Need more Health");
  // Bag and box together hold enough wood.
  EXPECT_EQ(Desc("wood:3", false, true), "Wood<color=#12C31C>3</color>/6");
  EXPECT_TRUE(conform_);
}

// A skipped key leaves no separator behind and does not make the list unmet. The text "0" stands
// for no requirement and gives an empty, met result.
TEST_F(RequirementTest, UnknownKeysAreSkippedAndLinesAreSeparatedWhenAsked) {
  data().bagItemCountList = {{"wood", 7}, {"iron", 7}};
  EXPECT_EQ(Desc("nothing:1,wood:1,iron:2", true, false, true),
            "Wood<color=#12C31C>1</color>\nIron<color=#12C31C>2</color>");
  EXPECT_TRUE(conform_);
  EXPECT_EQ(Desc("0", true, false), "");
  EXPECT_TRUE(conform_);
}

TEST_F(RequirementTest, ListFormTakesParsedPairs) {
  BrelkCountList list{{"wood", 2}};
  // Starts as true, so the false below must come from the call.
  bool conform = true;
  std::string tip;
  EXPECT_EQ(GlobalFunction::Instance().GetRequireItemDesc(list, true, false, conform, tip),
            "Wood<color=#FF0000>2</color>");
  EXPECT_FALSE(conform);
  EXPECT_EQ(tip, "Need more Wood");
}

// The factors multiply: 10 x 0.5 x 0.8 = 4. A value of 0 has to be left out, since multiplying by
// it would make every journey take no time.
TEST_F(RequirementTest, TravelIsFasterWithEveryMovingItem) {
  EXPECT_FLOAT_EQ(GlobalFunction::Instance().GetTimeNeedOnWay(10), 10);
  data().equipDic["neck"] = {"ring", 1};   // 0.5
  data().equipDic["foot"] = {"boots", 1};  // 0.8
  data().equipDic["body"] = {"coat", 1};   // 0: no effect
  EXPECT_FLOAT_EQ(GlobalFunction::Instance().GetTimeNeedOnWay(10), 4);
}

TEST_F(RequirementTest, DungeonNameShowsTheDeepestLayerReached) {
  Localization::Instance().SetText("dungeon_fire", "Fire cave");
  // Only the entry at index 1 differs, which shows that the dungeon id is used as a zero-based
  // index.
  data().dungeonDeepsetList = {1, 12, 1, 1, 1, 1};
  EXPECT_EQ(GlobalFunction::Instance().GetDungeonName(1, true), "Fire cave(12/60)");
  EXPECT_EQ(GlobalFunction::Instance().GetDungeonName(1, false), "Fire cave");
}
