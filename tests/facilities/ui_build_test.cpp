/*
 * Covers the build menu and the message box it uses for tips. The menu tests show the list, find
 * an entry by building id, press its button and then check the save, the clock, the sound and the
 * visible screens. Payment, missions and the building event happen at the press, whereas the tip
 * appears after the building hours have run, so WaitAll separates the two groups of checks. The
 * message box tests use a bare application context and check labels, button actions and hiding.
 */
#include "facilities/ui_build.h"

#include <gtest/gtest.h>

#include "app/event_manager.h"
#include "facilities/ui_box.h"
#include "facilities/ui_build_item.h"
#include "home_fixture.h"

namespace {

using home_test::HomeTest;

class UIBuildTest : public HomeTest {
 protected:
  std::vector<std::string> Offered() {
    std::vector<std::string> ids;
    for (auto* item : UIBuild::Instance().ShownItems()) ids.push_back(item->id);
    return ids;
  }
  // The path of the entry offering building `id`.
  std::string EntryPath(const std::string& id) {
    auto items = UIBuild::Instance().ShownItems();
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i]->id == id) return "UIBuild/List/UIBuildItem#" + std::to_string(i);
    }
    // This path matches no node, so the Press on it fails and the wanted id can be seen in the
    // path.
    return "UIBuild/List/<no entry for " + id + ">";
  }
};

TEST_F(UIBuildTest, OffersWhatIsNotBuiltAndWhosePrerequisiteExists) {
  UIBuild::Instance().Show();
  EXPECT_EQ(Offered(), (std::vector<std::string>{"sleepPlace", "makeTable", "bigBox"}));
  UIBuild::Instance().Hide();

  // With "makeTable" built its own entry goes away and "scienceTable", which depends on it, joins
  // the list at the next Show.
  Built("makeTable");
  UIBuild::Instance().Show();
  EXPECT_EQ(Offered(), (std::vector<std::string>{"sleepPlace", "bigBox", "scienceTable"}));
  EXPECT_EQ(TextOf(EntryPath("scienceTable") + "/Head/Time"), "3 h");
  EXPECT_EQ(TextOf(EntryPath("scienceTable") + "/Head/Name"), "Science table");
  EXPECT_EQ(TextOf(EntryPath("scienceTable") + "/Require"), "Wood5 · Stone2");
  EXPECT_EQ(TextOf(EntryPath("scienceTable") + "/BuildBtn"), "Build");
}

TEST_F(UIBuildTest, BuildingPaysSpendsTimeTriggersMissionsAndShowsItsTip) {
  Bag("wood", 1);
  Box("wood", 5);
  int buildingAdds = 0;
  struct Counter {
    int* n;
    void On() { ++*n; }
  } counter{&buildingAdds};
  BrelkEvent::EventManager::Instance().Register(
      GameEvents::kBuildingAdd, BrelkEvent::EventHandler::Of(&counter, &Counter::On));

  UIBuild::Instance().Show();
  ASSERT_TRUE(Press(EntryPath("sleepPlace") + "/BuildBtn"));
  // Level 0 already counts as built: presence of the key in the dictionary is what matters, not a
  // value above zero.
  EXPECT_EQ(data().buildingUpdateDic.at("sleepPlace"), 0);
  // Bag and box together held 1 + 5 = 6 wood and the building took 2.
  EXPECT_EQ(game().GetItemCount("wood", false), 4);
  EXPECT_EQ(BagCount("wood"), 1);  // the bag alone held too little: the box paid
  EXPECT_EQ(data().eventList, (std::vector<std::string>{"restWell"}));
  EXPECT_FALSE(IsShown("UIBuild"));
  EXPECT_EQ(buildingAdds, 1);
  EXPECT_FALSE(Played("build"));   // exactly 2 hours
  EXPECT_FALSE(IsShown("UIBox"));  // the tip waits for the hours

  // Runs the pending hours to their end: 6 + 2 = 8, after which the tip may open.
  WaitAll();
  EXPECT_FLOAT_EQ(game().hour, 8);
  ASSERT_TRUE(IsShown("UIBox"));
  EXPECT_EQ(TextOf("UIBox/Content"), "Now you can sleep.");
  EXPECT_EQ(TextOf("UIBox/Buttons/OkBtn"), "OK");
  EXPECT_FALSE(IsShown("UIBox/Buttons/CancelBtn"));
  ASSERT_TRUE(Press("UIBox/Buttons/OkBtn"));
  EXPECT_FALSE(IsShown("UIBox"));
}

TEST_F(UIBuildTest, LongerBuildsPlayTheBuildSoundAndTriggerEveryMatchingMission) {
  Bag("wood", 3);
  UIBuild::Instance().Show();
  ASSERT_TRUE(Press(EntryPath("makeTable") + "/BuildBtn"));
  // The sound needs more than two hours: 2.5 plays it, while the build of exactly 2 hours in the
  // test above stays silent.
  EXPECT_TRUE(Played("build"));  // 2.5 hours
  // Two missions wait for this building, and both have to be added by the one press.
  EXPECT_EQ(data().eventList, (std::vector<std::string>{"firstTools", "research"}));
  EXPECT_EQ(BagCount("wood"), 0);
  WaitAll();
  EXPECT_FALSE(IsShown("UIBox"));  // no tip for this building

  UIBuild::Instance().Show();
  EXPECT_EQ(Offered(), (std::vector<std::string>{"sleepPlace", "bigBox", "scienceTable"}));
}

TEST_F(UIBuildTest, MissingMaterialsOnlyShowWhatIsMissing) {
  // The entry needs more than 2 wood, so the press must leave the save, the clock and the open
  // menu as they were.
  Bag("wood", 2);
  UIBuild::Instance().Show();
  ASSERT_TRUE(Press(EntryPath("bigBox") + "/BuildBtn"));
  EXPECT_EQ(LastTip(), "Not enough Wood");
  EXPECT_FLOAT_EQ(tips_.back().seconds, 1);
  EXPECT_FALSE(data().buildingUpdateDic.contains("bigBox"));
  EXPECT_EQ(BagCount("wood"), 2);
  EXPECT_TRUE(IsShown("UIBuild"));
  EXPECT_FLOAT_EQ(game().hour, 6);
}

TEST_F(UIBuildTest, BackHidesTheMenu) {
  UIBuild::Instance().Show();
  ASSERT_TRUE(Press("UIBuild/BackBtn"));
  EXPECT_FALSE(IsShown("UIBuild"));
  EXPECT_TRUE(Played("pick"));
}

// These tests have no home fixture. Each creates its own context, and node paths begin at UIRoot
// because the probe searches from the top of the scene.
TEST(UIBoxTest, OneButtonBoxHidesCancelAndKeepsTheLastLabelWhenNoneIsGiven) {
  platform::AppContext context;
  auto& box = UIBox::Instance();
  box.ShowMessageTwoBtn("Sure?", "Yes", "No", {}, {});
  auto& top = context.scene().top();
  EXPECT_EQ(probe::TextOf(top, "UIRoot/UIBox/Buttons/OkBtn"), "Yes");
  EXPECT_TRUE(probe::IsShown(top, "UIRoot/UIBox/Buttons/CancelBtn"));
  box.ShowMessageOneBtn("Done", {});
  EXPECT_EQ(probe::TextOf(top, "UIRoot/UIBox/Content"), "Done");
  // No label was passed, so the button still reads "Yes" from the previous message; callers that
  // need another word have to give it.
  EXPECT_EQ(probe::TextOf(top, "UIRoot/UIBox/Buttons/OkBtn"), "Yes");
  EXPECT_FALSE(probe::IsShown(top, "UIRoot/UIBox/Buttons/CancelBtn"));
}

// Counters rather than flags show that a press runs its action once, and the second round shows
// that actions from an earlier message are not kept.
TEST(UIBoxTest, EachButtonRunsOnlyItsOwnActionThenHides) {
  platform::AppContext context;
  auto& top = context.scene().top();
  int ok = 0, cancel = 0;
  UIBox::Instance().ShowMessageTwoBtn(
      "Sure?", "", "", [&] { ++ok; }, [&] { ++cancel; });
  ASSERT_TRUE(probe::Press(top, "UIRoot/UIBox/Buttons/OkBtn"));
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(cancel, 0);
  EXPECT_FALSE(UIBox::Instance().IsShow());

  UIBox::Instance().ShowMessageTwoBtn(
      "Again?", "", "", [&] { ++ok; }, [&] { ++cancel; });
  ASSERT_TRUE(probe::Press(top, "UIRoot/UIBox/Buttons/CancelBtn"));
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(cancel, 1);
  EXPECT_FALSE(UIBox::Instance().IsShow());
}

TEST(UIBoxTest, AnActionThatAsksAgainLeavesTheNewBoxOpen) {
  platform::AppContext context;
  auto& top = context.scene().top();
  bool second = false;
  // The first action shows a new message on the same instance while the press is still being
  // handled. Hiding after that action must not close the new message, and the new action must
  // replace the old one, or the second press would not set `second`.
  UIBox::Instance().ShowMessageOneBtn(
      "First", [&] { UIBox::Instance().ShowMessageOneBtn("Second", [&] { second = true; }); });
  ASSERT_TRUE(probe::Press(top, "UIRoot/UIBox/Buttons/OkBtn"));
  ASSERT_TRUE(UIBox::Instance().IsShow());
  EXPECT_EQ(probe::TextOf(top, "UIRoot/UIBox/Content"), "Second");
  ASSERT_TRUE(probe::Press(top, "UIRoot/UIBox/Buttons/OkBtn"));
  EXPECT_TRUE(second);
  EXPECT_FALSE(UIBox::Instance().IsShow());
}

}  // namespace
