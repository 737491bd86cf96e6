// The validator's checks beyond loading: ids the rules name, dungeon bands, upgrade rows, worth
// cycles, and the language files.
#include "data/asset_validator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "data/table_loader.h"
#include "data_fixture.h"
#include "platform/assets.h"
#include "support/fixture_dir.h"
#include "support/temp_dir.h"

namespace {

// True if some problem is in exactly this file and its message contains the fragment. A negative
// row accepts a problem on any row, while 0 must match a problem reported with row 0. As the
// fragment is a plain substring, a short one can also match longer ids or numbers.
bool Has(const std::vector<TableProblem>& problems, const std::string& file,
         const std::string& fragment, int row = -1) {
  for (const auto& p : problems) {
    if (p.file == file && p.message.find(fragment) != std::string::npos &&
        (row < 0 || p.row == row)) {
      return true;
    }
  }
  return false;
}

// One problem per line, streamed into failed expectations to show what the validator did report.
std::string Dump(const std::vector<TableProblem>& problems) {
  std::string s;
  for (const auto& p : problems) s += p.ToString() + "\n";
  return s;
}

class AssetValidatorTest : public ContextTest {
 protected:
  // Loads the shared fixture tables and returns the problems the content check adds to them. The
  // tables themselves must load cleanly, so what comes back is from the check. It uses EXPECT
  // because GoogleTest's ASSERT macros cannot be used in a function that returns a value.
  std::vector<TableProblem> CheckFixtures() {
    auto out = TableLoader::FromFolder(std::filesystem::path(SEASONS_TEST_FIXTURES) / "tables");
    EXPECT_TRUE(out.result.ok()) << out.result.Summary();
    std::vector<TableProblem> problems;
    AssetValidator::CheckContent(*out.tables, problems);
    return problems;
  }
};

// Each table is asked for an id the fixtures lack; for some, an id they do have shows that the
// check does not simply flag everything.
TEST_F(AssetValidatorTest, RequiredIdsAreNamedWhenMissing) {
  auto p = CheckFixtures();
  EXPECT_TRUE(Has(p, "Item.tsv", "missing item 'gem'")) << Dump(p);
  EXPECT_FALSE(Has(p, "Item.tsv", "missing item 'axe'"));  // the fixtures have an axe
  EXPECT_TRUE(Has(p, "Place.tsv", "missing place 'dunguen'"));
  EXPECT_FALSE(Has(p, "Place.tsv", "missing place 'home'"));
  EXPECT_TRUE(Has(p, "Mission.tsv", "missing mission 'reincarnation'"));
  EXPECT_TRUE(Has(p, "Mst.tsv", "missing monster 'robberHead'"));
  EXPECT_TRUE(Has(p, "Prefix.tsv", "missing prefix 'fat'"));
  EXPECT_TRUE(Has(p, "Skill.tsv", "missing skill 'absorb'"));
  EXPECT_TRUE(Has(p, "Building.tsv", "missing building 'toilet'"));
  EXPECT_TRUE(Has(p, "ScienceTable.tsv", "missing research 'heatedBed'"));
  // This research is looked for by its type, so a row of any id would satisfy it; the sellers
  // below are treated the same way.
  EXPECT_TRUE(Has(p, "ScienceTable.tsv", "no research row of type 'makeSpeed'"));
  EXPECT_FALSE(Has(p, "ScienceTable.tsv", "type 'bagSizeBonus'"));
  EXPECT_TRUE(Has(p, "Trade.tsv", "missing trade 'wood_ads'"));
  EXPECT_TRUE(Has(p, "Trade.tsv", "no seller of type 'dungeon'"));
}

TEST_F(AssetValidatorTest, UpgradeRowsAndDuplicates) {
  auto p = CheckFixtures();
  // The fixtures stop at level 2 for sleepPlace, so level 3 is the one reported; bigBox has no
  // first level at all.
  EXPECT_TRUE(Has(p, "BuildingUpdate.tsv", "missing the upgrade of sleepPlace to level 3"))
      << Dump(p);
  EXPECT_FALSE(Has(p, "BuildingUpdate.tsv", "sleepPlace to level 2"));
  EXPECT_TRUE(Has(p, "BuildingUpdate.tsv", "missing the upgrade of bigBox to level 1"));
  // Rows count from the header as 1, so row 3 is the second data row. The earlier row for the same
  // building and level wins and the later one is reported.
  EXPECT_TRUE(Has(p, "BuildingUpdate.tsv", "second row for sleepPlace level 1 is never used", 3));
}

TEST_F(AssetValidatorTest, UpgradeRowsStartAtLevelOne) {
  auto out = TableLoader::FromTexts(
      {{"Building", "id\tname\nwell\tWell\n"},
       {"BuildingUpdate", "id\tlevel\tbuilding\nw0\t0\twell\nw1\t1\twell\n"}});
  ASSERT_TRUE(out.result.ok()) << out.result.Summary();
  std::vector<TableProblem> p;
  AssetValidator::CheckContent(*out.tables, p);
  // The level 0 row is data row one, hence row 2; the level 1 row right after it is the lowest
  // level accepted.
  EXPECT_TRUE(Has(p, "BuildingUpdate.tsv", "goes to level 1 or more", 2)) << Dump(p);
  EXPECT_FALSE(Has(p, "BuildingUpdate.tsv", "goes to level 1 or more", 3));
}

TEST_F(AssetValidatorTest, EveryDungeonBandNeedsARow) {
  auto p = CheckFixtures();
  // The fixtures hold Sky bands 0 and 1 and Fire band 1.
  EXPECT_FALSE(Has(p, "Dungeon.tsv", "Sky dungeon row for depth band 0 "));
  // This fragment has no closing space and would match bands 10 and up as well, which does no harm
  // as Sky ends at band 5.
  EXPECT_FALSE(Has(p, "Dungeon.tsv", "Sky dungeon row for depth band 1"));
  EXPECT_TRUE(Has(p, "Dungeon.tsv", "Sky dungeon row for depth band 5")) << Dump(p);
  EXPECT_FALSE(Has(p, "Dungeon.tsv", "Sky dungeon row for depth band 6"));  // Sky ends at band 5
  // Fire has a row for band 1 only, so the check must report the gap below it as well as the bands
  // above.
  EXPECT_TRUE(Has(p, "Dungeon.tsv", "Fire dungeon row for depth band 0"));
  EXPECT_TRUE(Has(p, "Dungeon.tsv", "Fire dungeon row for depth band 6"));
  EXPECT_TRUE(Has(p, "Dungeon.tsv", "Dark dungeon row for depth band 10"));
  EXPECT_TRUE(Has(p, "Dungeon.tsv", "Deep dungeon row for depth band 4"));
}

TEST_F(AssetValidatorTest, DeeperBandsThanTheDungeonAreFlagged) {
  // Dungeon type 3 is the one reported as Deep. Its bands run from 0 to 4, so level 5 on row 2 is
  // one too far and level 4 on row 3 is the last that fits.
  auto out = TableLoader::FromTexts({{"Dungeon", "id\tdungeontype\tlevel\n1\t3\t5\n2\t3\t4\n"}});
  std::vector<TableProblem> p;
  AssetValidator::CheckContent(*out.tables, p);
  EXPECT_TRUE(Has(p, "Dungeon.tsv", "band 5 is deeper than the Deep dungeon goes", 2)) << Dump(p);
  EXPECT_FALSE(Has(p, "Dungeon.tsv", "band 4 is deeper"));
}

// The egg is made from a hen and the hen from eggs, so following the recipes never ends. The nest
// is made from twigs, which have no recipe, so its chain stops and it must not be named.
TEST_F(AssetValidatorTest, RecipeCyclesAreReported) {
  auto out = TableLoader::FromTexts({{"Item",
                                      "id\tname\ttype\tvalueof\n"
                                      "egg\tEgg\tfood\t0\n"
                                      "hen\tHen\tmet\t0\n"
                                      "nest\tNest\ttool\t0\n"
                                      "twig\tTwig\tmet\t1\n"},
                                     {"MakeTable",
                                      "id\trequire\n"
                                      "egg\then:1\n"
                                      "hen\tegg:2\n"
                                      "nest\ttwig:3\n"}});
  // The tables load without a problem, so the cycle is something only the content check finds.
  ASSERT_TRUE(out.result.ok()) << out.result.Summary();
  std::vector<TableProblem> p;
  AssetValidator::CheckContent(*out.tables, p);
  EXPECT_TRUE(Has(p, "MakeTable.tsv", "recipe cycle")) << Dump(p);
  EXPECT_FALSE(Has(p, "MakeTable.tsv", "nest"));
}

TEST_F(AssetValidatorTest, ForeverMapQuestsAreRefused) {
  // Types: 7 gift with a map, 9 map, 8 gift, 3 errand.
  auto out = TableLoader::FromTexts({{"Mission",
                                      "id\tname\tquesttype\tforever\n"
                                      "mapGift\tA\t7\ttrue\n"
                                      "map\tB\t9\ttrue\n"
                                      "gift\tC\t8\ttrue\n"
                                      "errand\tD\t3\ttrue\n"
                                      "oneMap\tE\t9\tfalse\n"}});
  ASSERT_TRUE(out.result.ok()) << out.result.Summary();
  std::vector<TableProblem> p;
  AssetValidator::CheckContent(*out.tables, p);
  // Both map types, 7 and 9, are refused when the quest is forever, as its places would open again
  // on every view.
  EXPECT_TRUE(Has(p, "Mission.tsv", "quest mapGift opens places on every view", 2)) << Dump(p);
  EXPECT_TRUE(Has(p, "Mission.tsv", "quest map opens places on every view", 3));
  // The space after each id ends it, so the fragment cannot match a longer id that starts the
  // same. The quest oneMap has a map type but is not forever, which makes it fine.
  for (const char* fine : {"quest gift ", "quest errand ", "quest oneMap "}) {
    EXPECT_FALSE(Has(p, "Mission.tsv", fine)) << fine;
  }
}

// Gives each test its own temporary folder to write language files into; the validator is then
// pointed at that folder.
class LanguageCheckTest : public ContextTest {
 protected:
  // Without the folder the files could not be written, and each check would fail for the wrong
  // reason.
  void SetUp() override { ASSERT_TRUE(temp_.ok()); }

  // Every interface key with a plain text, plus `extra` lines.
  void Write(const std::string& name, const std::string& extra, const std::string& skipKey = "") {
    // Opening the stream replaces a file of the same name, and leaving the function closes it, so
    // the text is complete on disk before the validator reads it.
    std::ofstream out(dir_ / (name + ".txt"));
    out << "# " << name << "\n";
    for (const auto& key : AssetValidator::InterfaceKeys()) {
      // Leaving out skipKey makes a file that lacks exactly one interface key.
      if (key != skipKey) out << key << " = text of " << key << "\n";
    }
    // Written last, after the interface keys and in the order given, so a test controls the order
    // of its own keys.
    out << extra;
  }
  // Must stay declared before dir_: members are initialised in the order they are declared, and
  // dir_ refers into this one.
  TempDir temp_{"seasons-lang-check"};
  const std::filesystem::path& dir_ = temp_.path();
};

TEST_F(LanguageCheckTest, MatchingFilesPass) {
  // The same keys with the same placeholder in every file: nothing is missing and nothing differs.
  for (const auto& f : AssetValidator::LanguageFiles()) Write(f, "greet = Hello {0}\n");
  ValidationReport report;
  // With null for the tables and no extra keys, what is left to check is the interface list and
  // how the files agree with each other.
  AssetValidator::CheckLanguages(dir_, nullptr, {}, report);
  EXPECT_TRUE(report.ok()) << Dump(report.problems);
}

TEST_F(LanguageCheckTest, MissingKeysPlaceholdersAndFilesAreProblems) {
  // Chinese is the file the others are measured against, so a key that stands only here is
  // reported as missing from them.
  Write("Chinese", "greet = 你好 {0}\nonly_here = x\n");
  Write("ChineseT", "greet = 你好 {0}\n", "bed_4");
  // Two faults in one file: the greeting has a {1} that Chinese lacks, and the second line opens a
  // brace it never closes.
  Write("English", "greet = Hello {0} and {1}\nbroken = a { b\n");
  // Spanish is not written at all.
  ValidationReport report;
  // The key in braces is required on top of the interface list, and no file has it.
  AssetValidator::CheckLanguages(dir_, nullptr, {"extra_key"}, report);
  const auto& p = report.problems;
  EXPECT_TRUE(Has(p, "lang/Spanish.txt", "missing")) << Dump(p);
  EXPECT_TRUE(Has(p, "lang/ChineseT.txt", "interface key 'bed_4' is missing"));
  EXPECT_TRUE(Has(p, "lang/English.txt", "key 'only_here' is missing"));
  // The message lists the placeholders of the file at fault first, then those of the Chinese file.
  EXPECT_TRUE(Has(p, "lang/English.txt", "placeholders {0}{1} differ from lang/Chinese.txt ({0})"));
  EXPECT_TRUE(Has(p, "lang/English.txt", "stray brace"));
  // The reference file is held to the required keys as well, not just used to judge the others.
  EXPECT_TRUE(Has(p, "lang/Chinese.txt", "interface key 'extra_key' is missing"));
}

// Some keys depend on table rows: an upgrade of sleepPlace to level 7 calls for a text under
// bed_7, which the interface list does not hold.
TEST_F(LanguageCheckTest, KeysBuiltFromTablesAreRequired) {
  for (const auto& f : AssetValidator::LanguageFiles()) Write(f, "");
  auto out =
      TableLoader::FromTexts({{"Item", "id\tname\ttype\nrelic\tRelic\tart\ngun\tGun\tbullet\n"},
                              {"Building", "id\tname\nsleepPlace\tBed\n"},
                              {"BuildingUpdate", "id\tlevel\tbuilding\nb7\t7\tsleepPlace\n"}});
  ValidationReport report;
  // Passes a plain pointer to tables that out still owns, so out has to outlive the call.
  AssetValidator::CheckLanguages(dir_, out.tables.get(), {}, report);
  EXPECT_TRUE(Has(report.problems, "lang/English.txt", "interface key 'bed_7' is missing"))
      << Dump(report.problems);
  EXPECT_FALSE(Has(report.problems, "lang/English.txt", "'art'"));  // in the interface list
}

TEST_F(LanguageCheckTest, NoLanguageFolderIsANoteNotAProblem) {
  ValidationReport report;
  AssetValidator::CheckLanguages(dir_ / "absent", nullptr, {}, report);
  // An absent folder leaves the report ok and adds one note, while a single file absent from an
  // existing folder is a problem.
  EXPECT_TRUE(report.ok());
  ASSERT_EQ(report.notes.size(), 1u);
}

// The scan works on source text given as a map from path to contents, so no files are needed.
// TextOr counts as a forwarder because its body passes its own key parameter on to a lookup;
// Config has the same signature but reads elsewhere, so its gameName is not a key. Lookups in
// comments, keys glued together from parts and the settings' own GetString are left out too.
TEST(CodeKeysTest, FindsWholeLiteralKeysOfLookupsAndForwarders) {
  std::map<std::string, std::string> files = {
      {"src/a.cpp",
       "std::string TextOr(const std::string& key, const std::string& fallback) {\n"
       "  std::string t = Localization::Instance().GetString(key);\n"
       "  return t.empty() ? fallback : t;\n"
       "}\n"
       "std::string Config(const std::string& key, const std::string& def) { return cfg[key]; }\n"
       "void F() {\n"
       "  Show(Localization::Instance().GetString(\"back\"));\n"
       "  Show(loc.Format(\"season_day\", day, word));\n"
       "  Show(TextOr(\"bag\", \"Bag\"));\n"
       "  Show(Localization::Instance().GetString(\"bed_\" + level));  // built: not a whole key\n"
       "  // Localization::Instance().GetString(\"in_a_comment\");\n"
       "  auto v = context.settings().GetString(\"systemLanguage\", \"\");\n"
       "  auto c = Config(\"gameName\", \"Seasons\");\n"
       "}\n"},
      {"src/b.cpp",
       "void G() {\n  SetText(\"Title\", TextOr(\n      \"bag_lock\", \"Lock\"));\n}\n"},
  };
  auto keys = AssetValidator::FindCodeKeys(files);
  std::map<std::string, std::string> found;
  // Keeps one place per key, written as path and line, so the comparison also fixes where each key
  // was found.
  for (const auto& k : keys) found[k.key] = k.file + ":" + std::to_string(k.line);
  EXPECT_EQ(found, (std::map<std::string, std::string>{{"back", "src/a.cpp:7"},
                                                       {"season_day", "src/a.cpp:8"},
                                                       {"bag", "src/a.cpp:9"},
                                                       {"bag_lock", "src/b.cpp:3"}}));
}

TEST(CodeKeysTest, FindsTheSoundsTheCodePlays) {
  std::map<std::string, std::string> files = {
      {"src/c.cpp",
       "void H() {\n"
       "  SoundManager::Instance().PlayAudio(\"pick\");\n"
       "  SoundManager::Instance().PlayAudio(\"door\", false, 1);\n"
       "  PlaySound(\n    \"pickall\");\n"
       "  PlaySound(item->sound);  // from the tables: checked there\n"
       "}\n"},
  };
  std::map<std::string, int> found;
  for (const auto& k : AssetValidator::FindCodeSounds(files)) found[k.key] = k.line;
  EXPECT_EQ(found, (std::map<std::string, int>{{"pick", 2}, {"door", 3}, {"pickall", 5}}));
}

TEST_F(LanguageCheckTest, KeysTheCodeLooksUpMustBeInEveryFile) {
  for (const auto& f : AssetValidator::LanguageFiles()) {
    // Spanish has the key but no text after it, which is reported differently from a key that is
    // not there.
    Write(f, f == "Spanish" ? "bag = \n" : "bag = Bag\n");
  }
  ValidationReport report;
  // The last argument lists the keys that code looks up, each with its file and line, so that the
  // message can point to the place that needs the text.
  AssetValidator::CheckLanguages(
      dir_, nullptr, {}, report,
      {{"bag", "src/core/bag.cpp", 45}, {"bag_lock", "src/core/bag.cpp", 46}});
  const auto& p = report.problems;
  EXPECT_TRUE(
      Has(p, "lang/English.txt", "key 'bag_lock' is missing (looked up at src/core/bag.cpp:46)"))
      << Dump(p);
  // The quotes are part of the fragment, so the report about bag_lock cannot match here.
  EXPECT_FALSE(Has(p, "lang/English.txt", "'bag'"));
  EXPECT_TRUE(Has(p, "lang/Spanish.txt", "key 'bag' has no text"));
}

TEST_F(AssetValidatorTest, AMissingClipIsAProblem) {
  // The shipped tables with a sound folder that lacks every clip but one.
  TempDir temp("seasons-sound-check");
  const auto& dir = temp.path();
  std::filesystem::create_directories(dir / "sound");
  // With no options given, copy takes the files directly inside the folder but does not descend
  // into subfolders.
  std::filesystem::copy(platform::AssetDir() / "tables", dir / "tables");
  std::filesystem::copy_file(platform::AssetDir() / "sound" / "pick.wav",
                             dir / "sound" / "pick.wav");
  // Runs the validator on a whole asset folder instead of on parsed tables, so the clips on disk
  // are compared with the sounds that are played.
  ValidationReport report = AssetValidator::Run(dir);
  EXPECT_TRUE(Has(report.problems, "sound/door.wav", "the game plays 'door' but there is no clip"))
      << Dump(report.problems);
  // The one clip that was copied must not be reported, which shows that the check looks at each
  // name and not just at the folder.
  EXPECT_FALSE(Has(report.problems, "sound/pick.wav", "no clip"));
}

}  // namespace

// Rows that load but cannot play as written: each case is a small set of tables, the problem it
// must raise (file, row, fragment) and a fragment its good twin must not raise.
TEST_F(AssetValidatorTest, RowsThatCannotPlayAsWrittenAreNamed) {
  // The text of each table starts with its header as row 1, so a bad first entry is on row 2 and
  // its good twin, where there is one, on row 3.
  const struct {
    // Maps a table name, without its ending, to the full text of that table.
    std::map<std::string, std::string> tables;
    const char* file;
    // The row the problem must name; 0 is for one that belongs to no single row, such as a gap
    // between upgrade levels.
    int row;
    const char* fragment;
  } cases[] = {
      {{{"Item", "id\tname\ttype\n2axe\tAxe\ttool\naxe_2\tAxe\ttool\n"}},
       "Item.tsv",
       2,
       "'2axe' is not a plain id"},
      {{{"Item",
         "id\tname\ttype\teffect\tcanuse\nstew\tStew\tfood\t0\ttrue\n"
         "soup\tSoup\tfood\tfull:5\ttrue\n"}},
       "Item.tsv",
       2,
       "food (stew) without an effect"},
      {{{"Item", "id\tname\ttype\tcanuse\tupgrade\nbook\tBook\tspecial\ttrue\t0\n"}},
       "Item.tsv",
       2,
       "a special item raises a skill; book names none"},
      {{{"Item", "id\tname\ttype\teffect\nberry\tBerry\tfood\tfull:1\n"}},
       "Item.tsv",
       2,
       "berry is used from the bag but has no use button"},
      {{{"Item", "id\tname\ttype\tcanuse\nenergyBall\tBall\tart\ttrue\n"}},
       "Item.tsv",
       2,
       "energyBall repairs: it needs durablerec"},
      {{{"Item", "id\tname\ttype\nwood\tWood\tart\n"},
        {"Building", "id\tname\trequire\nhut\tHut\twood:0\nshed\tShed\twood:2\n"}},
       "Building.tsv",
       2,
       "wood has the amount 0"},
      {{{"Item", "id\tname\ttype\nwood\tWood\tart\n"},
        {"MakeTable", "id\trequire\nplank\twood:1\nwood\twood:1\n"}},
       "MakeTable.tsv",
       2,
       "the recipe plank makes no item"},
      {{{"ScienceTable", "id\tname\ttype\nfast\tFast\tquick\nkey\tKey\tunlock\n"}},
       "ScienceTable.tsv",
       2,
       "research type 'quick' is none the rules read"},
      {{{"Building", "id\tname\nwell\tWell\n"},
        {"BuildingUpdate", "id\tlevel\tbuilding\nw1\t1\twell\nw3\t3\twell\n"}},
       "BuildingUpdate.tsv",
       0,
       "well has level 3 but no level 2"},
      {{{"Item", "id\tname\ttype\na\tA\tart\nb\tB\tart\nc\tC\tfood\n"},
        {"Cook", "id\titemid\trequire\n1\tc\ta,a\n2\tc\ta,b\n3\tc\tb,a\n"}},
       "Cook.tsv",
       2,
       "two different ingredients"},
      {{{"Item", "id\tname\ttype\na\tA\tart\nb\tB\tart\nc\tC\tfood\n"},
        {"Cook", "id\titemid\trequire\n1\tc\ta,b\n2\tc\tb,a\n"}},
       "Cook.tsv",
       3,
       "already make the recipe of row 2"},
      {{{"Item", "id\tname\ttype\nwheat\tWheat\tart\n"},
        {"Crop", "id\ttimemax\titemget\titemamount\n1\t0\twheat\t2\n2\t3\twheat\t2\n"}},
       "Crop.tsv",
       2,
       "timemax must be above 0"},
      {{{"Item", "id\tname\ttype\nmeat\tMeat\tart\n"},
        {"Trap", "id\titemget\tchance\n1\tmeat:1\t0\n2\tmeat:1\t0.5\n"}},
       "Trap.tsv",
       2,
       "a trap that never catches"},
      {{{"Item", "id\tname\ttype\tdurable\naxe\tAxe\ttool\t50\n"},
        {"Place", "id\tname\nwood\tWood\n"},
        {"PlaceResource",
         "id\tplace\tname\trequire\tinitamount\n"
         "tree\twood\tTree\taxe:2\t3\nbush\twood\tBush\taxe:1\t3\n"}},
       "PlaceResource.tsv",
       2,
       "the tool axe is asked 2 times"},
      {{{"Place", "id\tname\nwood\tWood\n"},
        {"PlaceResource", "id\tplace\tname\tinitamount\ntree\twood\tTree\t0\n"}},
       "PlaceResource.tsv",
       2,
       "initamount must be above 0"},
      {{{"Dungeon", "id\tdungeontype\tlevel\tmst\n1\t0\t0\t0\n"}},
       "Dungeon.tsv",
       2,
       "a layer needs monsters"},
      {{{"Skill", "id\tname\tbuff\nweak\tWeak\t-0.5\nstrong\tStrong\t0.5\n"}},
       "Skill.tsv",
       2,
       "a negative buff"},
      {{{"Item", "id\tname\ttype\nwood\tWood\tart\n"},
        {"Trade", "id\tgive\tmax\nnone\twood\t0\nsome\twood\t3\n"}},
       "Trade.tsv",
       2,
       "an offer of nothing"},
      {{{"Mission", "id\tname\tquesttype\nlost\tLost\t9\n"}},
       "Mission.tsv",
       2,
       "lost opens places but names none"},
      {{{"Mission", "id\tname\tquesttype\nbeg\tBeg\t3\n"}},
       "Mission.tsv",
       2,
       "beg asks for things but wants nothing"},
      {{{"Mission", "id\tname\tquesttype\nprize\tPrize\t8\n"}},
       "Mission.tsv",
       2,
       "prize rewards but gives nothing"},
  };
  for (const auto& c : cases) {
    // Whether loading was clean is not asserted here; its summary is printed along with a failed
    // expectation.
    auto out = TableLoader::FromTexts(c.tables);
    std::vector<TableProblem> p;
    AssetValidator::CheckContent(*out.tables, p);
    EXPECT_TRUE(Has(p, c.file, c.fragment, c.row)) << c.fragment << "\n"
                                                   << out.result.Summary() << "\n"
                                                   << Dump(p);
    // The good twin on the row below (where there is one) raises nothing in that column.
    auto hit = std::find_if(p.begin(), p.end(), [&](const TableProblem& problem) {
      // The same match as in Has, repeated to get hold of the problem itself, since its column is
      // needed below.
      return problem.file == c.file && problem.row == c.row &&
             problem.message.find(c.fragment) != std::string::npos;
    });
    // A case with row 0 has no neighbour to compare, and one whose problem was not found has
    // already failed above.
    if (c.row > 0 && hit != p.end()) {
      for (const auto& problem : p) {
        // Only the column of the expected problem counts. These tables hold the bare minimum, so
        // the twin may be flagged in another column without failing the case.
        if (problem.file == c.file && problem.row == c.row + 1 && problem.column == hit->column) {
          // Records the failure and carries on, so one run shows every case that goes wrong.
          ADD_FAILURE() << c.fragment << ": the good row " << c.row + 1
                        << " is flagged too: " << problem.ToString();
        }
      }
    }
  }
}

TEST_F(LanguageCheckTest, KeysOutOfOrderAndEmptyTextsAreProblems) {
  Write("Chinese", "first = 一\nsecond = 二\n");
  Write("ChineseT", "first = 一\nsecond = 二\n");
  // The same two keys as in Chinese, swapped; nothing is missing, so the order is the one thing
  // wrong with them.
  Write("English", "second = two\nfirst = one\n");
  Write("Spanish", "first = uno\nsecond =\n");
  ValidationReport report;
  AssetValidator::CheckLanguages(dir_, nullptr, {}, report);
  const auto& p = report.problems;
  // The message names second, the first key found out of its place.
  EXPECT_TRUE(Has(p, "lang/English.txt", "keys are not in the order of lang/Chinese.txt: 'second'"))
      << Dump(p);
  EXPECT_FALSE(Has(p, "lang/ChineseT.txt", "order"));
  // An empty text still holds its key's place, so Spanish is in order and is reported for the
  // missing text alone.
  EXPECT_FALSE(Has(p, "lang/Spanish.txt", "order"));
  EXPECT_TRUE(Has(p, "lang/Spanish.txt", "key 'second' has no text"));
  EXPECT_FALSE(Has(p, "lang/English.txt", "has no text"));
}
