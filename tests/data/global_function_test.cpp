// Worth, names, descriptions, colours and cooking texts of GlobalFunction.
#include "data/global_function.h"

#include <gtest/gtest.h>

#include "app/localization.h"
#include "data/u_const.h"
#include "data_fixture.h"

namespace {

// Combines the fixture tables with a small set of texts, since most functions here join a table
// row with a localised word. The expected strings below are built from the texts set in SetUp.
class GlobalFunctionTest : public FixtureDbTest {
 protected:
  void SetUp() override {
    // The base must run first, because it loads the tables that the worth and name tests read.
    FixtureDbTest::SetUp();
    Localization::Instance().SetTexts({
        {"met", "Meat"},
        {"food", "Food"},
        {"amountdesc_1", "(few)"},
        {"amountdesc_2", "(some)"},
        {"amountdesc_3", "(many)"},
        {"amountdesc_4", "(lots)"},
        {"amountdesc_5", "(heaps)"},
        {"hp_name", "Health"},
        {"ps_name", "Stamina"},
        {"dungeon_sky", "Sky"},
        {"equip_neck", "Neck"},
        {"weapon_attack_shoot", "Shoot"},
        {"spring", "Spring"},
        {"spring_tip", "Flowers"},
        {"veryCold_name", "Freezing"},
        {"veryCold_desc", "Brr"},
        {"reason_hunger", "Starved"},
        {"bed_2", "Wooden bed"},
        {"hours_value", "{0} h"},
    });
  }
  GlobalFunction& g() { return GlobalFunction::Instance(); }
};

// Worth is looked for in steps: a fixed worth, then the effect, then a recipe. Wood is worth 2 and
// iron 5, so axe is 3 * 2 + 5 = 11, and staff is 2 * 5 = 10 from its magic recipe. Potion is 20 +
// 10 / 2 = 25. Elixir needs the worth of its parts first: 25 + 2 * 25 = 75.
TEST_F(GlobalFunctionTest, ValueComesFromWorthEffectOrRecipe) {
  const std::pair<const char*, int> cases[] = {
      {"wood", 2},     // fixed worth
      {"water", 25},   // effect moist:25
      {"potion", 25},  // full:20, ps:10 at half, temp and negatives count nothing
      {"axe", 11},     // make table: wood:3, iron:1
      {"staff", 10},   // the magic table comes before the make table
      {"elixir", 75},  // alchemy: potion:1, water:2 (worth of a worth)
      {"boots", 6},    // make table: fur:2
      {"unknownThing", 0},
  };
  for (const auto& [id, worth] : cases) EXPECT_EQ(g().GetValue(id), worth) << id;
}

// These texts replace the fixture tables for this test. Stamina of 5 gives 2.5 and is cut to 2. In
// b the negative stamina is ignored instead of lowering the 3 from health, and in c temperature
// adds nothing to the 1 from moist.
TEST_F(GlobalFunctionTest, StaminaCountsHalfTruncated) {
  ASSERT_TRUE(DBManager::Instance()
                  .InitDateBaseFromTexts({{"Item",
                                           "id\tname\ttype\teffect\n"
                                           "a\tA\tfood\tps:5\n"
                                           "b\tB\tfood\tps:-4,hp:3\n"
                                           "c\tC\tfood\ttemp:9,moist:1\n"}})
                  .ok());
  EXPECT_EQ(g().GetValue("a"), 2);
  EXPECT_EQ(g().GetValue("b"), 3);
  EXPECT_EQ(g().GetValue("c"), 1);
}

// To value egg the function needs hen, and for hen it needs egg again. Meeting an item already
// being valued must count as 0, which makes the whole chain 0. The validator reports such a cycle,
// but the game must still survive it.
TEST_F(GlobalFunctionTest, ARecipeCycleIsWorthNothingInsteadOfRecursingForever) {
  ASSERT_TRUE(DBManager::Instance()
                  .InitDateBaseFromTexts({{"Item",
                                           "id\tname\ttype\n"
                                           "egg\tEgg\tfood\n"
                                           "hen\tHen\tmet\n"},
                                          {"MakeTable",
                                           "id\trequire\n"
                                           "egg\then:1\n"
                                           "hen\tegg:2\n"}})
                  .ok());
  EXPECT_EQ(g().GetValue("egg"), 0);
}

// The worth is summed first and rounded once at the end. Three wood are 6, and three quarters of
// that is 4.5; five are 10, giving 7.5. The two halves together tell this rounding apart from both
// cutting off and rounding halves up. Count lists, maps and vectors of pairs must agree.
TEST_F(GlobalFunctionTest, TotalValueIsThreeQuartersRoundedHalfToEven) {
  EXPECT_EQ(g().GetTotalValue(BrelkCountList{{"wood", 3}}), 4);  // 4.5 -> 4
  EXPECT_EQ(g().GetTotalValue(BrelkCountList{{"wood", 5}}), 8);  // 7.5 -> 8
  EXPECT_EQ(g().GetTotalValue(std::map<std::string, int>{{"wood", 3}, {"iron", 1}}), 8);  // 8.25
  EXPECT_EQ(g().GetTotalValue(std::vector<std::pair<std::string, int>>{}), 0);
}

TEST_F(GlobalFunctionTest, SpeedAndAmountBands) {
  // Each key is given itself as its text, so the lookup shows which key was chosen.
  const std::pair<float, const char*> speeds[] = {
      {-1, "speed_desc_0"},     {0, "speed_desc_0"},       {0.05f, "speed_desc_0_1"},
      {0.1f, "speed_desc_0_1"}, {0.11f, "speed_desc_0_2"}, {0.3f, "speed_desc_0_3"},
      {0.5f, "speed_desc_0_5"}, {0.51f, "speed_desc_1"},   {1, "speed_desc_1"},
      {1.5f, "speed_desc_11"},
  };
  for (const auto& [speed, key] : speeds) {
    // Setting the text anew in each round also replaces the words from SetUp, so amountdesc_1
    // below reads as its own key and no longer as (few).
    Localization::Instance().SetTexts({{key, key}});
    EXPECT_EQ(g().GetSpeedDesc(speed), key) << speed;
  }
  // Amount bands work the other way round from speeds: a limit belongs to the band above it. So
  // 9.9 is in the first and 10 in the second, and 39.5 is in the fourth while 40 opens the last.
  const std::pair<float, const char*> amounts[] = {
      {0, "amountdesc_1"},  {9.9f, "amountdesc_1"},  {10, "amountdesc_2"},
      {29, "amountdesc_3"}, {39.5f, "amountdesc_4"}, {40, "amountdesc_5"},
  };
  for (const auto& [amount, key] : amounts) {
    Localization::Instance().SetTexts({{key, key}});
    EXPECT_EQ(g().GetAmountDesc(amount), key) << amount;
  }
  // The number in a key is the hour at which its band ends, and that hour is no longer inside it.
  // So 1.9 gives time_2 but 2 gives time_5, and 16.9 gives time_17 but 17 gives time_22. From 22
  // on, time_else takes over.
  const std::pair<float, const char*> times[] = {
      {0, "time_2"},     {1.9f, "time_2"},     {2, "time_5"},   {9.5f, "time_10"},
      {12, "time_13"},   {16.9f, "time_17"},   {17, "time_22"}, {21.5f, "time_22"},
      {22, "time_else"}, {23.9f, "time_else"},
  };
  for (const auto& [time, key] : times) {
    Localization::Instance().SetTexts({{key, key}});
    EXPECT_EQ(g().GetTimeDiplay(time), key) << time;
  }
}

// The caller passes a bare id and the function adds the fixed part of the key: hp becomes hp_name,
// neck becomes equip_neck and level 2 becomes bed_2. Renaming a language key therefore breaks a
// lookup that no literal search would show. Ids of the wrong kind, such as wood for a player
// state, give an empty text.
TEST_F(GlobalFunctionTest, NamesThroughBuiltKeys) {
  EXPECT_EQ(g().GetItemTypeName("met"), "Meat");
  EXPECT_EQ(g().GetSeasonName("spring"), "Spring");
  EXPECT_EQ(g().GetSeasonTip("spring"), "Flowers");
  EXPECT_EQ(g().GetPlayerStateName("hp"), "Health");
  EXPECT_EQ(g().GetPlayerStateName("wood"), "");
  EXPECT_EQ(g().GetTempDataName("veryCold"), "Freezing");
  EXPECT_EQ(g().GetTempDataDesc("veryCold"), "Brr");
  EXPECT_EQ(g().GetDeathReasonDesc("hunger"), "Starved");
  EXPECT_EQ(g().GetSleepPlaceLevelName(2), "Wooden bed");
  EXPECT_EQ(g().GetEquipTypeName("neck"), "Neck");
  EXPECT_EQ(g().GetEquipTypeName("tail"), "");
  EXPECT_EQ(g().GetWeaponAttackDesc("shoot"), "Shoot");
  EXPECT_EQ(g().GetWeaponAttackDesc("bite"), "");
}

// The number of layers depends on the dungeon type. Unknown types, below or above the range, give
// 1 layer and not 0. With the flag set, the name carries the current layer and that type's total,
// hence 12/50 for Sky.
TEST_F(GlobalFunctionTest, Dungeons) {
  EXPECT_EQ(g().GetDungeonLayer(0), 50);
  EXPECT_EQ(g().GetDungeonLayer(3), 40);
  EXPECT_EQ(g().GetDungeonLayer(5), 99);
  EXPECT_EQ(g().GetDungeonLayer(7), 1);
  EXPECT_EQ(g().GetDungeonLayer(-1), 1);
  EXPECT_EQ(g().GetDungeonName(0, false, 12), "Sky");
  EXPECT_EQ(g().GetDungeonName(0, true, 12), "Sky(12/50)");
  EXPECT_EQ(g().GetDungeonName(9, false, 0), "");
}

TEST_F(GlobalFunctionTest, CompositeAmountTexts) {
  // wood and fish are both raw meat ("met") in the fixtures: summed into one line.
  EXPECT_EQ(g().GetItemAmountDescAll(BrelkWeightList{{"wood", 10}, {"bread", 3}, {"fish", 5}}),
            "Meat(some)\nFood(few)");
  EXPECT_EQ(g().GetItemAmountDescAll({}), "");
  // Monsters are listed by name, one line each, instead of being grouped by type: 3 is in the
  // lowest band and 45 in the highest.
  EXPECT_EQ(g().GetMstAmountDescAll(BrelkCountList{{"wolf", 3}, {"bear", 45}}),
            "Wolf(few)\nBear(heaps)");
}

// An id is tried as an item and as a player state; one that is neither, such as nothing, is left
// out without leaving a separator behind. The coloured form puts separators between entries, while
// the plain form ends each entry with a space, so the trailing space is expected.
TEST_F(GlobalFunctionTest, GetDescNamesItemsAndStatesAndSkipsTheRest) {
  BrelkCountList list{{"wood", 3}, {"hp", 5}, {"nothing", 2}};
  EXPECT_EQ(g().GetGetDesc(list, true),
            "Wood<color=#12C31C>3</color> · Health<color=#12C31C>5</color>");
  EXPECT_EQ(g().GetGetDesc(list, false), "Wood:3 Health:5 ");
  // The text overload parses a table cell directly. A cell of 0 stands for an empty list and gives
  // no text.
  EXPECT_EQ(g().GetGetDesc("ps:2"), "Stamina<color=#12C31C>2</color>");
  EXPECT_EQ(g().GetGetDesc("0"), "");
}

TEST_F(GlobalFunctionTest, CookTexts) {
  const CookData* soup = DBManager::Instance().GetCookData(1);
  ASSERT_NE(soup, nullptr);
  EXPECT_EQ(g().GetCookDataString(*soup),
            "<color=#A67575>Fish soup</color> = <color=#74AB6A>Fish</color> + "
            "<color=#9694D8>Water</color>");
  // A recipe whose result is not in the item table gives an empty string as a whole, even though
  // its ingredients are known.
  CookData orphan{7, "ghost", "fish,water", "0"};
  EXPECT_EQ(g().GetCookDataString(orphan), "");

  // The recipes a mission teaches come back as rows, here with ids 1 and 3. A mission that teaches
  // none gives an empty list.
  auto taught = g().GetMissionOpenCookDatas("cookQuest");
  ASSERT_EQ(taught.size(), 2u);
  EXPECT_EQ(taught[0]->id, 1);
  EXPECT_EQ(taught[1]->id, 3);
  EXPECT_TRUE(g().GetMissionOpenCookDatas("guide").empty());
}

// The order of the two ingredients does not matter, so water with fish finds the same recipe as
// fish with water. A pair that no recipe names gives null.
TEST_F(GlobalFunctionTest, CookerConditionNeedsTwoDifferentIngredients) {
  EXPECT_EQ(g().JudgeCookerCondition("fish", "water")->id, 1);
  EXPECT_EQ(g().JudgeCookerCondition("water", "fish")->id, 1);
  EXPECT_EQ(g().JudgeCookerCondition("herb", "bread")->id, 3);
  EXPECT_EQ(g().JudgeCookerCondition("fish", "herb"), nullptr);
  // Recipe 2 is fish + fish, yet the same id twice never matches.
  EXPECT_EQ(g().JudgeCookerCondition("fish", "fish"), nullptr);
}

// Unknown types fall back to #000000, which differs from the #222222 of tool, so the fallback can
// be told from a known type. Unknown seasons fall back to white.
TEST_F(GlobalFunctionTest, Colours) {
  EXPECT_EQ(g().GetItemColor("weapon"), "#DD6820");
  EXPECT_EQ(g().GetItemColor("quest"), "#ADAD73");
  EXPECT_EQ(g().GetItemColor("tool"), "#222222");
  EXPECT_EQ(g().GetItemColor("gizmo"), "#000000");
  EXPECT_EQ(g().GetItemColor(""), "#000000");
  EXPECT_EQ(g().GetSeasonColor("spring"), UConst::SeasonColor_Spring);
  EXPECT_EQ(g().GetSeasonColor("autumn"), (platform::Color{1, 235.0f / 255, 4.0f / 255, 1}));
  EXPECT_EQ(g().GetSeasonColor("monsoon"), (platform::Color{1, 1, 1, 1}));
}

// The d in the notes below is the distance from noon in hours: 9 gives 3, 8 gives 4 and 4.5 gives
// 7.5. At a distance of 1.5 the colour is still full white, and at 8 it is black on both sides of
// noon. Between them each channel is worked out separately, rounded down and kept within range.
TEST_F(GlobalFunctionTest, TimeColourFollowsTheHour) {
  const platform::Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
  EXPECT_EQ(g().GetTimeColor(12), white);
  EXPECT_EQ(g().GetTimeColor(10.5f), white);
  EXPECT_EQ(g().GetTimeColor(4), black);
  EXPECT_EQ(g().GetTimeColor(20), black);
  EXPECT_EQ(g().GetTimeColor(0), black);
  // d = 3: x = -1 -> 178.5, 204, 229.5, each rounded down.
  EXPECT_EQ(g().GetTimeColor(9), (platform::Color{178 / 255.0f, 204 / 255.0f, 229 / 255.0f, 1}));
  // d = 7.5: x = 1.5 -> 99, 31.5, 0.
  EXPECT_EQ(g().GetTimeColor(4.5f), (platform::Color{99 / 255.0f, 31 / 255.0f, 0, 1}));
  // d = 4 overshoots blue (306); a channel stops at full.
  EXPECT_EQ(g().GetTimeColor(8).b, 1.0f);
}

// The handler is how a tip reaches the screen, so the test puts its own in place and records what
// arrives. The empty tip must be dropped before the handler is called, leaving one entry.
TEST_F(GlobalFunctionTest, ShowTipDropsEmptyTexts) {
  std::vector<std::pair<std::string, float>> shown;
  g().SetTipHandler(
      [&](const std::string& text, float seconds) { shown.emplace_back(text, seconds); });
  g().ShowTip("", 2);
  g().ShowTip("Bag full", 1.5f);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, "Bag full");
  EXPECT_FLOAT_EQ(shown[0].second, 1.5f);
  // The handler refers to the local vector shown, so it has to be taken out before the test ends.
  // The call after it covers the state without a handler.
  g().SetTipHandler(nullptr);
  g().ShowTip("nobody listens");  // logged, not shown, no crash
}

}  // namespace

// The icons use fewer bands than the names. Day spans 10 to 17, which the names split at 13, and
// night joins the hours from 22 on with those before 5. The values just under each limit show that
// the limit itself belongs to the later icon.
TEST_F(GlobalFunctionTest, TimeIconsFollowTheBandsOfTheTimeNames) {
  for (auto [hour, icon] : {std::pair{0.f, "time-night"},
                            {4.9f, "time-night"},
                            {5.f, "time-dawn"},
                            {9.9f, "time-dawn"},
                            {10.f, "time-day"},
                            {16.9f, "time-day"},
                            {17.f, "time-dusk"},
                            {21.9f, "time-dusk"},
                            {22.f, "time-night"}}) {
    EXPECT_EQ(GlobalFunction::GetTimeIcon(hour), icon) << hour;
  }
}

// Times carry their unit; whole hours round half to even, but a short time never reads "0".
TEST_F(GlobalFunctionTest, HoursTextRoundsButNeverHidesAShortTime) {
  // One input with the text expected from HoursText in whole and from HoursTextOneDecimal in
  // oneDecimal. The unit comes from the hours_value text set in SetUp.
  struct Case {
    double hours;
    const char* whole;
    const char* oneDecimal;
  };
  // In whole form 3.5 goes up to 4 and 2.5 down to 2, both even. At 0.5 rounding would give 0, so
  // the decimal is kept, and 0.04 is raised to 0.1; a true zero still reads 0. With one decimal
  // 2.25 gives 2.3. As a float, 2.35 is stored slightly below the half, yet must still give 2.4.
  for (const Case& c :
       {Case{3.5, "4 h", "3.5 h"}, Case{2.5, "2 h", "2.5 h"}, Case{0.5, "0.5 h", "0.5 h"},
        Case{0.04, "0.1 h", "0.0 h"}, Case{0, "0 h", "0.0 h"}, Case{12.8, "13 h", "12.8 h"},
        // One decimal: halves away from zero, also for a half stored as a float.
        Case{2.25, "2 h", "2.3 h"}, Case{2.35f, "2 h", "2.4 h"}, Case{0.05, "0.1 h", "0.1 h"},
        Case{2.24, "2 h", "2.2 h"}}) {
    EXPECT_EQ(g().HoursText(c.hours), c.whole) << c.hours;
    EXPECT_EQ(g().HoursTextOneDecimal(c.hours), c.oneDecimal) << c.hours;
  }
}
