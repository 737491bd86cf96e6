/*
 * Checks the link between the game and the home screens. Once the hooks are installed, the game's
 * temperature query depends on whether the bed is open, and its one-button message lands in UIBox.
 * OpenHomeFacility turns a building id into a shown screen and reports whether it knew the id; the
 * four table ids share the Studio screen and differ in studioType.
 */
#include "facilities/home_hooks.h"

#include <gtest/gtest.h>

#include "facilities/studio.h"
#include "facilities/ui_bed.h"
#include "facilities/ui_big_box.h"
#include "facilities/ui_box.h"
#include "facilities/ui_build.h"
#include "home_fixture.h"

namespace {

using home_test::HomeTest;

// The outside value is read before the bed opens, because the same query answers 10 while it is
// shown. Matching it again after Hide proves that the change ends with the screen.
TEST_F(HomeTest, WinterNightsAreMildWhileTheBedIsOpen) {
  InstallHomeHooks();
  Built("sleepPlace");
  game().curSeason = "winter";
  int outside = game().GetEnviromentTempp(50);
  UIBed::Instance().Show();
  EXPECT_EQ(game().GetEnviromentTempp(50), 10);
  UIBed::Instance().Hide();
  EXPECT_EQ(game().GetEnviromentTempp(50), outside);
}

TEST_F(HomeTest, RuleNoticesUseTheGameScreensMessageBox) {
  InstallHomeHooks();
  game().hooks.showMessageOneBtn("Summer is here", "OK");
  ASSERT_TRUE(IsShown("UIBox"));
  EXPECT_EQ(TextOf("UIBox/Content"), "Summer is here");
  EXPECT_EQ(TextOf("UIBox/Buttons/OkBtn"), "OK");
}

// A studioMode of 0 marks a screen without a mode; the test then skips the studioType check.
struct OpenCase {
  const char* id;
  const char* screen;
  int studioMode;
};

class OpenHomeFacilityTest : public HomeTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenHomeFacilityTest, EachHomeBuildingOpensItsScreen) {
  const OpenCase c = GetParam();
  EXPECT_TRUE(OpenHomeFacility(c.id));
  EXPECT_TRUE(IsShown(c.screen));
  if (c.studioMode) {
    EXPECT_EQ(Studio::Instance().studioType, c.studioMode);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ids, OpenHomeFacilityTest,
    ::testing::Values(OpenCase{"build", "UIBuild", 0}, OpenCase{"sleepPlace", "UIBed", 0},
                      OpenCase{"bigBox", "UIBigBox", 0},
                      OpenCase{"makeTable", "Studio", UConst::StudioType_Make},
                      OpenCase{"magicTable", "Studio", UConst::StudioType_Magic},
                      OpenCase{"alchemyTable", "Studio", UConst::StudioType_Alchemy},
                      OpenCase{"scienceTable", "Studio", UConst::StudioType_Science}));

TEST_F(HomeTest, UnknownBuildingsOpenNothing) {
  EXPECT_FALSE(OpenHomeFacility("nothing"));
  EXPECT_FALSE(OpenHomeFacility(""));
  EXPECT_EQ(top().Find("UIRoot/UIBuild"), nullptr);
}

// Counts are compared with the number before opening, since others may subscribe too. A second
// subscription could outlive the single Hide.
TEST_F(HomeTest, ShowingTheBedTwiceFollowsTheStatesOnce) {
  Built("sleepPlace");
  auto& bus = BrelkEvent::EventManager::Instance();
  size_t closed = bus.SubscriberCount(GameEvents::kStateChange);
  UIBed::Instance().Show();
  UIBed::Instance().Show();
  EXPECT_EQ(bus.SubscriberCount(GameEvents::kStateChange), closed + 1);
  UIBed::Instance().Hide();
  EXPECT_EQ(bus.SubscriberCount(GameEvents::kStateChange), closed);
}

}  // namespace
