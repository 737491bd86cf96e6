// One evening at home with the shipped tables and English texts, pressed through the screens:
// build the make table, the bed, the big box and the science table, make two shovels with the
// slider, research the bigger bag, sleep, and put everything in the big box.
#include <gtest/gtest.h>

#include <cmath>

#include "facilities/home_hooks.h"
#include "facilities/studio.h"
#include "facilities/studio_handle.h"
#include "facilities/studio_item.h"
#include "facilities/ui_bed.h"
#include "facilities/ui_big_box.h"
#include "facilities/ui_build.h"
#include "facilities/ui_build_item.h"
#include "home_fixture.h"

namespace {

using home_test::HomeTest;

class HomeWalkTest : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    auto result = DBManager::Instance().InitDateBase();
    ASSERT_TRUE(result.ok()) << result.Summary();
    Localization::Instance().SetLanguage(SystemLanguage::English);
    StartGame();
    InstallHomeHooks();
  }

  // Presses the build button of the build menu's entry for `id`.
  ::testing::AssertionResult BuildFromMenu(const std::string& id) {
    if (!OpenHomeFacility("build")) return ::testing::AssertionFailure() << "no build menu";
    auto items = UIBuild::Instance().ShownItems();
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i]->id != id) continue;
      auto pressed = Press("UIBuild/List/UIBuildItem#" + std::to_string(i) + "/BuildBtn");
      WaitAll();
      return pressed;
    }
    return ::testing::AssertionFailure() << id << " is not offered";
  }
  ::testing::AssertionResult PressRecipe(const std::string& id) {
    for (StudioItem* item : Studio::Instance().ShownItems()) {
      if (item->id != id) continue;
      item->node()->GetComponent<platform::Button>()->Press();
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no recipe " << id;
  }
};

TEST_F(HomeWalkTest, BuildCraftResearchSleepAndStore) {
  Bag("wood", 60);
  Bag("stone", 30);
  Bag("grass", 30);
  Bag("rope", 8);

  ASSERT_TRUE(BuildFromMenu("makeTable"));
  ASSERT_TRUE(BuildFromMenu("sleepPlace"));
  ASSERT_TRUE(BuildFromMenu("bigBox"));
  ASSERT_TRUE(BuildFromMenu("scienceTable"));
  ASSERT_TRUE(game().HasBuilding("scienceTable")) << LastTip();
  const int woodLeft = BagCount("wood");
  const int stoneLeft = BagCount("stone");

  // Two shovels with the slider (3 wood and 2 stone each).
  ASSERT_TRUE(OpenHomeFacility("makeTable"));
  ASSERT_TRUE(PressRecipe("shovel"));
  ASSERT_TRUE(IsShown("Studio/StudioHandle"));
  Node("Studio/StudioHandle/CountSlider")->GetComponent<platform::Slider>()->SetValue(2);
  EXPECT_EQ(TextOf("Studio/StudioHandle/TimeRow/Time"), "4 h");
  ASSERT_TRUE(Press("Studio/StudioHandle/HandleBtn"));
  WaitAll();
  EXPECT_EQ(BagCount("shovel"), 2);
  EXPECT_EQ(BagCount("wood"), woodLeft - 6);
  EXPECT_EQ(BagCount("stone"), stoneLeft - 4);
  ASSERT_TRUE(Press("Studio/BackBtn"));
  ASSERT_TRUE(Press("Studio/BackBtn"));
  EXPECT_FALSE(IsShown("Studio"));

  // Research the bigger bag: the row leaves the list and the bag grows.
  ASSERT_TRUE(OpenHomeFacility("scienceTable"));
  ASSERT_TRUE(PressRecipe("bag1"));
  ASSERT_TRUE(Press("Studio/StudioHandle/HandleBtn"));
  WaitAll();
  EXPECT_TRUE(game().HasScience("bag1"));
  EXPECT_EQ(game().bagSize, 13);
  EXPECT_FALSE(PressRecipe("bag1"));
  ASSERT_TRUE(Press("Studio/BackBtn"));

  // Sleep four hours.
  SetState("ps", 20);
  const float hourBefore = game().hour;
  ASSERT_TRUE(OpenHomeFacility("sleepPlace"));
  Node("UIBed/SleepArea/HourSlider")->GetComponent<platform::Slider>()->SetValue(4);
  ASSERT_TRUE(Press("UIBed/SleepArea/SleepBtn"));
  WaitAll();
  EXPECT_GT(data().playerStateAmountDic.at("ps"), 20);
  EXPECT_FLOAT_EQ(std::fmod(hourBefore + 4, 24.0f), game().hour);
  ASSERT_TRUE(Press("UIBed/BackBtn"));

  // Everything into the big box.
  ASSERT_TRUE(OpenHomeFacility("bigBox"));
  ASSERT_TRUE(Press("UIBigBox/Buttons/AllInBtn"));
  EXPECT_TRUE(data().bagItemCountList.empty());
  EXPECT_EQ(BoxCount("shovel"), 2);
  ASSERT_TRUE(Press("UIBigBox/Buttons/SortBtn"));
  EXPECT_EQ(data().bigBoxItemCountList.front().bKey, "shovel");  // tools before materials
}

}  // namespace
