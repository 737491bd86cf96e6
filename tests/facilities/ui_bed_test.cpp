/*
 * Plays the bed screen from preparation to waking: a test sets the building level, states, season
 * and wood, calls Show, then moves the slider or presses buttons and reads labels and game data
 * back. The slider settles sleepTime, from which the gains, the wood cost and the preview follow.
 * A successful sleep adds the gains with the press itself, while the hours run out in WaitAll, so
 * checks on the new time come after it. The bed is a singleton that works from the shared game
 * data, so that data has to be in place before the Show or slider move that reads it.
 */
#include "facilities/ui_bed.h"

#include <gtest/gtest.h>

#include "core/state_preview.h"
#include "home_fixture.h"

namespace {

using home_test::HomeTest;

class UIBedTest : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    // With no level given the bed stands at level 0; the upgrade test counts on this when it
    // expects level 1 after one upgrade.
    Built("sleepPlace");
  }
  platform::Slider* HourSlider() {
    return Node("UIBed/SleepArea/HourSlider")->GetComponent<platform::Slider>();
  }
  UIBed& bed() { return UIBed::Instance(); }
  // Looks up the total gain for the hours now chosen, not the hourly rate. A state absent from the
  // list gives -1, so a missing entry cannot pass for a gain of 0.
  int Gain(const std::string& state) {
    for (const auto& g : bed().sleepGetList) {
      if (g.bKey == state) return g.bValue;
    }
    return -1;
  }
};

struct GainCase {
  int level;
  int hours;
  int ps, hp, san;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from the fixture.
class UIBedGainTest : public UIBedTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(UIBedGainTest, BetterBedsGiveMorePerHour) {
  const GainCase c = GetParam();
  Built("sleepPlace", c.level);
  bed().Show();
  HourSlider()->SetValue(static_cast<float>(c.hours));
  EXPECT_EQ(bed().sleepTime, c.hours);
  EXPECT_EQ(Gain("ps"), c.ps);
  EXPECT_EQ(Gain("hp"), c.hp);
  EXPECT_EQ(Gain("san"), c.san);
  EXPECT_EQ(TextOf("UIBed/SleepArea/GetCost"), "Get: Stamina:" + std::to_string(c.ps) +
                                                   "  Health:" + std::to_string(c.hp) +
                                                   "  Sanity:" + std::to_string(c.san) + " ");
  EXPECT_EQ(TextOf("UIBed/SleepArea/HourRow/Hour"), std::to_string(c.hours) + " h");
}

// Stamina grows by 10 an hour at level 0, 15 at level 1, 20 at level 2 and 30 at level 4, so 3
// hours at level 1 give 45. Level 5 lies above the top level and falls back to the level 0 rate: 2
// * 10 = 20.
INSTANTIATE_TEST_SUITE_P(Levels, UIBedGainTest,
                         ::testing::Values(GainCase{0, 8, 80, 4, 4}, GainCase{2, 8, 160, 8, 8},
                                           GainCase{1, 3, 45, 2, 2}, GainCase{4, 2, 60, 3, 3},
                                           GainCase{5, 2, 20, 1, 1}));

TEST_F(UIBedTest, HoursStayBetweenOneAndWhatTheStatesAllow) {
  // The lowest state sets the limit, less one so that it does not run out: min(6, 10) - 1 = 5.
  SetState("full", 6);
  SetState("moist", 10);
  bed().Show();
  EXPECT_EQ(bed().maxSleepTime, 5);
  HourSlider()->SetValue(9);
  EXPECT_EQ(bed().sleepTime, 5);
  EXPECT_FLOAT_EQ(HourSlider()->value(), 5);
  // The slider moves in whole hours; a fractional value handed to the bed still rounds up.
  HourSlider()->SetValue(2.2f);
  EXPECT_FLOAT_EQ(HourSlider()->value(), 2);
  bed().OnSliderValueChange(2.2f);
  EXPECT_EQ(bed().sleepTime, 3);  // rounded up
  // From 3, two presses reach 1 and the third is held there.
  ASSERT_TRUE(Press("UIBed/SleepArea/HourRow/MinusBtn"));
  ASSERT_TRUE(Press("UIBed/SleepArea/HourRow/MinusBtn"));
  ASSERT_TRUE(Press("UIBed/SleepArea/HourRow/MinusBtn"));
  EXPECT_EQ(bed().sleepTime, 1);
  ASSERT_TRUE(Press("UIBed/SleepArea/HourRow/PlusBtn"));
  EXPECT_EQ(bed().sleepTime, 2);
  EXPECT_EQ(TextOf("UIBed/Level"), "Bed: Straw pile");
}

TEST_F(UIBedTest, TheLongestSleepFollowsTheStatesWhileOpen) {
  bed().Show();
  EXPECT_EQ(bed().maxSleepTime, 99);
  // With true the amount is taken away: full drops from 100 to 10, and the limit from 99 to 9.
  game().PlayerStateChange("full", 90, true);
  EXPECT_EQ(bed().maxSleepTime, 9);
  bed().Hide();
  // This leaves full at 5, which would allow 4 hours if the bed were still listening.
  game().PlayerStateChange("full", 5, true);
  EXPECT_EQ(bed().maxSleepTime, 9);  // a hidden bed does not listen
}

TEST_F(UIBedTest, SleepingAddsTheGainsAndSpendsTheHours) {
  SetState("hp", 50);
  SetState("ps", 40);
  bed().Show();
  HourSlider()->SetValue(8);
  ASSERT_TRUE(Press("UIBed/SleepArea/SleepBtn"));
  // Eight hours at level 0 give 4 health and 80 stamina. Both are read before WaitAll, ahead of
  // what the passing hours do to the states.
  EXPECT_FLOAT_EQ(data().playerStateAmountDic.at("hp"), 54);
  EXPECT_FLOAT_EQ(data().playerStateAmountDic.at("ps"), 100);  // 120 is cut to the maximum
  // The choice falls back to one hour as soon as the sleep has begun.
  EXPECT_EQ(bed().sleepTime, 1);
  WaitAll();
  // The day starts at 6, so 8 hours end at 14; full loses one an hour, 100 - 8 = 92.
  EXPECT_FLOAT_EQ(game().hour, 14);
  EXPECT_FLOAT_EQ(data().playerStateAmountDic.at("full"), 92);
}

TEST_F(UIBedTest, WinterWithoutTheHeatedBedHidesTheSleepArea) {
  game().curSeason = "winter";
  bed().Show();
  EXPECT_FALSE(IsShown("UIBed/SleepArea"));
  EXPECT_EQ(TextOf("UIBed/WinterTip"), "Too cold. Research Heated bed.");
  // The two winter texts exclude each other, and the one not in use is emptied.
  EXPECT_EQ(TextOf("UIBed/WinterWoodTip"), "");
}

TEST_F(UIBedTest, WinterWithTheHeatedBedBurnsAWoodAnHour) {
  game().curSeason = "winter";
  data().scienceList = {"heatedBed"};
  // Bag and box count together: 4 + 3 = 7 wood, enough for 6 hours but not for 8.
  Bag("wood", 4);
  Box("wood", 3);
  bed().Show();
  ASSERT_TRUE(IsShown("UIBed/SleepArea"));
  EXPECT_EQ(TextOf("UIBed/WinterWoodTip"), "Burns 1 wood an hour.");
  EXPECT_EQ(TextOf("UIBed/WinterTip"), "");
  HourSlider()->SetValue(6);
  EXPECT_TRUE(bed().canSleep);
  EXPECT_EQ(TextOf("UIBed/SleepArea/GetCost"), "Get: Stamina:60  Health:3  Sanity:3 \nCost:Wood6");

  HourSlider()->SetValue(8);
  // Wood does not lower the slider's limit, so 8 hours can still be chosen. The button stays
  // pressable and answers with a tip instead of sleeping.
  EXPECT_FALSE(bed().canSleep);
  ASSERT_TRUE(Press("UIBed/SleepArea/SleepBtn"));
  EXPECT_EQ(LastTip(), "No more wood");
  EXPECT_FLOAT_EQ(tips_.back().seconds, 1);
  EXPECT_EQ(game().GetItemCount("wood", false), 7);
  EXPECT_FLOAT_EQ(game().hour, 6);

  HourSlider()->SetValue(6);
  ASSERT_TRUE(Press("UIBed/SleepArea/SleepBtn"));
  // Six wood burn, the bag's 4 first and then 2 from the box, which leaves 1 in the box.
  EXPECT_EQ(game().GetItemCount("wood", false), 1);
  EXPECT_EQ(BagCount("wood"), 0);
  WaitAll();
  EXPECT_FLOAT_EQ(game().hour, 12);
}

TEST_F(UIBedTest, WoodTakenMeanwhileIsCheckedAgainWhenSleeping) {
  game().curSeason = "winter";
  data().scienceList = {"heatedBed"};
  Bag("wood", 3);
  bed().Show();
  HourSlider()->SetValue(3);
  ASSERT_TRUE(bed().canSleep);
  // The wood vanishes after canSleep was worked out, so the button has to count again rather than
  // rely on that flag.
  data().bagItemCountList.clear();
  ASSERT_TRUE(Press("UIBed/SleepArea/SleepBtn"));
  EXPECT_EQ(LastTip(), "No more wood");
  EXPECT_FLOAT_EQ(game().hour, 6);
}

TEST_F(UIBedTest, UpgradingRaisesTheLevelAndShowsTheNextRow) {
  Bag("wood", 6);
  bed().Show();
  EXPECT_EQ(TextOf("UIBed/Upgrade/Name"), "Straw mat");
  EXPECT_EQ(TextOf("UIBed/Upgrade/Require"), "Wood5");
  ASSERT_TRUE(Press("UIBed/Upgrade/UpgradeBtn"));
  // Price and level take effect with the press, 6 - 5 = 1 wood; the three hours follow in WaitAll
  // and move the clock from 6 to 9.
  EXPECT_EQ(game().GetBuindingLevel("sleepPlace"), 1);
  EXPECT_EQ(BagCount("wood"), 1);
  EXPECT_TRUE(Played("build"));  // 3 hours
  EXPECT_EQ(TextOf("UIBed/Upgrade/Name"), "Plank bed");
  WaitAll();
  EXPECT_FLOAT_EQ(game().hour, 9);
  EXPECT_EQ(TextOf("UIBed/Level"), "Bed: Straw mat");
  HourSlider()->SetValue(3);
  EXPECT_EQ(Gain("ps"), 45);

  // Not affordable: the tip, nothing paid.
  ASSERT_TRUE(Press("UIBed/Upgrade/UpgradeBtn"));
  EXPECT_EQ(LastTip(), "Not enough Wood");
  EXPECT_EQ(game().GetBuindingLevel("sleepPlace"), 1);
  EXPECT_EQ(BagCount("wood"), 1);
}

TEST_F(UIBedTest, TheTopLevelShowsNoUpgradeArea) {
  Built("sleepPlace", 4);
  bed().Show();
  EXPECT_FALSE(IsShown("UIBed/Upgrade"));
  EXPECT_FALSE(bed().upgrade.conform());
  Built("sleepPlace", 3);
  // The bed was open while Built lowered the level, so it is closed and shown again to redraw.
  bed().Hide();
  bed().Show();
  EXPECT_TRUE(IsShown("UIBed/Upgrade"));
}

// The states as they are, in the form of a preview (to compare what a screen announced with what
// came of it).
StatePreview::Result NowAsPreview() {
  StatePreview::Result r;
  r.states = GameManager::Instance().playerData.playerStateAmountDic;
  r.dies = GameManager::Instance().IsDeath();
  return r;
}

// The line under the gains is the states on waking: gains first, then the hours, across midnight,
// in winter in the heated bed too.
TEST_F(UIBedTest, ThePreviewIsTheStatesOnWaking) {
  for (bool winter : {false, true}) {
    SCOPED_TRACE(winter ? "winter, heated bed" : "spring");
    // A new game for each pass keeps the states and the clock of the spring pass out of the winter
    // one.
    StartGame();
    Built("sleepPlace", 1);
    if (winter) {
      game().curSeason = "winter";
      data().scienceList = {"heatedBed"};
      Bag("wood", 9);
    }
    // 21 + 7 passes midnight and ends at 4; in winter those 7 hours need 7 of the 9 wood.
    game().hour = 21;
    SetState("temp", -12);
    SetState("full", 60);
    SetState("moist", 40);
    SetState("hp", 70);
    SetState("ps", 20);
    SetState("san", 50);
    bed().Show();
    HourSlider()->SetValue(7);
    ASSERT_TRUE(IsShown("UIBed/SleepArea/Preview"));
    // The text and the prediction are both taken before sleeping, because they describe a run that
    // starts from the present states.
    const std::string shown = TextOf("UIBed/SleepArea/Preview");
    const StatePreview::Result preview = StatePreview::Run(7, bed().sleepGetList);
    EXPECT_EQ(shown, StatePreview::Text(preview));

    ASSERT_TRUE(Press("UIBed/SleepArea/SleepBtn"));
    WaitAll();
    EXPECT_FLOAT_EQ(game().hour, 4);
    // The whole map is compared without a tolerance, so the preview has to compute its values just
    // as the real sleep does.
    EXPECT_EQ(data().playerStateAmountDic, preview.states);
    EXPECT_EQ(shown, StatePreview::Text(NowAsPreview()));
    bed().Hide();
  }
}

TEST_F(UIBedTest, ASleepThatKillsSaysSoAndAnHourShowsNoPreview) {
  SetState("moist", 9);
  bed().Show();
  EXPECT_FALSE(IsShown("UIBed/SleepArea/Preview"));  // one hour: nothing to foresee
  HourSlider()->SetValue(8);                         // the longest the states allow
  EXPECT_EQ(bed().sleepTime, 8);
  EXPECT_EQ(TextOf("UIBed/SleepArea/Preview").find("dies"), std::string::npos);
  // Hot weather dries the sleeper: the same hours now kill.
  SetState("temp", 60);
  // The slider already stands at 8, so it goes to 7 and back to have the preview worked out with
  // the new temperature.
  HourSlider()->SetValue(7);
  HourSlider()->SetValue(8);
  EXPECT_NE(Node("UIBed/SleepArea/Preview")
                ->GetComponent<platform::Text>()
                ->text()
                .find("<color=#FF0000>dies</color>"),
            std::string::npos);
  ASSERT_TRUE(Press("UIBed/SleepArea/SleepBtn"));
  WaitAll();
  EXPECT_TRUE(game().IsDeath());
}

}  // namespace
