// The two handbooks: classes and their totals, where an item comes from, a monster's page, and
// the new-entry highlight and home-button marks.
#include <gtest/gtest.h>

#include "collections/handbook_rules.h"
#include "collections/ui_item_handbook.h"
#include "collections/ui_item_handbook_info.h"
#include "collections/ui_mst_handbook.h"
#include "collections_fixture.h"

namespace {

using collections_test::CollectionsTest;

class HandbookTest : public CollectionsTest {
 protected:
  // The base SetUp has to come first, since it installs the collections and brings up the game.
  // The recorders then replace whatever the two hooks held, so the lists start empty and contain
  // only the calls made by the test itself.
  void SetUp() override {
    CollectionsTest::SetUp();
    auto& hooks = game().hooks;
    hooks.showItemHandbookRedPoint = [this](bool on) { itemMarks.push_back(on); };
    hooks.showMstHandbookRedPoint = [this](bool on) { mstMarks.push_back(on); };
  }
  // One entry for each call in call order: true when the home button is marked, false when the
  // mark is cleared.
  std::vector<bool> itemMarks;
  std::vector<bool> mstMarks;
};

// The named classes take 10 rows: sword, hat, wood and meat, four cooked ones, bread and apple.
// The remaining 9 of the 19 fall to Other.
TEST_F(HandbookTest, ClassTotalsCountTheTableRowsOfEachClass) {
  struct Case {
    HandBookType type;
    int total;
  } const cases[] = {
      {HandBookType::All, 19},  {HandBookType::Weapon, 1}, {HandBookType::Equip, 1},
      {HandBookType::Met, 2},   {HandBookType::Cooked, 4}, {HandBookType::Food, 2},
      {HandBookType::Other, 9},  // the art and tool rows
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HandbookRules::ClassCount(c.type), c.total) << static_cast<int>(c.type);
  }
}

// Traced for iron: three resource rows give it, and their row order mine, forest, hill is the
// order of the names; the golem's reward iron:3 adds the last line. The gem's monster comes from
// the wolf's chance list, not its reward list. The hat is in no recipe, place or drop list, so its
// text is empty.
TEST_F(HandbookTest, SourcesListTheWorkshopFirstAndTheMonstersLast) {
  struct Case {
    const char* item;
    const char* sources;
  } const cases[] = {
      // made at the workbench and dropped by the golem
      {"axe", "Workbench\nDropped by : Golem\n"},
      // the field, the market, then nothing else
      {"bread", "Field\nMarket\n"},
      {"soup", "Stove\n"},
      // lying in two places and mined in a third; each place once
      {"iron", "Places : Mine, Forest, Hill\nDropped by : Golem\n"},
      // "iron" must not be found inside "ironBar"
      {"ironBar", "Places : Forest, Hill\n"},
      {"fur", "Dropped by : Wolf\n"},
      {"gem", "Places : Mine\nDropped by : Wolf\n"},
      {"hat", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HandbookRules::ItemSources(c.item), c.sources) << c.item;
}

TEST_F(HandbookTest, AMonsterPageListsHauntsOnceWithoutATrailingSeparator) {
  const MstData* wolf = DBManager::Instance().GetMstData("wolf");
  ASSERT_TRUE(wolf);
  // Forest and Hill name the wolf in their monster lists. Dungeon rows 1 and 2 hold it too, but
  // both are of type 0, so Sky tower appears once. Sure drops show their amounts, while the rare
  // one shows only its name and not the chance 0.1.
  EXPECT_EQ(HandbookRules::MstInfoContent(*wolf),
            "<b>[Stats]</b>\nHP: 30, Attack: 4\n"
            "\n<b>[Found in]</b>\nForest, Hill, Sky tower\n"
            "\n<b>[Drops]</b>\nMeat*2, Fur*1\n"
            "\n<b>[Rare drops]</b>\nGem\n");
  // A chance list of "0" keeps its heading over an empty line; two dungeon types are both named.
  const MstData* golem = DBManager::Instance().GetMstData("golem");
  // The golem is in no place, only in dungeon rows 2 and 3, whose types 0 and 1 give the two
  // names.
  EXPECT_EQ(HandbookRules::MstInfoContent(*golem),
            "<b>[Stats]</b>\nHP: 120, Attack: 12\n"
            "\n<b>[Found in]</b>\nSky tower, Fire cave\n"
            "\n<b>[Drops]</b>\nIron*3, Axe*1\n"
            "\n<b>[Rare drops]</b>\n\n");
}

TEST_F(HandbookTest, PickingAnItemUpTwiceRecordsItOnceAndMarksTheButtonOnce) {
  game().InitAllSizes();
  ASSERT_TRUE(game().AddItem("bread", 2, true));
  ASSERT_TRUE(game().AddItem("bread", 1, true));
  // The second pick-up finds the id already listed, so it adds no entry and makes no second call
  // to the hook.
  EXPECT_EQ(data().itemHandbookIdList, (std::vector<std::string>{"bread"}));
  EXPECT_EQ(itemMarks, (std::vector<bool>{true}));
}

TEST_F(HandbookTest, ANewItemIsHighlightedOnceAndOpeningClearsTheMark) {
  game().InitAllSizes();
  for (const char* id : {"wood", "bread", "sword", "apple"})
    ASSERT_TRUE(game().AddItem(id, 1, true));
  auto& book = UIItemHandbook::Instance();
  book.Show();
  // This is the order of picking up, not of the table, where the sword comes before the bread.
  EXPECT_EQ(book.ShownIds(), (std::vector<std::string>{"wood", "bread", "sword", "apple"}));
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(book.IsHighlighted(i)) << i;
  EXPECT_EQ(TextOf("UIItemHandbook/Title"), "Items 4/19");
  // The pick-ups marked the button, so the last call being false shows that opening the book
  // cleared it.
  EXPECT_EQ(itemMarks.back(), false);

  // Only the food, against the food rows of the table.
  ASSERT_TRUE(Press("UIItemHandbook/Classes/Class6"));
  // The filter keeps the pick-up order, and both numbers of the title now count only the food
  // class. Entry 0 is now the bread, which was already drawn under All.
  EXPECT_EQ(book.ShownIds(), (std::vector<std::string>{"bread", "apple"}));
  EXPECT_EQ(TextOf("UIItemHandbook/Title"), "Items 2/2");
  EXPECT_FALSE(book.IsHighlighted(0));  // drawn once already

  ASSERT_TRUE(Press("UIItemHandbook/BackBtn"));
  ASSERT_TRUE(game().AddItem("meat", 1, true));
  book.Show();
  EXPECT_EQ(book.ShownIds().back(), "meat");
  // Meat is the fifth entry, so index 4. It alone is new since the last opening, and the next Show
  // finds nothing new.
  EXPECT_TRUE(book.IsHighlighted(4));
  EXPECT_FALSE(book.IsHighlighted(0));
  ASSERT_TRUE(Press("UIItemHandbook/BackBtn"));
  book.Show();
  EXPECT_FALSE(book.IsHighlighted(4));
}

TEST_F(HandbookTest, PressingAnEntryOpensItsPageAndDropsItsHighlight) {
  game().InitAllSizes();
  ASSERT_TRUE(game().AddItem("axe", 1, true));
  auto& book = UIItemHandbook::Instance();
  book.Show();
  ASSERT_TRUE(book.IsHighlighted(0));
  ASSERT_TRUE(Press("UIItemHandbook/Items/UIItemHandbookItem/NameBtn"));
  // The press itself removes the highlight; the book is not shown again in between.
  EXPECT_FALSE(book.IsHighlighted(0));
  EXPECT_TRUE(IsShown("UIItemHandbookInfo"));
  // The description comes from the Item row, and the part under Sources is the same text
  // ItemSources gives for the axe.
  EXPECT_EQ(TextOf("UIItemHandbookInfo/Content"),
            "\n[About]\nChops.\n \n[Sources]\nWorkbench\nDropped by : Golem\n");
}

TEST_F(HandbookTest, AMonsterMetInBattleIsRecordedMarkedAndHighlightedOnce) {
  game().AddMstHandbook("wolf");
  game().AddMstHandbook("wolf");
  game().AddMstHandbook("bear");
  EXPECT_EQ(data().mstHandbookIdList, (std::vector<std::string>{"wolf", "bear"}));
  // Three meetings make two marks, one for the wolf and one for the bear, as the second wolf is
  // already recorded.
  EXPECT_EQ(mstMarks, (std::vector<bool>{true, true}));
  auto& book = UIMstHandbook::Instance();
  book.Show();
  EXPECT_EQ(mstMarks.back(), false);
  EXPECT_EQ(TextOf("UIMstHandbook/Title"), "Bestiary 2/3");
  EXPECT_TRUE(book.IsHighlighted(0));
  EXPECT_TRUE(book.IsHighlighted(1));
  ASSERT_TRUE(Press("UIMstHandbook/BackBtn"));
  book.Show();
  EXPECT_FALSE(book.IsHighlighted(0));
}

TEST_F(HandbookTest, NothingIsHighlightedAfterAGameIsBroughtUp) {
  game().InitAllSizes();
  ASSERT_TRUE(game().AddItem("wood", 1, true));
  game().AddMstHandbook("wolf");
  // The new game lists the same ids that were new in the game before, so a highlight carried over
  // from that game would show up here.
  game().BringUpGame([](PlayerData& d) {
    d.itemHandbookIdList = {"wood"};
    d.mstHandbookIdList = {"wolf"};
  });
  UIItemHandbook::Instance().Show();
  EXPECT_FALSE(UIItemHandbook::Instance().IsHighlighted(0));
  UIMstHandbook::Instance().Show();
  EXPECT_FALSE(UIMstHandbook::Instance().IsHighlighted(0));
}

// Needs no tables, as the rule works on the text alone. A key ends at its colon, so "ironBar" does
// not match "iron", and a list of "0" is empty, so it does not name an item "0".
TEST(HandbookListNames, MatchesWholeKeysOnly) {
  EXPECT_TRUE(HandbookRules::ListNames("wood:2,iron:1", "iron"));
  EXPECT_FALSE(HandbookRules::ListNames("ironBar:2", "iron"));
  EXPECT_FALSE(HandbookRules::ListNames("0", "0"));
  EXPECT_TRUE(HandbookRules::ListNames("gem:0.1", "gem"));
  EXPECT_FALSE(HandbookRules::ListNames("", "gem"));
}

}  // namespace
