// The market: the offer list, the trade screen's grid, deal, withdraw and take-all, the
// advertising offers, the count buttons and the offers that arrive at the day's end.
#include <gtest/gtest.h>

#include "app/localization.h"
#include "app/ui_manager.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "market_fixture.h"
#include "world/ui_trade.h"
#include "world/ui_trade_list.h"

namespace {

// Each test puts its own offers into tradeDic before opening a screen, since an offer has to be
// there with time left to be listed or shown. Recording tips from the start lets a test check that
// none came up as well as which one came last.
class MarketTest : public world_test::MarketTablesTest {
 protected:
  void SetUp() override {
    MarketTablesTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check the
    // new game would start on tables that did not load.
    if (HasFatalFailure()) return;
    RecordTips();
    game().day = 1;
    StartNewGame();
  }

  // The path is relative to UIRoot. A missing node reads as disabled, so a false answer alone does
  // not prove that the button is there. A node that is found must carry a Button.
  bool Enabled(const std::string& path) {
    platform::Node* n = top().Find("UIRoot/" + path);
    return n && n->GetComponent<platform::Button>()->interactable();
  }
  // Taps a pooled cell set up like one of the grid's instead of looking up the drawn one. The id
  // must be in the grid already, because at() throws otherwise, and the cell goes back to the pool
  // after the tap.
  void TapGridCell(const std::string& id) {
    UIItem* cell = UICtrl::Instance().GetUIItem();
    cell->Init(id, UITrade::Instance().itemDic().at(id), ItemBelong::Trade, false);
    cell->OnTap();
    UICtrl::Instance().Recycle(cell->node());
  }
  // The stack count is part of the id, so each pass makes a new id that cannot join an earlier
  // stack and takes a cell of its own, until none is empty.
  void FillBag() {
    while (game().GetBagEmptyCount() > 0) {
      Bag("filler" + std::to_string(data().bagItemCountList.size()), 1);
    }
  }
  UITrade& trade() { return UITrade::Instance(); }
};

TEST_F(MarketTest, TheListShowsAdvertOffersFirstAndSaysWhenNobodyIsThere) {
  UICtrl::Instance().Open("tradeList");
  EXPECT_TRUE(IsShown("UITradeList/Tip"));
  EXPECT_EQ(TextOf("UITradeList/Tip"), "No traders.");
  ASSERT_TRUE(Press("UITradeList/BackBtn"));

  data().tradeDic["nails"] = 10;
  data().tradeDic["stones"] = 0;  // over: neither listed nor traded
  data().tradeDic["waterAd"] = 5;
  UICtrl::Instance().Open("tradeList");
  EXPECT_FALSE(IsShown("UITradeList/Tip"));
  std::vector<std::string> ids;
  for (UITradeItem* item : UITradeList::Instance().ShownItems()) ids.push_back(item->tradeId());
  EXPECT_EQ(ids, (std::vector<std::string>{"waterAd", "nails"}));
  EXPECT_EQ(TextOf("UITradeList/Items/UITradeItem/Name"), "Water carrier");
  // The plain name above finds the first entry and #1 the second, which is the nail seller because
  // the advert offer was moved ahead of it.
  ASSERT_TRUE(Press("UITradeList/Items/UITradeItem#1/TradeBtn"));
  EXPECT_TRUE(IsShown("UITrade"));
  EXPECT_EQ(trade().tradeId(), "nails");
  EXPECT_EQ(TextOf("UITrade/Title"), "-Nail seller-");
  // An ended offer does not open.
  trade().Hide();
  trade().Show("stones");
  EXPECT_FALSE(IsShown("UITrade"));
}

TEST_F(MarketTest, OfferedGoodsBuyTheirValueLessAQuarterAndTheDealEndsTheOffer) {
  data().tradeDic["nails"] = 10;
  Bag("stone", 9);
  trade().Show("nails");
  EXPECT_EQ(TextOf("UITrade/Tip"), "Want Nail?");
  EXPECT_FALSE(Enabled("UITrade/Buttons/DealBtn"));
  EXPECT_FALSE(Enabled("UITrade/Buttons/WithdrawBtn"));
  EXPECT_FALSE(IsShown("UITrade/Buttons/GetAllBtn"));

  // One tap moves at most the action count: 1, then 2 after doubling, then 1 back.
  TapBagStack("stone");
  ASSERT_TRUE(Press("UITrade/Counts/X2Btn"));
  EXPECT_EQ(TextOf("UITrade/Counts/CountText"), "Count: 2");
  TapBagStack("stone");
  ASSERT_TRUE(Press("UITrade/Counts/OneBtn"));
  TapBagStack("stone");
  // The three taps moved 1 + 2 + 1 = 4 stones out of 9, which leaves 5 in the bag.
  EXPECT_EQ(trade().itemDic().at("stone"), 4);
  EXPECT_EQ(game().GetItemCount("stone", true), 5);
  // 4 x 10 x 0.75 = 30 against a nail of 7: 4 nails.
  EXPECT_EQ(trade().getAmount, 4);
  EXPECT_EQ(TextOf("UITrade/Tip"), "You get 4 Nail.");
  EXPECT_TRUE(Enabled("UITrade/Buttons/DealBtn"));

  // A grid cell goes back one action count at a time.
  TapGridCell("stone");
  EXPECT_EQ(trade().itemDic().at("stone"), 3);
  EXPECT_EQ(game().GetItemCount("stone", true), 6);

  ASSERT_TRUE(Press("UITrade/Buttons/DealBtn"));
  EXPECT_TRUE(trade().IsDeal());
  // The deal takes the given stones out of the grid and puts the bought goods in their place, so
  // one entry is left.
  EXPECT_EQ(trade().itemDic().size(), 1u);
  // The amount follows the stone taken back: 3 x 10 x 0.75 = 22.5, and 22.5 / 7 gives 3 whole
  // nails.
  EXPECT_EQ(trade().itemDic().at("nail"), 3);  // 22 / 7
  EXPECT_FALSE(data().tradeDic.contains("nails"));
  EXPECT_EQ(TextOf("UITrade/Tip"), "Nail seller leaves.");
  EXPECT_FALSE(IsShown("UITrade/Buttons/DealBtn"));
  EXPECT_TRUE(IsShown("UITrade/Buttons/GetAllBtn"));
  // After the deal the bag gives nothing more, and the goods move as whole stacks.
  TapBagStack("stone");
  EXPECT_EQ(game().GetItemCount("stone", true), 6);
  TapGridCell("nail");
  // The action count is still 1 here, yet all 3 nails move with one tap.
  EXPECT_EQ(game().GetItemCount("nail", true), 3);
  EXPECT_TRUE(trade().itemDic().empty());
}

TEST_F(MarketTest, WorthlessGoodsAndTheCapAreRefusedOrCutWithTheirTips) {
  data().tradeDic["dusty"] = 10;
  data().tradeDic["stones"] = 10;
  Bag("stone", 40);
  Bag("wood", 1);
  trade().Show("dusty");
  TapBagStack("stone");
  // Dust is worth 0, so there is no price to divide by and the amount stays 0. The stone still
  // lies in the grid, which is why Withdraw is enabled while Deal is not.
  EXPECT_EQ(trade().getAmount, 0);
  EXPECT_EQ(TextOf("UITrade/Tip"), "Not enough.");
  EXPECT_FALSE(Enabled("UITrade/Buttons/DealBtn"));
  EXPECT_TRUE(Enabled("UITrade/Buttons/WithdrawBtn"));
  ASSERT_TRUE(Press("UITrade/Buttons/WithdrawBtn"));
  EXPECT_EQ(game().GetItemCount("stone", true), 40);
  trade().Hide();

  // A cap of 3 with one beacon row and seller 1: round(1.5 x 3 x 2) = 9.
  data().scienceList.push_back("beaconMax1");
  data().skillDic["seller"] = 1;
  trade().Show("stones");
  EXPECT_EQ(trade().max, 9);
  EXPECT_EQ(TextOf("UITrade/CapTip"), "Most 9 (3 x 1.5 x 2)");
  // Two presses raise the count from 1 to 100, more than the 40 stones held, so a single tap moves
  // the whole stack.
  ASSERT_TRUE(Press("UITrade/Counts/X10Btn"));
  ASSERT_TRUE(Press("UITrade/Counts/X10Btn"));
  TapBagStack("stone");  // 40 stones: 300, 30 stones of 10
  EXPECT_EQ(trade().getAmount, 9);
  // The 30 stones earned are cut to the cap of 9, and the cut adds the second sentence to the tip.
  EXPECT_EQ(TextOf("UITrade/Tip"), "You get 9 Stone. No more Stone.");
}

TEST_F(MarketTest, WithdrawAndTakeAllWithAFullBagKeepWhatDoesNotFit) {
  data().tradeDic["nails"] = 10;
  Bag("stone", 4);
  trade().Show("nails");
  ASSERT_TRUE(Press("UITrade/Counts/X10Btn"));
  TapBagStack("stone");  // the whole stack: its bag cell is free again
  FillBag();
  ASSERT_TRUE(Press("UITrade/Buttons/WithdrawBtn"));
  // With no free cell the stones stay in the grid instead of being lost, and they can still be
  // dealt.
  EXPECT_EQ(trade().itemDic().at("stone"), 4);
  ASSERT_TRUE(Press("UITrade/Buttons/DealBtn"));
  ASSERT_TRUE(Press("UITrade/Buttons/GetAllBtn"));
  // 4 x 10 x 0.75 = 30 buys 4 nails, and they too wait in the grid while the bag is full.
  EXPECT_EQ(trade().itemDic().at("nail"), 4);
  // Leaving with goods in the grid asks first.
  ASSERT_TRUE(Press("UITrade/BackBtn"));
  EXPECT_TRUE(IsShown("UITrade"));
  ASSERT_TRUE(IsShown("MessageBoxUI"));
  EXPECT_EQ(TextOf("MessageBoxUI/Content"), "Leave them?");
  ASSERT_TRUE(Press("MessageBoxUI/Buttons/CancelBtn"));
  EXPECT_TRUE(IsShown("UITrade"));
  // Dropping the last filler stack frees exactly one cell, enough for the nails.
  data().bagItemCountList.pop_back();
  ASSERT_TRUE(Press("UITrade/Buttons/GetAllBtn"));
  EXPECT_EQ(game().GetItemCount("nail", true), 4);
  // The grid is empty now, so Back closes the screen without asking.
  ASSERT_TRUE(Press("UITrade/BackBtn"));
  EXPECT_FALSE(IsShown("UITrade"));
}

TEST_F(MarketTest, AnAdvertOfferPaysTheWholeCapOnceTheAdvertIsWatched) {
  data().tradeDic["waterAd"] = 10;
  std::function<void()> pending;
  // The hook only stores the reward callback, so the test decides when the advert ends. It holds
  // pending by reference and must not run after this test.
  game().hooks.showRewardedAd = [&pending](std::function<void()> onReward) { pending = onReward; };
  trade().Show("waterAd");
  EXPECT_EQ(TextOf("UITrade/Tip"), "Watch and get 6 Water.");
  EXPECT_FALSE(IsShown("UITrade/Grid"));
  EXPECT_FALSE(IsShown("UITrade/Counts"));
  EXPECT_FALSE(IsShown("UITrade/Buttons/DealBtn"));
  Bag("stone", 2);
  TapBagStack("stone");  // the bag gives nothing to an advert offer
  EXPECT_EQ(game().GetItemCount("stone", true), 2);

  ASSERT_TRUE(Press("UITrade/Buttons/AdsBtn"));
  EXPECT_TRUE(data().tradeDic.contains("waterAd"));  // not yet watched
  ASSERT_TRUE(pending);
  pending();
  EXPECT_TRUE(trade().IsDeal());
  EXPECT_EQ(trade().itemDic().at("water"), 6);
  EXPECT_FALSE(data().tradeDic.contains("waterAd"));
  EXPECT_TRUE(IsShown("UITrade/Grid"));
  // A second payout of the same advert gives nothing more.
  pending();
  EXPECT_EQ(trade().itemDic().at("water"), 6);
}

TEST_F(MarketTest, AnAdvertThatEndsAfterTheScreenClosedChangesNothing) {
  data().tradeDic["waterAd"] = 10;
  std::function<void()> pending;
  game().hooks.showRewardedAd = [&pending](std::function<void()> onReward) { pending = onReward; };
  trade().Show("waterAd");
  ASSERT_TRUE(Press("UITrade/Buttons/AdsBtn"));
  trade().Hide();
  pending();
  // The reward came with the screen closed, so the offer is not used up and can still be taken
  // later.
  EXPECT_TRUE(data().tradeDic.contains("waterAd"));
  EXPECT_FALSE(IsShown("UITrade"));
}

TEST_F(MarketTest, TheCountStopsAtAMillionWithATip) {
  data().tradeDic["nails"] = 10;
  trade().Show("nails");
  // Six presses reach 1000000 exactly, which is still allowed, so no tip appears until the next
  // press tries to go beyond it.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(Press("UITrade/Counts/X10Btn"));
  EXPECT_EQ(trade().actionCount, 1000000);
  EXPECT_TRUE(tips.empty());
  ASSERT_TRUE(Press("UITrade/Counts/X2Btn"));
  EXPECT_EQ(trade().actionCount, 1000000);
  EXPECT_EQ(tips.back(), "That is the most.");
  ASSERT_TRUE(Press("UITrade/Counts/OneBtn"));
  EXPECT_EQ(TextOf("UITrade/Counts/CountText"), "Count: 1");
}

TEST_F(MarketTest, NewOffersArriveOnEvenDaysOrEveryDayWithTheBeacon) {
  struct Case {
    int endingDay;
    bool beacon;
    bool arrive;
  } const cases[] = {{3, false, false}, {4, false, true}, {3, true, true}, {7, false, false}};
  // Offers and research are cleared on each pass, so an earlier case can neither leave an offer
  // behind nor lend its beacon to the next.
  for (const Case& c : cases) {
    data().tradeDic.clear();
    data().scienceList.clear();
    if (c.beacon) data().scienceList.push_back("beacon");
    game().HandleDayOver(c.endingDay);
    // Only whether some offer arrived is checked, not which one.
    EXPECT_EQ(!data().tradeDic.empty(), c.arrive)
        << "day " << c.endingDay << " beacon " << c.beacon;
  }
}

}  // namespace
