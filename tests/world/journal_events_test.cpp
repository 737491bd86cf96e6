// The journal keeps the results of the game's events with their day and hour, written by the
// rules themselves: a robbery, a market deal (what was given and what was got), an advertising
// offer, a quest done, the thief story's end.
#include <gtest/gtest.h>

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "market_fixture.h"
#include "story/quest_rules.h"
#include "story/robber_rules.h"
#include "world/place_rules.h"
#include "world/trade_rules.h"
#include "world/ui_trade.h"

namespace {

class JournalEventsTest : public world_test::MarketTablesTest {
 protected:
  void SetUp() override {
    MarketTablesTest::SetUp();
    if (HasFatalFailure()) return;
    StartNewGame();
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const JournalEntry& e : game().journal.entries()) out.push_back(e.text);
    return out;
  }
};

TEST_F(JournalEventsTest, ARobberyAndAMarketDealAreWrittenWithTheirDayAndHour) {
  // Away overnight on day 30: the robber comes for the food in the box.
  game().curPlaceId = "forest";
  game().day = 30;
  game().hour = 23.5f;
  data().robberData.lastData = 0;
  data().bigBoxItemCountList = {{"apple", 100}, {"stone", 50}};
  game().HandleDayOver(30);
  ASSERT_EQ(game().journal.size(), 1u);
  const JournalEntry robbery = game().journal.entries().back();
  EXPECT_EQ(robbery.text.rfind("A robber stole: Apple \u00d7", 0), 0u) << robbery.text;
  EXPECT_EQ(robbery.day, 30);
  EXPECT_FLOAT_EQ(robbery.hour, 23.5f);

  // Back in town the next morning: four stones for four nails at the market.
  game().curPlaceId = "town";
  game().day = 31;
  game().hour = 9.25f;
  data().tradeDic["nails"] = 10;
  Bag("stone", 4);
  UITrade::Instance().Show("nails");
  for (int i = 0; i < 4; ++i) TapBagStack("stone");
  ASSERT_TRUE(Press("UITrade/Buttons/DealBtn"));
  ASSERT_EQ(game().journal.size(), 2u);
  const JournalEntry deal = game().journal.entries().back();
  EXPECT_EQ(deal.text, "Market: gave Stone \u00d74, got Nail \u00d74");
  EXPECT_EQ(deal.day, 31);
  EXPECT_FLOAT_EQ(deal.hour, 9.25f);
  EXPECT_FALSE(data().tradeDic.contains("nails"));  // the offer ended with the deal
}

TEST_F(JournalEventsTest, AnAdvertOfferAQuestAndTheThiefStoryAreWrittenOnce) {
  data().tradeDic["waterAd"] = 5;
  auto goods = TradeRules::MarketAdReward("waterAd", "water", 6);
  EXPECT_EQ(goods.at("water"), 6);
  QuestRules::MarkDone("lostDog");
  QuestRules::MarkDone("lostDog");   // already done: nothing more
  QuestRules::MarkDone("nameless");  // a quest without a name is left out
  RobberRules::ThiefBeaten();
  RobberRules::ThiefFlags flags;
  RobberRules::GiveUpThief(flags);  // the story is over already
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Market: got Water \u00d76 for an advert",
                                               "Quest done: The lost dog", "You beat the thief."}));
}

TEST_F(JournalEventsTest, GatheringLootIsWrittenByTheRuleWithTheGreedyShare) {
  data().skillDic["greedy"] = 1;  // twice the loot
  PlaceResourceData res;
  res.action = "Dig";
  res.things = "stone:2,apple:1";
  const BrelkCountList got = PlaceRules::GatherLoot(res);
  EXPECT_EQ(got, (BrelkCountList{{"stone", 4}, {"apple", 2}}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Dig: got Stone \u00d74, Apple \u00d72"}));
}

}  // namespace
