/*
 * Tests what one life hands on to the next, and the altar where a talent is bought at the price of
 * that change. The fixture loads the default tables and swaps the game's hooks for lambdas that
 * supply a small new game and record saves, hides and tips. A test fills the bag and skills, then
 * reaches the generation change directly through Generation(), through GenerationRules::Rebirth,
 * or by pressing an altar entry. It then compares the bag and skills, in order, and reads the
 * records to see which steps ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/generation_rules.h"
#include "core/ui_generation.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "support/test_context.h"
#include "support/ui_probe.h"

namespace {

using Bag = BrelkCountList;
using Skills = std::vector<std::pair<std::string, int>>;

// The hooks and the tip handler capture this fixture, so they may run only while it lives. The
// records below start empty for each test because the test framework builds a new fixture object
// every time.
class GenerationTest : public ContextTest {
 protected:
  void SetUp() override {
    // The language is set before Localization is first touched below, since the altar tests
    // compare English texts.
    context_.settings().SetString("systemLanguage", "English");
    LoadResult loaded = DBManager::Instance().InitDateBase();
    ASSERT_TRUE(loaded.ok()) << loaded.Summary();
    Localization::Instance();
    GlobalFunction::Instance().SetTipHandler([this](const std::string& text, float seconds) {
      tips.push_back({text, seconds});
    });
    auto& hooks = game().hooks;
    // What a new game starts with, as the save sections would give it.
    hooks.readNewGame = [this] {
      ++newGames;
      // These starting items and the seller skill are bait: after a generation change neither may
      // be left in the bag or the skills.
      data().bagItemCountList = {{"bread", 2}, {"water", 2}};
      data().skillDic = {{"seller", 1}};
      game().day = 0;
    };
    // Stores a full copy of the player data, so a test can tell what the state was at the moment
    // of saving, not just that a save took place.
    hooks.saveGame = [this] { saves.push_back(data()); };
    hooks.hideAllScreens = [this] {
      ++hides;
      // Hides an altar only if one exists, so tests that call Generation() directly need no
      // screen.
      if (UIGeneration::HasInstance()) UIGeneration::Instance().Hide();
    };
    // Differs from the day 0 that readNewGame sets, so a clock that was not reset shows up.
    game().day = 40;
  }
  GameManager& game() { return GameManager::Instance(); }
  PlayerData& data() { return game().playerData; }
  Bag BagOf() const { return GameManager::Instance().playerData.bagItemCountList; }
  // Flattens the skill dictionary into pairs in its own order; expected lists therefore follow the
  // order in which the skills were put in.
  Skills SkillsOf() const {
    Skills out;
    for (auto& [id, level] : GameManager::Instance().playerData.skillDic)
      out.push_back({id, level});
    return out;
  }
  // The lookup result is dereferenced unchecked, so the id must be in the loaded skill table.
  const SkillData& Talent(const char* id) { return *DBManager::Instance().GetSkillData(id); }

  struct Tip {
    std::string text;
    float seconds;
  };
  std::vector<Tip> tips;
  std::vector<PlayerData> saves;
  int newGames = 0;
  int hides = 0;
};

// --- what the next life keeps ----------------------------------------------------------------

struct InheritCase {
  // Becomes the suffix of the test's name, which GoogleTest limits to letters, digits and
  // underscores.
  const char* name;
  Bag bag;
  Skills skills;
  Bag bagAfter;
  Skills skillsAfter;
};

class InheritTable : public GenerationTest, public ::testing::WithParamInterface<InheritCase> {};

// A stack or ordinary skill above 10 keeps a tenth, rounded up, and one of 10 or less is lost;
// talents keep their whole level. So 35 wood leave 4, 11 arrows leave 2, melee 12 leaves 2, and
// physique 3 stays 3.
TEST_P(InheritTable, KeepsATenthOfBigStacksAndSkillsAndEveryTalent) {
  const InheritCase& c = GetParam();
  data().bagItemCountList = c.bag;
  data().skillDic.clear();
  for (auto& [id, level] : c.skills) data().skillDic[id] = level;
  game().Generation();
  EXPECT_EQ(BagOf(), c.bagAfter);
  EXPECT_EQ(SkillsOf(), c.skillsAfter);
}

// Stacks of 50 are well above the limit, and a tenth of each is exactly 5.
Bag ManyStacks(int n) {
  Bag bag;
  for (int i = 0; i < n; ++i) bag.push_back({"item" + std::to_string(i), 50});
  return bag;
}
Bag Fives(int n) {
  Bag bag;
  for (int i = 0; i < n; ++i) bag.push_back({"item" + std::to_string(i), 5});
  return bag;
}

INSTANTIATE_TEST_SUITE_P(
    Generation, InheritTable,
    ::testing::Values(
        InheritCase{"WoodRopeArrows",
                    {{"wood", 35}, {"rope", 5}, {"arrow", 11}},
                    {},
                    {{"wood", 4}, {"arrow", 2}},
                    {}},
        InheritCase{"TenthsRoundUpAndTenIsLost",
                    {{"a", 10}, {"b", 11}, {"c", 20}, {"d", 21}, {"e", 1}},
                    {},
                    {{"b", 2}, {"c", 2}, {"d", 3}},
                    {}},
        InheritCase{"SmallStacksDoNotCountTowardsTwelve",
                    [] {
                      // The twenty small stacks come first: if they used up places, late would be
                      // the 21st entry and fall out, but its 30 must pass as 3.
                      Bag bag = Fives(20);
                      bag.push_back({"late", 30});
                      return bag;
                    }(),
                    {},
                    {{"late", 3}},
                    {}},
        InheritCase{"Skills",
                    {},
                    {{"melee", 12}, {"shoot", 10}, {"magic", 25}, {"physique", 3}, {"fighter", 1}},
                    {},
                    {{"melee", 2}, {"magic", 3}, {"physique", 3}, {"fighter", 1}}}),
    [](const auto& c) { return std::string(c.param.name); });

// At most twelve entries pass: the first twelve big stacks, five each.
TEST_F(GenerationTest, TheFirstTwelveBigStacksPass) {
  data().bagItemCountList = ManyStacks(14);
  game().Generation();
  // Built by the same helper, so the survivors must be item0 to item11 in their old order; item12
  // and item13 are dropped.
  Bag want = ManyStacks(12);
  for (auto& e : want) e.bValue = 5;
  EXPECT_EQ(BagOf(), want);
}

TEST_F(GenerationTest, HandbooksAndGenerationCarryOverEverythingElseStartsNew) {
  data().generation = 3;
  data().itemHandbookIdList = {"wood", "rope"};
  data().mstHandbookIdList = {"wolf"};
  data().scienceList = {"fastHands"};
  data().eventList = {"tailor"};
  game().Generation();
  EXPECT_EQ(newGames, 1);
  EXPECT_EQ(hides, 1);
  // Generation() carries the number over unchanged; raising it is part of Rebirth, which the altar
  // tests check.
  EXPECT_EQ(data().generation, 3);
  EXPECT_EQ(data().itemHandbookIdList, (std::vector<std::string>{"wood", "rope"}));
  EXPECT_EQ(data().mstHandbookIdList, std::vector<std::string>{"wolf"});
  EXPECT_TRUE(data().scienceList.empty());
  EXPECT_TRUE(data().eventList.empty());
  EXPECT_EQ(game().day, 0);
  // The starting items of the new game are dropped; its low skill is gone too.
  EXPECT_TRUE(BagOf().empty());
  EXPECT_TRUE(SkillsOf().empty());
  EXPECT_TRUE(saves.empty());  // the altar saves, not the generation change itself
}

// --- the altar ---------------------------------------------------------------------------------

TEST_F(GenerationTest, PriceIsCostPlusCostincTimesTheLevel) {
  // A copy, so the prices set here leave the loaded table alone.
  SkillData talent = Talent("fighter");
  talent.cost = 3;
  talent.costinc = 2;
  data().skillDic[talent.id] = 2;
  // Level 2 gives 3 + 2 * 2 = 7; without an entry the level counts as 0 and the bare cost of 3
  // remains.
  EXPECT_EQ(GenerationRules::Cost(talent), 7);
  data().skillDic.clear();
  EXPECT_EQ(GenerationRules::Cost(talent), 3);
}

TEST_F(GenerationTest, RebirthPaysRaisesTheTalentStartsTheNextLifeAndSaves) {
  const SkillData& fighter = Talent("fighter");  // cost 3, +3 a level
  data().skillDic = {{"fighter", 3}, {"melee", 12}};
  data().bagItemCountList = {{"sauronHeart2", 30}, {"wood", 35}};
  // Level 3 gives 3 + 3 * 3 = 12 hearts.
  ASSERT_EQ(GenerationRules::Cost(fighter), 12);
  // An empty string means success; a refusal returns the text to show.
  EXPECT_EQ(GenerationRules::Rebirth(fighter), "");
  EXPECT_EQ(data().generation, 1);
  EXPECT_EQ(SkillsOf(), (Skills{{"fighter", 4}, {"melee", 2}}));
  // 30 - 12 = 18 hearts left before the rebirth: a tenth is 2.
  EXPECT_EQ(BagOf(), (Bag{{"sauronHeart2", 2}, {"wood", 4}}));
  ASSERT_EQ(saves.size(), 1u);
  // The saved copy already holds the new generation, so the save comes after the count is raised.
  EXPECT_EQ(saves[0].generation, 1);
}

TEST_F(GenerationTest, WithoutEnoughHeartsNothingChanges) {
  const SkillData& fighter = Talent("fighter");
  // Fighter costs 3 at level 0, so two hearts are one short. The 35 wood would shrink to 4 if the
  // life changed anyway.
  data().bagItemCountList = {{"sauronHeart2", 2}, {"wood", 35}};
  GenerationRules::Price price = GenerationRules::PriceOf(fighter);
  EXPECT_FALSE(price.conform);
  EXPECT_NE(price.notConformTip.find("Dark heart"), std::string::npos) << price.notConformTip;
  EXPECT_EQ(GenerationRules::Rebirth(fighter), price.notConformTip);
  EXPECT_EQ(data().generation, 0);
  EXPECT_EQ(BagOf(), (Bag{{"sauronHeart2", 2}, {"wood", 35}}));
  EXPECT_EQ(newGames, 0);
  EXPECT_TRUE(saves.empty());
}

TEST_F(GenerationTest, TheAltarListsTalentsInTableOrderAndItsPressRebirths) {
  auto& altar = UIGeneration::Instance();
  altar.Show();
  std::vector<std::string> names;
  for (UIGenerationItem* item : altar.ShownItems()) names.push_back(item->skillData()->id);
  EXPECT_EQ(names, (std::vector<std::string>{"physique", "durable", "fighter", "lucky", "greedy",
                                             "manage"}));
  platform::Node& canvas = scene().uiRoot();
  EXPECT_EQ(probe::TextOf(canvas, "UIGeneration/TitleText"), "Altar of Rebirth");
  // Entry numbers in the path count from 0, so #2 is the third talent, fighter.
  EXPECT_EQ(probe::TextOf(canvas, "UIGeneration/ItemGrid/UIGenerationItem#2/NameText"), "Fighter");

  // Too poor: the requirement tip for 2 seconds, nothing else.
  ASSERT_TRUE(probe::Press(canvas, "UIGeneration/ItemGrid/UIGenerationItem#2/GenerationBtn"));
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].seconds, 2.0f);
  EXPECT_EQ(data().generation, 0);

  // Enough for the first level at 3 hearts.
  data().bagItemCountList = {{"sauronHeart2", 5}};
  altar.Hide();
  altar.Show();  // entries are reused
  // Showing the altar again must still give six entries, not add six more.
  EXPECT_EQ(altar.ShownItems().size(), 6u);
  ASSERT_TRUE(probe::Press(canvas, "UIGeneration/ItemGrid/UIGenerationItem#2/GenerationBtn"));
  EXPECT_EQ(data().generation, 1);
  EXPECT_EQ(game().GetSkillLevel("fighter"), 1);
  EXPECT_FALSE(altar.IsShow());
  EXPECT_EQ(saves.size(), 1u);
}

}  // namespace
