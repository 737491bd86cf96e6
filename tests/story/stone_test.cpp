// The stone scroll, the altar of the five stones and the seal of the heart.
#include <any>

#include "app/event_manager.h"
#include "story/stone_rules.h"
#include "story/ui_seal_heart.h"
#include "story/ui_stone.h"
#include "story/ui_stone_scroll.h"
#include "story_fixture.h"

namespace {

using story_test::StoryTest;

// Tests start with one of each stone in the bag and lay them as the player would, by touching a
// stack and then a point of the altar.
class StoneTest : public StoryTest {
 protected:
  void SetUp() override {
    // The base has to run first: it starts the game whose bag the loop fills.
    StoryTest::SetUp();
    for (const char* id : StoneRules::kStones) Bag(id, 1);
  }
  UIStone& ui() { return UIStone::Instance(); }
  // Touches the bag stack `id`, then the put-in button of `point`.
  void Lay(const std::string& id, int point) {
    // The order matters: the touch chooses the stone, and the button then puts the chosen stone on
    // its point.
    Tap(id);
    ASSERT_TRUE(Press("UIStone/Altar/Point" + std::to_string(point) + "/ActBtn"));
  }
  void LayAll(const std::vector<std::string>& order) {
    // Points are numbered from 1 and the list from 0, so order[0] goes to Point1.
    for (size_t i = 0; i < order.size(); ++i) Lay(order[i], static_cast<int>(i) + 1);
  }
  // The order of kStones is itself the solution: its first stone belongs on point 1 and its last
  // on point 5. It is copied so that a test can shuffle it.
  std::vector<std::string> RightOrder() {
    return {StoneRules::kStones.begin(), StoneRules::kStones.end()};
  }
};

TEST_F(StoneTest, FiveStonesInTheirPlacesOpenTheWay) {
  WorldHooks::Instance().openStone();
  EXPECT_EQ(TextOf("UIStone/ActBtn"), "Activate");
  EXPECT_FALSE(IsShown("UIStone/Dialog"));
  LayAll(RightOrder());
  // The stones leave the bag when they are laid, before the altar is activated.
  for (const char* id : StoneRules::kStones) EXPECT_EQ(BagCount(id), 0) << id;
  ASSERT_TRUE(Press("UIStone/ActBtn"));
  EXPECT_TRUE(ui().result());
  EXPECT_TRUE(HasEvent("stone"));
  // Success records two events: that of the altar and this one.
  EXPECT_TRUE(HasEvent("stoneScroll3"));
  EXPECT_TRUE(IsShown("UIStone/Dialog"));
  EXPECT_EQ(TextOf("UIStone/Dialog"), "The way opens");
  EXPECT_FALSE(IsShown("UIStone/Altar"));
  ASSERT_TRUE(Press("UIStone/BackBtn"));
  for (const char* id : StoneRules::kStones) EXPECT_EQ(BagCount(id), 0) << id;  // spent
}

TEST_F(StoneTest, WrongOrderIsRefusedAndClosingGivesTheStonesBack) {
  std::vector<std::string> order = RightOrder();
  // Points 2 and 4 exchange their stones while the other three stay right, so the refusal can come
  // only from the order, not from a stone that is absent.
  std::swap(order[1], order[3]);
  WorldHooks::Instance().openStone();
  LayAll(order);
  ASSERT_TRUE(Press("UIStone/ActBtn"));
  EXPECT_FALSE(ui().result());
  ASSERT_FALSE(tips_.empty());
  EXPECT_EQ(tips_.back(), (std::pair<std::string, float>{"Wrong stones", 1.0f}));
  EXPECT_FALSE(HasEvent("stone"));
  EXPECT_EQ(ui().PointItem(2), order[1]);  // the stones stay where they are
  ASSERT_TRUE(Press("UIStone/BackBtn"));
  EXPECT_FALSE(ui().IsShow());
  // Unlike after a success, closing an altar that was not activated returns what lies on it, so a
  // failed try costs nothing.
  for (const char* id : StoneRules::kStones) EXPECT_EQ(BagCount(id), 1) << id;
}

TEST_F(StoneTest, AnEmptyPointFailsAndAStoneCanBeTakenOff) {
  WorldHooks::Instance().openStone();
  Lay("stoneSky", 1);
  Lay("stoneWater", 2);
  // Touching the cell of point 2 offers taking it off there only.
  Tap("stoneWater", ItemBelong::Stone, 1);
  // The same button serves both ways: it lays a chosen bag stone, or takes off the stone whose
  // altar cell was touched, and its label changes to match.
  EXPECT_TRUE(IsShown("UIStone/Altar/Point2/ActBtn"));
  EXPECT_FALSE(IsShown("UIStone/Altar/Point1/ActBtn"));
  EXPECT_EQ(TextOf("UIStone/Altar/Point2/ActBtn"), "Remove");
  ASSERT_TRUE(Press("UIStone/Altar/Point2/ActBtn"));
  EXPECT_TRUE(ui().PointItem(2).empty());
  EXPECT_EQ(BagCount("stoneWater"), 1);
  // Point 1 is right and the other four are empty, which is refused with the same tip as a wrong
  // order.
  ASSERT_TRUE(Press("UIStone/ActBtn"));
  EXPECT_EQ(LastTip(), "Wrong stones");
}

TEST_F(StoneTest, AStackOfTwoLiesWhole) {
  // Replaces the bag that SetUp filled, leaving a single stack of two.
  data().bagItemCountList = {{"stoneSky", 2}};
  WorldHooks::Instance().openStone();
  Lay("stoneSky", 1);
  // Laying moves the stack, not one piece of it, so the point has to remember the amount to give
  // both back on closing.
  EXPECT_EQ(ui().PointAmount(1), 2);
  EXPECT_EQ(BagCount("stoneSky"), 0);
  ASSERT_TRUE(Press("UIStone/BackBtn"));
  EXPECT_EQ(BagCount("stoneSky"), 2);
}

TEST_F(StoneTest, TheScrollNamesTheStones) {
  std::vector<std::string> shown;
  // Listens for the detail event in place of the detail window, so the test can see which item the
  // scroll asks to show.
  BrelkEvent::EventManager::Instance().Register(
      GameEvents::kShowDetial,
      BrelkEvent::EventHandler(this, "detail", [&](const void*, const BrelkEvent::Event& e) {
        // Argument 1 carries the item id. It has to be a std::string, as any_cast throws on
        // another type.
        shown.push_back(std::any_cast<std::string>(e.eventArgs.args.at(1)));
      }));
  WorldHooks::Instance().openStoneScroll();
  EXPECT_EQ(TextOf("UIStoneScroll/Title"), "[Scroll]");
  EXPECT_EQ(TextOf("UIStoneScroll/Points/Point1"), "Sky stone");
  EXPECT_EQ(TextOf("UIStoneScroll/Points/Point5"), "Fire stone");
  ASSERT_TRUE(Press("UIStoneScroll/Points/Point3"));
  // The third stone of the list, asked for exactly once.
  EXPECT_EQ(shown, (std::vector<std::string>{"stoneDeep"}));
  ASSERT_TRUE(Press("UIStoneScroll/BackBtn"));
  EXPECT_FALSE(UIStoneScroll::Instance().IsShow());
}

class SealTest : public StoryTest {
 protected:
  UISealHeart& ui() { return UISealHeart::Instance(); }
  // Offering is a touch on the bag stack. It chooses the heart without moving it.
  void Offer(const std::string& id) { Tap(id); }
};

TEST_F(SealTest, OnlyTheDarkHeartIsSealed) {
  Bag("sauronHeart1", 1);
  Bag("sauronHeart2", 1);
  WorldHooks::Instance().openSealHeart();
  EXPECT_TRUE(IsShown("UISealHeart/Item"));
  ASSERT_TRUE(Press("UISealHeart/Item/ActBtn"));  // nothing chosen: nothing happens
  EXPECT_FALSE(HasEvent("sealHeart5"));
  // The wrong heart is turned down at the touch, with a tip naming the right one, so it never
  // becomes the choice.
  Offer("sauronHeart1");
  ASSERT_FALSE(tips_.empty());
  EXPECT_EQ(tips_.back(), (std::pair<std::string, float>{"Only Dark heart", 2.0f}));
  EXPECT_TRUE(ui().itemId().empty());
  Offer("sauronHeart2");
  EXPECT_EQ(ui().itemId(), "sauronHeart2");
  EXPECT_EQ(BagCount("sauronHeart2"), 1);  // stays in the bag until the seal
  ASSERT_TRUE(Press("UISealHeart/Item/ActBtn"));
  EXPECT_TRUE(HasEvent("sealHeart5"));
  // The heart is taken at the seal itself, and the other one is left in the bag.
  EXPECT_EQ(BagCount("sauronHeart2"), 0);
  EXPECT_EQ(BagCount("sauronHeart1"), 1);
  EXPECT_FALSE(IsShown("UISealHeart/Item"));
  EXPECT_EQ(TextOf("UISealHeart/Dialog"), "The heart sleeps.");
}

TEST_F(SealTest, TouchingTheCellClearsTheChoice) {
  Bag("sauronHeart2", 2);
  WorldHooks::Instance().openSealHeart();
  Offer("sauronHeart2");
  // Touches the cell of the seal instead of the bag, which undoes the choice. Pressing the button
  // afterwards does nothing, as if no heart had been offered.
  Tap("sauronHeart2", ItemBelong::SealHeart, 2);
  EXPECT_TRUE(ui().itemId().empty());
  ASSERT_TRUE(Press("UISealHeart/Item/ActBtn"));
  EXPECT_FALSE(HasEvent("sealHeart5"));
}

TEST_F(SealTest, ASealedHeartShowsOnlyTheClosingWords) {
  // The event is written before the screen opens, because the view is chosen from it on opening.
  data().eventList.push_back("sealHeart5");
  WorldHooks::Instance().openSealHeart();
  EXPECT_FALSE(IsShown("UISealHeart/Item"));
  EXPECT_EQ(TextOf("UISealHeart/Dialog"), "The heart sleeps.");
}

}  // namespace
