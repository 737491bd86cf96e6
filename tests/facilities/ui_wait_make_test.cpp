/*
 * Covers the farm and the brewery, which share one screen and one set of rules and are told apart
 * by building id. A batch is a key and a number of grown hours: starting it costs inputs and an
 * hour, passing time makes it grow, and it can be harvested once it reaches its kind's hours.
 * Several tests write the batch list directly and then show the screen, which fills its slots from
 * that data. The last two tests also take in other production screens.
 */
#include "facilities/ui_wait_make.h"

#include <gtest/gtest.h>

#include "core/ui_ctrl.h"
#include "facilities/production_rules.h"
#include "facilities/trap_rules.h"
#include "facilities/ui_trap.h"
#include "facilities/ui_wait_make_item.h"
#include "facilities/ui_wait_make_top_item.h"
#include "production_fixture.h"

namespace {

using home_test::ProductionTest;

class UIWaitMakeTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    Built("farm");
    Built("alco");
  }
  UIWaitMake& screen() { return UIWaitMake::Instance(); }
  std::vector<std::string> Batches(const char* building) {
    std::vector<std::string> out;
    for (const auto& b : ProductionRules::Batches(building))
      out.push_back(b.bKey + ":" + std::to_string(b.bValue));
    return out;
  }
};

// Two slots to begin with and one more per farm research; the brewery keeps two, so the farm's
// research does not carry over. The second Show comes without closing the screen and has to switch
// it to the other building.
TEST_F(UIWaitMakeTest, SlotsGrowWithSizeResearch) {
  struct Case {
    std::vector<std::string> sciences;
    int farmSlots, alcoSlots;
  };
  const Case cases[] = {{{}, 2, 2}, {{"farmSize1"}, 3, 2}, {{"farmSize1", "farmSize2"}, 4, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sciences.size());
    data().scienceList.clear();
    for (const auto& s : c.sciences) Learn(s);
    screen().Show("farm");
    EXPECT_EQ(screen().ShownSlots().size(), static_cast<size_t>(c.farmSlots));
    EXPECT_EQ(screen().EmptyCount, c.farmSlots);
    screen().Show("alco");
    EXPECT_EQ(screen().ShownSlots().size(), static_cast<size_t>(c.alcoSlots));
  }
}

// Progress grows by whole hours per passage of time: rounded (halves to even), doubled on the
// farm in spring, times manage level + 1, nothing in winter.
TEST_F(UIWaitMakeTest, GrowthPerPassageOfTime) {
  struct Case {
    const char* building;
    const char* season;
    int manage;
    std::vector<float> passages;
    int progress;
  };
  // Each passage is rounded by itself: four times 0.4 gives 0, though their sum of 1.6 would round
  // to 2. The factors multiply, so three spring hours on the farm with manage 1 give 3 x 2 x 2 =
  // 12.
  const Case cases[] = {
      {"farm", "summer", 0, std::vector<float>(24, 1.0f), 24},
      {"farm", "spring", 0, std::vector<float>(12, 1.0f), 24},
      {"farm", "winter", 0, {5, 10}, 0},
      {"alco", "winter", 0, {5}, 0},
      {"farm", "summer", 0, {0.4f, 0.4f, 0.4f, 0.4f}, 0},
      {"farm", "summer", 0, {0.5f, 1.5f, 2.5f}, 4},  // 0 + 2 + 2
      {"alco", "summer", 1, {3}, 6},
      {"farm", "spring", 1, {3}, 12},
      {"alco", "spring", 0, {3}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.building << " " << c.season << " manage " << c.manage);
    ProductionRules::Batches(c.building).assign({{"1", 0}});
    // The season is read from the day, so days in summer and winter are picked for it.
    game().day = std::string(c.season) == "spring"   ? 1
                 : std::string(c.season) == "summer" ? 16
                                                     : 46;
    Season(c.season);
    Skill("manage", c.manage);
    for (float h : c.passages) game().AddTime(h);
    EXPECT_EQ(ProductionRules::Batches(c.building)[0].bValue, c.progress);
    // Restored so that what the hours do to the player does not pile up over the cases.
    for (auto& s : {"full", "moist", "hp", "ps", "san"}) SetState(s, 100);
  }
}

// The base is raised by the farm buff, multiplied by manage + 1 and rounded up: farm 2 gives 3 x
// 1.4 = 4.2, so 5; farm 1 with manage 1 gives 3 x 1.2 x 2 = 7.2, so 8. Farm 5 comes to exactly 6
// and has to stay there.
TEST_F(UIWaitMakeTest, HarvestAmountRoundsUp) {
  struct Case {
    int farmSkill, manage, amount;
  };
  // itemamount 3 on the farm, buff 0.2 per farm level.
  const Case cases[] = {{0, 0, 3}, {1, 0, 4}, {2, 0, 5}, {1, 1, 8}, {5, 0, 6}};
  ProductionRules::BatchKind wheat;
  ASSERT_TRUE(ProductionRules::FindKind("farm", "1", wheat));
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "farm " << c.farmSkill << " manage " << c.manage);
    Skill("farm", c.farmSkill);
    Skill("manage", c.manage);
    EXPECT_EQ(ProductionRules::HarvestAmount("farm", wheat), c.amount);
  }
}

// One start costs two wheat and one water, and the bag pays before the box. The batch still stands
// at 0 after the start, so the hour spent on starting does not count as growth.
TEST_F(UIWaitMakeTest, StartingPaysTakesTimeAndFillsAFreeSlot) {
  Bag("wheat", 6);
  Box("water", 1);
  Bag("water", 1);
  screen().Show("farm");
  auto items = screen().ShownItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(TextOf("UIWaitMake/List/UIWaitMakeItem/Head/Name"), "Wheat");
  EXPECT_EQ(TextOf("UIWaitMake/List/UIWaitMakeItem/Head/Time"), "24");
  EXPECT_EQ(TextOf("UIWaitMake/List/UIWaitMakeItem/Get"), "Wheat:3");
  const float hour = game().hour;
  ASSERT_TRUE(Press("UIWaitMake/List/UIWaitMakeItem/StartBtn"));
  // The start spends its hour over time, so the results are read only after it has finished.
  WaitAll();
  EXPECT_EQ(Batches("farm"), (std::vector<std::string>{"1:0"}));
  EXPECT_EQ(BagCount("wheat"), 4);
  EXPECT_EQ(BagCount("water"), 0);
  EXPECT_EQ(BoxCount("water"), 1);
  EXPECT_FLOAT_EQ(game().hour, hour + 1);
  EXPECT_EQ(screen().EmptyCount, 1);
  EXPECT_TRUE(IsShown("UIWaitMake/Slots/UIWaitMakeTopItem/Content/Progress"));
  EXPECT_FALSE(IsShown("UIWaitMake/Slots/UIWaitMakeTopItem/Content/HarvestBtn"));

  // The second start uses the box's water; a third finds no inputs and says what is missing.
  ASSERT_TRUE(Press("UIWaitMake/List/UIWaitMakeItem/StartBtn"));
  WaitAll();
  EXPECT_EQ(Batches("farm").size(), 2u);
  // Two wheat are left but no water, and the wheat must stay at 2: the inputs are taken together
  // or not at all.
  ASSERT_TRUE(Press("UIWaitMake/List/UIWaitMakeItem/StartBtn"));
  EXPECT_EQ(LastTip(), "Not enough Water");
  EXPECT_EQ(BagCount("wheat"), 2);
  EXPECT_EQ(Batches("farm").size(), 2u);
}

// The bag holds the inputs for two starts, so the full slots alone stop this one. Unlike missing
// inputs, they give no tip.
TEST_F(UIWaitMakeTest, AllSlotsBusyRefusesSilentlyAndConsumesNothing) {
  ProductionRules::Batches("farm").assign({{"1", 0}, {"2", 0}});
  Bag("wheat", 4);
  Bag("water", 2);
  screen().Show("farm");
  EXPECT_EQ(screen().EmptyCount, 0);
  const size_t tipsBefore = tips_.size();
  ASSERT_TRUE(Press("UIWaitMake/List/UIWaitMakeItem/StartBtn"));
  EXPECT_EQ(tips_.size(), tipsBefore);
  EXPECT_EQ(BagCount("wheat"), 4);
  EXPECT_EQ(Batches("farm").size(), 2u);
}

// Wheat needs 24 hours, so 30 is ready and stays so past its time. Harvesting takes the first
// entry out of the list, which moves the potatoes to slot 0 with their 10 hours kept and leaves
// the second slot, addressed as #1, empty.
TEST_F(UIWaitMakeTest, HarvestingTheFirstBatchMovesTheSecondUp) {
  ProductionRules::Batches("farm").assign({{"1", 30}, {"2", 10}});
  Skill("farm", 1);
  screen().Show("farm");
  auto slots = screen().ShownSlots();
  ASSERT_TRUE(slots[0]->canHarvest);
  EXPECT_FALSE(slots[1]->canHarvest);
  EXPECT_EQ(TextOf("UIWaitMake/Slots/UIWaitMakeTopItem/Content/HarvestBtn"), "Collect");
  ASSERT_TRUE(Press("UIWaitMake/Slots/UIWaitMakeTopItem/Content/HarvestBtn"));
  EXPECT_EQ(BagCount("wheat"), 4);  // 3 x 1.2 = 3.6, rounded up
  EXPECT_EQ(Batches("farm"), (std::vector<std::string>{"2:10"}));
  EXPECT_EQ(TextOf("UIWaitMake/Slots/UIWaitMakeTopItem/Content/Name"), "Potato");
  EXPECT_FALSE(IsShown("UIWaitMake/Slots/UIWaitMakeTopItem#1/Content"));
}

// With no room the batch keeps its 36 hours, so the harvest can be tried again later.
TEST_F(UIWaitMakeTest, HarvestIntoAFullBagKeepsTheBatchReady) {
  ProductionRules::Batches("alco").assign({{"1", 36}});
  FillBag();
  screen().Show("alco");
  ASSERT_TRUE(Press("UIWaitMake/Slots/UIWaitMakeTopItem/Content/HarvestBtn"));
  EXPECT_EQ(LastTip(), "Bag full");
  EXPECT_EQ(Batches("alco"), (std::vector<std::string>{"1:36"}));
  EXPECT_TRUE(screen().ShownSlots()[0]->canHarvest);
}

// Passing time raises the mark: wheat at 23 needs one more hour. After the harvest, leaving the
// screen reports the mark as off; the last call to the hook is the one that counts.
TEST_F(UIWaitMakeTest, AttentionMarkFollowsReadyBatches) {
  std::vector<std::pair<std::string, bool>> marks;
  game().hooks.showBuildingRedPoint = [&](const std::string& id, bool show) {
    marks.emplace_back(id, show);
  };
  ProductionRules::Batches("farm").assign({{"1", 23}});
  game().AddTime(1);
  ASSERT_FALSE(marks.empty());
  EXPECT_EQ(marks.back(), (std::pair<std::string, bool>{"farm", true}));
  screen().Show("farm");
  ASSERT_TRUE(Press("UIWaitMake/Slots/UIWaitMakeTopItem/Content/HarvestBtn"));
  ASSERT_TRUE(Press("UIWaitMake/BackBtn"));
  EXPECT_EQ(marks.back(), (std::pair<std::string, bool>{"farm", false}));
}

// On the farm a season can add a sentence to the basic hint, while winter replaces the brewery's
// hint altogether.
TEST_F(UIWaitMakeTest, HintBySeasonAndFacility) {
  struct Case {
    const char* building;
    const char* season;
    const char* tip;
  };
  const Case cases[] = {
      {"farm", "spring", "Plant seeds. Twice as fast in spring."},
      {"farm", "summer", "Plant seeds."},
      {"farm", "winter", "Plant seeds. Nothing grows in winter."},
      {"alco", "autumn", "Brewing takes time."},
      {"alco", "winter", "Too cold to brew."},
  };
  for (const auto& c : cases) {
    Season(c.season);
    screen().Show(c.building);
    EXPECT_EQ(TextOf("UIWaitMake/Tip"), c.tip) << c.building << " " << c.season;
  }
}

}  // namespace

namespace {

using home_test::ProductionTest;

// The building list's openers reach every production screen, and a reset closes them all.
TEST_F(ProductionTest, BuildingOpenersShowTheProductionScreens) {
  struct Case {
    const char* building;
    const char* screen;
  };
  const Case cases[] = {{"farm", "UIWaitMake"}, {"alco", "UIWaitMake"}, {"trap", "UITrap"},
                        {"cooker", "UICooker"}, {"well", "UIWell"},     {"toilet", "UIToilet"}};
  for (const auto& c : cases) {
    Built(c.building);
    UICtrl::Instance().OpenBuilding(c.building);
    EXPECT_TRUE(IsShown(c.screen)) << c.building;
    UICtrl::Instance().HideAllUI();
    EXPECT_FALSE(IsShown(c.screen)) << c.building;
  }
  // Farm and brewery open the same screen, so being shown does not prove which one it serves; the
  // id and the title do.
  UICtrl::Instance().OpenBuilding("alco");
  EXPECT_EQ(UIWaitMake::Instance().buildingId, "alco");
  EXPECT_EQ(TextOf("UIWaitMake/Title"), "Brewery");
}

}  // namespace

namespace {

using home_test::ProductionTest;

// A batch or trap of a kind the tables no longer have keeps its slot, shows its id and stays
// in the save; nothing can be harvested from it.
TEST_F(ProductionTest, UnknownKindsKeepTheirSlotVisibly) {
  Built("farm");
  Built("trap");
  // 500 hours and a waiting catch stand in the lists, so it is the unknown id that holds the
  // harvest back.
  data().cropDataList.assign({{"99", 500}});
  data().trapDataList.assign({{"77", 0}});
  UIWaitMake::Instance().Show("farm");
  EXPECT_EQ(TextOf("UIWaitMake/Slots/UIWaitMakeTopItem/Content/Name"), "99");
  EXPECT_FALSE(IsShown("UIWaitMake/Slots/UIWaitMakeTopItem/Content/HarvestBtn"));
  EXPECT_EQ(UIWaitMake::Instance().EmptyCount, 1);
  EXPECT_FALSE(ProductionRules::Harvest("farm", 0));
  EXPECT_EQ(data().cropDataList.size(), 1u);
  UITrap::Instance().Show();
  EXPECT_EQ(TextOf("UITrap/Slots/UITrapTopItem/Content/Name"), "77");
  EXPECT_FALSE(IsShown("UITrap/Slots/UITrapTopItem/Content/GetBtn"));
  EXPECT_FALSE(TrapRules::Collect(0));
  EXPECT_EQ(data().trapDataList.size(), 1u);
}

}  // namespace
