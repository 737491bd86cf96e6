/*
 * Checks what sleeping in the bed gives, costs and requires. The fixture builds the bed, and each
 * test then sets player states, season or wood before asking for a plan or a sleep. Planning only
 * reports whether the hours are allowed, with their gains and cost, while sleeping applies them.
 * Gains can be read straight after a sleep, but the clock is read only after WaitAll, starting
 * from hour 6.
 */
#include "facilities/bed_rules.h"

#include <gtest/gtest.h>

#include "home_fixture.h"

namespace {

using home_test::HomeTest;

class BedRulesTest : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    Built("sleepPlace");
  }
  // An absent key gives -1, which keeps it apart from a gain of 0.
  static int Of(const BrelkCountList& list, const std::string& key) {
    for (const auto& kv : list) {
      if (kv.bKey == key) return kv.bValue;
    }
    return -1;
  }
};

TEST_F(BedRulesTest, GainsFollowTheLevelAndAreRoundedDown) {
  struct Case {
    int level, hours, ps, hp, san;
  };
  // Levels 0 to 4 give 10, 15, 20, 25 and 30 ps an hour, and the levels -1 and 5 fall back to the
  // rate of level 0. The hp and san gains are a twentieth of the ps, rounded down: 3 hours at
  // level 1 give 45 ps and 45 / 20 = 2.
  for (const Case c :
       {Case{0, 8, 80, 4, 4}, Case{1, 3, 45, 2, 2}, Case{2, 8, 160, 8, 8}, Case{3, 1, 25, 1, 1},
        Case{4, 2, 60, 3, 3}, Case{5, 2, 20, 1, 1}, Case{-1, 2, 20, 1, 1}, Case{0, 0, 0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.hours << " h");
    const BrelkCountList gains = BedRules::Gains(c.level, c.hours);
    ASSERT_EQ(gains.size(), 3u);
    EXPECT_EQ(gains[0].bKey, "ps");
    EXPECT_EQ(gains[1].bKey, "hp");
    EXPECT_EQ(gains[2].bKey, "san");
    EXPECT_EQ(Of(gains, "ps"), c.ps);
    EXPECT_EQ(Of(gains, "hp"), c.hp);
    EXPECT_EQ(Of(gains, "san"), c.san);
  }
}

TEST_F(BedRulesTest, APlanChangesNothingAndCostsNothingOutsideWinter) {
  Built("sleepPlace", 2);
  SetState("ps", 10);
  const BedRules::SleepPlan plan = BedRules::Plan(5);
  EXPECT_TRUE(plan.allowed);
  EXPECT_EQ(plan.hours, 5);
  EXPECT_EQ(plan.level, 2);
  EXPECT_EQ(Of(plan.gains, "ps"), 100);
  EXPECT_TRUE(plan.cost.empty());
  EXPECT_TRUE(plan.costCheck.conform);
  EXPECT_FLOAT_EQ(data().playerStateAmountDic.at("ps"), 10);
  EXPECT_FLOAT_EQ(game().hour, 6);
}

TEST_F(BedRulesTest, HoursAreClampedToWhatTheStatesAllow) {
  SetState("full", 6);
  SetState("moist", 10);
  EXPECT_EQ(BedRules::MaxHours(), 5);
  EXPECT_EQ(BedRules::ClampHours(9), 5);
  // Part hours round up, and the result is at least 1.
  EXPECT_EQ(BedRules::ClampHours(2.2), 3);
  EXPECT_EQ(BedRules::ClampHours(0), 1);
  EXPECT_EQ(BedRules::ClampHours(-3), 1);
  EXPECT_TRUE(BedRules::Plan(5).allowed);
  // A plan does not clamp its hours: 6 is refused, not cut to 5.
  EXPECT_FALSE(BedRules::Plan(6).allowed);
  EXPECT_TRUE(BedRules::Plan(6).why.empty());  // a silent refusal
  EXPECT_FALSE(BedRules::Plan(0).allowed);
}

TEST_F(BedRulesTest, SleepingAddsTheGainsAndSpendsTheHours) {
  SetState("hp", 50);
  SetState("ps", 40);
  ASSERT_TRUE(BedRules::Sleep(8));
  EXPECT_FLOAT_EQ(data().playerStateAmountDic.at("hp"), 54);
  // 40 + 80 would be 120.
  EXPECT_FLOAT_EQ(data().playerStateAmountDic.at("ps"), 100);  // cut to the maximum
  WaitAll();
  EXPECT_FLOAT_EQ(game().hour, 14);
}

TEST_F(BedRulesTest, TooLongASleepIsRefusedSilently) {
  SetState("full", 1);  // the states allow no hour at all
  SetState("hp", 50);
  RuleOutcome done = BedRules::Sleep(1);
  EXPECT_FALSE(done);
  EXPECT_TRUE(done.tip.empty());
  EXPECT_FLOAT_EQ(data().playerStateAmountDic.at("hp"), 50);
  WaitAll();
  EXPECT_FLOAT_EQ(game().hour, 6);
}

TEST_F(BedRulesTest, WinterWithoutTheHeatedBedAllowsNoSleep) {
  game().curSeason = "winter";
  // There is wood enough for two hours, so only the season can be the reason for the refusal.
  Bag("wood", 10);
  EXPECT_FALSE(BedRules::SeasonAllows());
  const BedRules::SleepPlan plan = BedRules::Plan(2);
  EXPECT_FALSE(plan.allowed);
  EXPECT_TRUE(plan.why.empty());
  EXPECT_FALSE(BedRules::Sleep(2));
  EXPECT_EQ(BagCount("wood"), 10);
  WaitAll();
  EXPECT_FLOAT_EQ(game().hour, 6);
}

TEST_F(BedRulesTest, AWinterSleepBurnsAWoodAnHourFromBagThenBox) {
  game().curSeason = "winter";
  data().scienceList = {"heatedBed"};
  Bag("wood", 4);
  Box("wood", 3);
  const BedRules::SleepPlan plan = BedRules::Plan(6);
  EXPECT_TRUE(plan.allowed);
  EXPECT_EQ(Of(plan.cost, "wood"), 6);
  EXPECT_TRUE(plan.costCheck.conform);

  // Eight hours need 8 wood and bag and box hold 7. Unlike the other refusals, this one gives the
  // player a reason.
  const BedRules::SleepPlan tooLong = BedRules::Plan(8);
  EXPECT_FALSE(tooLong.allowed);
  EXPECT_EQ(tooLong.why, "No more wood");
  RuleOutcome refused = BedRules::Sleep(8);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.tip, "No more wood");
  EXPECT_FLOAT_EQ(refused.tipSeconds, 1);
  EXPECT_EQ(game().GetItemCount("wood", false), 7);

  ASSERT_TRUE(BedRules::Sleep(6));
  // The bag's 4 go first and the box adds 2, leaving 1 there.
  EXPECT_EQ(BagCount("wood"), 0);
  EXPECT_EQ(BoxCount("wood"), 1);
  WaitAll();
  EXPECT_FLOAT_EQ(game().hour, 12);
}

}  // namespace
