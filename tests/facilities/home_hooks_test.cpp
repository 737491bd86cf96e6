#include "facilities/home_hooks.h"

#include <gtest/gtest.h>

#include "facilities/ui_bed.h"
#include "facilities/ui_box.h"
#include "home_fixture.h"

namespace {

using home_test::HomeTest;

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

}  // namespace
