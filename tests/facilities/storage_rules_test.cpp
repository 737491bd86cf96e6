/*
 * Checks the rules of the big box: how kinds rank, how sorting orders the stacks, and how the
 * whole bag is put in. The fixture builds the box and sizes it, each test fills box or bag through
 * the home helpers, and then the rule runs on the shared game data. Lists are compared as
 * "id:count" strings, so a wrong order fails just as a wrong amount does.
 */
#include "facilities/storage_rules.h"

#include <gtest/gtest.h>

#include "app/event_manager.h"
#include "home_fixture.h"

namespace {

using home_test::HomeTest;

class StorageRulesTest : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    Built("bigBox", 0);
    // Sized after the building is entered at level 0; the test of putting everything in counts on
    // the 16 cells this gives.
    game().InitBigBoxSize();
  }
  static std::vector<std::string> Pieces(const BrelkCountList& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e.bKey + ":" + std::to_string(e.bValue));
    return out;
  }
  std::vector<std::string> BoxList() { return Pieces(data().bigBoxItemCountList); }
  std::vector<std::string> BagList() { return Pieces(data().bagItemCountList); }
};

TEST(StorageRulesRank, FollowsTheKindTable) {
  const std::vector<std::string> order = {"weapon", "equip",   "bullet", "poizon", "cooked", "food",
                                          "met",    "special", "tool",   "art",    "quest"};
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(StorageRules::SortRank(order[i]), int(i) + 1) << order[i];
  }
  // Kinds outside the table share one rank behind all listed ones. "potion" is a kind here, not
  // the item of the sorting test, which ranks by its own kind.
  EXPECT_EQ(StorageRules::SortRank("potion"), 100);
  EXPECT_EQ(StorageRules::SortRank(""), 100);
}

TEST_F(StorageRulesTest, SortingOrdersByKindThenLargerStacksAndKeepsTies) {
  Box("bread", 5);
  Box("mystery", 50);  // not in the item table: last
  Box("apple", 4);
  Box("sword", 2);
  Box("gem", 1);
  Box("apple2", 4);  // unknown too: after "mystery", which is larger
  Box("potion", 3);
  StorageRules::SortBigBox();
  EXPECT_EQ(BoxList(), (std::vector<std::string>{"sword:2", "potion:3", "bread:5", "apple:4",
                                                 "gem:1", "mystery:50", "apple2:4"}));
  StorageRules::SortBigBox();  // sorting twice changes nothing
  EXPECT_EQ(BoxList(), (std::vector<std::string>{"sword:2", "potion:3", "bread:5", "apple:4",
                                                 "gem:1", "mystery:50", "apple2:4"}));
}

TEST_F(StorageRulesTest, SortingAnEmptyBoxIsHarmless) {
  StorageRules::SortBigBox();
  EXPECT_TRUE(data().bigBoxItemCountList.empty());
}

TEST_F(StorageRulesTest, EverythingInJoinsStacksAndFillsFreeCellsFromTheBagsEnd) {
  for (int i = 0; i < 13; ++i) Box("junk" + std::to_string(i), 1);
  Box("wood", 1);  // 14 of 16 cells: 2 free
  Bag("bread", 1);
  Bag("wood", 5);  // already in the box: always goes in
  Bag("meat", 3);
  Bag("gem", 4);
  Bag("stone", 5);
  // Taken from the bag's end, stone and gem use up the two free cells, meat finds none, wood joins
  // its stack (1 + 5 = 6) and bread stays. The result counts stacks moved, 3, not pieces.
  EXPECT_EQ(StorageRules::AllIn(), 3);
  EXPECT_EQ(BagList(), (std::vector<std::string>{"bread:1", "meat:3"}));
  EXPECT_EQ(BoxCount("wood"), 6);
  EXPECT_EQ(BoxCount("stone"), 5);
  EXPECT_EQ(BoxCount("gem"), 4);
  EXPECT_EQ(game().GetBigBoxEmptyCount(), 0);
  // The new kinds join at the end in the order they were taken.
  EXPECT_EQ(BoxList().back(), "gem:4");
}

TEST_F(StorageRulesTest, EverythingInTellsTheScreensEvenWhenNothingMoves) {
  int bagEvents = 0;
  struct Counter {
    int* n;
    void On() { ++*n; }
  } counter{&bagEvents};
  auto handler = BrelkEvent::EventHandler::Of(&counter, &Counter::On);
  BrelkEvent::EventManager::Instance().Register(GameEvents::kUpdateBag, handler);
  EXPECT_EQ(StorageRules::AllIn(), 0);  // an empty bag
  EXPECT_EQ(bagEvents, 1);
  Bag("apple", 2);
  EXPECT_EQ(StorageRules::AllIn(), 1);
  EXPECT_EQ(bagEvents, 2);
  EXPECT_TRUE(data().bagItemCountList.empty());
  // The event manager outlives this test while the counter is a local, so the handler must be gone
  // before the test returns.
  BrelkEvent::EventManager::Instance().UnRegister(GameEvents::kUpdateBag, handler);
}

}  // namespace
