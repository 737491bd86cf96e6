// Gathering and loot: the action's cost, wear, gain and time; the grid; take-all; leaving.
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "world/ui_place.h"
#include "world/ui_place_resource.h"
#include "world_fixture.h"

namespace {

using world_test::WorldTest;
using Items = OrderedDic<std::string, int>;

// Opens the place screen before each test, because the resource screen works on a place that
// already has contents and leaving it comes back to that place. HoldTest builds on the same start.
class GatherTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    game().AddNewPlace("camp");
    UIPlace::Instance().Show("camp");
  }
  UIPlaceResource& ui() { return UIPlaceResource::Instance(); }
  // Gives -1 when the resource is not listed at all, so an expected 0 really means used up.
  float Left(const std::string& resId) { return Amount(Contents("camp").resList, resId); }
  // Hours spent by one opening of a resource (the first action), after every wait.
  float HoursOf(const std::string& resId) {
    // Show already spends the first action, so the hour has to be read before it.
    const float before = game().hour;
    ui().Show("camp", resId);
    WaitAll();
    return game().hour - before;
  }
};

// Follows two equal actions: the tree goes 10, 9, 8, the grid holds 2 then 4 wood, the wear counts
// 1 then 2, and the hour goes 6, 8, 10. The grid adds to the stack it has instead of starting a
// new one.
TEST_F(GatherTest, OpeningIsTheFirstActionAndTheButtonRepeatsIt) {
  Bag("axe", 1);
  ui().Show("camp", "tree");
  // Amount, gain and wear are checked before any wait, since they are settled at the action
  // itself. Only the hour is checked after WaitAll.
  EXPECT_FLOAT_EQ(Left("tree"), 9);
  EXPECT_EQ(ui().itemDic(), (Items{{"wood", 2}}));
  EXPECT_EQ(data().durableDic.at("axe"), 1);  // the tool wears
  WaitAll();
  EXPECT_FLOAT_EQ(game().hour, 8);
  ASSERT_TRUE(Press("UIPlaceResource/Buttons/ActBtn"));
  WaitAll();
  EXPECT_FLOAT_EQ(Left("tree"), 8);
  EXPECT_EQ(ui().itemDic(), (Items{{"wood", 4}}));
  EXPECT_EQ(data().durableDic.at("axe"), 2);
  EXPECT_FLOAT_EQ(game().hour, 10);
  // The grid: one cell per stack and one empty cell after them.
  EXPECT_EQ(TextOf("UIPlaceResource/Grid/UIItem#0/Root/Amount"), "4");
  // The empty cell is a shown node whose Root is hidden, so both checks are needed to tell it from
  // a missing cell.
  EXPECT_TRUE(IsShown("UIPlaceResource/Grid/UIItem#1"));
  EXPECT_FALSE(IsShown("UIPlaceResource/Grid/UIItem#1/Root"));
}

// Shows the two kinds of cost side by side: bait is counted down in the bag (2 to 1), while the
// rod gains a point of wear.
TEST_F(GatherTest, ConsumableCostIsUsedUp) {
  Bag("rod", 1);
  Bag("bait", 2);
  ui().Show("camp", "pond");
  EXPECT_EQ(BagCount("bait"), 1);
  EXPECT_EQ(data().durableDic.at("rod"), 1);
  EXPECT_EQ(ui().itemDic(), (Items{{"fish", 1}}));
}

TEST_F(GatherTest, ResearchLowersTheCostButNotTheButtonCheck) {
  Bag("axe", 1);
  SetState("ps", 50);
  ui().Show("camp", "tree");
  WaitAll();
  // Taken as the baseline for the whole action. Comparing two runs from the same 50 points cancels
  // whatever else the two hours take, leaving the difference in the action's own cost.
  const float plainCost = 50 - State("ps");

  Learn("cd1");
  Learn("cd2");
  SetState("ps", 50);
  ui().Show("camp", "tree");
  WaitAll();
  // Two steps of research at 0.8 each give 5 x 0.64 = 3.2, which is charged as 3, so the second
  // run is 2 points cheaper.
  EXPECT_FLOAT_EQ(plainCost - (50 - State("ps")), 2);  // 5 becomes 3

  // The button still asks for the unscaled 5 points.
  SetState("ps", 4);
  // SetState writes the number without announcing it, so the screen must be told to check again.
  // With 4 points the scaled cost of 3 could be paid, but the check compares with 5 and refuses.
  ui().UpdateUI();
  EXPECT_FALSE(ui().actConform());
  EXPECT_EQ(ui().notConformStr(), "Not enough Stamina");
}

// Level 1 of the skill turns 2 wood into 4. The two speeds multiply: 2 hours x 0.8 x 0.5 = 0.8,
// whereas adding them to 0.7 would give 0.6.
TEST_F(GatherTest, GreedyDoublesAndEquipmentSpeedsUp) {
  Bag("axe", 1);
  data().skillDic["greedy"] = 1;
  Equip("foot", "boots");   // collectspeed 0.2
  Equip("hand", "gloves");  // collectspeed 0.5
  EXPECT_FLOAT_EQ(HoursOf("tree"), 0.8f);
  EXPECT_EQ(ui().itemDic(), (Items{{"wood", 4}}));
}

// An amount of exactly 1 is still enough for one action; at 0 the next one is refused.
TEST_F(GatherTest, ResourceAtAmountOneIsGatheredOnceThenRefused) {
  ui().Show("camp", "rock");  // initamount 1
  WaitAll();
  EXPECT_FLOAT_EQ(Left("rock"), 0);
  EXPECT_EQ(ui().itemDic(), (Items{{"stone", 1}}));
  EXPECT_FALSE(ui().actConform());
  EXPECT_EQ(ui().notConformStr(), "Nothing left here");
  EXPECT_EQ(probe::Find(top(), "UIRoot/UIPlaceResource/Buttons/ActBtn")->style(), "button off");
  // The switched-off button still takes a press and answers with the reason. The hour and the grid
  // are compared afterwards to show that a refused press costs no time and gains nothing.
  const float hour = game().hour;
  ASSERT_TRUE(Press("UIPlaceResource/Buttons/ActBtn"));
  WaitAll();
  EXPECT_EQ(LastTip(), "Nothing left here");
  EXPECT_FLOAT_EQ(game().hour, hour);
  EXPECT_EQ(ui().itemDic(), (Items{{"stone", 1}}));
}

TEST_F(GatherTest, CellTapAndTakeAllMoveIntoTheBag) {
  ui().ShowThings({{"wood", 3.7f}, {"stone", 2}, {"berry", 0.5f}});
  // Fractions are cut off, not rounded: 3.7 wood becomes 3, and 0.5 berry becomes 0 and gets no
  // entry.
  EXPECT_EQ(ui().itemDic(), (Items{{"wood", 3}, {"stone", 2}}));
  // A tap moves the whole stack, and its entry leaves the grid, so take-all finds only the stone.
  ASSERT_TRUE(Press("UIPlaceResource/Grid/UIItem#0"));
  EXPECT_EQ(BagCount("wood"), 3);
  EXPECT_EQ(ui().itemDic(), (Items{{"stone", 2}}));
  ASSERT_TRUE(Press("UIPlaceResource/Buttons/GetAllBtn"));
  EXPECT_EQ(BagCount("stone"), 2);
  EXPECT_TRUE(ui().itemDic().empty());
  EXPECT_TRUE(Played("pickall"));
}

TEST_F(GatherTest, TakeAllLeavesWhatAFullBagRefuses) {
  // Each filler has its own id and so fills its own slot, leaving exactly one. The wood takes it
  // and the stone finds none.
  for (int i = 0; i < game().bagSize - 1; ++i) Bag("filler" + std::to_string(i), 1);
  ui().ShowThings({{"wood", 3}, {"stone", 2}});
  ui().GetAll();
  EXPECT_EQ(BagCount("wood"), 3);
  EXPECT_EQ(ui().itemDic(), (Items{{"stone", 2}}));
  EXPECT_EQ(LastTip(), "Bag full");
}

// The same tap on a bag cell depends on whether the gathering screen is open: open, the full stack
// of 4 goes to the grid; closed, the bag keeps it.
TEST_F(GatherTest, BagCellTappedWhileGatheringMovesIntoTheGrid) {
  Bag("wood", 4);
  ui().ShowThings({});
  // The cell is made by hand and marked as the bag's own, so the test needs no bag screen.
  UIItem* cell = UICtrl::Instance().GetUIItem();
  cell->Init("wood", 4, ItemBelong::Bag, false);
  cell->OnTap();
  EXPECT_EQ(BagCount("wood"), 0);
  EXPECT_EQ(ui().itemDic(), (Items{{"wood", 4}}));
  ui().Hide();
  // Closed, the grid takes nothing.
  Bag("stone", 2);
  cell->Init("stone", 2, ItemBelong::Bag, false);
  cell->OnTap();
  EXPECT_EQ(BagCount("stone"), 2);
}

TEST_F(GatherTest, LeavingWithItemsAsksFirst) {
  ui().ShowThings({{"wood", 3}});
  ASSERT_TRUE(Press("UIPlaceResource/BackBtn"));
  // The reference is kept for both questions, as the manager has one message box that is opened
  // again.
  auto& box = UIManager::Instance().messageBoxUI();
  EXPECT_EQ(box.content(), "Leave the items behind?");
  box.OnCancelBtnPress();
  EXPECT_TRUE(ui().IsShow());
  EXPECT_EQ(ui().itemDic(), (Items{{"wood", 3}}));

  ASSERT_TRUE(Press("UIPlaceResource/BackBtn"));
  // Accepting drops the three wood and uncovers the place screen again. Cancelling above changed
  // neither the grid nor the screen.
  box.OnOkBtnPress();
  EXPECT_FALSE(ui().IsShow());
  EXPECT_TRUE(ui().itemDic().empty());
  EXPECT_TRUE(UIPlace::Instance().IsShow());
}

TEST_F(GatherTest, EmptyGridLeavesAtOnceAndTheDungeonMovesOn) {
  int resumed = 0;
  WorldHooks::Instance().isInDungeon = [] { return true; };
  // Counts the calls, so the test can tell one resumption from none or several.
  WorldHooks::Instance().resumeDungeon = [&] { ++resumed; };
  ui().ShowThings({});
  ASSERT_TRUE(Press("UIPlaceResource/BackBtn"));
  EXPECT_FALSE(ui().IsShow());
  EXPECT_EQ(resumed, 1);
  // A reset of the interface hides without moving the run on.
  ui().ShowThings({{"wood", 1}});
  // Releasing the screen empties the grid without a question and without the hook, so the count
  // stays at 1 even though the dungeon hook still answers true.
  ui().Release();
  EXPECT_EQ(resumed, 1);
  EXPECT_TRUE(ui().itemDic().empty());
}

// --- holding the action button -----------------------------------------------------------------

class HoldTest : public GatherTest {
 protected:
  // Reaches the button itself, so that pressing and letting go are separate steps and loop time
  // can pass between them.
  platform::Button* Act() {
    return probe::Find(top(), "UIRoot/UIPlaceResource/Buttons/ActBtn")
        ->GetComponent<platform::Button>();
  }
  void Hold() { ASSERT_TRUE(Act()->PointerDown()); }
  void Release() { Act()->PointerUp(); }
  // Taken from the screen's own constant, so the waits below follow if the pace is changed.
  static constexpr double kStep = UIPlaceResource::kRepeatSeconds;
};

// Counts the pond down: opening leaves 2, the press 1, the first repeat 0. Three casts use 3 of 9
// bait and three hours, 6 to 9.
TEST_F(HoldTest, RepeatsAtASteadyPaceUntilTheResourceIsUsedUp) {
  Bag("rod", 2);  // three casts wear one out
  Bag("bait", 9);
  ui().Show("camp", "pond");  // 3 fish, one hour each: no waiting screen
  ASSERT_FLOAT_EQ(Left("pond"), 2);
  Hold();
  EXPECT_FLOAT_EQ(Left("pond"), 1);  // the press is an action
  EXPECT_TRUE(ui().IsRepeating());
  loop().Advance(kStep * 0.9);
  EXPECT_FLOAT_EQ(Left("pond"), 1);
  // Now 1.1 steps after the press, so exactly one repeat has come due.
  loop().Advance(kStep * 0.2);
  EXPECT_FLOAT_EQ(Left("pond"), 0);
  // Taking the last fish is no refusal. The tip appears only when the next repeat finds nothing,
  // and that attempt ends the repeating.
  EXPECT_TRUE(tips_.empty());
  loop().Advance(kStep);
  EXPECT_FALSE(ui().IsRepeating());
  EXPECT_EQ(LastTip(), "Nothing left here");
  EXPECT_EQ(ui().itemDic(), (Items{{"fish", 3}}));
  EXPECT_EQ(BagCount("bait"), 6);
  EXPECT_FLOAT_EQ(game().hour, 9);
  Release();
}

TEST_F(HoldTest, EachRepeatWaitsForTheLastOnesHours) {
  InstallWaitingAndGameOverHooks();  // the hours pass behind the waiting screen, as in the game
  Bag("axe", 1);
  ui().Show("camp", "tree");  // two hours a chop: a one-second waiting screen
  WaitAll();
  Hold();
  // The tree is already down to 8 because the gain is settled at the press, while the hour stays
  // at 8 until the one-second wait is over.
  loop().Advance(0.95);  // the press's wait has not run out
  EXPECT_FLOAT_EQ(Left("tree"), 8);
  EXPECT_FLOAT_EQ(game().hour, 8);
  // The pace is counted from the end of the wait: 1 second, then one step, then a small margin.
  // The hour reads 10 and not 12, because the new chop's two hours are still waiting.
  loop().Advance(0.05 + kStep + 0.01);  // its hours pass, the next chop comes
  EXPECT_FLOAT_EQ(game().hour, 10);
  EXPECT_FLOAT_EQ(Left("tree"), 7);
  Release();
}

TEST_F(HoldTest, ReleaseStopsAtOnce) {
  Bag("axe", 1);
  ui().Show("camp", "tree");
  WaitAll();
  Hold();
  loop().Advance(1);
  const float left = Left("tree");
  // Opening and press alone leave 8, so less than 8 proves that at least one repeat ran. The exact
  // number does not matter here.
  EXPECT_LT(left, 8);
  Release();
  EXPECT_FALSE(ui().IsRepeating());
  WaitAll();
  EXPECT_FLOAT_EQ(Left("tree"), left);
  EXPECT_TRUE(tips_.empty());
  // Leaving while held stops it as well.
  Hold();
  // This is the screen's Release, not the helper that lifts the pointer: the button is still down
  // when the repeating must end.
  ui().Release();
  EXPECT_FALSE(ui().IsRepeating());
}

// Both runs have a full bag and one fish in the grid after opening. The press makes it two, and
// then the question is whether the bag could take them: only if a fish stack is already there.
TEST_F(HoldTest, StopsBeforeTheBagCouldNotTakeTheGrid) {
  for (bool fishInBag : {false, true}) {
    SCOPED_TRACE(fishInBag ? "a fish stack in the bag" : "no fish stack");
    StartGame();
    game().AddNewPlace("camp");
    UIPlace::Instance().Show("camp");
    Bag("rod", 1);
    Bag("bait", 9);
    if (fishInBag) Bag("fish", 1);
    // The free count drops with each filler, which both ends the loop and gives every filler a
    // different id. The filling comes last, after the things the test needs have their slots.
    while (game().GetBagEmptyCount() > 0)
      Bag("filler" + std::to_string(game().GetBagEmptyCount()), 1);
    // StartGame leaves the recorded tips alone, so a tip from the previous run would otherwise be
    // read as this one's.
    tips_.clear();
    ui().Show("camp", "pond");
    Hold();
    loop().Advance(kStep * 1.5);
    if (fishInBag) {
      // The grid's fish join the stack: the bag can take them, the repeats go on.
      EXPECT_FLOAT_EQ(Left("pond"), 0);
      EXPECT_NE(LastTip(), "Bag full");
    } else {
      EXPECT_FLOAT_EQ(Left("pond"), 1);
      EXPECT_FALSE(ui().IsRepeating());
      EXPECT_EQ(LastTip(), "Bag full");
    }
    Release();
    ui().Release();
  }
}

// The repeat looks ahead, hours included. Stamina 15 goes to 10 and 5, and a third chop would
// leave 0. Hydration 5.5 goes to 3.5 and 1.5, and a third would pass below 0.
TEST_F(HoldTest, StopsBeforeAStateWouldFallToZero) {
  struct Case {
    const char* state;
    float value;
    const char* tip;
    // What is left of the tree's 10 after the opening and the press, the two actions that may
    // still run.
    float leftAfter;
  };
  // A chop costs 5 stamina and two hours (2 satiety, 2 hydration).
  const Case cases[] = {
      {"ps", 15, "Stopped: Stamina would fall to 0.", 8},  // 5 left: paid, but then 0
      {"moist", 5.5f, "Stopped: Hydration would fall to 0.", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    StartGame();
    game().AddNewPlace("camp");
    UIPlace::Instance().Show("camp");
    Bag("axe", 1);
    // Must follow StartGame, which fills the states again.
    SetState(c.state, c.value);
    tips_.clear();
    ui().Show("camp", "tree");
    WaitAll();
    Hold();
    WaitAll();
    EXPECT_FALSE(ui().IsRepeating());
    EXPECT_FLOAT_EQ(Left("tree"), c.leftAfter);
    EXPECT_EQ(LastTip(), c.tip);
    EXPECT_GT(game().GetPlayerStateAmount(c.state), 0);
    EXPECT_FALSE(game().IsDeath());
    Release();
    ui().Release();
  }
}

}  // namespace
