#include "facilities/studio.h"

#include <gtest/gtest.h>

#include "core/state_preview.h"
#include "facilities/research_rules.h"
#include "facilities/studio_handle.h"
#include "home_fixture.h"

namespace {

using home_test::HomeTest;

// Helpers that find entries by their visible name. The ones that reach into the list or the dialog
// expect the screen to be open already.
class StudioTest : public HomeTest {
 protected:
  // Names of the recipe entries shown, in order.
  std::vector<std::string> EntryNames() {
    // Inactive children are skipped because the list can hold nodes that are not shown. A missing
    // list also gives an empty result, so an empty answer alone does not prove that the screen is
    // open.
    std::vector<std::string> names;
    platform::Node* list = Node("Studio/List");
    if (!list) return names;
    for (const auto& child : list->children()) {
      if (!child->activeSelf()) continue;
      names.push_back(probe::TextOf(*child, "Name"));
    }
    return names;
  }
  // Presses the shown entry whose name is `name`.
  ::testing::AssertionResult PressEntry(const std::string& name) {
    // There is no null check here, unlike in EntryNames: Studio must have been shown before. The
    // first active entry with the name is pressed, and an absent one comes back as a failure,
    // which a test can assert on.
    platform::Node* list = Node("Studio/List");
    for (const auto& child : list->children()) {
      if (child->activeSelf() && probe::TextOf(*child, "Name") == name) {
        child->GetComponent<platform::Button>()->Press();
        return ::testing::AssertionSuccess();
      }
    }
    return ::testing::AssertionFailure() << "no entry named " << name;
  }
  platform::Slider* CountSlider() {
    return Node("Studio/StudioHandle/CountSlider")->GetComponent<platform::Slider>();
  }
  std::string TimeLabel() { return TextOf("Studio/StudioHandle/TimeRow/Time"); }
  std::string CountLabel() { return TextOf("Studio/StudioHandle/CountRow/Count"); }
  // The table is registered before Show, so the list is built with the building already present.
  void OpenMake() {
    Built("makeTable");
    Studio::Instance().Show(UConst::StudioType_Make);
  }
};

// bagWood and boxWood count together as material, and full sets the time budget; expectedMax is
// the smaller of the two limits.
struct CapCase {
  int bagWood;
  int boxWood;
  float full;
  int expectedMax;
};

class StudioMaxCountTest : public StudioTest, public ::testing::WithParamInterface<CapCase> {};

// The axe needs 3 wood and 2 hours a piece. The time budget is one less than satiety (hydration
// stays high); the cap is that budget over 2 hours, rounded up.
TEST_P(StudioMaxCountTest, MaterialsAndTimeCapTheSlider) {
  // The slider's upper end is expected to be at least 1, even where maxCount would be lower.
  const CapCase c = GetParam();
  Bag("wood", c.bagWood);
  if (c.boxWood) Box("wood", c.boxWood);
  SetState("full", c.full);
  OpenMake();
  ASSERT_TRUE(PressEntry("Axe"));
  EXPECT_EQ(StudioHandle::Instance().maxCount, c.expectedMax);
  EXPECT_FLOAT_EQ(CountSlider()->maxValue(), static_cast<float>(std::max(1, c.expectedMax)));
}

// In the first row the time would allow 50 axes (99 h / 2 h = 49.5, rounded up), so the pooled 6 +
// 4 wood decides. In the second, 30 wood would do for ten and the time decides.
INSTANTIATE_TEST_SUITE_P(Cases, StudioMaxCountTest,
                         ::testing::Values(CapCase{6, 4, 100, 3},    // 10 wood: 3 axes
                                           CapCase{30, 0, 6, 3},     // 5 h / 2 h = 2.5 -> 3
                                           CapCase{30, 0, 5, 2},     // 4 h / 2 h = 2
                                           CapCase{30, 0, 8, 4},     // 7 h / 2 h = 3.5 -> 4
                                           CapCase{5, 0, 100, 1}));  // 5 wood: one axe

// The two sciences together bring 10 hours down to 6.4, so two hammers take 12.8 hours and the
// label rounds to 13. The wand still shows its full 10 hours with the same sciences learned,
// because the speed-up must not reach magic recipes.
TEST_F(StudioTest, MakeSpeedShortensMakeRecipesOnly) {
  Bag("wood", 20);
  Bag("stone", 20);
  Bag("gem", 5);
  data().scienceList = {"fastHands", "fastHands2"};
  OpenMake();
  ASSERT_TRUE(PressEntry("Hammer"));
  EXPECT_FLOAT_EQ(StudioHandle::Instance().GetTimeNeed(10), 6.4f);
  CountSlider()->SetValue(2);
  EXPECT_EQ(TimeLabel(), "13 h");  // 12.8 hours

  Studio::Instance().Hide();
  Built("magicTable");
  Studio::Instance().Show(UConst::StudioType_Magic);
  ASSERT_TRUE(PressEntry("Wand"));
  EXPECT_EQ(TimeLabel(), "10 h");
}

TEST_F(StudioTest, LabelsAndCountRoundHalvesToEven) {
  Bag("wood", 20);
  OpenMake();
  ASSERT_TRUE(PressEntry("Torch"));  // 1.75 hours a piece
  CountSlider()->SetValue(2);
  EXPECT_EQ(CountLabel(), "2");
  EXPECT_EQ(TimeLabel(), "4 h");  // 3.5
  // The slider moves in whole pieces; a fractional count handed over rounds half to even.
  CountSlider()->SetValue(2.4f);
  EXPECT_FLOAT_EQ(CountSlider()->value(), 2);
  StudioHandle::Instance().OnSliderValueChange(2.5f);
  EXPECT_EQ(StudioHandle::Instance().count, 2);
  EXPECT_EQ(CountLabel(), "2");
  StudioHandle::Instance().OnSliderValueChange(3.5f);
  EXPECT_EQ(StudioHandle::Instance().count, 4);

  // Back closes just the dialog here, so Studio is still open. The science and the table are then
  // written straight into the data, and UpdateUI makes the open list pick them up.
  Studio::Instance().Back();
  data().scienceList = {"sawing"};
  Built("scienceTable");
  Studio::Instance().UpdateUI();
  ASSERT_TRUE(PressEntry("Plank"));  // 2.5 hours
  EXPECT_EQ(TimeLabel(), "2 h");
}

// Five torches need 10 wood out of the 12 owned in bag and box together, hence 10/12. The bag's 4
// go first and the box gives the other 6, leaving 2 there, enough for one more torch.
TEST_F(StudioTest, ConfirmTakesBagFirstThenBoxAndAddsTheProduct) {
  Bag("wood", 4);
  Box("wood", 8);
  OpenMake();
  ASSERT_TRUE(PressEntry("Torch"));
  CountSlider()->SetValue(5);
  EXPECT_NE(TextOf("Studio/StudioHandle/Require").find("10/12"), std::string::npos);
  ASSERT_TRUE(Press("Studio/StudioHandle/HandleBtn"));
  EXPECT_EQ(BagCount("torch"), 5);
  EXPECT_EQ(BagCount("wood"), 0);
  EXPECT_EQ(BoxCount("wood"), 2);
  EXPECT_TRUE(Played("build"));  // 8.75 hours
  // The dialog opens again for the same recipe, back at one piece.
  EXPECT_TRUE(IsShown("Studio/StudioHandle"));
  EXPECT_EQ(StudioHandle::Instance().count, 1);
  EXPECT_EQ(StudioHandle::Instance().maxCount, 1);
  WaitAll();
  // The clock starts at 6, so the job ends at 14.75. The torches and the payment were already in
  // place before the wait.
  EXPECT_FLOAT_EQ(game().hour, 6 + 8.75f);
  EXPECT_TRUE(IsShown("Studio/StudioHandle"));
  EXPECT_EQ(CountLabel(), "1");
}

// Seven torches use 14 of the 20 wood. A slider merely cut to its new maximum would stand at 3, so
// the expected 1 shows that it is really reset.
TEST_F(StudioTest, TheDialogOpensAgainAtOnePieceWhateverTheSliderShowed) {
  Bag("wood", 20);  // torches: 2 wood each
  OpenMake();
  ASSERT_TRUE(PressEntry("Torch"));
  CountSlider()->SetValue(7);
  ASSERT_TRUE(Press("Studio/StudioHandle/HandleBtn"));
  EXPECT_EQ(BagCount("torch"), 7);
  // 6 wood left: three more could be made, yet the dialog starts again at one.
  EXPECT_EQ(StudioHandle::Instance().maxCount, 3);
  EXPECT_EQ(StudioHandle::Instance().count, 1);
  EXPECT_EQ(CountLabel(), "1");
  EXPECT_FLOAT_EQ(CountSlider()->value(), 1);
  EXPECT_FLOAT_EQ(CountSlider()->maxValue(), 3);
}

// With zero hours a piece there is nothing to divide the four-hour budget by, so the material
// alone sets the limit: 10 wood at one each makes 10 gems, and the clock stays at 6.
TEST_F(StudioTest, ARecipeThatTakesNoTimeHasNoTimeCap) {
  Bag("wood", 10);
  SetState("full", 5);  // four hours to spend
  OpenMake();
  ASSERT_TRUE(PressEntry("Gem"));
  EXPECT_EQ(StudioHandle::Instance().maxCount, 10);
  CountSlider()->SetValue(10);
  EXPECT_EQ(TimeLabel(), "0 h");
  ASSERT_TRUE(Press("Studio/StudioHandle/HandleBtn"));
  EXPECT_EQ(BagCount("gem"), 10);
  EXPECT_EQ(BagCount("wood"), 0);
  EXPECT_FLOAT_EQ(game().hour, 6);
}

// Hearing "open" shows that sounds are being recorded, so the missing "build" is a real absence.
TEST_F(StudioTest, ShortJobsPlayNoBuildSound) {
  Bag("wood", 5);
  OpenMake();
  ASSERT_TRUE(PressEntry("Rope"));
  ASSERT_TRUE(Press("Studio/StudioHandle/HandleBtn"));
  EXPECT_EQ(BagCount("rope"), 1);
  EXPECT_FALSE(Played("build"));
  EXPECT_TRUE(Played("open"));
}

// Wood and eleven fillers occupy all twelve cells. A torch costs 2 of the 10 wood, so paying would
// not free a cell either. The refusal must come before anything is spent: wood and clock stay as
// they were.
TEST_F(StudioTest, FullBagRefusesANewProductButGrowsAStack) {
  Bag("wood", 10);
  for (int i = 0; i < 11; ++i) Bag("filler" + std::to_string(i), 1);
  ASSERT_EQ(game().GetBagEmptyCount(), 0);
  OpenMake();
  ASSERT_TRUE(PressEntry("Torch"));
  ASSERT_TRUE(Press("Studio/StudioHandle/HandleBtn"));
  EXPECT_EQ(LastTip(), "Bag full");
  EXPECT_FLOAT_EQ(tips_.back().seconds, 2);
  EXPECT_EQ(BagCount("wood"), 10);
  EXPECT_FLOAT_EQ(game().hour, 6);

  // A torch stack takes the place of the last entry. The bag is full again, but the product now
  // has a stack to join and needs no cell of its own.
  data().bagItemCountList.pop_back();
  Bag("torch", 1);
  ASSERT_TRUE(Press("Studio/StudioHandle/HandleBtn"));
  EXPECT_EQ(BagCount("torch"), 2);
  EXPECT_EQ(BagCount("wood"), 8);
}

// Two wood pay for a torch but not for an axe, which needs three. The tip's duration tells the two
// checks apart: 1 second from the list entry, 2 seconds from the dialog's start button.
TEST_F(StudioTest, UnaffordableEntryAndConfirmOnlyTellWhatIsMissing) {
  Bag("wood", 2);
  OpenMake();
  ASSERT_TRUE(PressEntry("Axe"));
  EXPECT_FALSE(IsShown("Studio/StudioHandle"));
  EXPECT_EQ(LastTip(), "Not enough Wood");
  EXPECT_FLOAT_EQ(tips_.back().seconds, 1);

  ASSERT_TRUE(PressEntry("Torch"));
  ASSERT_TRUE(IsShown("Studio/StudioHandle"));
  // The dialog opened while the torch could be paid for, so confirming has to look at the stock
  // again instead of relying on that earlier check.
  data().bagItemCountList.clear();  // the wood went elsewhere meanwhile
  ASSERT_TRUE(Press("Studio/StudioHandle/HandleBtn"));
  EXPECT_EQ(LastTip(), "Not enough Wood");
  EXPECT_FLOAT_EQ(tips_.back().seconds, 2);
  EXPECT_EQ(BagCount("torch"), 0);
}

// Fast hands is offered with the make table alone, while Sawing and Big bag wait for the science
// table.
TEST_F(StudioTest, ScienceIsOfferedOnceItsBuildingExistsAndLeavesWhenLearned) {
  Bag("wood", 10);
  Bag("stone", 10);
  Built("makeTable");
  Studio::Instance().Show(UConst::StudioType_Science);
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Fast hands"}));
  EXPECT_FALSE(IsShown("Studio/Tabs"));

  Studio::Instance().Hide();
  Built("scienceTable");
  Studio::Instance().Show(UConst::StudioType_Science);
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Fast hands", "Sawing", "Big bag"}));

  ASSERT_TRUE(PressEntry("Fast hands"));
  // Research is learned once, so its dialog has no count slider; for the same reason it closes
  // after learning, where the make dialog opens again.
  EXPECT_FALSE(IsShown("Studio/StudioHandle/CountSlider"));
  ASSERT_TRUE(Press("Studio/StudioHandle/HandleBtn"));
  EXPECT_EQ(data().scienceList, (std::vector<std::string>{"fastHands"}));
  EXPECT_FALSE(IsShown("Studio/StudioHandle"));
  EXPECT_TRUE(IsShown("Studio"));
  // Learned rows leave the list; rows that needed them come in.
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Faster hands", "Sawing", "Big bag"}));
  EXPECT_EQ(BagCount("wood"), 9);

  WaitAll();  // the waiting screen is modal: nothing is pressed until the hours have passed
  ASSERT_TRUE(PressEntry("Big bag"));
  ASSERT_TRUE(Press("Studio/StudioHandle/HandleBtn"));
  // One cell more than the twelve the bag starts with.
  EXPECT_EQ(game().bagSize, 13);
}

// The message after learning names what the research opened: research rows, recipes (and
// places); a row that opens nothing names itself.
TEST_F(StudioTest, LearningSaysWhatTheResearchOpened) {
  Bag("wood", 10);
  Bag("stone", 10);
  Built("makeTable");
  Built("scienceTable");
  Studio::Instance().Show(UConst::StudioType_Science);
  ASSERT_TRUE(PressEntry("Fast hands"));
  ASSERT_TRUE(Press("Studio/StudioHandle/HandleBtn"));
  // The tip is read before WaitAll because it appears on the press, not when the hours have
  // passed.
  EXPECT_EQ(LastTip(), "Opened: Faster hands");
  WaitAll();  // the waiting screen is modal
  ASSERT_TRUE(PressEntry("Sawing"));
  ASSERT_TRUE(Press("Studio/StudioHandle/HandleBtn"));
  EXPECT_EQ(LastTip(), "Opened: Plank");
  WaitAll();
  ASSERT_TRUE(PressEntry("Big bag"));
  ASSERT_TRUE(Press("Studio/StudioHandle/HandleBtn"));
  EXPECT_EQ(LastTip(), "Learned: Big bag");
  // An id without a row gives an empty text instead of failing.
  EXPECT_EQ(ResearchRules::OpenedText("noSuchRow"), "");
}

// After making, the list behind the dialog shows what is owned now, and the start button looks
// ready only while the cost can be paid.
TEST_F(StudioTest, MakingRefreshesTheListAndTheStartButtonShowsWhetherItCanBePaid) {
  Bag("wood", 2);  // one torch
  OpenMake();
  // The torch entry's requirement as drawn, colours included.
  auto torchRequire = [&] {
    // The list is searched anew on each call, so the result stays right if a refresh replaces the
    // entries. The fallback text contains neither colour code, so a missing entry fails both
    // colour checks and shows up in their output.
    for (const auto& child : Node("Studio/List")->children()) {
      if (child->activeSelf() && probe::TextOf(*child, "Name") == "Torch") {
        return child->Find("Require")->GetComponent<platform::Text>()->text();
      }
    }
    return std::string("<no torch entry>");
  };
  EXPECT_NE(torchRequire().find("#12C31C"), std::string::npos) << torchRequire();  // enough wood
  ASSERT_TRUE(PressEntry("Torch"));
  EXPECT_EQ(Node("Studio/StudioHandle/HandleBtn")->style(), "primary");
  ASSERT_TRUE(Press("Studio/StudioHandle/HandleBtn"));
  EXPECT_EQ(BagCount("torch"), 1);
  EXPECT_NE(torchRequire().find("#FF0000"), std::string::npos) << torchRequire();  // none left
  EXPECT_EQ(Node("Studio/StudioHandle/HandleBtn")->style(), "unmet");
  // "unmet" is a look, not a lock: the button still takes the press and answers with the tip.
  ASSERT_TRUE(Press("Studio/StudioHandle/HandleBtn"));
  EXPECT_EQ(LastTip(), "Not enough Wood");
  EXPECT_EQ(BagCount("torch"), 1);
}

// Each tab narrows the make recipes to its own kind. Hiding and showing the screen again must
// bring back both the chosen tab and its filtered list, not the tools tab it first opened on.
TEST_F(StudioTest, MakeTabsFilterAndTheLastTabIsRemembered) {
  data().eventList = {"tailor"};
  OpenMake();
  EXPECT_TRUE(IsShown("Studio/Tabs"));
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Axe", "Rope", "Hammer", "Torch", "Gem"}));
  EXPECT_EQ(TextOf("Studio/Tabs/WeaponTab"), "Weapons");

  Node("Studio/Tabs/WeaponTab")->GetComponent<platform::Toggle>()->SetIsOn(true);
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Sword"}));
  // Switching one tab on has to switch the previous one off.
  EXPECT_FALSE(Node("Studio/Tabs/ToolTab")->GetComponent<platform::Toggle>()->isOn());
  EXPECT_TRUE(Played("pick"));

  ASSERT_TRUE(Press("Studio/BackBtn"));
  EXPECT_FALSE(IsShown("Studio"));
  Studio::Instance().Show(UConst::StudioType_Make);
  EXPECT_TRUE(Node("Studio/Tabs/WeaponTab")->GetComponent<platform::Toggle>()->isOn());
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Sword"}));

  Node("Studio/Tabs/EquipTab")->GetComponent<platform::Toggle>()->SetIsOn(true);
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Coat"}));  // unlocked by "tailor"
  // The coat depends on the event, so once it is gone a refresh leaves the equipment tab empty.
  data().eventList.clear();
  Studio::Instance().UpdateUI();
  EXPECT_TRUE(EntryNames().empty());
}

// One button does both steps: while the dialog is open the first press must leave Studio showing,
// and the second closes it.
TEST_F(StudioTest, BackClosesTheDialogFirstThenTheScreen) {
  Bag("wood", 5);
  OpenMake();
  ASSERT_TRUE(PressEntry("Rope"));
  ASSERT_TRUE(Press("Studio/BackBtn"));
  EXPECT_FALSE(IsShown("Studio/StudioHandle"));
  EXPECT_TRUE(IsShown("Studio"));
  ASSERT_TRUE(Press("Studio/BackBtn"));
  EXPECT_FALSE(IsShown("Studio"));
}

// The dialog holds a recipe of the table it was opened from. Left open after the change to magic,
// it would offer a rope beside a list that contains just the wand.
TEST_F(StudioTest, OpeningAnotherTableClosesTheDialogOfTheLastOne) {
  Bag("wood", 5);
  OpenMake();
  ASSERT_TRUE(PressEntry("Rope"));
  ASSERT_TRUE(IsShown("Studio/StudioHandle"));
  Studio::Instance().Show(UConst::StudioType_Make);  // the same table again keeps it
  EXPECT_TRUE(IsShown("Studio/StudioHandle"));
  Built("magicTable");
  Studio::Instance().Show(UConst::StudioType_Magic);
  EXPECT_FALSE(IsShown("Studio/StudioHandle"));
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Wand"}));
}

// The states as they are, in the form of a preview (to compare what a screen announced with what
// came of it).
StatePreview::Result NowAsPreview() {
  StatePreview::Result r;
  r.states = GameManager::Instance().playerData.playerStateAmountDic;
  r.dies = GameManager::Instance().IsDeath();
  return r;
}

TEST_F(StudioTest, ThePreviewIsTheStatesWhenThePiecesAreDone) {
  Bag("wood", 20);
  game().hour = 20;
  SetState("full", 40);
  SetState("moist", 12);
  OpenMake();
  ASSERT_TRUE(PressEntry("Torch"));  // 1.75 hours a piece
  ASSERT_TRUE(IsShown("Studio/StudioHandle/Preview"));
  CountSlider()->SetValue(5);  // 8.75 hours, past midnight
  const std::string shown = TextOf("Studio/StudioHandle/Preview");
  const StatePreview::Result preview = StatePreview::Run(1.75f * 5);
  EXPECT_EQ(shown, StatePreview::Text(preview));
  EXPECT_EQ(shown.find("dies"), std::string::npos);

  ASSERT_TRUE(Press("Studio/StudioHandle/HandleBtn"));
  WaitAll();
  EXPECT_EQ(BagCount("torch"), 5);
  EXPECT_EQ(data().playerStateAmountDic, preview.states);
  EXPECT_EQ(shown, StatePreview::Text(NowAsPreview()));
  // The dialog, open again at one piece, foresees from the states as they are now.
  EXPECT_EQ(TextOf("Studio/StudioHandle/Preview"), StatePreview::Line(1.75f));

  // Two more pieces (all the slider allows now) outlast the water left.
  CountSlider()->SetValue(3);
  EXPECT_NE(TextOf("Studio/StudioHandle/Preview").find("dies"), std::string::npos);
}

}  // namespace
