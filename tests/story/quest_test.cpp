// The quest screen: every view, the hand-over, the action count, rewards, opening places, the
// guide, and what leaving some quests sets off.
#include "story/quest_rules.h"
#include "story/ui_quest.h"
#include "story_fixture.h"
#include "world/ui_place.h"

namespace {

using story_test::Items;
using story_test::StoryTest;

// Quests are opened through the openQuest hook and worked by pressing the buttons on the screen,
// so these tests cover the hook's wiring as well as the screen. The screen is a singleton and also
// serves one quest after another within a test.
class QuestTest : public StoryTest {
 protected:
  UIQuest& ui() { return UIQuest::Instance(); }
  void Open(const std::string& id) { WorldHooks::Instance().openQuest(id); }
  ::testing::AssertionResult Act() { return Press("UIQuest/Buttons/ActBtn"); }
};

TEST_F(QuestTest, ForeverErrandAtCountTenPaysAndAddsUp) {
  // At count 10 the errand asks 10 x 2 = 20 wood and pays 10 x 1 gold, so 25 wood leaves 5.
  Bag("wood", 25);
  Open("bakery");
  EXPECT_TRUE(IsShown("UIQuest/Count"));
  EXPECT_FALSE(IsShown("UIQuest/Buttons/Act2Btn"));
  ASSERT_TRUE(Press("UIQuest/Count/X10Btn"));
  EXPECT_EQ(TextOf("UIQuest/Count/CountText"), "Count: 10");
  // True while the bag covers the count times the price, here 20 of the 25 wood.
  EXPECT_TRUE(ui().actBtnConform());
  ASSERT_TRUE(Act());
  EXPECT_EQ(BagCount("wood"), 5);
  EXPECT_EQ(ui().itemDic(), (Items{{"gold", 10}}));
  EXPECT_TRUE(HasEvent("bakery"));

  // Still repeatable: the next ten add to what is waiting in the grid.
  data().bagItemCountList[0].bValue += 15;
  // The 15 wood went straight into the stack, which is still entry 0 because 5 were left in it. 5
  // + 15 = 20 pays for exactly ten more, and the screen is refreshed by hand before the press.
  ui().UpdateUI();
  ASSERT_TRUE(Act());
  EXPECT_EQ(BagCount("wood"), 0);
  EXPECT_EQ(ui().itemDic(), (Items{{"gold", 20}}));

  // Ten more cannot be paid: the tip says what is missing and nothing changes.
  ASSERT_TRUE(Act());
  // The count is still 10, so 20 wood are asked while the bag holds none. The grid keeps its 20
  // gold from the two paid rounds.
  EXPECT_EQ(LastTip(), "Not enough Wood");
  EXPECT_EQ(ui().itemDic(), (Items{{"gold", 20}}));
  // Rewards wait in the grid and reach the bag through this button, which also empties the grid.
  ASSERT_TRUE(Press("UIQuest/Buttons/GetAllBtn"));
  EXPECT_EQ(BagCount("gold"), 20);
  EXPECT_TRUE(ui().itemDic().empty());
}

struct CountCase {
  // Button names below UIQuest/Count, pressed in this order from the starting count of 1.
  std::vector<const char*> presses;
  int count;
  // When false, the test demands that no tip of any kind was shown, not just that the cap tip is
  // missing.
  bool capTip;
};

class ActionCountTest : public QuestTest, public ::testing::WithParamInterface<CountCase> {};

// No wood is put in the bag, so the count is free to rise beyond what the player can pay. Paying
// is checked when the action button is pressed, not here.
TEST_P(ActionCountTest, StepsAndTheCap) {
  Open("bakery");
  for (const char* button : GetParam().presses) {
    ASSERT_TRUE(Press(std::string("UIQuest/Count/") + button));
  }
  EXPECT_EQ(ui().actionCount(), GetParam().count);
  EXPECT_EQ(TextOf("UIQuest/Count/CountText"), "Count: " + std::to_string(GetParam().count));
  if (GetParam().capTip) {
    // Calling back() on an empty vector is undefined, so the test stops here if no tip was
    // recorded.
    ASSERT_FALSE(tips_.empty());
    EXPECT_EQ(tips_.back(), (std::pair<std::string, float>{"Max count reached", 2.0f}));
  } else {
    EXPECT_TRUE(tips_.empty());
  }
}

// Doubling and x10 multiply the current count, while OneBtn resets it: 1, 2, 20, then 1 again. The
// last case reaches the cap by doubling: 200,000, 400,000, 800,000, and then 1,600,000 is cut to
// 1,000,000.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionCountTest,
    ::testing::Values(
        CountCase{{"X2Btn"}, 2, false}, CountCase{{"X2Btn", "X10Btn", "OneBtn"}, 1, false},
        // 2 x 10^5 = 200,000, then x10 stops at the cap.
        CountCase{
            {"X2Btn", "X10Btn", "X10Btn", "X10Btn", "X10Btn", "X10Btn", "X10Btn"}, 1000000, true},
        CountCase{
            {"X2Btn", "X10Btn", "X10Btn", "X10Btn", "X10Btn", "X10Btn", "X2Btn", "X2Btn", "X2Btn"},
            1000000,
            true}));

TEST_F(QuestTest, CountTimesWantIsWhatTheButtonAsks) {
  Bag("wood", 3);
  Open("bakery");
  // At count 1 the price is 2 wood, so 3 are enough; doubling the count below turns this answer to
  // false.
  EXPECT_TRUE(ui().actBtnConform());
  ASSERT_TRUE(Press("UIQuest/Count/X2Btn"));  // 4 wood asked, 3 held
  EXPECT_FALSE(ui().actBtnConform());
  EXPECT_NE(TextOf("UIQuest/Buttons/ActBtn").find("Give Wood"), std::string::npos);
  // The button can still be pressed when the bag falls short. The hand-over is then refused as a
  // whole: not even the 3 wood at hand are taken.
  ASSERT_TRUE(Act());
  EXPECT_EQ(BagCount("wood"), 3);
}

// The two random draws fed to the quest, in the order in which its rewards are listed.
struct ChanceCase {
  float charmDraw;
  float dudDraw;
};

class ChanceGetTest : public QuestTest, public ::testing::WithParamInterface<ChanceCase> {};

// "charm:1,dud:0": a chance of 1 always wins, a chance of 0 never, whatever the draw.
TEST_P(ChanceGetTest, OneAlwaysZeroNever) {
  // The draws have to be queued before the quest opens, because the rewards are already in the
  // grid when Open returns.
  random_->PushValue(GetParam().charmDraw);
  random_->PushValue(GetParam().dudDraw);
  Open("luck");
  EXPECT_EQ(ui().itemDic(), (Items{{"charm", 1}}));
}

// The draws at both ends matter most. A plain "draw < chance" would lose the charm at a draw of 1,
// and a plain "draw <= chance" would hand out the dud at a draw of 0.
INSTANTIATE_TEST_SUITE_P(Draws, ChanceGetTest,
                         ::testing::Values(ChanceCase{0.f, 0.f}, ChanceCase{0.999f, 0.5f},
                                           ChanceCase{1.f, 1.f}));

TEST_F(QuestTest, GiftIsDoneOnOpeningAndNotGivenTwice) {
  Open("gift");
  EXPECT_TRUE(HasEvent("gift"));  // before anything is taken
  EXPECT_EQ(ui().itemDic(), (Items{{"gold", 2}}));
  EXPECT_FALSE(IsShown("UIQuest/Buttons/ActBtn"));
  EXPECT_TRUE(IsShown("UIQuest/Buttons/GetAllBtn"));
  ASSERT_TRUE(Press("UIQuest/Buttons/GetAllBtn"));
  EXPECT_EQ(BagCount("gold"), 2);
  // The grid was emptied first, so going back closes the screen at once instead of asking about
  // items left behind.
  ASSERT_TRUE(Press("UIQuest/BackBtn"));
  EXPECT_FALSE(ui().IsShow());
  // Opened once more (it is no longer offered at its place): nothing new.
  Open("gift");
  // The gift was recorded as done at the first opening, so the second one puts no further 2 gold
  // in the grid.
  EXPECT_TRUE(ui().itemDic().empty());
}

struct DialogCase {
  const char* id;
  // Whether opening the dialogue is enough to record its event. It is false for the two that wait
  // for a trigger.
  bool doneOnRead;
};

class DialogTest : public QuestTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogTest, ReadingCompletesOnlyUntriggeredDialogues) {
  Open(GetParam().id);
  // The expected words come from the loaded table, so editing the fixture's dialogue does not
  // break this check.
  EXPECT_EQ(TextOf("UIQuest/Dialog"),
            std::string(DBManager::Instance().GetMissionData(GetParam().id)->d_1));
  for (const char* hidden :
       {"Buttons/ActBtn", "Buttons/Act2Btn", "Buttons/GetAllBtn", "Grid", "Count"}) {
    EXPECT_FALSE(IsShown(std::string("UIQuest/") + hidden)) << hidden;
  }
  EXPECT_TRUE(IsShown("UIQuest/BackBtn"));
  EXPECT_EQ(HasEvent(GetParam().id), GetParam().doneOnRead);
}

INSTANTIATE_TEST_SUITE_P(Cases, DialogTest,
                         ::testing::Values(DialogCase{"talk", true}, DialogCase{"buildTalk", false},
                                           DialogCase{"seasonTalk", false}));

TEST_F(QuestTest, BuildingTriggerIsCaughtUpWhenAGameComesUp) {
  // An entry with the value 0 is enough to fire the trigger. UpdateQuests then records the event
  // without the quest screen being opened.
  data().buildingUpdateDic["cooker"] = 0;
  QuestRules::UpdateQuests();
  EXPECT_TRUE(HasEvent("buildTalk"));
  // This dialogue has no trigger and is completed by reading it, so the catch-up must leave it
  // alone.
  EXPECT_FALSE(HasEvent("talk"));
}

// The errand costs 2 of the 4 wood. Handing them over records the event, swaps the dialogue for
// the thanks, removes the button and puts the reward in the grid, which is hidden until then.
TEST_F(QuestTest, OneOffErrandRewardsOnceForTheHandOver) {
  Bag("wood", 4);
  Open("errand");
  EXPECT_FALSE(IsShown("UIQuest/Count"));
  EXPECT_FALSE(IsShown("UIQuest/Grid"));
  EXPECT_EQ(TextOf("UIQuest/Dialog"), "Errand asks");
  ASSERT_TRUE(Act());
  EXPECT_EQ(BagCount("wood"), 2);
  EXPECT_TRUE(HasEvent("errand"));
  EXPECT_EQ(TextOf("UIQuest/Dialog"), "Errand thanks");
  EXPECT_FALSE(IsShown("UIQuest/Buttons/ActBtn"));
  EXPECT_EQ(ui().itemDic(), (Items{{"gold", 3}}));
  ui().UpdateUI();  // a refresh (the bag changed) does not give again
  EXPECT_EQ(ui().itemDic(), (Items{{"gold", 3}}));

  // Leaving with the rewards asks; cancel keeps them, OK throws them away.
  ASSERT_TRUE(Press("UIQuest/BackBtn"));
  // The box is only a question: the screen stays open behind it until one of its two buttons is
  // pressed.
  EXPECT_EQ(box().content(), "Leave the items behind?");
  box().OnCancelBtnPress();
  EXPECT_TRUE(ui().IsShow());
  ASSERT_TRUE(Press("UIQuest/BackBtn"));
  box().OnOkBtnPress();
  EXPECT_FALSE(ui().IsShow());
  // The 3 gold never left the grid, so closing with OK loses them and the bag stays without gold.
  EXPECT_EQ(BagCount("gold"), 0);

  // A done errand opened again only says its closing words.
  Open("errand");
  EXPECT_EQ(TextOf("UIQuest/Dialog"), "Errand thanks");
  EXPECT_TRUE(ui().itemDic().empty());
}

struct HandOverCase {
  const char* id;
  const char* item;
  // The whole dialogue expected after the hand-over, including whatever the screen adds to the
  // quest's own closing words.
  const char* doneDialog;
};

class HandOverTest : public QuestTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOverTest, DoneViewSaysWhatWasGained) {
  // One piece is exactly the price in these cases, so a bag count of 0 afterwards shows that it
  // was taken.
  Bag(GetParam().item, 1);
  Open(GetParam().id);
  EXPECT_EQ(TextOf("UIQuest/Dialog"), DBManager::Instance().GetMissionData(GetParam().id)->d_1);
  ASSERT_TRUE(Act());
  EXPECT_EQ(BagCount(GetParam().item), 0);
  EXPECT_TRUE(HasEvent(GetParam().id));
  EXPECT_FALSE(IsShown("UIQuest/Buttons/ActBtn"));
  EXPECT_EQ(TextOf("UIQuest/Dialog"), GetParam().doneDialog);
}

// The first quest shows its thanks alone. The next two add what was learned or opened, with
// several places joined by a comma and no space. The cooking lesson shows a recipe list instead: a
// heading, an empty line, then a line naming the dish and its ingredients.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandOverTest,
    ::testing::Values(HandOverCase{"talkQuest", "stone", "Talk quest thanks"},
                      HandOverCase{"learnQuest", "stone", "Learn quest thanks Learned: Fishing"},
                      HandOverCase{"mapTrade", "wood", "Map trade thanks New place: Forest,Lake"},
                      HandOverCase{"cookLesson", "meat",
                                   "Recipes:\n\nRoast meat = Meat + Wood\n"}));

TEST_F(QuestTest, MapsOpenPlacesOnceAndReopeningKeepsOneEntry) {
  Open("map");
  EXPECT_TRUE(HasEvent("map"));
  EXPECT_EQ(PlaceEntries("forest"), 1);
  auto& forest = data().placeDataDic["forest"];
  // The size is checked fatally because the next line indexes the first entry.
  ASSERT_EQ(forest.resList.size(), 1u);
  // The 3 stands apart from the full stock of 10, so the checks below can tell an untouched place
  // from a refilled one. Clearing the mark does the same for "new".
  forest.resList[0].bValue = 3;  // gathered from
  forest.isNew.clear();

  // A refresh of the open map changes nothing.
  ui().UpdateUI();
  EXPECT_FLOAT_EQ(data().placeDataDic["forest"].resList[0].bValue, 3);

  // Another quest opening the same place: one entry, fresh contents, marked new.
  Open("giftMap");
  // forest was already in the list from the first map, so opening it again must renew its data
  // without listing the place twice.
  EXPECT_EQ(PlaceEntries("forest"), 1);
  EXPECT_FLOAT_EQ(data().placeDataDic["forest"].resList[0].bValue, 10);
  EXPECT_EQ(data().placeDataDic["forest"].isNew, "new");
  EXPECT_EQ(ui().itemDic(), (Items{{"gold", 2}}));
  EXPECT_TRUE(HasEvent("giftMap"));
}

TEST_F(QuestTest, GuideOffersTheCampAndNoWayBack) {
  // The guide is shown on the ordinary quest screen, but through its own call, which does nothing
  // once the guide event is recorded.
  UICtrl::Instance().ShowGuide();
  ASSERT_TRUE(ui().IsShow());
  EXPECT_EQ(TextOf("UIQuest/Title"), "[Guide]");
  EXPECT_EQ(TextOf("UIQuest/Dialog"), "Welcome home");
  EXPECT_FALSE(IsShown("UIQuest/BackBtn"));
  EXPECT_FALSE(IsShown("UIQuest/Buttons/ActBtn"));
  EXPECT_EQ(TextOf("UIQuest/Buttons/Act2Btn"), "Let's go");
  ASSERT_TRUE(Press("UIQuest/Buttons/Act2Btn"));
  // With no way back, Act2Btn is the way out: one press records the event and closes the screen.
  EXPECT_TRUE(HasEvent("guide"));
  EXPECT_FALSE(ui().IsShow());
  UICtrl::Instance().ShowGuide();  // done: it does not open again
  EXPECT_FALSE(ui().IsShow());
  Open("talk");  // the next quest has its way back
  // The same screen object is used again, so the button hidden for the guide has to be brought
  // back for the next quest.
  EXPECT_TRUE(IsShown("UIQuest/BackBtn"));
}

TEST_F(QuestTest, LeavingTheMarketQuestResetsTheMarket) {
  // Counts the calls of the red point hook, to show that the market is marked once, on leaving the
  // right quest.
  int marks = 0;
  game().hooks.showTradeRedPoint = [&] { ++marks; };
  // An ordinary quest is left first as a control: it must neither fill tradeDic nor raise the
  // mark.
  Open("talk");
  ASSERT_TRUE(Press("UIQuest/BackBtn"));
  EXPECT_TRUE(data().tradeDic.empty());
  EXPECT_EQ(marks, 0);
  Open("trade");
  ASSERT_TRUE(Press("UIQuest/BackBtn"));
  EXPECT_FALSE(data().tradeDic.empty());
  EXPECT_EQ(marks, 1);
}

TEST_F(QuestTest, TheFinishedGraveStartsItsBattleOnLeaving) {
  // The place has to be on screen beforehand, so the test can see it hidden for the battle and
  // shown again at its end.
  UIPlace::Instance().Show("camp");
  Bag("stone", 1);
  Open("graveEvent");
  // The quest is left with the stone still in the bag. Leaving by itself starts nothing: the
  // battle needs the hand-over to have been made.
  ASSERT_TRUE(Press("UIQuest/BackBtn"));
  EXPECT_TRUE(battles_.empty());  // not done yet: no battle
  Open("graveEvent");
  ASSERT_TRUE(Act());
  ASSERT_TRUE(Press("UIQuest/BackBtn"));
  // Comparing the whole list also proves that a single battle was started.
  EXPECT_EQ(battles_, (std::vector<std::string>{"graveWarden"}));
  EXPECT_FALSE(UIPlace::Instance().IsShow());
  EndBattle(true);
  EXPECT_TRUE(UIPlace::Instance().IsShow());
}

TEST_F(QuestTest, DeveloperAndLinkQuestsOpenAddresses) {
  Open("link");
  EXPECT_EQ(TextOf("UIQuest/Buttons/ActBtn"), "Visit");
  EXPECT_FALSE(IsShown("UIQuest/Buttons/Act2Btn"));
  // Opened while the link quest is still showing, so the screen must redraw in place and reveal
  // the second button it had just hidden.
  Open("dev");
  EXPECT_EQ(TextOf("UIQuest/Buttons/ActBtn"), "Community");
  EXPECT_EQ(TextOf("UIQuest/Buttons/Act2Btn"), "Rate");
  EXPECT_FALSE(IsShown("UIQuest/Grid"));
}

TEST_F(QuestTest, BagItemsDroppedOnTheGridLeaveTheBag) {
  Open("gift");
  // Added after the quest opened. Tap builds its own cell from the current bag count, so the
  // screen needs no refresh before the stack is touched.
  Bag("stone", 3);
  Tap("stone");
  EXPECT_EQ(BagCount("stone"), 0);
  // The whole stack of 3 moves with one touch and joins the gift's gold in the same grid.
  EXPECT_EQ(ui().itemDic(), (Items{{"gold", 2}, {"stone", 3}}));
}

TEST_F(QuestTest, UnknownQuestOpensNothing) {
  Open("noSuchQuest");
  // HasInstance is asked first because ui() goes through Instance, and an unknown quest may leave
  // the screen uncreated.
  EXPECT_FALSE(UIQuest::HasInstance() && ui().IsShow());
}

}  // namespace
