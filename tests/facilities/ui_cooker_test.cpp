/*
 * Covers the cooker's screen and the recipe rules behind it, which share two ingredient slots and
 * one finished slot in cookerData. The pair of ingredients picks the recipe and the count buttons
 * pick the number of dishes. Cooking takes one of each ingredient per dish and fills the finished
 * slot with the press, while the hours run out in WaitAll. Tests often write the slots straight
 * into the data, so they do it before Show or call UpdateUI afterwards when the screen has to
 * follow.
 */
#include "facilities/ui_cooker.h"

#include <gtest/gtest.h>

#include "core/state_preview.h"
#include "core/ui_ctrl.h"
#include "facilities/cooker_rules.h"
#include "production_fixture.h"

namespace {

using home_test::ProductionTest;

class UICookerTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    Built("cooker");
  }
  void Slots(const std::string& a, int na, const std::string& b, int nb) {
    data().cookerData.material1KV = {a, na};
    data().cookerData.material2KV = {b, nb};
  }
  // Gives the slot as id:count; an empty slot has the id 0 and reads 0:0.
  std::string Slot(const BrelkValue<std::string, int>& kv) {
    return kv.bKey + ":" + std::to_string(kv.bValue);
  }
  CookerData& cooker() { return data().cookerData; }
  // Counts days in as well, so a difference between two readings stays right across midnight.
  float Hours() { return static_cast<float>(game().day) * 24 + game().hour; }
};

// The count buttons stay within 1 and the smaller stack; the label shows the hours rounded down
// and cooking spends the exact hours.
TEST_F(UICookerTest, CountAndTimeByLevel) {
  struct Case {
    int level;
    int apples, water;
    std::vector<const char*> presses;
    const char* count;
    const char* time;
    float hours;
  };
  // Plus10 from 1 asks for 11 and stops at the smaller stack, 3 or 10. One dish takes 0.5 hours at
  // level 0, 0.4 at level 1 and 0.32 at level 2, so 3 dishes at level 2 take 0.96 hours and the
  // label shows 0.
  const Case cases[] = {
      {0, 5, 3, {"Plus10Btn"}, "3", "Hours:1", 1.5f},
      {0, 5, 3, {"Minus1Btn"}, "1", "Hours:0", 0.5f},
      {0, 5, 3, {"Plus1Btn", "Plus1Btn", "Minus10Btn"}, "1", "Hours:0", 0.5f},
      {2, 5, 3, {"Plus10Btn"}, "3", "Hours:0", 0.96f},
      {1, 10, 12, {"Plus10Btn"}, "10", "Hours:4", 4.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "level " << c.level << ", " << c.presses.size() << " presses");
    // A new game empties the finished slot; juice left from the case before would add to this
    // one's count.
    StartGame();
    Built("cooker", c.level);
    Slots("apple", c.apples, "water", c.water);
    UICooker::Instance().Show();
    for (const char* btn : c.presses)
      ASSERT_TRUE(Press(std::string("UICooker/Recipe/CountRow/") + btn));
    EXPECT_EQ(TextOf("UICooker/Recipe/CountRow/Count"), c.count);
    EXPECT_EQ(TextOf("UICooker/Recipe/Time"), c.time);
    EXPECT_EQ(TextOf("UICooker/Recipe/DishName"), "Juice");
    const float before = Hours();
    ASSERT_TRUE(Press("UICooker/Recipe/CookBtn"));
    WaitAll();
    // The hours are floats, and 0.32 has no exact binary form, so a small tolerance is allowed.
    EXPECT_NEAR(Hours() - before, c.hours, 1e-4);
    EXPECT_EQ(Slot(cooker().finishKV), "juice:" + std::string(c.count));
    UICooker::Instance().Hide();
  }
}

TEST_F(UICookerTest, CookingTheWholeSmallerStackEmptiesItsSlot) {
  Slots("apple", 5, "water", 3);
  UICooker::Instance().Show();
  ASSERT_TRUE(Press("UICooker/Recipe/CountRow/Plus10Btn"));
  ASSERT_TRUE(Press("UICooker/Recipe/CookBtn"));
  // Three dishes use 3 of each: 5 - 3 = 2 apples remain, while the water slot reaches 0 and gives
  // up its id too.
  EXPECT_EQ(Slot(cooker().material1KV), "apple:2");
  EXPECT_EQ(Slot(cooker().material2KV), "0:0");
  EXPECT_FALSE(IsShown("UICooker/Recipe"));  // one ingredient left: no recipe
  // The dishes are on show before WaitAll has let any hours pass.
  EXPECT_EQ(TextOf("UICooker/Slots/Finished/UIItem/Root/Amount"), "3");
}

TEST_F(UICookerTest, RecipeMatch) {
  struct Case {
    const char* a;
    const char* b;
    const char* dish;  // "" for no match
  };
  // The order of the two slots does not matter, but a doubled ingredient does not stand in for the
  // missing one, and an empty slot matches nothing.
  const Case cases[] = {
      {"apple", "water", "juice"},
      {"water", "apple", "juice"},
      {"water", "water", ""},
      {"apple", "apple", ""},
      {"0", "0", ""},
      {"apple", "0", ""},
      {"apple", "wheat", ""},
      {"mushroom", "water", "soup"},  // unlocked or not, it cooks
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + "+" + c.b);
    Slots(c.a, 2, c.b, 2);
    const CookData* recipe = CookerRules::CurrentRecipe();
    // CurrentRecipe gives null when nothing matches, so it is tested before itemid is read.
    EXPECT_EQ(recipe ? recipe->itemid : "", c.dish);
  }
}

TEST_F(UICookerTest, SameDishAddsUpAnotherWaitsUntilTakenOut) {
  cooker().finishKV = {"juice", 2};
  Slots("apple", 2, "water", 2);
  UICooker::Instance().Show();
  ASSERT_TRUE(Press("UICooker/Recipe/CookBtn"));
  EXPECT_EQ(Slot(cooker().finishKV), "juice:3");

  Slots("wheat", 2, "water", 2);
  // The slots were rewritten while the screen was open, so it is told to redraw with the new pair.
  UICooker::Instance().UpdateUI();
  // The finished slot holds one kind of dish. With juice in it, bread is refused before any
  // ingredient is taken.
  ASSERT_TRUE(Press("UICooker/Recipe/CookBtn"));
  EXPECT_EQ(Slot(cooker().finishKV), "juice:3");
  EXPECT_EQ(Slot(cooker().material1KV), "wheat:2");  // nothing was used

  ASSERT_TRUE(TapCell("UICooker/Slots/Finished"));
  EXPECT_EQ(BagCount("juice"), 3);
  EXPECT_EQ(Slot(cooker().finishKV), "0:0");
  // The wheat and water are still in place, so the same press succeeds once the slot is empty.
  ASSERT_TRUE(Press("UICooker/Recipe/CookBtn"));
  EXPECT_EQ(Slot(cooker().finishKV), "bread:1");
}

TEST_F(UICookerTest, WholeStacksGoIntoTheFirstEmptySlotAndBack) {
  Bag("apple", 5);
  Bag("water", 3);
  Bag("wheat", 4);
  UICooker::Instance().Show();
  TapBagStack("apple");
  TapBagStack("water");
  TapBagStack("wheat");  // both slots are taken: it stays in the bag
  EXPECT_EQ(Slot(cooker().material1KV), "apple:5");
  EXPECT_EQ(Slot(cooker().material2KV), "water:3");
  EXPECT_EQ(BagCount("apple"), 0);
  EXPECT_EQ(BagCount("wheat"), 4);
  EXPECT_TRUE(IsShown("UICooker/Recipe"));

  // Only water is left in the second slot, which makes no pair, so the recipe goes away.
  ASSERT_TRUE(TapCell("UICooker/Slots/Material1"));
  EXPECT_EQ(BagCount("apple"), 5);
  EXPECT_EQ(Slot(cooker().material1KV), "0:0");
  EXPECT_FALSE(IsShown("UICooker/Recipe"));
}

TEST_F(UICookerTest, TakingOutIntoAFullBagKeepsTheSlot) {
  cooker().finishKV = {"bread", 4};
  FillBag();
  UICooker::Instance().Show();
  // With no room in the bag the dish has to stay in its slot, or the 4 bread would be lost.
  ASSERT_TRUE(TapCell("UICooker/Slots/Finished"));
  EXPECT_EQ(Slot(cooker().finishKV), "bread:4");
  EXPECT_EQ(LastTip(), "Bag full");
}

TEST_F(UICookerTest, FormulaBookListsUnlockedRecipesWithTheirEffects) {
  UICooker::Instance().Show();
  ASSERT_TRUE(Press("UICooker/FormulaBtn"));
  // The empty path reads the text on the entry itself. Inactive children are passed over, as they
  // are not part of the list on show.
  auto entries = [&] {
    std::vector<std::string> out;
    for (const auto& child : Node("UICooker/Formula/List")->children()) {
      if (child->activeSelf()) out.push_back(probe::TextOf(*child, ""));
    }
    return out;
  };
  auto shown = entries();
  ASSERT_EQ(shown.size(), 3u);  // soup waits for its event
  EXPECT_EQ(shown[1], "Juice = Apple + Water\n[ Hydration+20 Sanity+3]");
  EXPECT_EQ(shown[2], "Roast meat = Meat + Wood\n[ Satiety+30]");
  // Back closes the book first, then the cooker.
  ASSERT_TRUE(Press("UICooker/BackBtn"));
  EXPECT_FALSE(IsShown("UICooker/Formula"));
  EXPECT_TRUE(IsShown("UICooker"));

  // The event unlocks soup for the book, which is opened again so that its list is drawn with the
  // new entry.
  game().AddEvent("oldCook");
  ASSERT_TRUE(Press("UICooker/FormulaBtn"));
  shown = entries();
  ASSERT_EQ(shown.size(), 4u);
  // Entries with effects carry them in brackets on a second line; soup has none, so the entry ends
  // after its ingredients.
  EXPECT_EQ(shown[3], "Soup = Mushroom + Water");
  ASSERT_TRUE(Press("UICooker/BackBtn"));
  ASSERT_TRUE(Press("UICooker/BackBtn"));
  EXPECT_FALSE(IsShown("UICooker"));
}

TEST_F(UICookerTest, UpgradeMakesCookingFaster) {
  Bag("stone", 3);
  Slots("apple", 4, "water", 4);
  UICooker::Instance().Show();
  ASSERT_TRUE(Press("UICooker/Recipe/CountRow/Plus1Btn"));
  // Two dishes at level 0 take 2 * 0.5 = 1 hour; at level 1 they take 2 * 0.4 = 0.8, which the
  // label rounds down to 0.
  EXPECT_EQ(TextOf("UICooker/Recipe/Time"), "Hours:1");
  EXPECT_EQ(TextOf("UICooker/Upgrade/Name"), "Clay oven");
  ASSERT_TRUE(Press("UICooker/Upgrade/UpgradeBtn"));
  WaitAll();
  EXPECT_EQ(game().GetBuindingLevel("cooker"), 1);
  EXPECT_EQ(BagCount("stone"), 0);
  EXPECT_EQ(TextOf("UICooker/Upgrade/Name"), "Iron stove");
  // The chosen count survives the upgrade and does not fall back to 1.
  EXPECT_EQ(TextOf("UICooker/Recipe/CountRow/Count"), "2");
  EXPECT_EQ(TextOf("UICooker/Recipe/Time"), "Hours:0");  // 0.8 hours
}

// The states as they are, in the form of a preview.
StatePreview::Result NowAsPreview() {
  StatePreview::Result r;
  r.states = GameManager::Instance().playerData.playerStateAmountDic;
  r.dies = GameManager::Instance().IsDeath();
  return r;
}

TEST_F(UICookerTest, ThePreviewIsTheStatesWhenTheDishesAreDone) {
  Built("cooker", 1);
  Slots("apple", 10, "water", 12);
  game().curPlaceId = "home";
  // Four hours from 23 end at 3 the next day, so the preview has to carry the states across
  // midnight.
  game().hour = 23;
  SetState("full", 30);
  SetState("san", 20);
  UICooker::Instance().Show();
  EXPECT_FALSE(IsShown("UICooker/Recipe/Preview"));          // one dish: 0.4 hours
  ASSERT_TRUE(Press("UICooker/Recipe/CountRow/Plus10Btn"));  // 10 dishes, 4 hours
  ASSERT_TRUE(IsShown("UICooker/Recipe/Preview"));
  const std::string shown = TextOf("UICooker/Recipe/Preview");
  // The arguments are the dish count and the level: 10 * 0.4 = 4 hours. Cooking adds no gains of
  // its own, so Run gets the hours alone. It is called before the press because it starts from the
  // present states.
  const StatePreview::Result preview = StatePreview::Run(CookerRules::CookHours(10, 1));
  EXPECT_EQ(shown, StatePreview::Text(preview));

  ASSERT_TRUE(Press("UICooker/Recipe/CookBtn"));
  WaitAll();
  EXPECT_EQ(Slot(cooker().finishKV), "juice:10");
  // Exact equality over the whole map: the preview has to reach the same values as the hours
  // really spent, with no tolerance.
  EXPECT_EQ(data().playerStateAmountDic, preview.states);
  EXPECT_EQ(shown, StatePreview::Text(NowAsPreview()));
}

}  // namespace
