// The bot's stock rules on the shipped tables, from the developer archive of the dungeon gate: a
// done hand-over that stays on offer is done again only for the gold the return scrolls cost,
// paid with a surplus of what it asks; the next box level and pocket are laid in for only while
// their materials can be come by; warming food counts in the larder only while the body is not
// hot.
#include "stock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// A hot body eats no warming food, so a box of chilies feeds no summer: the larder counts them
// only while the body is not hot.
TEST_F(StockTest, TheLarderCountsWarmingFoodOnlyWhileTheBodyIsNotHot) {
  SetHeld("chili", 200);
  struct Case {
    int temp;
    bool counted;
  };
  for (const Case c : {Case{0, true}, Case{15, true}, Case{25, false}, Case{35, false}}) {
    GameManager& gm = Gm();
    gm.PlayerStateChange("temp", static_cast<float>(c.temp - gm.GetPlayerStateAmount("temp")),
                         false);
    ASSERT_EQ(gm.GetPlayerStateAmount("temp"), c.temp);
    SetHeld("chili", 0);
    const int without = Stock::FoodInHand();
    SetHeld("chili", 200);
    EXPECT_EQ(Stock::FoodInHand() - without, c.counted ? 200 : 0) << "temp " << c.temp;
  }
}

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

// The archive has the box at its first level and the first pocket sewn: the box's shelves and
// the leather satchel are next. A pocket or a level whose material the market does not sell
// (the expedition pack's cloth, the cellar's bricks) waits until that material is held.
TEST_F(StockTest, TheNextBoxLevelAndPocketAreWantedWhileTheirMaterialsCanBeHad) {
  GameManager& gm = Gm();
  ASSERT_EQ(gm.GetBuindingLevel("bigBox"), 1);
  ASSERT_TRUE(gm.HasScience("bag1"));
  for (const char* id : {"part", "leather", "iron", "cloth", "brick", "wood", "rope"})
    SetHeld(id, 0);
  struct Case {
    int boxLevel;
    std::vector<std::string> sewn;  // pockets researched beyond the first
    int cloth, brick;
    std::vector<std::string> steps;
    int part, leather, iron;  // still lacking
  };
  const Case cases[] = {
      {1, {}, 0, 0, {"bigBox2", "bag2"}, 4, 4, 8},
      {1, {"bag2", "bag3"}, 0, 0, {"bigBox2"}, 4, 0, 8},            // cloth is sold nowhere
      {1, {"bag2", "bag3"}, 8, 0, {"bigBox2", "bag4"}, 8, 8, 8},    // the cloth held
      {2, {"bag2", "bag3", "bag4"}, 0, 0, {}, 0, 0, 0},             // bricks are sold nowhere
      {2, {"bag2", "bag3", "bag4"}, 0, 20, {"bigBox3"}, 8, 0, 12},  // the bricks held
      {3, {"bag2", "bag3", "bag4"}, 0, 0, {}, 0, 0, 0},             // all built
  };
  for (const Case& c : cases) {
    gm.playerData.buildingUpdateDic["bigBox"] = c.boxLevel;
    auto& sciences = gm.playerData.scienceList;
    for (const char* id : {"bag2", "bag3", "bag4"})
      sciences.erase(std::remove(sciences.begin(), sciences.end(), id), sciences.end());
    for (const std::string& id : c.sewn) sciences.push_back(id);
    SetHeld("cloth", c.cloth);
    SetHeld("brick", c.brick);
    const std::string label = "box level " + std::to_string(c.boxLevel) + ", pockets " +
                              std::to_string(c.sewn.size() + 1);
    EXPECT_EQ(Stock::StorageSteps(), c.steps) << label;
    EXPECT_EQ(Stock::StorageNeeds("part"), c.part) << label;
    EXPECT_EQ(Stock::StorageNeeds("leather"), c.leather) << label;
    EXPECT_EQ(Stock::StorageNeeds("iron"), c.iron) << label;
  }
  // What is held counts against the need, bag and box together.
  gm.playerData.buildingUpdateDic["bigBox"] = 1;
  gm.playerData.scienceList.pop_back();  // the expedition pack is next again
  SetHeld("cloth", 8);
  SetHeld("part", 3);
  EXPECT_EQ(Stock::StorageNeeds("part"), 5);  // four for the shelves, four for the pack
  SetHeld("part", 10);
  EXPECT_EQ(Stock::StorageNeeds("part"), 0);
}

}  // namespace
