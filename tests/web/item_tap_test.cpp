// The item cells' tap rules, the bag grid and the pending-item grid pattern.
#include <gtest/gtest.h>

#include "main_screen_fixture.h"

namespace {

using web_test::MainScreenTest;

// Taps cells and then checks the game data and the grid hooks. The hooks stand in for the other
// screens: `isOpen` says whether a screen is there to take the tap, `add` and `remove` tell it
// what moved. The tests start from a bag of one axe, two water and two bread, and replace parts of
// it where they need to.
class ItemTapTest : public MainScreenTest {
 protected:
  ItemGridHook& Grid(ItemBelong b) { return ItemGridHooks::Instance().For(b); }
  // A screen of `belong` that is open and records what enters and leaves its grid.
  void OpenCollector(ItemBelong belong, std::function<int(int)> count = {}) {
    // An empty `count` leaves the amount to the tap rules. All collectors write to the same two
    // maps, so a tap taken by two screens would show up as a doubled amount.
    auto& g = Grid(belong);
    g.isOpen = [] { return true; };
    g.tapCount = std::move(count);
    g.add = [this](const std::string& id, int n) { added[id] += n; };
    g.remove = [this](const std::string& id, int n) { removed[id] += n; };
  }
  // A detached cell of a grid other than the bag.
  UIItem* Cell(const std::string& id, int n, ItemBelong belong) {
    // The amount is only what the cell claims to hold. Nothing here puts matching stock into the
    // game data; a test that needs some sets it itself.
    UIItem* cell = UICtrl::Instance().GetUIItem();
    cell->Init(id, n, belong, false);
    return cell;
  }
  // Null when the path leads nowhere or the node lacks the component. The path starts at the scene
  // top, so it includes "UIRoot".
  template <class C>
  C* Get(const std::string& path) {
    platform::Node* n = top().Find(path);
    return n ? n->GetComponent<C>() : nullptr;
  }
  std::map<std::string, int> added, removed;
};

TEST_F(ItemTapTest, TheBagAlwaysShowsItsSizeInCellsWithTheEmptyOnesLast) {
  // Both counts are taken before the bag is redrawn, since the pool and the bag already hold cells
  // that the last check has to account for.
  size_t pooledAtStart = UICtrl::Instance().PooledCount(UIItem::kTemplateName);
  size_t cellsAtStart = Bag::Instance().itemList.size();
  game().bagSize = 5;
  Bag::Instance().UpdateBag();
  // A reference, so it also shows the list after the second `UpdateBag`.
  auto& cells = Bag::Instance().itemList;
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_EQ(cells[0]->id, "axe");
  EXPECT_EQ(cells[2]->id, "bread");
  EXPECT_TRUE(cells[3]->id.empty());
  EXPECT_EQ(probe::TextOf(top(), "UIRoot/UIMain/Bag/Grid/UIItem#2/Root/Amount"), "2");
  // An empty cell stays in the grid and hides only its content below `Root`.
  EXPECT_FALSE(probe::IsShown(top(), "UIRoot/UIMain/Bag/Grid/UIItem#4/Root"));
  // The axe wears: its bar shows; food has none.
  EXPECT_TRUE(probe::IsShown(top(), "UIRoot/UIMain/Bag/Grid/UIItem#0/Root/Bar"));
  EXPECT_FALSE(probe::IsShown(top(), "UIRoot/UIMain/Bag/Grid/UIItem#1/Root/Bar"));

  game().bagSize = 3;
  Bag::Instance().UpdateBag();
  EXPECT_EQ(cells.size(), 3u);
  // Cells move between bag and pool, and none may be lost or newly made. With 10 pooled and 8 in
  // the bag at the start, 3 left in the bag mean 15 pooled.
  EXPECT_EQ(UICtrl::Instance().PooledCount(UIItem::kTemplateName),
            pooledAtStart + cellsAtStart - 3);
}

TEST_F(ItemTapTest, WithTheLockOnABagTapOnlyShowsTheDetailsEvenWithTheBoxOpen) {
  // An open box would take the stack, as the next test shows, so the unchanged counts below are
  // the lock's doing.
  Grid(ItemBelong::Box).isOpen = [] { return true; };
  Get<platform::Toggle>("UIRoot/UIMain/Bag/Head/LockToggle")->SetIsOn(true);
  ASSERT_TRUE(Bag::Instance().lockBag);
  BagCell("bread")->OnTap();
  EXPECT_EQ(BagCount("bread"), 2);
  EXPECT_EQ(BoxCount("bread"), 0);
  // The text ends in a space: bread has nothing to show where the axe has its "10/10".
  EXPECT_EQ(Line(1), "Bread Dish ");
}

TEST_F(ItemTapTest, TheOpenBigBoxTakesWholeStacksWhileItHasRoomOrTheStack) {
  int refreshed = 0;
  Grid(ItemBelong::Box).isOpen = [] { return true; };
  Grid(ItemBelong::Box).refresh = [&] { ++refreshed; };
  game().bigBoxSize = 1;
  // One id fills the single box cell. The bag's 2 bread join these 3 to make 5, while water would
  // need a second cell. The refused tap must not refresh the box screen either.
  data().bigBoxItemCountList = {{"bread", 3}};
  BagCell("bread")->OnTap();  // the box holds bread already: the stack joins it
  EXPECT_EQ(BoxCount("bread"), 5);
  EXPECT_EQ(BagCount("bread"), 0);
  EXPECT_EQ(refreshed, 1);
  BagCell("water")->OnTap();  // a new id and no free box cell: nothing moves
  EXPECT_EQ(BagCount("water"), 2);
  EXPECT_EQ(BoxCount("water"), 0);
  EXPECT_EQ(refreshed, 1);
}

TEST_F(ItemTapTest, ABoxCellGoesBackIntoTheBagWhenItFits) {
  // The bag already holds 2 bread, so the 3 from the box join that stack and make 5.
  data().bigBoxItemCountList = {{"bread", 3}, {"stone", 4}};
  Cell("bread", 3, ItemBelong::Box)->OnTap();
  EXPECT_EQ(BagCount("bread"), 5);
  EXPECT_EQ(BoxCount("bread"), 0);
  game().bagSize = 3;  // full, and no stone in the bag
  Cell("stone", 4, ItemBelong::Box)->OnTap();
  EXPECT_EQ(BoxCount("stone"), 4);
  EXPECT_EQ(BagCount("stone"), 0);
}

TEST_F(ItemTapTest, TheWellIsNotEmptiedIntoAFullBag) {
  data().wellWaterAmount = 7;
  // Leaves the bag without water; otherwise the well's water could join that stack even in a full
  // bag.
  data().bagItemCountList = {{"axe", 1}, {"bread", 2}};
  game().bagSize = 2;
  UIItem* well = Cell("water", 7, ItemBelong::Well);
  well->OnTap();
  EXPECT_EQ(data().wellWaterAmount, 7);
  // One free cell is enough for all 7, since they make a single stack. The same cell is tapped
  // again and hides itself once the well is empty.
  game().bagSize = 3;
  well->OnTap();
  EXPECT_EQ(data().wellWaterAmount, 0);
  EXPECT_EQ(BagCount("water"), 7);
  EXPECT_FALSE(well->node()->activeSelf());
}

TEST_F(ItemTapTest, ScreensCollectFromTheBagInTheirOrderAndCount) {
  // The tramp takes one at a time and comes before the trade screen.
  OpenCollector(ItemBelong::Trade, [](int n) { return std::min(n, 1); });
  // Trade and tramp are both open and would each take one, so a total of 1 shows that a single
  // screen got the tap.
  OpenCollector(ItemBelong::Tramp, [](int) { return 1; });
  BagCell("bread")->OnTap();
  EXPECT_EQ(added, (std::map<std::string, int>{{"bread", 1}}));
  EXPECT_EQ(BagCount("bread"), 1);

  // With the tramp gone, gathering takes the whole stack.
  Grid(ItemBelong::Tramp).isOpen = [] { return false; };
  // Trade closes too, so that of the screens opened here only gathering is left. It has no count
  // of its own and gets both water.
  Grid(ItemBelong::Trade).isOpen = [] { return false; };
  OpenCollector(ItemBelong::PlaceResource);
  BagCell("water")->OnTap();
  EXPECT_EQ(added["water"], 2);
  EXPECT_EQ(BagCount("water"), 0);
}

TEST_F(ItemTapTest, WithNothingOpenABagTapShowsTheDetailsAndViewersSeeTheItemInTheBag) {
  auto& smith = Grid(ItemBelong::Blacksmith);
  smith.isOpen = [] { return true; };
  smith.add = [this](const std::string& id, int n) { added[id] += n; };
  BagCell("axe")->OnTap();
  EXPECT_EQ(Line(1), "Axe Tool 10/10");
  // The smith is told of the axe through `add`, yet the bag keeps it: this screen looks at an item
  // without taking it.
  EXPECT_EQ(added["axe"], 1);
  EXPECT_EQ(BagCount("axe"), 1);
  EXPECT_TRUE(Played("pick"));
}

TEST_F(ItemTapTest, ItemsGoBackFromAGridOnlyWhenTheBagTakesThem) {
  OpenCollector(ItemBelong::Tramp);
  OpenCollector(ItemBelong::Quest);
  // The cell claims 3 stones, but a tap on a tramp cell returns one whatever the stack.
  Cell("stone", 3, ItemBelong::Tramp)->OnTap();  // the tramp gives back one
  EXPECT_EQ(BagCount("stone"), 1);
  EXPECT_EQ(removed["stone"], 1);
  game().bagSize = 4;  // axe, water, bread, stone: full
  Cell("fertilizer", 2, ItemBelong::Quest)->OnTap();
  EXPECT_EQ(BagCount("fertilizer"), 0);
  // Uses `count` because `removed["fertilizer"]` would itself create the entry. A refused item
  // must not reach `remove` at all, or the screen would drop something the bag never got.
  EXPECT_EQ(removed.count("fertilizer"), 0u);
  Cell("stone", 2, ItemBelong::Quest)->OnTap();  // a stack the bag has: it fits
  EXPECT_EQ(BagCount("stone"), 3);
  // The quest returns its whole stack of 2, on top of the tramp's 1.
  EXPECT_EQ(removed["stone"], 3);
}

TEST_F(ItemTapTest, TheGasTankRefusesFertilizerAndTakesOtherStacksFromTheSecondLevel) {
  Grid(ItemBelong::Toilet_MarshGas).isOpen = [] { return true; };
  data().bagItemCountList.emplace_back("fertilizer", 2);
  data().buildingUpdateDic["toilet"] = 2;
  // The fertilizer was written straight into the data, so the bag is redrawn to give it a cell to
  // tap.
  Bag::Instance().UpdateBag();
  BagCell("fertilizer")->OnTap();
  EXPECT_EQ(BagCount("fertilizer"), 2);
  BagCell("bread")->OnTap();
  EXPECT_EQ(BagCount("bread"), 0);
  ASSERT_EQ(data().marshGasTank.thingsList.size(), 1u);
  EXPECT_EQ(data().marshGasTank.thingsList[0].bKey, "bread");
}

TEST_F(ItemTapTest, TheCookerFillsItsFirstEmptySlotAndRefusesAThird) {
  // Opening the hook of the first slot is enough for both: the second stack goes on to
  // `material2KV`.
  Grid(ItemBelong::Cooker_Material1).isOpen = [] { return true; };
  BagCell("bread")->OnTap();
  BagCell("water")->OnTap();
  auto& cooker = data().cookerData;
  EXPECT_EQ(cooker.material1KV.bKey, "bread");
  EXPECT_EQ(cooker.material1KV.bValue, 2);
  EXPECT_EQ(cooker.material2KV.bKey, "water");
  BagCell("axe")->OnTap();
  EXPECT_EQ(BagCount("axe"), 1);
  Cell("bread", 2, ItemBelong::Cooker_Material1)->OnTap();
  // An empty slot is marked by the key "0", not by an empty string.
  EXPECT_EQ(cooker.material1KV.bKey, "0");
  EXPECT_EQ(BagCount("bread"), 2);
}

TEST_F(ItemTapTest, APendingGridDrawsItsItemsAndOneEmptyCell) {
  PendingItemGrid grid(ItemBelong::PlaceResource);
  platform::Node* holder = scene().uiRoot().CreateChild("Holder");
  grid.SetGrid(holder);
  grid.AddItem("stone", 3);
  grid.AddItem("fertilizer", 2);
  grid.AddItem("stone", 1);
  // Adding stone again raises its amount to 3 + 1 = 4 instead of taking a new cell, so two items
  // and the empty cell make three.
  ASSERT_EQ(grid.itemList.size(), 3u);
  EXPECT_EQ(grid.itemList[0]->id, "stone");
  EXPECT_EQ(grid.itemList[0]->amount, 4);
  EXPECT_TRUE(grid.itemList[2]->id.empty());
  EXPECT_EQ(grid.curItemIndex, 3);
  grid.RemoveItem("stone", 4);
  // Taking the last of an item erases its entry instead of leaving a zero. Fertilizer moves up to
  // the first cell, and the third cell stays in the list but is hidden.
  EXPECT_FALSE(grid.itemDic.contains("stone"));
  EXPECT_FALSE(grid.itemList[2]->node()->activeSelf());
  EXPECT_EQ(grid.itemList[0]->id, "fertilizer");
}

TEST_F(ItemTapTest, TakeAllMovesWhatFitsAndLeavesTheRestPending) {
  PendingItemGrid grid(ItemBelong::PlaceResource);
  grid.SetGrid(scene().uiRoot().CreateChild("Holder"));
  grid.AddItem("stone", 3);
  grid.AddItem("fertilizer", 2);
  // The bag holds axe, water and bread, so stone takes the fourth cell and fertilizer finds none.
  // It must stay pending with its full amount, and the sound plays even though something was left
  // behind.
  game().bagSize = 4;  // room for one new id
  grid.GetAll();
  EXPECT_EQ(BagCount("stone"), 3);
  EXPECT_EQ(BagCount("fertilizer"), 0);
  EXPECT_EQ(grid.itemDic.size(), 1u);
  EXPECT_EQ(grid.itemDic.at("fertilizer"), 2);
  EXPECT_TRUE(Played("pickall"));
  // Clears the cells even though fertilizer was still pending.
  grid.ReleaseItems();
  EXPECT_TRUE(grid.itemList.empty());
}

}  // namespace
