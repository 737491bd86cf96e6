// The bot's stock rules on the shipped tables, from the developer archive of the dungeon gate: a
// done hand-over that stays on offer is done again only for the gold the return scrolls cost,
// paid with a surplus of what it asks.
#include "stock.h"

#include <gtest/gtest.h>

#include "archive_game_test.h"

#include "core/game_manager.h"
#include "story/quest_rules.h"

namespace {

class StockTest : public ArchiveGameTest {
 protected:
  void SetUp() override { Load("dungeon-gate.txt"); }

  static void SetHeld(const std::string& id, int n) {
    GameManager& gm = Gm();
    gm.UseItem(id, gm.GetItemCount(id, true), ItemUseSource::Bag);
    gm.UseItem(id, gm.GetItemCount(id, false), ItemUseSource::Box);
    if (n > 0) {
      ASSERT_TRUE(gm.AddItem(id, n, false));
    }
  }
};

TEST_F(StockTest, AFurTradeIsDoneAgainForGoldWithFursToSpare) {
  const MissionData* furs = QuestRules::Find("iceFurTrade");
  ASSERT_NE(furs, nullptr);
  ASSERT_TRUE(furs->forever);
  int asked = 0;
  for (const auto& [item, count] : QuestRules::Want(*furs, 1))
    if (item == "fur") asked = count;
  ASSERT_GT(asked, 0);
  struct Case {
    int fur, gold;
    bool again;
  };
  const Case cases[] = {
      {asked + Stock::kRepeatSurplus, 0, true},
      {asked + Stock::kRepeatSurplus, Stock::kRepeatGold - 1, true},
      {asked + Stock::kRepeatSurplus, Stock::kRepeatGold, false},  // gold enough
      {asked + Stock::kRepeatSurplus - 1, 0, false},               // no furs to spare
  };
  for (const Case& c : cases) {
    SetHeld("fur", c.fur);
    SetHeld("gold", c.gold);
    EXPECT_EQ(Stock::RepeatPays(*furs), c.again) << c.fur << " furs, " << c.gold << " gold";
  }
}

TEST_F(StockTest, NeitherGoldNorAOnceOnlyQuestIsPaidAgain) {
  SetHeld("gold", 0);
  // The peddler sells a scroll for gold: the dungeon runs buy theirs themselves.
  const MissionData* peddler = QuestRules::Find("peddler");
  ASSERT_NE(peddler, nullptr);
  ASSERT_TRUE(peddler->forever);
  EXPECT_FALSE(Stock::RepeatPays(*peddler));
  // The hermit's price is paid once, however much the bag holds.
  const MissionData* hermit = QuestRules::Find("stoneScroll1");
  ASSERT_NE(hermit, nullptr);
  for (const auto& [item, count] : QuestRules::Want(*hermit, 1)) SetHeld(item, count + 50);
  SetHeld("gold", 0);
  EXPECT_FALSE(Stock::RepeatPays(*hermit));
}

}  // namespace
