// The two towns, the robbery as the player meets it on coming home, and the thief story.
#include "story/town_rules.h"
#include "story/ui_quest.h"
#include "story/ui_robber.h"
#include "story/ui_town_event.h"
#include "story_fixture.h"
#include "world/place_rules.h"

namespace {

using story_test::Items;
using story_test::StoryTest;

// --- towns --------------------------------------------------------------------------------------

struct TownCase {
  const char* eventId;
  // The side as kept in the player data: "1" for the fire town and "2" for the ice town.
  const char* camp;
  // Joining raises this skill to level 1.
  const char* skill;
  const char* joinLabel;
  const char* promote;
  // What the ready button puts in the grid, item by item.
  Items supplies;
  const char* fightTip;
};

class TownTest : public StoryTest, public ::testing::WithParamInterface<TownCase> {
 protected:
  UITownEvent& ui() { return UITownEvent::Instance(); }
  void Open() { WorldHooks::Instance().openTownEvent(GetParam().eventId); }
};

// Joining and getting ready are two steps on one screen. The first sets the side and teaches the
// skill, and the second records the event, hands out the supplies and names the enemy.
TEST_P(TownTest, JoinThenTakeTheSupplies) {
  const TownCase& c = GetParam();
  Open();
  EXPECT_EQ(TextOf("UITownEvent/Buttons/JoinBtn"), c.joinLabel);
  EXPECT_EQ(TextOf("UITownEvent/Dialog"), c.promote);
  for (const char* hidden : {"Buttons/ReadyBtn", "Buttons/LaterBtn", "Buttons/GetAllBtn", "Grid"}) {
    EXPECT_FALSE(IsShown(std::string("UITownEvent/") + hidden)) << hidden;
  }
  ASSERT_TRUE(Press("UITownEvent/Buttons/JoinBtn"));
  EXPECT_EQ(data().camp, c.camp);
  EXPECT_EQ(game().GetSkillLevel(c.skill), 1);
  // The give view at once.
  EXPECT_TRUE(IsShown("UITownEvent/Buttons/ReadyBtn"));
  EXPECT_FALSE(IsShown("UITownEvent/Buttons/JoinBtn"));

  ASSERT_TRUE(Press("UITownEvent/Buttons/ReadyBtn"));
  // Recorded by this press and not by joining, so a player who chooses to wait can still come back
  // for the supplies.
  EXPECT_TRUE(HasEvent(c.eventId));
  EXPECT_EQ(ui().itemDic(), c.supplies);
  EXPECT_EQ(TextOf("UITownEvent/Dialog"), c.fightTip);
  ASSERT_TRUE(Press("UITownEvent/Buttons/GetAllBtn"));
  for (const auto& [id, n] : c.supplies) EXPECT_EQ(BagCount(id), n) << id;
  ASSERT_TRUE(Press("UITownEvent/BackBtn"));  // nothing left: leaves without asking
  EXPECT_FALSE(ui().IsShow());

  // The other town now shows only its monsters; this one lets the player gather.
  const char* other = c.camp == std::string("1") ? "ice" : "fire";
  // camp is a plain char pointer, so it is compared with a std::string to compare the text and not
  // the address.
  const char* own = c.camp == std::string("1") ? "fire" : "ice";
  EXPECT_FALSE(PlaceRules::GetCampSwitches(other, data().camp).events);
  // The switches follow from the chosen side alone: the rival town loses its events, while the
  // player's own town opens its resources.
  EXPECT_TRUE(PlaceRules::GetCampSwitches(own, data().camp).resourcesAndThings);
}

// The two rows mirror each other: the fire town's tip names the ice side's council and the other
// way round.
INSTANTIATE_TEST_SUITE_P(
    Towns, TownTest,
    ::testing::Values(
        TownCase{"fireTownEvent", "1", "absorb", "Join Fire town", "Fire town fights Ice town",
                 Items{{"smallSanPotion", 4}, {"bighpPotion", 2}, {"fireBumb", 2}},
                 "Face Frost council"},
        TownCase{"iceTownEvent", "2", "blood", "Join Ice town", "Ice town guards against Fire town",
                 Items{{"healPotion", 4}, {"psPotion", 4}, {"iceBumb", 2}}, "Face Ember council"}));

class TownFlowTest : public StoryTest {
 protected:
  UITownEvent& ui() { return UITownEvent::Instance(); }
};

TEST_F(TownFlowTest, LaterLeavesWithoutSuppliesAndTheSideIsChosenOnce) {
  WorldHooks::Instance().openTownEvent("fireTownEvent");
  ASSERT_TRUE(Press("UITownEvent/Buttons/JoinBtn"));
  // Waiting closes the screen but does not undo the joining, as the checks on the camp below show.
  ASSERT_TRUE(Press("UITownEvent/Buttons/LaterBtn"));
  EXPECT_FALSE(ui().IsShow());
  EXPECT_FALSE(HasEvent("fireTownEvent"));
  EXPECT_EQ(BagCount("fireBumb"), 0);

  // The rival town cannot be joined as well.
  EXPECT_FALSE(TownRules::Join("iceTownEvent").empty());
  // Join answers with a text that is not empty when it refuses. The refusal must also leave the
  // side unchanged and teach no second skill.
  EXPECT_EQ(data().camp, "1");
  EXPECT_EQ(game().GetSkillLevel("blood"), 0);
}

TEST_F(TownFlowTest, GoingBackWithSuppliesAsksFirst) {
  // Setting the side beforehand skips the joining, so the screen opens with the ready button on
  // offer.
  data().camp = "2";
  WorldHooks::Instance().openTownEvent("iceTownEvent");
  ASSERT_TRUE(Press("UITownEvent/Buttons/ReadyBtn"));
  ASSERT_TRUE(Press("UITownEvent/BackBtn"));
  EXPECT_EQ(box().content(), "Leave the items behind?");
  box().OnCancelBtnPress();
  EXPECT_TRUE(ui().IsShow());
  // Cancelling keeps the three kinds of supplies in the grid; confirming afterwards drops them
  // without putting them in the bag.
  EXPECT_EQ(ui().itemDic().size(), 3u);
  ASSERT_TRUE(Press("UITownEvent/BackBtn"));
  box().OnOkBtnPress();
  EXPECT_FALSE(ui().IsShow());
  EXPECT_TRUE(ui().itemDic().empty());
  EXPECT_EQ(BagCount("healPotion"), 0);
}

// --- the robbery ---------------------------------------------------------------------------------

class RobberTest : public StoryTest {
 protected:
  // UIRobber is shown by the change of place and not by a call from the test, so the tests also
  // cover that link.
  UIRobber& ui() { return UIRobber::Instance(); }
  // Away from home on day 60, long after the last robbery check: the robber comes at midnight
  // whatever the draws (the traps of the fixture never catch anything by themselves).
  void NightAway() {
    // The last check is put at day 0, which leaves a gap of 60 days. Being at the camp matters
    // too, since the robbery happens while the player is away.
    data().robberData.lastData = 0;
    game().day = 60;
    game().curPlaceId = "camp";
    game().HandleDayOver(60);
  }
};

TEST_F(RobberTest, ComingHomeAfterATheftShowsItOnce) {
  data().bigBoxItemCountList = {{"bread", 16}, {"wood", 9}};
  NightAway();
  ASSERT_FALSE(data().robberData.stoledDic.empty());
  // The amount is read instead of fixed, as the test does not script the draws. It has to be kept
  // now, because coming home clears the record.
  const int stolen = data().robberData.stoledDic["bread"];
  EXPECT_GT(stolen, 0);

  game().PlaceChange("home");
  ASSERT_TRUE(ui().IsShow());
  // Bread is the sole item named, so the 9 wood were left alone. The space at the end belongs to
  // the text: one follows each listed item.
  EXPECT_EQ(TextOf("UIRobber/Dialog"), "Stolen: Bread:" + std::to_string(stolen) + " ");
  // Clearing the record as the screen appears is what keeps the same theft from being shown at the
  // next return.
  EXPECT_TRUE(data().robberData.stoledDic.empty());
  EXPECT_EQ(ui().itemDic(), (Items{{"traces", 1}}));
  EXPECT_EQ(TextOf("UIRobber/Buttons/TakeItBtn"), "Oh well");

  // Leaving the clue loses it; coming home again shows nothing.
  ASSERT_TRUE(Press("UIRobber/Buttons/TakeItBtn"));
  EXPECT_FALSE(ui().IsShow());
  EXPECT_EQ(BagCount("traces"), 0);
  game().PlaceChange("camp");
  game().PlaceChange("home");
  EXPECT_FALSE(ui().IsShow());
}

TEST_F(RobberTest, TheClueCanBeTaken) {
  // The theft is written directly, so no night has to pass. The second id has no record and is
  // left out of the message instead of breaking it.
  data().robberData.stoledDic = {{"bread", 2}, {"ghostItem", 1}};
  game().PlaceChange("home");
  EXPECT_EQ(TextOf("UIRobber/Dialog"), "Stolen: Bread:2 ");  // ids without a record left out
  ASSERT_TRUE(Press("UIRobber/Buttons/GetAllBtn"));
  EXPECT_EQ(BagCount("traces"), 1);
  EXPECT_TRUE(ui().itemDic().empty());
}

TEST_F(RobberTest, ASetGuardTrapFoilsTheRobbery) {
  data().bigBoxItemCountList = {{"bread", 16}};
  data().trapDataList = {{"2", 2}, {"1", 2}};  // a snare and a guard trap, both set
  NightAway();
  // The second number is the trap's state, 2 for set. The guard trap drops to 0 because it was
  // used up, while the snare stays at 2: it does not stop a robber.
  EXPECT_EQ(data().trapDataList, (BrelkCountList{{"2", 2}, {"1", 0}}));
  EXPECT_TRUE(data().robberData.stoledDic.empty());
  EXPECT_EQ(game().GetItemCount("bread", false), 16);
  game().PlaceChange("home");
  // With nothing stolen the screen may not have been created at all, so that is asked before ui()
  // is used.
  EXPECT_FALSE(UIRobber::HasInstance() && ui().IsShow());
}

// --- the thief story -----------------------------------------------------------------------------

class ThiefTest : public StoryTest {
 protected:
  // The thief story runs on the same screen as the ordinary quests, with its own views and
  // buttons.
  UIQuest& ui() { return UIQuest::Instance(); }
  void Open() { WorldHooks::Instance().openQuest("thief_2"); }
};

TEST_F(ThiefTest, BeatTheHeadThenSpareTheThief) {
  Open();
  EXPECT_EQ(TextOf("UIQuest/Dialog"), "Robbers!");
  EXPECT_EQ(TextOf("UIQuest/Buttons/ActBtn"), "Fight");
  EXPECT_FALSE(IsShown("UIQuest/Buttons/Act2Btn"));
  ASSERT_TRUE(Press("UIQuest/Buttons/ActBtn"));
  EXPECT_EQ(battles_, (std::vector<std::string>{"robberHead"}));
  EndBattle(true);
  // The outcome tells the battle whether to pay out. The win over the head hands out nothing,
  // because the story goes on to its next view.
  EXPECT_EQ(lastOutcome_, ThiefEventOutcome::NoRewards);  // the story takes this win

  EXPECT_EQ(TextOf("UIQuest/Dialog"), "Spare me!");
  EXPECT_EQ(TextOf("UIQuest/Buttons/ActBtn"), "Spare him");
  EXPECT_EQ(TextOf("UIQuest/Buttons/Act2Btn"), "All mine");
  ASSERT_TRUE(Press("UIQuest/Buttons/ActBtn"));
  EXPECT_EQ(TextOf("UIQuest/Dialog"), "He gives you a jacket");
  EXPECT_EQ(ui().itemDic(), (Items{{"ninjaJacket", 1}}));
  // Sparing the thief finishes the story without a second battle, and the jacket waits in the grid
  // like another quest's reward.
  EXPECT_TRUE(HasEvent("thief_2"));
  EXPECT_FALSE(IsShown("UIQuest/Buttons/ActBtn"));
  ASSERT_TRUE(Press("UIQuest/Buttons/GetAllBtn"));
  EXPECT_EQ(BagCount("ninjaJacket"), 1);
}

TEST_F(ThiefTest, FightingTheThiefEndsTheStoryWithTheBattlesRewards) {
  Open();
  ASSERT_TRUE(Press("UIQuest/Buttons/ActBtn"));
  EndBattle(true);
  // In this view the second button refuses mercy and starts a battle with the thief himself.
  ASSERT_TRUE(Press("UIQuest/Buttons/Act2Btn"));
  EXPECT_EQ(battles_.back(), "thief");
  EndBattle(true);
  EXPECT_EQ(lastOutcome_, ThiefEventOutcome::WithRewards);  // the battle hands out the loot
  EXPECT_TRUE(HasEvent("thief_2"));
  // The won battle closes the quest screen as well, since the loot comes from the battle and not
  // from the grid.
  EXPECT_FALSE(ui().IsShow());
}

TEST_F(ThiefTest, ALostFightOrANewOpeningStartsFromTheSavedFlags) {
  Open();
  ASSERT_TRUE(Press("UIQuest/Buttons/ActBtn"));
  // A loss moves nothing on: the first view is back and the same fight can be started again.
  EndBattle(false);
  EXPECT_EQ(TextOf("UIQuest/Dialog"), "Robbers!");
  ASSERT_TRUE(Press("UIQuest/Buttons/ActBtn"));
  EndBattle(true);
  EXPECT_EQ(TextOf("UIQuest/Dialog"), "Spare me!");
  // The progress lives in the open screen. Leaving after the first win drops it, so the next
  // opening starts from the saved flags, which are still false.
  ASSERT_TRUE(Press("UIQuest/BackBtn"));
  Open();  // nothing wrote the flags back
  EXPECT_EQ(TextOf("UIQuest/Dialog"), "Robbers!");
  EXPECT_FALSE(HasEvent("thief_2"));

  // A win that comes after the quest screen closed moves nothing on.
  ASSERT_TRUE(Press("UIQuest/Buttons/ActBtn"));
  // The screen closes while the battle is pending. The fixture still holds the end callback, so
  // EndBattle runs it with the quest screen already gone.
  ASSERT_TRUE(Press("UIQuest/BackBtn"));
  EndBattle(true);
  EXPECT_EQ(lastOutcome_, ThiefEventOutcome::None);  // an ordinary win with its rewards
  // The late callback must not bring the screen back either.
  EXPECT_FALSE(ui().IsShow());
}

}  // namespace
