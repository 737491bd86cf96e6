// Strict loading: every problem is reported with its file, row and column, and a load with
// problems installs nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "data/db_manager.h"
#include "data/table_loader.h"
#include "data/table_schema.h"
#include "support/temp_dir.h"
#include "support/test_context.h"

namespace {

using Texts = std::map<std::string, std::string>;

// Row 1 is the header, so wood sits at row 2 and iron at row 3. Tests that append rows to this
// text rely on those numbers, and tests that use it for references rely on wood and iron being the
// only ids it offers.
const char* kItems =
    "id\tname\ttype\tvalueof\n"
    "wood\tWood\tmet\t2\n"
    "iron\tIron\tmet\t5\n";

// File, row and column must match exactly, while the message only has to contain the fragment. An
// empty fragment therefore matches any message, which lets an EXPECT_FALSE demand that a cell has
// no problem at all. An empty column matches only problems that carry no column.
bool Has(const LoadResult& r, const std::string& file, int row, const std::string& column,
         const std::string& fragment) {
  for (const auto& p : r.problems) {
    if (p.file == file && p.row == row && p.column == column &&
        p.message.find(fragment) != std::string::npos) {
      return true;
    }
  }
  return false;
}

class TableLoaderTest : public ContextTest {};

// Rows count from 1 with the header included, so a fault in the first record is at row 2. The
// column stays empty when the fault belongs to a whole row or file, such as a wrong number of
// fields.
struct BadTable {
  const char* what;
  std::string table;
  std::string text;
  int row;
  std::string column;
  std::string fragment;
};

TEST_F(TableLoaderTest, EachFaultNamesFileRowAndColumn) {
  // Int ids are compared by value, not by spelling: 7 at row 2 and 07 at row 3 are the same id, so
  // row 3 is reported as a duplicate of '7'.
  const BadTable cases[] = {
      {"unknown column", "Item", "id\tname\ttype\tcolour\nwood\tWood\tmet\tred\n", 1, "colour",
       "unknown column"},
      {"bad integer", "Item", "id\tname\ttype\tvalueof\nwood\tWood\tmet\t2x\n", 2, "valueof",
       "not a whole number"},
      {"bad number", "Item", "id\tname\ttype\tmovefaster\nwood\tWood\tmet\tfast\n", 2, "movefaster",
       "not a number"},
      {"fraction in an int", "Item", "id\tname\ttype\tvalueof\nwood\tWood\tmet\t2.5\n", 2,
       "valueof", "not a whole number"},
      {"bad bool", "Item", "id\tname\ttype\tcanuse\nwood\tWood\tmet\tyes\n", 2, "canuse",
       "true or false"},
      {"too few fields", "Item", "id\tname\ttype\nwood\tWood\n", 2, "", "2 fields"},
      {"too many fields", "Item", "id\tname\ttype\nwood\tWood\tmet\textra\n", 2, "", "4 fields"},
      {"duplicate id", "Item", "id\tname\ttype\nwood\tWood\tmet\nwood\tMore wood\tmet\n", 3, "id",
       "duplicate id 'wood' (first at row 2)"},
      {"duplicate int id", "Tips", "id\ttip\n7\ta\n07\tb\n", 3, "id", "duplicate id '7'"},
      {"required column missing", "Item", "id\tname\nwood\tWood\n", 1, "type", "required column"},
      {"required value empty", "Item", "id\tname\ttype\nwood\t\tmet\n", 2, "name",
       "value is required"},
      {"out of order", "Item", "id\ttype\tname\nwood\tmet\tWood\n", 1, "name",
       "out of declaration order"},
      {"repeated column", "Item", "id\tname\ttype\tname\nwood\tWood\tmet\tW\n", 1, "name",
       "appears twice"},
      {"count list number", "Item", "id\tname\ttype\teffect\nwood\tWood\tmet\tfull:lots\n", 2,
       "effect", "not a whole number"},
      {"count list piece without colon", "Item",
       "id\tname\ttype\teffect\nwood\tWood\tmet\tfull:2,hp\n", 2, "effect", "has no ':'"},
      {"stray comma", "Item", "id\tname\ttype\teffect\nwood\tWood\tmet\tfull:2,\n", 2, "effect",
       "empty piece"},
      {"reward triple", "Dungeon", "id\tdungeontype\tlevel\treward\n1\t0\t0\twood:2\n", 2, "reward",
       "item:amount:chance"},
      {"range", "Dungeon", "id\tdungeontype\tlevel\n1\t9\t0\n", 2, "dungeontype", "out of range"},
      {"empty file", "Tips", "", 1, "", "no header"},
  };
  for (const auto& c : cases) {
    Texts texts{{c.table, c.text}};
    // Cases on other tables get the good items as well, so that an item they name, such as wood in
    // the Dungeon reward, has a record to refer to.
    if (c.table != "Item") texts["Item"] = kItems;
    auto out = TableLoader::FromTexts(texts);
    // Other problems in the same load do not fail a case; the summary is printed because it shows
    // what was reported instead.
    EXPECT_TRUE(Has(out.result, c.table + ".tsv", c.row, c.column, c.fragment))
        << c.what << "\n"
        << out.result.Summary();
  }
}

TEST_F(TableLoaderTest, CrossReferencesAreResolved) {
  Texts texts{{"Item", kItems},
              {"Place",
               "id\tname\tthings\tmst\tscience\thaveevent\n"
               "forest\tForest\twood:2,gold:1\twolf:2\tfire\tgrave,0x\n"},
              {"PlaceResource",
               "id\tplace\tname\trequire\n"
               "r1\tforest\tTrees\tiron:1,ps:3,mana:2\n"},
              // A malformed reward still names its item; "0" names nothing.
              {"Dungeon",
               "id\tdungeontype\tlevel\tmst\treward\n"
               "1\t0\t0\t0\tgold:1:0.5,ruby:2, wood :1:0.1\n"}};
  auto r = TableLoader::FromTexts(texts).result;
  // The gold piece is well formed and fails only as a reference. The ruby piece lacks its chance,
  // so it yields two problems, one for the unknown id and one for the shape.
  EXPECT_TRUE(Has(r, "Dungeon.tsv", 2, "reward", "'gold' is not an id of Item"));
  EXPECT_TRUE(Has(r, "Dungeon.tsv", 2, "reward", "'ruby' is not an id of Item"));
  EXPECT_TRUE(Has(r, "Dungeon.tsv", 2, "reward", "'ruby:2' is not item:amount:chance"));
  // The spaces around wood in the cell are trimmed before the lookup; otherwise ' wood ' would not
  // match the id.
  EXPECT_FALSE(Has(r, "Dungeon.tsv", 2, "reward", "'wood'"));
  EXPECT_FALSE(Has(r, "Dungeon.tsv", 2, "mst", ""));
  EXPECT_TRUE(Has(r, "Place.tsv", 2, "things", "'gold' is not an id of Item")) << r.Summary();
  // No Mst text was given to this load, yet the reference is still checked and reported.
  EXPECT_TRUE(Has(r, "Place.tsv", 2, "mst", "'wolf' is not an id of Mst"));
  EXPECT_TRUE(Has(r, "Place.tsv", 2, "science", "'fire' is not an id of ScienceTable"));
  EXPECT_TRUE(Has(r, "Place.tsv", 2, "haveevent", "'grave' is not an id of Mission"));
  // Only the exact entry 0 stands for nothing. An entry that merely begins with 0 is looked up
  // like any other id.
  EXPECT_TRUE(Has(r, "Place.tsv", 2, "haveevent", "'0x' is not an id of Mission"));
  // Player states are fine where a requirement may name them; other unknown keys are not.
  EXPECT_TRUE(
      Has(r, "PlaceResource.tsv", 2, "require", "'mana' is not an id of Item or a player state"));
  EXPECT_FALSE(Has(r, "PlaceResource.tsv", 2, "require", "'ps'"));
  EXPECT_FALSE(Has(r, "PlaceResource.tsv", 2, "require", "'iron'"));
}

TEST_F(TableLoaderTest, CollectsEveryProblemNotJustTheFirst) {
  // The faults are of different kinds: a header column, an unreadable id, a repeated id and a
  // dangling reference. The bad id at row 2 of Tips must not stop the reading, since the duplicate
  // is found only when row 4 repeats the 2 of row 3.
  Texts texts{{"Item", "id\tname\ttype\tvalueof\tbogus\n"},
              {"Tips", "id\ttip\nx\tA\n2\tB\n2\tC\n"},
              {"Trade", "id\tname\tgive\nt1\tT\tnothing\n"}};
  auto r = TableLoader::FromTexts(texts).result;
  EXPECT_TRUE(Has(r, "Item.tsv", 1, "bogus", "unknown column"));
  EXPECT_TRUE(Has(r, "Tips.tsv", 2, "id", "not a whole number"));
  EXPECT_TRUE(Has(r, "Tips.tsv", 4, "id", "duplicate"));
  EXPECT_TRUE(Has(r, "Trade.tsv", 2, "give", "'nothing'"));
}

TEST_F(TableLoaderTest, ConsistencyRules) {
  // The shared items fill rows 1 to 3, so cloak lands at row 4 and gizmo at row 5. The Trap cell
  // names only two different items but has three entries, and it is the entries that exceed the
  // limit.
  Texts texts{
      {"Item", std::string(kItems) + "cloak\tCloak\tequip\t0\n" + "gizmo\tGizmo\tthing\t0\n"},
      {"Cook", "id\titemid\trequire\n1\twood\twood\n2\twood\twood,iron\n"},
      {"Trap", "id\tdesc\titemget\n1\tSnare\twood:1,iron:1,wood:2\n"}};
  auto r = TableLoader::FromTexts(texts).result;
  // The header has no equiptype column, so cloak is judged by that field's default, and the
  // problem still names the column that would have to be filled.
  EXPECT_TRUE(Has(r, "Item.tsv", 4, "equiptype", "needs a slot")) << r.Summary();
  EXPECT_TRUE(Has(r, "Item.tsv", 5, "type", "unknown item type 'thing'"));
  EXPECT_TRUE(Has(r, "Cook.tsv", 2, "require", "exactly two ingredients"));
  EXPECT_FALSE(Has(r, "Cook.tsv", 3, "require", "exactly two"));
  EXPECT_TRUE(Has(r, "Trap.tsv", 2, "itemget", "one or two"));
}

TEST_F(TableLoaderTest, OptionalColumnsTakeTheirDefaults) {
  // The text ends in a blank line, which must be passed over rather than reported as a row with
  // too few fields.
  auto out = TableLoader::FromTexts({{"Item", "id\tname\ttype\nwood\tWood\tmet\n\n"}});
  ASSERT_TRUE(out.result.ok()) << out.result.Summary();
  const auto& item = out.tables->Rows<ItemData>().at(0);
  EXPECT_EQ(item.effect, "0");
  EXPECT_EQ(item.valueof, 0);
  EXPECT_FALSE(item.canuse);
  // LineOf takes the index of a record and returns its row in the file, so record 0 is at row 2,
  // just below the header.
  EXPECT_EQ(out.tables->LineOf("Item", 0), 2);
}

// The records' texts point into the tables' own copy of the files: they stay readable when the
// texts given to the load are gone and when the tables move, short files (held inside their
// string) included.
TEST_F(TableLoaderTest, RecordsKeepTheirTextsWhenTheGivenTextsAreGone) {
  TableLoadOutput out;
  {
    Texts texts = {
        {"Item", "id\tname\ttype\nbirch_log_from_the_north\tA log of birch, split\tmet\n"},
        {"Prefix", "id\tname\nq\tQ\n"}};
    out = TableLoader::FromTexts(texts);
    // Overwriting the characters before the map goes away makes a record that still points into
    // the caller's texts show '#', instead of passing by luck on old memory.
    for (auto& [name, text] : texts) std::fill(text.begin(), text.end(), '#');
  }
  ASSERT_TRUE(out.result.ok()) << out.result.Summary();
  // The Prefix text is only 12 characters, short enough for common string implementations to keep
  // inside the string object. Moving such a string changes the address of its characters, so a
  // plain pointer to them would be left behind when the source is destroyed next.
  GameTables moved = std::move(*out.tables);
  out.tables.reset();
  const ItemData& item = moved.Rows<ItemData>().at(0);
  EXPECT_EQ(item.id, "birch_log_from_the_north");
  EXPECT_EQ(item.name, "A log of birch, split");
  EXPECT_EQ(item.type, "met");
  EXPECT_EQ(item.effect, "0");
  EXPECT_EQ(moved.Rows<PrefixData>().at(0).id, "q");
  EXPECT_EQ(moved.Rows<PrefixData>().at(0).name, "Q");
}

// A row of the whole Item header where most cells are empty, so the tabs lie closer together
// than a byte apart on average, with values after long runs of empty cells and across long ones.
TEST_F(TableLoaderTest, EveryCellOfAWideRowLandsInItsField) {
  // Taking the header from the schema keeps the columns in declaration order, which the loader
  // insists on, and brings newly declared columns into the test by themselves.
  const auto& columns = Decl<ItemData>().schema.columns;
  std::map<std::string, std::string> given = {
      {"id", "wood"},       {"name", "A name long enough to span a block"},
      {"type", "met"},      {"valueof", "7"},
      {"frozenarm", "0.5"}, {"damage", "12"},
      {"block", "0.25"},    {"rec", "hp:3"},
      {"numberid", "42"}};
  std::string header, row;
  for (size_t i = 0; i < columns.size(); ++i) {
    header += (i ? "\t" : "") + columns[i].name;
    auto it = given.find(columns[i].name);
    row += (i ? "\t" : "") + (it == given.end() ? std::string() : it->second);
  }
  // The second row repeats the first with one more tab, which adds an empty field at the end. With
  // n columns it has n + 1 fields and must be refused.
  auto out = TableLoader::FromTexts({{"Item", header + "\n" + row + "\n" + row + "\t\n"}});
  // This load has a problem, yet the tables are handed back with the good row in them. Whoever
  // installs tables has to look at the result first.
  const auto& item = out.tables->Rows<ItemData>().at(0);
  EXPECT_EQ(item.name, "A name long enough to span a block");
  EXPECT_EQ(item.valueof, 7);
  EXPECT_FLOAT_EQ(item.frozenarm, 0.5f);
  EXPECT_EQ(item.damage, 12);
  EXPECT_FLOAT_EQ(item.block, 0.25f);
  EXPECT_EQ(item.rec, "hp:3");
  EXPECT_EQ(item.numberid, 42);
  EXPECT_EQ(item.effect, "0");
  EXPECT_EQ(out.tables->Rows<ItemData>().size(), 1u);
  const std::string count = std::to_string(columns.size());
  EXPECT_TRUE(
      Has(out.result, "Item.tsv", 3, "",
          "the row has " + std::to_string(columns.size() + 1) + " fields, the header " + count))
      << out.result.Summary();
}

// The rules look at each record as it is read, but what they find comes after every problem
// of the references, table by table as before.
TEST_F(TableLoaderTest, RuleFindingsFollowTheReferenceProblems) {
  // Each table has one dangling reference and one broken rule: bullet and type in Item, give and
  // season in Trade. Both references must come before the first rule finding.
  Texts texts{{"Item", "id\tname\ttype\tbullet\nwood\tWood\tthing\tnothing\n"},
              {"Trade", "id\tname\tgive\tseason\nt1\tT\tmissing\twet\n"}};
  auto r = TableLoader::FromTexts(texts).result;
  std::vector<std::string> order;
  for (const auto& p : r.problems) order.push_back(p.file + ":" + p.column);
  // Comparing the whole list also fails on an extra problem, not just on a wrong order.
  EXPECT_EQ(order, (std::vector<std::string>{"Item.tsv:bullet", "Trade.tsv:give", "Item.tsv:type",
                                             "Trade.tsv:season"}))
      << r.Summary();
}

TEST_F(TableLoaderTest, WindowsLineEndsAndAByteOrderMarkAreRead) {
  // A mark left in place would become part of the first column's name, and a carriage return left
  // in place would make the last cell "met\r", which is why the type is the cell checked.
  auto out =
      TableLoader::FromTexts({{"Item", "\xEF\xBB\xBFid\tname\ttype\r\nwood\tWood\tmet\r\n"}});
  ASSERT_TRUE(out.result.ok()) << out.result.Summary();
  EXPECT_EQ(out.tables->Rows<ItemData>().at(0).type, "met");
}

TEST_F(TableLoaderTest, FolderLoadNeedsEveryTableAndRejectsStrangers) {
  TempDir temp("seasons-loader");
  const auto& dir = temp.path();
  {
    std::ofstream(dir / "Item.tsv") << kItems;
    // The content is valid for items, so the file can be rejected only for its name.
    std::ofstream(dir / "Itme.tsv") << kItems;
  }
  auto r = TableLoader::FromFolder(dir).result;
  EXPECT_TRUE(Has(r, "Tips.tsv", 0, "", "missing"));
  EXPECT_TRUE(Has(r, "Itme.tsv", 0, "", "not a table"));
  EXPECT_FALSE(Has(r, "Item.tsv", 0, "", "missing"));
}

// Only "<name>.tsv" entries count, whatever they are; each stranger is named once, in name
// order, after the missing tables. A folder that is not there says so and nothing else.
TEST_F(TableLoaderTest, FolderStrangersAreTheTsvEntriesThatNameNoTable) {
  TempDir temp("seasons-loader");
  const auto& dir = temp.path();
  // The ending is matched with its case, so Tips.TSV does not count, and neither does .tsv, which
  // has no name before the ending. In ..tsv the name is a single dot, so it does count.
  for (const char* name : {"Item.tsv", "notes.txt", ".tsv", "Tips.TSV", "a.b.tsv", "Zeta.tsv",
                           "Item.tsv.bak", "..tsv"})
    std::ofstream(dir / name) << kItems;
  std::filesystem::create_directory(dir / "Extra.tsv");
  auto r = TableLoader::FromFolder(dir).result;
  std::vector<std::string> strangers;
  // Starting past the last index lets the minimum below settle on the first stranger found.
  size_t lastMissing = 0, firstStranger = r.problems.size();
  for (size_t i = 0; i < r.problems.size(); ++i) {
    const auto& p = r.problems[i];
    if (p.message.find("missing") != std::string::npos) lastMissing = i;
    if (p.message.find("not a table") == std::string::npos) continue;
    strangers.push_back(p.file);
    firstStranger = std::min(firstStranger, i);
  }
  // Names are ordered by character code, which puts Zeta before a.b because capitals come before
  // small letters.
  EXPECT_EQ(strangers, (std::vector<std::string>{"..tsv", "Extra.tsv", "Zeta.tsv", "a.b.tsv"}));
  EXPECT_LT(lastMissing, firstStranger);
  EXPECT_FALSE(Has(r, "Item.tsv", 0, "", "missing"));

  auto gone = TableLoader::FromFolder(dir / "nowhere").result;
  ASSERT_EQ(gone.problems.size(), 1u);
  EXPECT_NE(gone.problems[0].message.find("does not exist"), std::string::npos);
}

TEST_F(TableLoaderTest, TheDatabaseKeepsNothingFromAFailedLoad) {
  auto& db = DBManager::Instance();
  ASSERT_TRUE(db.InitDateBaseFromTexts({{"Item", kItems}}).ok());
  ASSERT_NE(db.GetItemData("wood"), nullptr);

  // The Item text is valid on its own and only the Tips id is bad. The missing stone therefore
  // shows that one faulty table holds back the whole load.
  LoadResult bad = db.InitDateBaseFromTexts(
      {{"Item", "id\tname\ttype\nstone\tStone\tmet\n"}, {"Tips", "id\ttip\nbad\tx\n"}});
  EXPECT_FALSE(bad.ok());
  // The earlier, good tables are still the ones in use; nothing of the failed load shows.
  EXPECT_NE(db.GetItemData("wood"), nullptr);
  EXPECT_EQ(db.GetItemData("stone"), nullptr);
}

TEST_F(TableLoaderTest, ProblemsPrintWithFileRowAndColumn) {
  TableProblem p{"Item.tsv", 12, "effect", "piece 'x' has no ':'"};
  EXPECT_EQ(p.ToString(), "Item.tsv:12 [effect]: piece 'x' has no ':'");
  // Row 0 stands for the file as a whole and is left out of the printed text, as are the brackets
  // of an empty column.
  TableProblem whole{"Tips.tsv", 0, "", "the table file is missing"};
  EXPECT_EQ(whole.ToString(), "Tips.tsv: the table file is missing");
}

}  // namespace
