// The bag and the big box, wear and breakage, the item handbook.
#include <gtest/gtest.h>

#include "core/core_fixture.h"
#include "data/global_function.h"

class InventoryTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    GlobalFunction::Instance().SetTipHandler([this](const std::string& text, float seconds) {
      tips_.push_back({text, seconds});
    });
    Localization::Instance().SetTexts({{"tip_bag_full", "Bag full"}, {"tip_box_full", "Box full"}});
  }
  // Gives every entry its own id, because equal ids would share one entry and fill no further
  // places.
  void FillBag(int entries) {
    for (int i = 0; i < entries; ++i)
      data().bagItemCountList.push_back({"junk" + std::to_string(i), 1});
  }
  int Bag(const std::string& id) { return game().GetItemCount(id, true); }
  int Box(const std::string& id) { return game().GetItemCount(id, false) - Bag(id); }
  // Looks for the entry itself, which a count cannot do: an entry left behind with 0 units would
  // read as 0 as well.
  bool InBag(const std::string& id) {
    for (const auto& e : data().bagItemCountList) {
      if (e.bKey == id) return true;
    }
    return false;
  }
  std::vector<std::pair<std::string, float>> tips_;
};

// The limit counts entries, not units. Eleven fillers and the wood make twelve, so apple finds no
// place, while five more wood join the existing entry and give 7.
TEST_F(InventoryTest, FullBagRefusesANewIdButNotOneAlreadyPresent) {
  FillBag(11);
  data().bagItemCountList.push_back({"wood", 2});
  EXPECT_FALSE(game().AddItem("apple", 5, true));
  ASSERT_EQ(tips_.size(), 1u);
  EXPECT_EQ(tips_[0], (std::pair<std::string, float>{"Bag full", 1.0f}));
  EXPECT_EQ(data().bagItemCountList.size(), 12u);
  EXPECT_TRUE(game().AddItem("wood", 5, true));
  EXPECT_EQ(Bag("wood"), 7);
  EXPECT_EQ(game().GetBagEmptyCount(), 0);
}

// Sixteen entries fill the box. The bag is empty here, so the tip depends on the place the item
// was meant for.
TEST_F(InventoryTest, FullBoxShowsItsOwnTip) {
  for (int i = 0; i < 16; ++i)
    data().bigBoxItemCountList.push_back({"junk" + std::to_string(i), 1});
  EXPECT_FALSE(game().AddItem("apple", 1, false));
  ASSERT_EQ(tips_.size(), 1u);
  EXPECT_EQ(tips_[0].first, "Box full");
}

// An item put in the box neither publishes an update nor enters the handbook, so apple still
// counts as new when it first reaches the bag. The second apple publishes again but is not
// registered twice: three updates, two new ids.
TEST_F(InventoryTest, OnlyTheBagPublishesAndRegistersInTheHandbook) {
  EventCounter updates;
  Listen(GameEvents::kUpdateBag, updates);
  std::vector<std::string> newIds;
  int marks = 0;
  game().hooks.itemHandbookAddNew = [&](const std::string& id) { newIds.push_back(id); };
  // Adds 1 for true and 0 for false, so marks counts the calls that switch the red point on.
  game().hooks.showItemHandbookRedPoint = [&](bool show) { marks += show; };

  EXPECT_TRUE(game().AddItem("apple", 2, false));
  EXPECT_EQ(updates.count, 0);
  EXPECT_TRUE(data().itemHandbookIdList.empty());

  EXPECT_TRUE(game().AddItem("apple", 2, true));
  EXPECT_TRUE(game().AddItem("apple", 1, true));
  EXPECT_TRUE(game().AddItem("wood", 1, true));
  EXPECT_EQ(updates.count, 3);
  EXPECT_EQ(data().itemHandbookIdList, (std::vector<std::string>{"apple", "wood"}));
  EXPECT_EQ(newIds, (std::vector<std::string>{"apple", "wood"}));
  EXPECT_EQ(marks, 2);
}

// One call of UseItem with the wood held before and after it. The value -1 keeps a missing entry
// apart from an entry that holds 0 units.
struct UseCase {
  const char* name;
  int bag;  // -1: no entry
  int box;  // -1: no entry
  ItemUseSource source;
  int count;
  int bagAfter;  // -1: entry removed or absent
  int boxAfter;
};

class UseItemTest : public CoreTest, public ::testing::WithParamInterface<UseCase> {};

// Each row either takes the full count or takes nothing; no row ends with a partial payment.
TEST_P(UseItemTest, TakesFromTheRightPlaceOrNothing) {
  const UseCase& c = GetParam();
  if (c.bag >= 0) data().bagItemCountList.push_back({"wood", c.bag});
  if (c.box >= 0) data().bigBoxItemCountList.push_back({"wood", c.box});
  EventCounter updates;
  Listen(GameEvents::kUpdateBag, updates);
  game().UseItem("wood", c.count, c.source);
  // Returns -1 when there is no wood entry, matching the marker used in the table.
  auto count = [](const BrelkCountList& list) {
    for (const auto& e : list) {
      if (e.bKey == "wood") return e.bValue;
    }
    return -1;
  };
  EXPECT_EQ(count(data().bagItemCountList), c.bagAfter) << c.name;
  EXPECT_EQ(count(data().bigBoxItemCountList), c.boxAfter) << c.name;
  EXPECT_EQ(updates.count, 1) << c.name;  // published even when nothing was taken
}

// With BagAndBox, one place that can pay the whole amount pays alone: 12 in the bag leave 2, or 10
// in the box are used up while the 4 in the bag stay. Only when neither is enough are they
// combined, the bag first: 4 from the bag and 6 of the 8 in the box. A sum of 4 + 5 = 9 is short
// of 10, so both stay as they were.
INSTANTIATE_TEST_SUITE_P(
    Cases, UseItemTest,
    ::testing::Values(UseCase{"bag last units", 3, -1, ItemUseSource::Bag, 3, -1, -1},
                      UseCase{"bag short", 2, 9, ItemUseSource::Bag, 3, 2, 9},
                      UseCase{"box", 2, 9, ItemUseSource::Box, 4, 2, 5},
                      UseCase{"both: bag first", 4, 8, ItemUseSource::BagAndBox, 10, -1, 2},
                      UseCase{"both: bag alone", 12, 8, ItemUseSource::BagAndBox, 10, 2, 8},
                      UseCase{"both: box alone", 4, 10, ItemUseSource::BagAndBox, 10, 4, -1},
                      UseCase{"both: no box entry", 4, -1, ItemUseSource::BagAndBox, 10, 4, -1},
                      UseCase{"both: too few", 4, 5, ItemUseSource::BagAndBox, 10, 4, 5},
                      UseCase{"other", 4, 5, ItemUseSource::Other, 1, 4, 5}));

// The last argument set to true looks at the bag alone, and false adds the box: 2 + 3 = 5 wood.
// The two entries in the box leave 14 of its 16 places free.
TEST_F(InventoryTest, CheckItemCountsTheBagOrBoth) {
  data().bagItemCountList.push_back({"wood", 2});
  data().bigBoxItemCountList.push_back({"wood", 3});
  data().bigBoxItemCountList.push_back({"iron", 3});
  EXPECT_TRUE(game().CheckItem("wood", 2, true));
  EXPECT_FALSE(game().CheckItem("wood", 3, true));
  EXPECT_TRUE(game().CheckItem("wood", 5, false));
  EXPECT_FALSE(game().CheckItem("wood", 6, false));
  EXPECT_FALSE(game().CheckItem("iron", 1, true));
  EXPECT_TRUE(game().CheckItem("iron", 3, false));
  EXPECT_EQ(game().GetItemCount("wood", false), 5);
  EXPECT_EQ(game().GetBigBoxEmptyCount(), 14);
}

// Wear is stored once per item id, not per unit, and applies to the unit in use. When it reaches
// the maximum, one unit is removed and the wear returns to 0.
TEST_F(InventoryTest, ToolWearsOutUnitByUnitWithDurabilityResearch) {
  data().scienceList = {"dur1", "dur2"};
  EXPECT_EQ(game().GetMaxDurable("axe"), 15);  // 10 x 1.5
  data().bagItemCountList.push_back({"axe", 2});
  game().DurableChange("axe", 14, true);
  EXPECT_EQ(game().GetDurable("axe"), 14);
  EXPECT_EQ(Bag("axe"), 2);
  game().DurableChange("axe", 1, true);  // reaches 15: one axe breaks, the next starts fresh
  EXPECT_EQ(Bag("axe"), 1);
  EXPECT_TRUE(data().durableDic.contains("axe"));
  EXPECT_EQ(game().GetDurable("axe"), 0);
  // 20 goes past the maximum of 15. With no axe left, the surplus is dropped together with the
  // wear entry, so an axe found later does not start worn.
  game().DurableChange("axe", 20, true);  // the last one breaks: no wear left to keep
  EXPECT_FALSE(InBag("axe"));
  EXPECT_FALSE(data().durableDic.contains("axe"));
}

// The staff ignores dur1 and dur2, and the sword ignores mdur1. An unknown id gives 0 instead of
// failing.
TEST_F(InventoryTest, MagicWeaponsUseTheirOwnResearchAndHalvesRoundToEven) {
  data().scienceList = {"dur1", "dur2", "mdur1"};
  EXPECT_EQ(game().GetMaxDurable("staff"), 12);  // 10 x 1.25 = 12.5 -> 12
  EXPECT_EQ(game().GetMaxDurable("sword"), 15);
  EXPECT_EQ(game().GetMaxDurable("noSuchItem"), 0);
}

TEST_F(InventoryTest, RepairLowersWear) {
  data().bagItemCountList.push_back({"axe", 1});
  game().DurableChange("axe", 6, true);
  // The last argument sets the direction: true adds wear, false takes it off, here 6 - 4 = 2.
  game().DurableChange("axe", 4, false);
  EXPECT_EQ(game().GetDurable("axe"), 2);
}

// One cost list can mix three kinds of entry. A state such as ps is lowered, a plain item such as
// rope is used up, and for an item with durability the number is wear: axe:2 adds 2 wear and keeps
// the axe. Neither ps nor rope may gain a wear entry on the way.
TEST_F(InventoryTest, MixedCostPaysStatesAndConsumesItemsWithoutWear) {
  data().bagItemCountList.push_back({"rope", 3});
  data().bagItemCountList.push_back({"axe", 1});
  game().PlayerStateUse(GlobalFunction::Instance().SplitStringBrelkValue("ps:5,rope:1,axe:2"),
                        true);
  EXPECT_FLOAT_EQ(State("ps"), 95);
  EXPECT_EQ(Bag("rope"), 2);
  EXPECT_FALSE(data().durableDic.contains("rope"));
  EXPECT_EQ(Bag("axe"), 1);
  EXPECT_EQ(game().GetDurable("axe"), 2);
  EXPECT_FALSE(data().durableDic.contains("ps"));
}

// The choice without a weapon comes first even if the bag holds none. The weapons follow in bag
// order, and the axe is not among them although it wears out like one.
TEST_F(InventoryTest, WeaponChoiceStartsWithNoWeapon) {
  data().bagItemCountList = {{"apple", 2}, {"axe", 1}};
  EXPECT_EQ(game().GetAllWeaponsIdInBag(), (std::vector<std::string>{"noWeapon"}));
  data().bagItemCountList = {{"staff", 1}, {"apple", 2}, {"sword", 1}};
  EXPECT_EQ(game().GetAllWeaponsIdInBag(),
            (std::vector<std::string>{"noWeapon", "staff", "sword"}));
}
