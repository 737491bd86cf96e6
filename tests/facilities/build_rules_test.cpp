// The build rule on its own, without the build menu: it refuses what is there already or not
// paid for and changes nothing then, and a build adds, pays and spends the hours exactly once.
#include "facilities/build_rules.h"

#include <gtest/gtest.h>

#include "home_fixture.h"

namespace {

using home_test::HomeTest;

using BuildRulesTest = HomeTest;

TEST_F(BuildRulesTest, RefusalsChangeNothing) {
  Built("makeTable");
  Bag("wood", 3);  // enough for a make table, not for the big box
  const RuleOutcome poor = BuildRules::Build("bigBox");
  EXPECT_FALSE(poor.ok);
  EXPECT_EQ(poor.tip, "Not enough Wood");
  EXPECT_FALSE(BuildRules::Build("noSuchBuilding").ok);
  EXPECT_FALSE(BuildRules::Check("makeTable").ok);  // there already: never paid for twice
  EXPECT_FALSE(BuildRules::Build("makeTable").ok);
  EXPECT_EQ(data().buildingUpdateDic.at("makeTable"), 0);
  EXPECT_FALSE(data().buildingUpdateDic.contains("bigBox"));
  EXPECT_EQ(BagCount("wood"), 3);
  EXPECT_FLOAT_EQ(game().hour, 6);
  EXPECT_TRUE(data().eventList.empty());
}

TEST_F(BuildRulesTest, ABuildPaysSpendsItsHoursThenRunsTheContinuationOnce) {
  Bag("wood", 3);
  int done = 0;
  ASSERT_TRUE(BuildRules::Check("sleepPlace").ok);
  ASSERT_TRUE(BuildRules::Build("sleepPlace", [&] { ++done; }).ok);
  EXPECT_EQ(data().buildingUpdateDic.at("sleepPlace"), 0);
  EXPECT_EQ(BagCount("wood"), 1);
  EXPECT_EQ(data().eventList, (std::vector<std::string>{"restWell"}));
  EXPECT_FALSE(BuildRules::Build("sleepPlace").ok);
  WaitAll();
  EXPECT_FLOAT_EQ(game().hour, 8);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(BagCount("wood"), 1);
}

}  // namespace
