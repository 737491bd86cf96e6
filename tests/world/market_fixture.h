#pragma once
// The market's small world, shared by the market screens' tests and the journal's: a handful of
// items with their worth, the traders (one of them paid by an advert), a beacon research, two
// quests and the seller's skills, the English texts of the market and of the journal's entries,
// and the market's screens plugged in. `StartNewGame` then brings a new game up.
#include <gtest/gtest.h>

#include "app/localization.h"
#include "support/game_test.h"
#include "world/market_install.h"

namespace world_test {

class MarketTablesTest : public GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadTables({
        {"Item",
         "id\tname\ttype\tvalueof\n"
         "stone\tStone\tart\t10\n"
         "nail\tNail\tart\t7\n"
         "dust\tDust\tart\t0\n"
         "wood\tWood\tmet\t2\n"
         "water\tWater\tfood\t1\n"
         "apple\tApple\tfood\t2\n"},
        {"Trade",
         "id\tname\tgive\tmax\ttime\tday\tseason\ttype\n"
         "nails\tNail seller\tnail\t10\t24\t0\t0\t0\n"
         "dusty\tDust seller\tdust\t10\t24\t0\t0\t0\n"
         "waterAd\tWater carrier\twater\t6\t24\t0\t0\tad\n"
         "stones\tStone seller\tstone\t3\t24\t0\t0\t0\n"},
        {"ScienceTable",
         "id\tname\ttype\nbeacon\tBeacon\tunlock\nbeaconMax1\tTall beacon\tbeaconMax\n"},
        {"Mission", "id\tname\tquesttype\nlostDog\tThe lost dog\t9\nnameless\t0\t9\n"},
        {"Skill", "id\tname\nseller\tSeller\ngreedy\tGreedy\n"},
    }));
    Localization::Instance().SetTexts({
        {"back", "Back"},
        {"trade_title", "Market"},
        {"trade_no_tip", "No traders."},
        {"trading", "Trade"},
        {"withdraw", "Withdraw"},
        {"deal", "Deal"},
        {"getall", "Take all"},
        {"btn_ads", "Watch"},
        {"btn_ok", "OK"},
        {"btn_cancel", "Cancel"},
        {"trade_action_count", "Count: {0}"},
        {"trade_ask", "Want {0}?"},
        {"trade_ask_ads", "Watch and get {1} {0}."},
        {"trade_need_more", "Not enough."},
        {"trade_give", "You get {0} {1}."},
        {"trade_no_more", " No more {0}."},
        {"trade_leave", "{0} leaves."},
        {"trade_cap_tip", "Most {0} ({1} x {2} x {3})"},
        {"tip_give_up_things", "Leave them?"},
        {"tip_max_action_count", "That is the most."},
        {"tip_bag_full", "Bag full"},
        {"journal_robbed", "A robber stole: {0}"},
        {"journal_gather", "{0}: got {1}"},
        {"journal_market", "Market: gave {0}, got {1}"},
        {"journal_market_ad", "Market: got {0} for an advert"},
        {"journal_quest_done", "Quest done: {0}"},
        {"journal_thief_beaten", "You beat the thief."},
        {"journal_thief_let_go", "You spared the thief."},
    });
    InstallMarket();
  }
  // A new game with the bag, box and market sizes of its level.
  void StartNewGame() {
    BringUpNewGame();
    game().InitAllSizes();
  }
};

}  // namespace world_test
