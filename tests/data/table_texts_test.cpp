// The tables' texts in the player's language: records follow the language, fall back to their
// English text where a translation is missing, keep their addresses, and the validator holds the
// translation files to the tables.
#include <gtest/gtest.h>

#include "app/localization.h"
#include "data/asset_validator.h"
#include "data/db_manager.h"
#include "data/game_tables.h"
#include "data/table_loader.h"
#include "data_fixture.h"

namespace {

class TableTextsTest : public FixtureDbTest {};

TEST_F(TableTextsTest, RecordsTakeTheTranslationAndFallBackToTheirEnglishText) {
  const ItemData* wood = db().GetItemData("wood");
  ASSERT_NE(wood, nullptr);
  const std::string english = wood->name;
  const std::string englishDesc = wood->desc;
  auto& loc = Localization::Instance();
  loc.onTableTextsChanged = [] { DBManager::Instance().ApplyTableTexts(); };

  loc.SetTableTexts({{"Item.wood.name", "木头"}, {"Item.iron.name", ""}});
  EXPECT_EQ(db().GetItemData("wood"), wood) << "records keep their addresses";
  EXPECT_EQ(wood->name, "木头");
  EXPECT_EQ(wood->desc, englishDesc) << "a text without translation stays English";
  EXPECT_EQ(db().GetItemData("iron")->name, "Iron") << "an empty translation counts as missing";
  // Services name items in English; the player's own language finds them too.
  EXPECT_EQ(db().GetItemDataByName(english), wood);
  EXPECT_EQ(db().GetItemDataByName("木头"), wood);
  EXPECT_EQ(db().EnglishTableText("Item.wood.name"), english);

  loc.SetTableTexts({});
  EXPECT_EQ(wood->name, english) << "back to English when the language has no translations";
}

TEST_F(TableTextsTest, TheEnglishTextsAreThereBeforeAndAfterEveryLanguage) {
  const ItemData* wood = db().GetItemData("wood");
  ASSERT_NE(wood, nullptr);
  const std::string english = wood->name;
  auto& loc = Localization::Instance();
  loc.onTableTextsChanged = [] { DBManager::Instance().ApplyTableTexts(); };
  // Asked before any language changed a text.
  EXPECT_EQ(db().EnglishTableText("Item.wood.name"), english);
  // A language without translations changes nothing; one with them, then English again.
  loc.SetTableTexts({});
  EXPECT_EQ(wood->name, english);
  for (int round = 0; round < 2; ++round) {
    loc.SetTableTexts({{"Item.wood.name", "Madera"}});
    EXPECT_EQ(wood->name, "Madera");
    EXPECT_EQ(db().EnglishTableText("Item.wood.name"), english);
    loc.SetTableTexts({{"Item.wood.name", "木头"}});
    EXPECT_EQ(wood->name, "木头");
    loc.SetTableTexts({});
    EXPECT_EQ(wood->name, english) << "round " << round;
  }
}

TEST_F(TableTextsTest, IntKeyedTablesAndDialogueAreTranslatedToo) {
  const auto& crops = db().GetCropDataArray();
  ASSERT_FALSE(crops.empty());
  const int id = crops.front().id;
  Localization::Instance().onTableTextsChanged = [] { DBManager::Instance().ApplyTableTexts(); };
  Localization::Instance().SetTableTexts({{"Crop." + std::to_string(id) + ".desc", "小麦"}});
  EXPECT_EQ(db().GetCropData(id)->desc, "小麦");
}

// A small set of tables: one item with a placeholder and a tag in its description.
GameTables TwoTexts() {
  auto out = TableLoader::FromTexts(
      {{"Item", "id\tname\ttype\tdesc\naxe\tAxe\ttool\tCuts <b>{0}</b> trees\n"}}, false);
  return std::move(*out.tables);
}

TEST(TableTextsValidator, HoldsEveryTranslationToItsEnglishText) {
  GameTables tables = TwoTexts();
  struct Case {
    std::string name;
    std::string chinese;
    std::string expect;  // a part of the one problem expected, or "" for none
  };
  const std::string good = "Item.axe.name = 斧头\nItem.axe.desc = 砍 <b>{0}</b> 棵树\n";
  const Case cases[] = {
      {"complete", good, ""},
      {"missing", "Item.axe.name = 斧头\n", "Item.axe.desc has no Chinese text"},
      {"placeholder", "Item.axe.name = 斧头\nItem.axe.desc = 砍 <b>树</b>\n", "placeholders"},
      {"tag", "Item.axe.name = 斧头\nItem.axe.desc = 砍 {0} 棵树\n", "rich-text tags"},
      {"english left", "Item.axe.name = Axe\nItem.axe.desc = 砍 <b>{0}</b> 棵树\n", "English left"},
      {"stale key", good + "Item.saw.name = 锯\n", "names no text of the tables"},
  };
  for (const Case& c : cases) {
    ValidationReport report;
    // Traditional Chinese and Spanish are complete in every case; the Chinese file varies.
    AssetValidator::CheckTableTexts(
        tables,
        {{"Chinese", c.chinese},
         {"ChineseT", "Item.axe.name = 斧頭\nItem.axe.desc = 砍 <b>{0}</b> 棵樹\n"},
         {"Spanish", "Item.axe.name = Hacha\nItem.axe.desc = Corta <b>{0}</b> árboles\n"}},
        report);
    if (c.expect.empty()) {
      EXPECT_TRUE(report.problems.empty()) << c.name << ": " << report.problems.front().ToString();
      continue;
    }
    ASSERT_EQ(report.problems.size(), 1u) << c.name;
    EXPECT_NE(report.problems[0].ToString().find(c.expect), std::string::npos)
        << c.name << ": " << report.problems[0].ToString();
  }
}

TEST(TableTextsValidator, AMissingLanguageFileIsAProblem) {
  GameTables tables = TwoTexts();
  ValidationReport report;
  AssetValidator::CheckTableTexts(tables, {}, report);
  EXPECT_EQ(report.problems.size(), 3u);  // Chinese, Traditional Chinese, Spanish
}

}  // namespace
