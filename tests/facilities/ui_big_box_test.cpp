/*
 * Checks the storage box screen against the two stack lists it moves items between, the box's and
 * the bag's. A test fills the lists, calls Show, then taps cells or presses buttons and compares
 * the lists, the drawn cells and the tips. One rule runs through the moves: a stack joins one of
 * the same id without needing a cell, while a new kind needs a free cell. Capacity follows the
 * building level, with 16, 20 and 24 cells at levels 0 to 2.
 */
#include "facilities/ui_big_box.h"

#include <gtest/gtest.h>

#include "app/event_manager.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "facilities/home_hooks.h"
#include "home_fixture.h"

namespace {

using home_test::HomeTest;

class UIBigBoxTest : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    InstallHomeHooks();
    SetBoxLevel(0);
  }
  // Taps a bag stack the way the bag grid's cell would.
  void TapBagStack(const std::string& id) {
    // The cell is borrowed from the shared pool and handed back at the end. Passing true to
    // GetItemCount counts the bag alone, without the box.
    UIItem* cell = UICtrl::Instance().GetUIItem();
    cell->Init(id, game().GetItemCount(id, true), ItemBelong::Bag, false);
    cell->OnTap();  // a pooled cell is not on screen, so tap it directly
    UICtrl::Instance().Recycle(cell->node());
  }
  void SetBoxLevel(int level) {
    Built("bigBox", level);
    // The capacity is held in bigBoxSize, apart from the level, so it is worked out again after
    // the level is set by hand.
    game().InitBigBoxSize();
  }
  UIBigBox& box() { return UIBigBox::Instance(); }
  // The box list as "id:count" pieces.
  std::vector<std::string> BoxList() {
    std::vector<std::string> out;
    for (const auto& e : data().bigBoxItemCountList)
      out.push_back(e.bKey + ":" + std::to_string(e.bValue));
    return out;
  }
  std::vector<std::string> BagList() {
    std::vector<std::string> out;
    for (const auto& e : data().bagItemCountList)
      out.push_back(e.bKey + ":" + std::to_string(e.bValue));
    return out;
  }
  // Active cells of the box grid.
  std::vector<platform::Node*> Cells() {
    // Looks at activeSelf and not at whether the screen is open, so it also counts cells while the
    // box is hidden. The pointers belong to the grid; fetch them anew after a redraw.
    std::vector<platform::Node*> out;
    for (const auto& child : Node("UIBigBox/Grid")->children()) {
      if (child->activeSelf()) out.push_back(child.get());
    }
    return out;
  }
  void FillBox(int kinds) {
    // Each id is different, so every stack takes a cell of its own.
    for (int i = 0; i < kinds; ++i) Box("junk" + std::to_string(i), 1);
  }
};

TEST_F(UIBigBoxTest, ShowsOneCellPerBoxCellWithTheStacksFirst) {
  Box("sword", 2);
  Box("wood", 7);
  SetBoxLevel(2);
  box().Show();
  auto cells = Cells();
  ASSERT_EQ(cells.size(), 24u);
  EXPECT_EQ(probe::TextOf(*cells[0], "Root/Name"), "Sword");
  // The name carries a colour tag, which probe::TextOf leaves out, so the raw text is read here.
  EXPECT_NE(cells[0]->Find("Root/Name")->GetComponent<platform::Text>()->text().find("<color=#"),
            std::string::npos);
  EXPECT_EQ(probe::TextOf(*cells[1], "Root/Amount"), "7");
  EXPECT_TRUE(cells[0]->Find("Root/Bar")->activeSelf());   // swords wear
  EXPECT_FALSE(cells[1]->Find("Root/Bar")->activeSelf());  // wood does not
  // The other 22 cells are drawn as empty frames with their contents hidden.
  for (size_t i = 2; i < cells.size(); ++i) EXPECT_FALSE(cells[i]->Find("Root")->activeSelf());
  EXPECT_EQ(TextOf("UIBigBox/Head/Used"), "2/24");
}

TEST_F(UIBigBoxTest, SortsByKindThenLargerStacksFirst) {
  // The stacks go in out of order. mystery has the biggest count and still ends last, so kind
  // outranks size; apple and bread share a kind, where 9 comes before 5.
  Box("bread", 5);
  Box("mystery", 50);  // not in the item table: last
  Box("sword", 2);
  Box("gem", 1);
  Box("apple", 9);
  Box("potion", 3);
  box().Show();
  ASSERT_TRUE(Press("UIBigBox/Buttons/SortBtn"));
  EXPECT_EQ(BoxList(), (std::vector<std::string>{"sword:2", "potion:3", "apple:9", "bread:5",
                                                 "gem:1", "mystery:50"}));
  EXPECT_TRUE(Played("pick"));
  EXPECT_EQ(probe::TextOf(*Cells()[0], "Root/Name"), "Sword");
}

TEST_F(UIBigBoxTest, EverythingInMovesTheKindsNearestTheBagsEndWhenCellsRunShort) {
  FillBox(12);
  Box("wood", 1);  // 13 of 16 cells: 3 free
  Bag("bread", 1);
  Bag("apple", 2);
  Bag("wood", 5);  // already in the box: always goes in
  Bag("meat", 3);
  Bag("gem", 4);
  Bag("stone", 5);
  box().Show();
  ASSERT_TRUE(Press("UIBigBox/Buttons/AllInBtn"));
  // wood joins its stack, 1 + 5 = 6, and uses no cell. The 3 free cells go to stone, gem and meat,
  // counted from the bag's end, and bread and apple stay behind in their old order.
  EXPECT_EQ(BagList(), (std::vector<std::string>{"bread:1", "apple:2"}));
  EXPECT_EQ(BoxCount("wood"), 6);
  EXPECT_EQ(BoxCount("stone"), 5);
  EXPECT_EQ(BoxCount("gem"), 4);
  EXPECT_EQ(BoxCount("meat"), 3);
  EXPECT_EQ(game().GetBigBoxEmptyCount(), 0);
  EXPECT_TRUE(Played("all_in"));

  // A full box still takes more of what it holds.
  Bag("stone", 2);
  ASSERT_TRUE(Press("UIBigBox/Buttons/AllInBtn"));
  EXPECT_EQ(BoxCount("stone"), 7);
  EXPECT_EQ(BagList(), (std::vector<std::string>{"bread:1", "apple:2"}));
}

TEST_F(UIBigBoxTest, EverythingInTellsTheBagAndRedraws) {
  int bagEvents = 0;
  struct Counter {
    int* n;
    void On() { ++*n; }
  } counter{&bagEvents};
  // The handler points at the local counter, so it must be unregistered before the test returns.
  BrelkEvent::EventManager::Instance().Register(
      GameEvents::kUpdateBag, BrelkEvent::EventHandler::Of(&counter, &Counter::On));
  Bag("apple", 2);
  box().Show();
  ASSERT_TRUE(Press("UIBigBox/Buttons/AllInBtn"));
  // The number of bag events per move is left open; one is enough to tell the bag.
  EXPECT_GE(bagEvents, 1);
  EXPECT_EQ(probe::TextOf(*Cells()[0], "Root/Name"), "Apple");
  // Removal works with a handler built again from the same object and method, so the first one
  // need not be kept.
  BrelkEvent::EventManager::Instance().UnRegister(
      GameEvents::kUpdateBag, BrelkEvent::EventHandler::Of(&counter, &Counter::On));
}

TEST_F(UIBigBoxTest, TappingABoxStackMovesItToTheBagWhenThereIsRoom) {
  Box("apple", 3);
  Box("stone", 4);
  Bag("stone", 1);
  box().Show();
  // The number after # is the cell's place in the grid, so #1 is the second stack, and the bag
  // ends with 1 + 4 = 5 stone.
  ASSERT_TRUE(Press("UIBigBox/Grid/UIItem#1"));  // stone: joins the bag's stack
  EXPECT_EQ(BagCount("stone"), 5);
  EXPECT_EQ(BoxList(), (std::vector<std::string>{"apple:3"}));
  EXPECT_FALSE(Cells()[1]->Find("Root")->activeSelf());

  // Eleven fillers and the stone stack take up the bag's 12 cells.
  for (int i = 0; i < 11; ++i) Bag("filler" + std::to_string(i), 1);
  ASSERT_EQ(game().GetBagEmptyCount(), 0);
  ASSERT_TRUE(Press("UIBigBox/Grid/UIItem#0"));  // apple: no stack, no free cell
  EXPECT_EQ(BoxList(), (std::vector<std::string>{"apple:3"}));
  EXPECT_EQ(BagCount("apple"), 0);
  ASSERT_TRUE(Press("UIBigBox/Grid/UIItem#5"));  // an empty cell does nothing
  EXPECT_EQ(BoxList(), (std::vector<std::string>{"apple:3"}));
}

TEST_F(UIBigBoxTest, TappingABagStackPutsItInWhenTheBoxHasItOrAFreeCell) {
  // 15 kinds and wood fill the 16 cells. wood can still join its stack, 2 + 3 = 5, which sits in
  // the last cell, index 15.
  FillBox(15);
  Box("wood", 2);
  Bag("wood", 3);
  Bag("stone", 1);
  box().Show();
  TapBagStack("wood");
  EXPECT_EQ(BoxCount("wood"), 5);
  EXPECT_EQ(BagCount("wood"), 0);
  EXPECT_EQ(probe::TextOf(*Cells()[15], "Root/Amount"), "5");
  TapBagStack("stone");  // box full, no stone in it
  EXPECT_EQ(BagCount("stone"), 1);
  EXPECT_EQ(BoxCount("stone"), 0);

  box().Hide();  // a closed box takes nothing
  // The box holds wood, so an open box would accept this stack; being hidden is what keeps it in
  // the bag.
  Bag("wood", 2);
  TapBagStack("wood");
  EXPECT_EQ(BagCount("wood"), 2);
}

TEST_F(UIBigBoxTest, AResetGivesTheCellsBackAndTheNextShowDrawsAgain) {
  Box("apple", 3);
  box().Show();
  ASSERT_EQ(box().itemList.size(), 16u);
  box().Hide();
  // The release has to empty itemList and the grid together. The following Show then builds the 16
  // cells anew instead of drawing into ones already given back.
  ASSERT_TRUE(UICtrl::Instance().Open("releaseBigBoxItems"));
  EXPECT_TRUE(box().itemList.empty());
  EXPECT_TRUE(Cells().empty());
  box().Show();
  ASSERT_EQ(Cells().size(), 16u);
  EXPECT_EQ(probe::TextOf(*Cells()[0], "Root/Name"), "Apple");
}

TEST_F(UIBigBoxTest, UpgradingGrowsTheBoxAtOnceAndOffersTheNextRow) {
  Bag("wood", 20);
  box().Show();
  ASSERT_EQ(Cells().size(), 16u);
  EXPECT_EQ(TextOf("UIBigBox/Upgrade/Name"), "Bigger box");
  ASSERT_TRUE(Press("UIBigBox/Upgrade/UpgradeBtn"));
  // The level and the capacity rise before the hour is spent.
  EXPECT_EQ(game().GetBuindingLevel("bigBox"), 1);
  EXPECT_EQ(game().bigBoxSize, 20);
  EXPECT_EQ(Cells().size(), 20u);
  // The first upgrade costs 6 wood and the second 10: 20 - 6 = 14, then 14 - 10 = 4.
  EXPECT_EQ(BagCount("wood"), 14);
  EXPECT_FALSE(Played("build"));  // one hour
  WaitAll();
  EXPECT_EQ(TextOf("UIBigBox/Upgrade/Name"), "Huge box");
  EXPECT_EQ(TextOf("UIBigBox/Head/Used"), "0/20");

  ASSERT_TRUE(Press("UIBigBox/Upgrade/UpgradeBtn"));
  // The sound belongs to work longer than two hours: the bed's three-hour upgrade plays it, while
  // this one sits right on the limit and stays silent.
  EXPECT_FALSE(Played("build"));  // exactly two hours
  WaitAll();
  EXPECT_FLOAT_EQ(game().hour, 6 + 1 + 2);
  EXPECT_EQ(Cells().size(), 24u);
  EXPECT_FALSE(IsShown("UIBigBox/Upgrade"));  // top level
  EXPECT_EQ(BagCount("wood"), 4);
}

TEST_F(UIBigBoxTest, UpgradeWithoutTheCostOnlyTellsWhatIsMissing) {
  Bag("wood", 2);
  box().Show();
  ASSERT_TRUE(Press("UIBigBox/Upgrade/UpgradeBtn"));
  // The upgrade needs 6 wood, so with 2 it stops before anything is paid or raised.
  EXPECT_EQ(game().GetBuindingLevel("bigBox"), 0);
  EXPECT_EQ(BagCount("wood"), 2);
  EXPECT_EQ(LastTip(), "Not enough Wood");
  EXPECT_FLOAT_EQ(tips_.back().seconds, 1);
}

TEST_F(UIBigBoxTest, AnOldSaveWithMoreStacksThanCellsHidesNone) {
  FillBox(18);
  box().Show();
  // The grid draws the larger of capacity and stack count, here 18 over 16. Stopping at the
  // capacity would leave two stacks out of reach.
  EXPECT_EQ(Cells().size(), 18u);
  ASSERT_TRUE(Press("UIBigBox/BackBtn"));
  EXPECT_FALSE(box().IsShow());
}

}  // namespace
