/*
 * Covers the well and the toilet, whose goods are plain counts in the player data until a tap on
 * their cell moves them to the bag. The well's water and the tank's fertilizer grow at the end of
 * a day, the dung with each use of the toilet. Relief and shower each have their own cooldown,
 * which runs down as time passes. Ending a day here takes two queued draws for the robber, so they
 * are pushed before each day end.
 */
#include <gtest/gtest.h>

#include "facilities/toilet_rules.h"
#include "facilities/ui_toilet.h"
#include "facilities/ui_well.h"
#include "facilities/well_rules.h"
#include "production_fixture.h"

namespace {

using home_test::ProductionTest;

class UIWellTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    Built("well");
    data().wellWaterAmount = 0;
  }
  void EndDay() {
    random_->PushValue(0.0f);  // the robber stays away
    random_->PushValue(1.0f);
    data().robberData.lastData = game().day;
    game().HandleDayOver(game().day);
  }
};

// The gain is (3 + level) x (manage + 1): level 3 with manage 2 gives 6 x 3 = 18. Starting at 12
// shows that the day adds to the water and does not replace it.
TEST_F(UIWellTest, DailyFillByLevelAndManage) {
  struct Case {
    int level, manage, gain;
  };
  const Case cases[] = {{0, 0, 3}, {1, 0, 4}, {1, 1, 8}, {3, 2, 18}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " manage " << c.manage);
    Built("well", c.level);
    Skill("manage", c.manage);
    data().wellWaterAmount = 12;
    EndDay();
    EXPECT_EQ(data().wellWaterAmount, 12 + c.gain);
    UIWell::Instance().Show();
    EXPECT_EQ(TextOf("UIWell/Content/DayProduction"), "Water per day: " + std::to_string(c.gain));
    EXPECT_EQ(TextOf("UIWell/Content/Level"), "Well level: " + std::to_string(c.level));
  }
}

TEST_F(UIWellTest, DrawingTakesAllTheWater) {
  data().wellWaterAmount = 12;
  int titles = 0;
  // Counts how often the well's title is refreshed; drawing must cause at least one refresh, and
  // more are allowed.
  game().hooks.refreshWellTitle = [&] { ++titles; };
  UIWell::Instance().Show();
  EXPECT_EQ(TextOf("UIWell/Content/Water/UIItem/Root/Amount"), "12");
  ASSERT_TRUE(TapCell("UIWell/Content/Water"));
  EXPECT_EQ(BagCount("water"), 12);
  EXPECT_EQ(data().wellWaterAmount, 0);
  EXPECT_FALSE(IsShown("UIWell/Content/Water/UIItem/Root"));  // an empty cell
  EXPECT_GE(titles, 1);
}

// The tap itself succeeds, but with no room no water is drawn, not even in part.
TEST_F(UIWellTest, AFullBagLeavesTheWaterInTheWell) {
  data().wellWaterAmount = 5;
  FillBag();
  UIWell::Instance().Show();
  ASSERT_TRUE(TapCell("UIWell/Content/Water"));
  EXPECT_EQ(data().wellWaterAmount, 5);
  EXPECT_EQ(LastTip(), "Bag full");
}

// Winter hides the content, so there is no water to tap, but the rule still adds the day's 3: 6 +
// 3 = 9.
TEST_F(UIWellTest, WinterShowsOnlyTheHintButTheWellFills) {
  data().wellWaterAmount = 6;
  Season("winter");
  UIWell::Instance().Show();
  EXPECT_FALSE(IsShown("UIWell/Content"));
  EXPECT_EQ(TextOf("UIWell/WinterTip"), "The well is frozen.");
  game().day = 50;  // a winter day, so the season stays
  EndDay();
  EXPECT_EQ(data().wellWaterAmount, 9);
}

class UIToiletTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    Built("toilet");
    // Both cooldowns start at 0, so relief and shower are ready when a test begins.
    data().coolDownDic["shit"] = 0;
    data().coolDownDic["shower"] = 0;
  }
  UIToilet& screen() { return UIToilet::Instance(); }
  bool Interactable(const std::string& path) {
    return Node(path)->GetComponent<platform::Button>()->interactable();
  }
};

// Each level keeps what the one before it gave: relief from level 0, the shower from 1, the tank
// from 2.
TEST_F(UIToiletTest, AreasByLevel) {
  struct Case {
    int level;
    bool shower, tank;
  };
  for (const auto& c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}}) {
    Built("toilet", c.level);
    screen().Show();
    EXPECT_TRUE(IsShown("UIToilet/Relief")) << c.level;
    EXPECT_EQ(IsShown("UIToilet/Shower"), c.shower) << c.level;
    EXPECT_EQ(IsShown("UIToilet/Tank"), c.tank) << c.level;
  }
}

// One use leaves 4 dung and starts a cooldown of 24 hours, shown as the button's text: 24 - 10 =
// 14, and at 0 the word returns. The rule is also called directly, because a disabled button stops
// only presses on the screen.
TEST_F(UIToiletTest, ReliefCoolsDownForADay) {
  SetState("san", 50);
  screen().Show();
  EXPECT_EQ(TextOf("UIToilet/Relief/Actions/ShitBtn"), "Relieve");
  ASSERT_TRUE(Press("UIToilet/Relief/Actions/ShitBtn"));
  EXPECT_EQ(data().toiletShitAmount, 4);
  EXPECT_EQ(TextOf("UIToilet/Relief/Actions/ShitBtn"), "24");
  EXPECT_FALSE(Interactable("UIToilet/Relief/Actions/ShitBtn"));
  EXPECT_FALSE(ToiletRules::Relieve());  // the rule refuses too
  game().UseTime(10);
  WaitAll();
  EXPECT_EQ(TextOf("UIToilet/Relief/Actions/ShitBtn"), "14");
  game().AddTime(14);
  EXPECT_EQ(TextOf("UIToilet/Relief/Actions/ShitBtn"), "Relieve");
  EXPECT_TRUE(Interactable("UIToilet/Relief/Actions/ShitBtn"));
  // The dung goes into the bag.
  ASSERT_TRUE(TapCell("UIToilet/Relief/Actions/Shit"));
  EXPECT_EQ(BagCount("shit"), 4);
  EXPECT_EQ(data().toiletShitAmount, 0);
}

TEST_F(UIToiletTest, ShowerBySeason) {
  struct Case {
    const char* season;
    int bagWater, bagWood, boxWood;
    bool done;
    int temp;  // the temperature change
    int waterLeft, bagWoodLeft, boxWoodLeft;
  };
  // A shower costs 4 water, and in winter 2 wood as well. The third row has the water but no wood
  // and keeps all 4, so everything is checked before anything is paid.
  const Case cases[] = {
      {"summer", 4, 0, 0, true, -10, 0, 0, 0},
      {"winter", 4, 1, 1, true, 20, 0, 0, 0},  // the wood: the bag's one, then the box's
      {"winter", 4, 0, 0, false, 0, 4, 0, 0},
      {"summer", 3, 0, 0, false, 0, 3, 0, 0},
  };
  Built("toilet", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.season << " water " << c.bagWater);
    data().bagItemCountList.clear();
    data().bigBoxItemCountList.clear();
    data().coolDownDic["shower"] = 0;
    if (c.bagWater) Bag("water", c.bagWater);
    if (c.bagWood) Bag("wood", c.bagWood);
    if (c.boxWood) Box("wood", c.boxWood);
    Season(c.season);
    SetState("temp", 0);
    SetState("san", 10);
    screen().Show();
    const size_t tipsBefore = tips_.size();
    ToiletRules::Shower();
    screen().ShowerBtnPress();  // a second press: cooling down or still short
    EXPECT_EQ(data().coolDownDic["shower"] > 0, c.done);
    if (c.done) {
      // The shower's hour then lets the body drift by up to 2 degrees and sanity a little.
      EXPECT_NEAR(game().GetPlayerStateAmount("temp"), c.temp, 2);
      EXPECT_NEAR(game().GetPlayerStateAmount("san"), 40, 1);
      EXPECT_EQ(TextOf("UIToilet/Shower/ShowerBtn"), "24");
    } else {
      ASSERT_GT(tips_.size(), tipsBefore);
      EXPECT_FLOAT_EQ(tips_.back().seconds, 2);
    }
    EXPECT_EQ(BagCount("water"), c.waterLeft);
    EXPECT_EQ(BagCount("wood"), c.bagWoodLeft);
    EXPECT_EQ(BoxCount("wood"), c.boxWoodLeft);
    // The hint depends on the season alone and is there in winter even when the shower was
    // refused.
    EXPECT_EQ(TextOf("UIToilet/Shower/Hint"),
              std::string(c.season) == "winter" ? "A hot shower burns wood." : "");
    // Lets a running shower finish before the next case resets the bag, the states and the
    // cooldown.
    WaitAll();
  }
}

// The tank turns one thing a day into one fertilizer: three potatoes give 1, 2, 3, and the fourth
// day adds nothing. The 2 fertilizer it refused are still in the bag at the end, so the total is 2
// + 3 = 5.
TEST_F(UIToiletTest, TankTakesStacksAndTurnsThemIntoFertilizer) {
  Built("toilet", 2);
  Bag("potato", 3);
  Bag("fertilizer", 2);
  screen().Show();
  TapBagStack("potato");
  TapBagStack("fertilizer");  // refused
  EXPECT_EQ(BagCount("potato"), 0);
  EXPECT_EQ(BagCount("fertilizer"), 2);
  EXPECT_EQ(TextOf("UIToilet/Tank/Things/UIItem/Root/Amount"), "3");
  const int perDay[] = {1, 2, 3, 3};
  for (int expected : perDay) {
    random_->PushValue(0.0f);
    random_->PushValue(1.0f);
    data().robberData.lastData = game().day;
    game().HandleDayOver(game().day);
    EXPECT_EQ(data().marshGasTank.fertilizerCount, expected);
  }
  EXPECT_TRUE(data().marshGasTank.thingsList.empty());
  // The days were ended through the game and not the screen, so the screen is updated before its
  // cell is tapped.
  screen().UpdateUI();
  ASSERT_TRUE(TapCell("UIToilet/Tank/FertilizerRow/Fertilizer"));
  EXPECT_EQ(BagCount("fertilizer"), 5);
  EXPECT_EQ(data().marshGasTank.fertilizerCount, 0);
}

// The limit is on kinds, not on amounts: bread would be the sixth kind and stays in the bag, while
// 4 apples join the one already there, 1 + 4 = 5.
TEST_F(UIToiletTest, TankHoldsFiveKinds) {
  Built("toilet", 2);
  const char* kinds[] = {"apple", "wheat", "meat", "potato", "mushroom"};
  for (const char* k : kinds) data().marshGasTank.thingsList.emplace_back(k, 1);
  Bag("bread", 2);
  Bag("apple", 4);
  screen().Show();
  TapBagStack("bread");  // a sixth kind
  TapBagStack("apple");  // a kind already in
  EXPECT_EQ(BagCount("bread"), 2);
  EXPECT_EQ(BagCount("apple"), 0);
  EXPECT_EQ(data().marshGasTank.thingsList[0].bValue, 5);
  // Below level 2 the tank takes nothing.
  Built("toilet", 1);
  screen().UpdateUI();
  TapBagStack("bread");
  EXPECT_EQ(BagCount("bread"), 2);
}

}  // namespace

namespace {

using home_test::ProductionTest;

// The shared upgrade area on the well and the toilet: the new level's effect shows once its hours
// have passed, and the top level hides the area.
TEST_F(ProductionTest, WellAndToiletUpgrades) {
  Built("well");
  Built("toilet");
  // Exactly enough for the three upgrades, one on the well and two on the toilet, so a sum of 0 at
  // the end means that each was paid in full.
  Bag("stone", 4);
  Bag("wood", 3);
  Bag("iron", 1);
  UIWell::Instance().Show();
  EXPECT_EQ(TextOf("UIWell/Content/DayProduction"), "Water per day: 3");
  ASSERT_TRUE(Press("UIWell/Upgrade/UpgradeBtn"));
  WaitAll();
  EXPECT_EQ(TextOf("UIWell/Content/DayProduction"), "Water per day: 4");
  EXPECT_FALSE(IsShown("UIWell/Upgrade"));  // the fixture's well has one upgrade
  UIWell::Instance().Hide();

  UIToilet::Instance().Show();
  EXPECT_FALSE(IsShown("UIToilet/Shower"));
  ASSERT_TRUE(Press("UIToilet/Upgrade/UpgradeBtn"));
  WaitAll();
  EXPECT_TRUE(IsShown("UIToilet/Shower"));
  EXPECT_FALSE(IsShown("UIToilet/Tank"));
  ASSERT_TRUE(Press("UIToilet/Upgrade/UpgradeBtn"));
  WaitAll();
  EXPECT_TRUE(IsShown("UIToilet/Tank"));
  EXPECT_FALSE(IsShown("UIToilet/Upgrade"));
  EXPECT_EQ(BagCount("stone") + BagCount("wood") + BagCount("iron"), 0);
}

}  // namespace
