// The crashes and lost data the fuzzers and the soak found, pinned as plain cases, and the checks
// the soak relies on, shown to catch what they are meant to catch.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "../../tools/soak/soak_player.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "persistence/section_text.h"
#include "support/test_context.h"

namespace {

// --- found by fuzz_value_lists ---------------------------------------------------------------

TEST(ValueListRegression, ScalingAHugeCountSaturatesInsteadOfOverflowing) {
  platform::AppContext context;
  GlobalFunction& gf = GlobalFunction::Instance();
  // "eoist:2002002020" times 3 was an int overflow (undefined) inside the rounding.
  BrelkCountList list = gf.SplitStringBrelkValue("a:2002002020,b:-2002002020,c:7");
  // The true products, 6006006060 and its negative, lie outside int (about ±2147483647), so they
  // must stop at the nearest end of the range and keep their sign. The 7 shows that an ordinary
  // count still gives the plain 21.
  gf.BrelkValueListMul(list, 3.0f);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].bValue, INT_MAX);
  EXPECT_EQ(list[1].bValue, INT_MIN);
  EXPECT_EQ(list[2].bValue, 21);
  // 1e300 fits no integer type, so the range has to be checked while the value is still a double;
  // converting first would be undefined.
  EXPECT_EQ(GlobalFunction::RoundHalfEven(1e300), INT_MAX);
  EXPECT_EQ(GlobalFunction::RoundHalfEven(-1e300), INT_MIN);
  // A tie goes to the even neighbour, so 2.5 gives 2 where std::round would give 3.
  EXPECT_EQ(GlobalFunction::RoundHalfEven(2.5), 2);
}

// --- found by fuzz_section_readers ------------------------------------------------------------

TEST(SectionTextRegression, HugeRealsAreWrittenSoTheyReadBack) {
  // A cooldown of 3.67e20 hours (from an imported text) overflowed the rounding into long long
  // and was written as a negative number.
  for (float v : {3.6666e20f, -1e30f, 16777216.0f, 16777215.5f, 12.25f, -0.05f}) {
    for (int decimals : {1, 2}) {
      std::string text = sectiontext::Rounded(v, decimals);
      float back = 0;
      ASSERT_TRUE(sectiontext::ReadReal(text, back)) << text;
      // From 2^24 on a float has no fractional part, so cutting the text to one or two decimals
      // loses nothing and the value must come back exactly.
      if (std::fabs(v) >= 16777216.0f) {
        EXPECT_EQ(back, v) << text;
      } else {
        // Below that, the text may be off by half a unit of its last decimal: 0.05 with one
        // decimal, 0.005 with two. The extra 1e-6 absorbs float error in ties such as 12.25
        // written with one decimal.
        EXPECT_NEAR(back, v, 0.5 * std::pow(10.0, -decimals) + 1e-6) << text;
      }
      // Writing the value just read must give the same text, or a game saved and loaded repeatedly
      // would drift.
      EXPECT_EQ(sectiontext::Rounded(back, decimals), text) << "not stable: " << text;
    }
  }
}

// --- the rules the soak checks ----------------------------------------------------------------

class Invariants : public ContextTest {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so no case runs without the tables.
    ASSERT_TRUE(DBManager::Instance().InitDateBase().ok());
    Localization::Instance().SetLanguage(SystemLanguage::English);
    ArchiveManager::Instance().ReadGameArchive("");
  }
  GameManager& gm() { return GameManager::Instance(); }
};

TEST_F(Invariants, ANewGameKeepsEveryRuleAndReadsBackFromItsText) {
  EXPECT_TRUE(gamecheck::CheckState(gm(), {}).empty());
  std::vector<std::string> lost = gamecheck::CheckArchiveRoundTrip();
  EXPECT_TRUE(lost.empty()) << lost.front();
}

TEST_F(Invariants, BrokenStatesAreNamed) {
  struct Case {
    const char* what;
    void (*breakIt)(GameManager&);
    const char* expect;
  };
  // Each case breaks one rule and gives a piece of the message it must cause. The hour case uses
  // 24 itself because the upper end of the range is excluded.
  const Case cases[] = {
      {"count 0",
       [](GameManager& g) {
         g.playerData.bagItemCountList.push_back({"axe", 0});
       },
       "has count 0"},
      {"unknown item",
       [](GameManager& g) {
         g.playerData.bigBoxItemCountList.push_back({"nosuch", 2});
       },
       "unknown item nosuch"},
      {"bag over size", [](GameManager& g) { g.bagSize = 0; }, "stacks, size 0"},
      {"state not finite",
       [](GameManager& g) { g.playerData.playerStateAmountDic["hp"] = INFINITY; },
       "state hp is not finite"},
      {"hour", [](GameManager& g) { g.hour = 24; }, "outside 0..24"},
      {"unknown place", [](GameManager& g) { g.playerData.placeList.push_back("nowhere"); },
       "open place nowhere"},
      {"stolen count", [](GameManager& g) { g.playerData.robberData.stoledDic["axe"] = -1; },
       "stolen axe has count -1"},
  };
  for (const Case& c : cases) {
    // Read the archive again for every case, so that damage done by the one before is not what
    // gets reported.
    ArchiveManager::Instance().ReadGameArchive("");
    c.breakIt(gm());
    std::vector<std::string> broken = gamecheck::CheckState(gm(), {});
    // This must be fatal: the message at the end of the loop calls broken.front(), which is
    // undefined on an empty vector.
    ASSERT_FALSE(broken.empty()) << c.what;
    // One breakage may upset several rules, so the expected text may stand in any of the lines,
    // not just the first.
    bool named = false;
    for (const std::string& line : broken)
      named = named || line.find(c.expect) != std::string::npos;
    EXPECT_TRUE(named) << c.what << ": " << broken.front();
  }
}

TEST_F(Invariants, ALostFieldIsNamedAndTheGameIsPutBackAfterTheCheck) {
  // Something must be in the bag, or clearing it below would make no difference to find.
  gm().AddItem("water", 3, true);
  PlayerData before = gm().playerData;
  PlayerData changed = before;
  changed.bagItemCountList.clear();
  changed.playerStateAmountDic["hp"] = 1.0f;
  // Two fields differ, and both must be named: the comparison may not stop at the first.
  std::vector<std::string> lost = gamecheck::CompareArchived(before, changed);
  std::string all;
  for (const std::string& line : lost) all += line + "\n";
  EXPECT_NE(all.find("bag differs"), std::string::npos) << all;
  EXPECT_NE(all.find("state hp"), std::string::npos) << all;
  // Rounding of the text is not a loss: states are written to one decimal.
  changed = before;
  // 0.04 is less than half of the last written decimal, 0.05, so it counts as rounding.
  changed.playerStateAmountDic["hp"] += 0.04f;
  EXPECT_TRUE(gamecheck::CompareArchived(before, changed).empty());

  // The hour is a member of GameManager, not of PlayerData, so the copy taken above does not hold
  // it.
  const float hour = gm().hour;
  EXPECT_TRUE(gamecheck::CheckArchiveRoundTrip().empty());
  EXPECT_EQ(gm().playerData.bagItemCountList, before.bagItemCountList);
  EXPECT_EQ(gm().hour, hour);
}

// --- the soak itself ------------------------------------------------------------------------------

TEST(SoakPlayer, AShortRunKeepsEveryRuleAndTheSameSeedReplaysIt) {
  // The traces are declared outside the blocks because each run writes through a pointer to its
  // own, and the first run is destroyed before the second starts.
  std::vector<std::string> first, second;
  {
    soak::Soak run(42, false);
    std::string problem;
    ASSERT_TRUE(run.Start(&problem)) << problem;
    run.KeepTrace(&first);
    for (uint64_t i = 0; i < 600; ++i) ASSERT_TRUE(run.Step(i)) << "input " << i;
    // A run that never tapped anything would pass the checks without testing much.
    EXPECT_GT(run.figures().taps, 0u);
    // One archive round trip is counted for each of the 600 inputs.
    EXPECT_EQ(run.figures().roundTrips, 600u);
  }
  {
    soak::Soak run(42, false);
    std::string problem;
    ASSERT_TRUE(run.Start(&problem)) << problem;
    run.KeepTrace(&second);
    for (uint64_t i = 0; i < 600; ++i) ASSERT_TRUE(run.Step(i)) << "input " << i;
  }
  EXPECT_EQ(first, second);
}

}  // namespace
