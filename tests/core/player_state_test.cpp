// Player states: maximums, clamps, the death check and its reasons, temperature words.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "core/core_fixture.h"
#include "core/rounding.h"
#include "core/ui_game_over.h"
#include "support/ui_probe.h"

// Adds the death texts to the game fixture and reads the game over screen through the node tree,
// so the tests see what a player would see.
class PlayerStateTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Localization::Instance().SetTexts({{"because", "Died of {0}"},
                                       {"reason_frozen", "cold"},
                                       {"reason_health", "wounds"},
                                       {"reason_hunger", "hunger"},
                                       {"reason_thirsty", "thirst"},
                                       {"gameover", "Game over"}});
  }
  std::string ShownReason() { return probe::TextOf(scene().uiRoot(), "UIGameOver/ReasonText"); }
  // Also used in tests where the character lives, in which case the screen must not be showing.
  bool GameOverShown() { return probe::IsShown(scene().uiRoot(), "UIGameOver"); }
};

// One level adds 100 to the maximum: physique 1 raises hp and full to 200, and durable 2 raises
// san to 300, while ps and temp stay at 100. Adding 80 to 150 hp stops at the raised maximum of
// 200, not at 230.
TEST_F(PlayerStateTest, MaximumsFollowSkillsAndCapChanges) {
  data().skillDic["physique"] = 1;
  EXPECT_EQ(game().GetMaxState("hp"), 200);
  EXPECT_EQ(game().GetMaxState("full"), 200);
  EXPECT_EQ(game().GetMaxState("ps"), 100);
  EXPECT_EQ(game().GetMaxState("temp"), 100);
  data().skillDic["durable"] = 2;
  EXPECT_EQ(game().GetMaxState("san"), 300);
  SetState("hp", 150);
  game().PlayerStateChange("hp", 80, false);
  EXPECT_FLOAT_EQ(State("hp"), 200);
}

// Sanity stops at 0 and does not kill there. Satiety falls from 100 to -5, and the change itself
// runs the death check, so the screen appears without a separate call.
TEST_F(PlayerStateTest, SanityHasAFloorOtherStatesDoNot) {
  SetState("san", 3);
  game().PlayerStateChange("san", 8, true);
  EXPECT_FLOAT_EQ(State("san"), 0);
  EXPECT_FALSE(game().IsDeath());
  game().PlayerStateChange("full", 105, true);
  EXPECT_FLOAT_EQ(State("full"), -5);
  EXPECT_TRUE(game().IsDeath());
  EXPECT_TRUE(GameOverShown());
  EXPECT_EQ(ShownReason(), "Died of hunger");
}

// Taking 0.6 from 1 leaves 0.4, which reads as 1 and keeps the character alive. Rounding up moves
// negative values towards zero, so -4.5 reads as -4. An unknown state reads as 0.
TEST_F(PlayerStateTest, AmountsReadRoundedUpSoAFractionOfHealthIsAlive) {
  SetState("hp", 1);
  game().PlayerStateChange("hp", 0.6f, true);
  EXPECT_EQ(game().GetPlayerStateAmount("hp"), 1);
  EXPECT_FALSE(game().IsDeath());
  SetState("temp", -4.5f);
  EXPECT_EQ(game().GetPlayerStateAmount("temp"), -4);
  EXPECT_EQ(game().GetPlayerStateAmount("noSuchState"), 0);
}

// In C++, converting a floating-point value that does not fit an int is undefined, so the value
// has to be limited before the conversion. Otherwise a huge health could read as negative and
// kill.
TEST_F(PlayerStateTest, AmountsPastTheIntRangeSaturate) {
  SetState("hp", 1e30f);  // only a damaged or edited save holds such a value
  EXPECT_EQ(game().GetPlayerStateAmount("hp"), INT_MAX);
  EXPECT_FALSE(game().CheckDeath());
  SetState("hp", -1e30f);
  EXPECT_EQ(game().GetPlayerStateAmount("hp"), INT_MIN);
  EXPECT_TRUE(game().CheckDeath());
}

// A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Other fractions go to the
// nearest whole number, and NaN gives 0.
TEST(RoundingTest, HalvesGoToTheEvenNeighbourAndHugeValuesSaturate) {
  const std::pair<double, int> cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},        {3.5, 4},
                                          {-0.5, 0}, {-1.5, -2}, {-2.5, -2},      {0.49, 0},
                                          {2.51, 3}, {7.5, 8},   {1e12, INT_MAX}, {-1e12, INT_MIN}};
  for (const auto& [v, expected] : cases) EXPECT_EQ(core::RoundHalfEven(v), expected) << v;
  EXPECT_EQ(core::RoundHalfEven(std::nan("")), 0);
  EXPECT_EQ(core::CeilToInt(0.4), 1);
  EXPECT_EQ(core::CeilToInt(-4.5), -4);
  EXPECT_EQ(core::CeilToInt(1e30), INT_MAX);
}

// A change to a key that is not a state neither creates an entry nor publishes an event, so a cost
// list with item ids cannot add false states.
TEST_F(PlayerStateTest, ChangesOfAbsentStatesAreIgnored) {
  EventCounter changes;
  Listen(GameEvents::kStateChange, changes);
  game().PlayerStateChange("wood", 5, true);
  EXPECT_EQ(changes.count, 0);
  EXPECT_FALSE(data().playerStateAmountDic.contains("wood"));
  game().PlayerStateChange("ps", 5, true);
  EXPECT_EQ(changes.count, 1);
}

// The five states that decide about death, and the expected reason as it appears in the text.
struct DeathCase {
  float hp, full, moist, ps, temp;
  const char* reason;  // nullptr: alive
};

class DeathReasonTest : public PlayerStateTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathReasonTest, FirstExhaustedStateInOrderNamesTheReason) {
  const DeathCase& c = GetParam();
  SetState("hp", c.hp);
  SetState("full", c.full);
  SetState("moist", c.moist);
  SetState("ps", c.ps);
  SetState("temp", c.temp);
  // Calls the check directly, so all five values are in place before any reason is chosen.
  bool dead = game().CheckDeath();
  if (!c.reason) {
    EXPECT_FALSE(dead);
    EXPECT_FALSE(GameOverShown());
    return;
  }
  EXPECT_TRUE(dead);
  EXPECT_EQ(ShownReason(), std::string("Died of ") + c.reason);
}

// Cold comes before wounds only if the stamina is used up and the body is cold enough: -25 with no
// stamina is cold, but -5, or 3 stamina left, gives wounds. After that the order is health,
// satiety, hydration, so a row with all three at 0 still reports wounds.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeathReasonTest,
    ::testing::Values(DeathCase{0, 50, 50, 0, -25, "cold"},    // frozen: cold and no stamina
                      DeathCase{0, 50, 50, 0, -35, "cold"},    // very cold
                      DeathCase{0, 50, 50, 0, -5, "wounds"},   // not cold enough
                      DeathCase{0, 50, 50, 3, -25, "wounds"},  // stamina left
                      DeathCase{0, 0, 0, 0, -5, "wounds"},     // health first
                      DeathCase{5, 0, 0, 10, 0, "hunger"},     // satiety before hydration
                      DeathCase{5, 5, -1, 10, 0, "thirst"},
                      DeathCase{0.4f, 5, 5, 10, 0, nullptr}));  // 0.4 counts as 1

// The mode is tested on both paths, the direct check and the one run by a state change, which
// takes hydration down to -100 here.
TEST_F(PlayerStateTest, DebugModeNeverDies) {
  game().mode = "DEBUG";
  SetState("hp", -50);
  SetState("full", -50);
  EXPECT_FALSE(game().CheckDeath());
  game().PlayerStateChange("moist", 200, true);
  EXPECT_FALSE(game().IsDeath());
  EXPECT_FALSE(GameOverShown());
}

// Hydration at exactly 0 is already deadly. The flag is worked out again on each change, so adding
// 30 clears it.
TEST_F(PlayerStateTest, DeathFlagClearsAtTheFirstChangeThatLeavesTheCharacterAlive) {
  game().PlayerStateChange("moist", 100, true);
  EXPECT_TRUE(game().IsDeath());
  game().PlayerStateChange("moist", 30, false);
  EXPECT_FALSE(game().IsDeath());
}

// Reading an absent state gives 0, which would look exhausted. The death check therefore has to
// tell a missing entry from one that holds 0.
TEST_F(PlayerStateTest, AStateMissingFromADamagedSaveDoesNotKill) {
  data().playerStateAmountDic.erase("moist");
  EXPECT_FALSE(game().CheckDeath());
}

TEST_F(PlayerStateTest, GameOverScreenShowsItsTexts) {
  // The argument is the ending of a text key: thirsty selects reason_thirsty, whose text is put
  // into the sentence.
  game().HandleDeath("thirsty");
  EXPECT_EQ(probe::TextOf(scene().uiRoot(), "UIGameOver/GameOverTipText"), "Game over");
  EXPECT_EQ(ShownReason(), "Died of thirst");
}

// Starts each test with the game over screen open and records the hooks in the order they are
// called.
class GameOverChoiceTest : public PlayerStateTest {
 protected:
  void SetUp() override {
    PlayerStateTest::SetUp();
    Localization::Instance().SetText("tip_restart_game", "Start this slot over?");
    Localization::Instance().SetText("tip_viewads_restartgame", "Watch an ad to go back?");
    auto& hooks = game().hooks;
    hooks.hideAllScreens = [&] { calls.push_back("hideAll"); };
    hooks.replaySlot = [&] { calls.push_back("replay"); };
    hooks.reloadSlot = [&] { calls.push_back("reload"); };
    // Opens the screen after the hooks are in place, so whatever the buttons call is recorded.
    game().HandleDeath("hunger");
  }
  bool Press(const std::string& path) { return probe::Press(scene().uiRoot(), path); }
  std::string Question() { return probe::TextOf(scene().uiRoot(), "MessageBoxUI/Content"); }
  std::vector<std::string> calls;
};

// The first press only asks. After the confirmation the screens are hidden before the slot is
// replayed, so the new game does not start behind an old screen.
TEST_F(GameOverChoiceTest, ReplayAsksThenStartsTheSlotOver) {
  ASSERT_TRUE(Press("UIGameOver/Buttons/ReplayBtn"));
  EXPECT_EQ(Question(), "Start this slot over?");
  EXPECT_TRUE(calls.empty());
  ASSERT_TRUE(Press("MessageBoxUI/Buttons/OkBtn"));
  EXPECT_EQ(calls, (std::vector<std::string>{"hideAll", "replay"}));
  EXPECT_FALSE(GameOverShown());
}

TEST_F(GameOverChoiceTest, CancellingKeepsTheScreen) {
  ASSERT_TRUE(Press("UIGameOver/Buttons/ReplayBtn"));
  ASSERT_TRUE(Press("MessageBoxUI/Buttons/CancelBtn"));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(GameOverShown());
}

// The hook keeps the reward callback and does not call it, which separates confirming the question
// from earning the reward. Nothing is reloaded until the callback runs.
TEST_F(GameOverChoiceTest, ContinueReloadsTheLastSaveOnlyWhenTheAdRewards) {
  std::function<void()> reward;
  game().hooks.showRewardedAd = [&](std::function<void()> onReward) { reward = onReward; };
  ASSERT_TRUE(Press("UIGameOver/Buttons/ContinueBtn"));
  EXPECT_EQ(Question(), "Watch an ad to go back?");
  ASSERT_TRUE(Press("MessageBoxUI/Buttons/OkBtn"));
  EXPECT_TRUE(calls.empty());  // the ad is playing (or was closed early)
  EXPECT_TRUE(GameOverShown());
  // An empty std::function throws when called, so the test stops here if no callback was handed
  // over.
  ASSERT_TRUE(reward);
  reward();
  EXPECT_EQ(calls, (std::vector<std::string>{"hideAll", "reload"}));
  EXPECT_FALSE(GameOverShown());
}

// The fixture leaves showRewardedAd unset, and the missing hook must not lock the player out of
// the last save.
TEST_F(GameOverChoiceTest, WithoutAnAdServiceContinueReloadsAtOnce) {
  ASSERT_TRUE(Press("UIGameOver/Buttons/ContinueBtn"));
  ASSERT_TRUE(Press("MessageBoxUI/Buttons/OkBtn"));
  EXPECT_EQ(calls, (std::vector<std::string>{"hideAll", "reload"}));
}

// Not even hideAll may be recorded. The missing hook has to be noticed before the screens are
// hidden, or the player would be left with no screen to choose from.
TEST_F(GameOverChoiceTest, WithoutSaveSlotsTheScreenStays) {
  game().hooks.replaySlot = nullptr;
  ASSERT_TRUE(Press("UIGameOver/Buttons/ReplayBtn"));
  ASSERT_TRUE(Press("MessageBoxUI/Buttons/OkBtn"));
  EXPECT_TRUE(GameOverShown());
  EXPECT_TRUE(calls.empty());
}

struct TempWordCase {
  float temp;
  const char* word;
};

class TempWordTest : public CoreTest, public ::testing::WithParamInterface<TempWordCase> {};

// Each band excludes its lower bound: above 30 is veryHot, above 20 hot, above 10 warm, above -10
// nice, above -20 cool and above -30 cold. From -30 down it is veryCold. So 20.5 is still hot,
// while exactly 20 is warm.
TEST_P(TempWordTest, BandsOfTheBodyTemperature) {
  SetState("temp", GetParam().temp);
  EXPECT_EQ(game().GetTempDesc(), GetParam().word);
}

INSTANTIATE_TEST_SUITE_P(Bands, TempWordTest,
                         ::testing::Values(TempWordCase{31, "veryHot"}, TempWordCase{30, "hot"},
                                           TempWordCase{21, "hot"}, TempWordCase{20.5f, "hot"},
                                           TempWordCase{20, "warm"}, TempWordCase{11, "warm"},
                                           TempWordCase{10, "nice"}, TempWordCase{-9, "nice"},
                                           TempWordCase{-9.5f, "nice"}, TempWordCase{-10, "cool"},
                                           TempWordCase{-19, "cool"}, TempWordCase{-20, "cold"},
                                           TempWordCase{-29, "cold"},
                                           TempWordCase{-30, "veryCold"}));
