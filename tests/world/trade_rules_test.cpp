// The value rules every trade shares: the quarter off, the price of one piece, the cap and the
// trader's reply.
#include "world/trade_rules.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "app/localization.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "support/test_context.h"

namespace {

// Works on values small enough to check by hand: a stone is worth 10, a nail 7, a gem 100 and dust
// 0. Changing one shifts the expected numbers below.
class TradeRulesTest : public ContextTest {
 protected:
  void SetUp() override {
    auto result = DBManager::Instance().InitDateBaseFromTexts({
        {"Item",
         "id\tname\ttype\tvalueof\n"
         "stone\tStone\tart\t10\n"
         "nail\tNail\tart\t7\n"
         "dust\tDust\tart\t0\n"
         "gem\tGem\tart\t100\n"},
        {"Trade",
         "id\tname\tgive\tmax\ttime\tday\tseason\ttype\nnails\tNails\tnail\t10\t1\t0\t0\t0\n"},
        {"ScienceTable", "id\tname\ttype\nbeacon1\tBeacon\tbeaconMax\n"},
        {"Skill", "id\tname\nseller\tSeller\n"},
    });
    ASSERT_TRUE(result.ok()) << result.Summary();
    // The last text starts with a space because a capped reply joins it straight onto trade_give:
    // "You get 10 Nail." then " No more Nail."
    Localization::Instance().SetTexts({
        {"trade_ask", "Want {0}?"},
        {"trade_need_more", "Not enough."},
        {"trade_give", "You get {0} {1}."},
        {"trade_no_more", " No more {0}."},
    });
    // The manager is shared between tests, so research and skills added by one must not raise the
    // cap seen by the next.
    GameManager::Instance().playerData = PlayerData{};
  }
};

// The quarter comes off the whole sum and the result is rounded before dividing: 33 stones and a
// nail are 337, less a quarter 252.75, so 253, which buys 2 gems at 100. A price of 0 must end as
// NeedMore with nothing bought.
TEST_F(TradeRulesTest, AnOfferBuysItsValueLessAQuarterUpToTheCap) {
  struct Case {
    const char* name;
    OrderedDic<std::string, int> offer;
    const char* give;
    int max;
    TradeQuote::Kind kind;
    int offered;
    // Pieces after the cap: 40 stones give 300, enough for 42 nails at 7, but the quote holds 10
    // and its kind is Capped.
    int amount;
    const char* reply;
  };
  const Case cases[] = {
      {"nothing offered", {}, "nail", 10, TradeQuote::Kind::Empty, 0, 0, "Want Nail?"},
      {"four stones buy four nails",
       {{"stone", 4}},
       "nail",
       10,
       TradeQuote::Kind::Give,
       30,
       4,
       "You get 4 Nail."},
      {"worthless goods cannot be bought",
       {{"stone", 4}},
       "dust",
       10,
       TradeQuote::Kind::NeedMore,
       30,
       0,
       "Not enough."},
      {"below the price of one",
       {{"stone", 1}},
       "gem",
       10,
       TradeQuote::Kind::NeedMore,
       8,
       0,
       "Not enough."},
      {"above the cap",
       {{"stone", 40}},
       "nail",
       10,
       TradeQuote::Kind::Capped,
       300,
       10,
       "You get 10 Nail. No more Nail."},
      {"worth 250 against 100",
       {{"stone", 33}, {"nail", 1}},
       "gem",
       5,
       TradeQuote::Kind::Give,
       253,
       2,
       "You get 2 Gem."},
      {"the same with a cap of one",
       {{"stone", 33}, {"nail", 1}},
       "gem",
       1,
       TradeQuote::Kind::Capped,
       253,
       1,
       "You get 1 Gem. No more Gem."},
  };
  for (const auto& c : cases) {
    TradeQuote q = TradeRules::Quote(c.offer, c.give, c.max);
    EXPECT_EQ(q.kind, c.kind) << c.name;
    EXPECT_EQ(q.offeredValue, c.offered) << c.name;
    EXPECT_EQ(q.amount, c.amount) << c.name;
    EXPECT_EQ(q.CanDeal(), c.amount > 0) << c.name;
    EXPECT_EQ(TradeRules::Reply(q, c.give), c.reply) << c.name;
    // Goods must come out exactly when the amount is above zero, so Empty and NeedMore quotes both
    // give an empty list.
    auto goods = TradeRules::Deal(q, c.give);
    EXPECT_EQ(goods.empty(), c.amount == 0) << c.name;
  }
}

TEST_F(TradeRulesTest, TheCapGrowsWithTheBeaconResearchAndTheSellerSkill) {
  const TradeData* trade = DBManager::Instance().GetTradeData("nails");
  ASSERT_NE(trade, nullptr);
  auto& data = GameManager::Instance().playerData;
  EXPECT_EQ(TradeRules::Cap(*trade), 10);
  // The row's max of 10 is checked first, without research or skill; the two together then lift it
  // by 20.
  data.scienceList.push_back("beacon1");
  data.skillDic["seller"] = 1;
  EXPECT_EQ(TradeRules::Cap(*trade), 30);
}

}  // namespace
