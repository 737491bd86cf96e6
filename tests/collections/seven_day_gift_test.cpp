// The seven-day gift: the claim rule by the device's date, the calendar screen and the hand-over.
#include <gtest/gtest.h>

#include "collections/seven_day_gift_rules.h"
#include "collections/ui_seven_day_gift.h"
#include "collections_fixture.h"
#include "world/world_hooks.h"

namespace {

using collections_test::CollectionsTest;
using State = SevenDayGiftRules::DayState;

class SevenDayGiftTest : public CollectionsTest {
 protected:
  void SetUp() override {
    CollectionsTest::SetUp();
    // Set after the base SetUp, so it replaces whatever the hook held. It keeps a copy of each
    // gift handed over, which lets the tests count claims by the size of shownLoot.
    WorldHooks::Instance().showLoot = [this](const BrelkWeightList& gift) {
      shownLoot.push_back(gift);
    };
  }
  // Writes an earlier claim straight into the player data without the screen. emplace keeps an
  // existing entry, so a second call for the same day would not change its date.
  void Claimed(int day, BrelkDate date) { data().sevenDayGiftDic.emplace(day, date); }
  std::string Row(int day) { return "UISevenDayGift/Days/Day" + std::to_string(day); }
  std::vector<BrelkWeightList> shownLoot;
};

TEST_F(SevenDayGiftTest, TheClaimRuleFollowsTheDatesOfEarlierClaims) {
  const BrelkDate today{24, 12, 2026};
  struct Case {
    const char* name;
    std::vector<std::pair<int, BrelkDate>> claims;
    std::vector<State> days;  // days 1 to 7
  };
  const State C = State::Claimed, O = State::Claimable, L = State::Locked;
  // The cases follow one rule: an unclaimed day opens when it is day 1, or when the day before it
  // was claimed on a date other than today. With only day 3 claimed yesterday, day 1 is open, day
  // 2 waits for day 1, and day 4 is open. Dates are compared whole and only for being different,
  // so a year earlier and a later date both open the next day.
  const Case cases[] = {
      {"a new game", {}, {O, L, L, L, L, L, L}},
      {"day 1 claimed today", {{1, today}}, {C, L, L, L, L, L, L}},
      {"day 1 claimed three dates ago", {{1, {21, 12, 2026}}}, {C, O, L, L, L, L, L}},
      {"same day and month a year before", {{1, {24, 12, 2025}}}, {C, O, L, L, L, L, L}},
      // a clock set back still opens the next day
      {"day 1 claimed on a later date", {{1, {2, 1, 2027}}}, {C, O, L, L, L, L, L}},
      {"days 1 and 2 claimed today", {{1, today}, {2, today}}, {C, C, L, L, L, L, L}},
      {"day 3 claimed yesterday without day 2", {{3, {23, 12, 2026}}}, {O, L, C, O, L, L, L}},
      {"all seven claimed",
       {{1, today}, {2, today}, {3, today}, {4, today}, {5, today}, {6, today}, {7, today}},
       {C, C, C, C, C, C, C}},
  };
  for (const Case& c : cases) {
    // Without this, claims from the case before would stay in the data.
    data().sevenDayGiftDic.clear();
    for (const auto& [day, date] : c.claims) Claimed(day, date);
    for (int day = 1; day <= 7; ++day) {
      EXPECT_EQ(SevenDayGiftRules::StateOf(day, today), c.days[day - 1])
          << c.name << ", day " << day;
    }
  }
}

TEST_F(SevenDayGiftTest, ANewGameShowsDayOneClaimableAndTheOthersWithoutButtons) {
  UISevenDayGift::Instance().Show();
  EXPECT_EQ(TextOf("UISevenDayGift/Title"), "Gift 0/7");
  EXPECT_EQ(TextOf(Row(1) + "/DayLabel"), "Day 1");
  EXPECT_EQ(TextOf(Row(1) + "/ActBtn"), "Claim");
  // The label shows the item's name from the table, "Iron", and not its id "iron".
  EXPECT_NE(TextOf(Row(1) + "/RewardLabel").find("Iron"), std::string::npos);
  for (int day = 2; day <= 7; ++day) EXPECT_FALSE(IsShown(Row(day) + "/ActBtn")) << day;
}

TEST_F(SevenDayGiftTest, ClaimingHandsTheGiftOverAndWaitsForTheNextDate) {
  auto& screen = UISevenDayGift::Instance();
  screen.Show();
  ASSERT_TRUE(Press(Row(1) + "/ActBtn"));
  ASSERT_EQ(shownLoot.size(), 1u);
  EXPECT_EQ(shownLoot[0].size(), 3u);
  EXPECT_EQ(shownLoot[0][0].bKey, "iron");
  EXPECT_FLOAT_EQ(shownLoot[0][0].bValue, 10);
  EXPECT_EQ(data().sevenDayGiftDic.at(1), (BrelkDate{24, 12, 2026}));
  // The title and the button change with the press itself, without another Show.
  EXPECT_EQ(TextOf("UISevenDayGift/Title"), "Gift 1/7");
  EXPECT_EQ(TextOf(Row(1) + "/ActBtn"), "Claimed");
  // Day 1 now carries today's date, so day 2 stays locked.
  EXPECT_FALSE(IsShown(Row(2) + "/ActBtn"));

  // A claimed day gives nothing again.
  screen.ActBtnPress(1);
  EXPECT_EQ(shownLoot.size(), 1u);
  // Day 2 pressed the same day (a stale screen) is refused by the rule.
  screen.ActBtnPress(2);
  // The method is called directly because the button of day 2 is hidden and could not be pressed.
  EXPECT_EQ(shownLoot.size(), 1u);

  // Three dates later only day 2 opens.
  SetDate(2026, 12, 27);
  // Show draws the rows again for the new date.
  screen.Show();
  ASSERT_TRUE(IsShown(Row(2) + "/ActBtn"));
  EXPECT_FALSE(IsShown(Row(3) + "/ActBtn"));
  ASSERT_TRUE(Press(Row(2) + "/ActBtn"));
  ASSERT_EQ(shownLoot.size(), 2u);
  EXPECT_EQ(shownLoot[1][0].bKey, "fruitAlco");
  // Day 2 was claimed on the 27th, which is today now, so day 3 has to wait although day 1 is
  // three dates old.
  EXPECT_FALSE(IsShown(Row(3) + "/ActBtn"));
}

TEST_F(SevenDayGiftTest, DayFourGivesKeysRopesAndScrolls) {
  // Three claims on past dates leave day 4 open on the fixture's 24 December without going through
  // the first three gifts.
  Claimed(1, {1, 12, 2026});
  Claimed(2, {2, 12, 2026});
  Claimed(3, {3, 12, 2026});
  UISevenDayGift::Instance().Show();
  ASSERT_TRUE(Press(Row(4) + "/ActBtn"));
  ASSERT_EQ(shownLoot.size(), 1u);
  // Copied into plain pairs so that ids, amounts and their order are checked in one comparison.
  std::vector<std::pair<std::string, float>> got;
  for (const auto& kv : shownLoot[0]) got.emplace_back(kv.bKey, kv.bValue);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, float>>{
                     {"dungeonKey", 5}, {"dungeonRope", 5}, {"scroll", 5}}));
}

TEST_F(SevenDayGiftTest, WithoutALootScreenNothingIsClaimed) {
  // The button is still shown and can be pressed, but with no hook to take the gift the day must
  // stay unrecorded, so it can be claimed later.
  WorldHooks::Instance().showLoot = nullptr;
  UISevenDayGift::Instance().Show();
  ASSERT_TRUE(Press(Row(1) + "/ActBtn"));
  EXPECT_TRUE(data().sevenDayGiftDic.empty());
}

// 0 and 8 are the neighbours of the valid range 1 to 7. The gift is compared as text in the
// tables' key:amount form, so this needs no fixture.
TEST(SevenDayGiftTable, DaysOutsideTheWeekHaveNoGift) {
  EXPECT_EQ(SevenDayGiftRules::GiftText(0), "");
  EXPECT_EQ(SevenDayGiftRules::GiftText(8), "");
  EXPECT_EQ(SevenDayGiftRules::GiftText(7), "fearlessArm:1,fearlessHat:1,evilSpear:1");
}

}  // namespace
