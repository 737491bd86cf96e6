/*
 * Drives the save store through its public interface and, for the SQLite one, also through its
 * file on disk. A contract suite runs the same checks against the in-memory and the SQLite store.
 * The SQLite tests then share one pattern: save into a file in a temporary directory, often close,
 * reopen or alter that file with raw SQL, and check what a store reads back. One test kills a
 * writing child process again and again to check that a commit is all or nothing. The last group
 * goes through the context instead, checking how settings are parsed and which store ends up
 * registered.
 */
#include "platform/save_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "platform/app_context.h"
#include "platform/save_store_sqlite.h"
#include "support/fixture_dir.h"
#include "support/save_store_helpers.h"
#include "support/temp_dir.h"
#include "support/test_context.h"

namespace fs = std::filesystem;
using platform::RootState;
using platform::SaveValues;
using platform::SqliteSaveStore;
using platform::SqliteSaveStoreOptions;
using platform::WriteMode;
using test_support::Commit;
using test_support::OpenOrFail;
using test_support::RawSql;
using test_support::StoreOptions;

namespace {

// A file that cannot be opened yields an empty string rather than an error, so a caller may ask
// for a file that may not exist, such as a "-wal" file next to a database.
std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// --- the contract, for both stores -------------------------------------------------------------

class SaveStoreContract : public ::testing::TestWithParam<std::string> {
 protected:
  // Runs before each test of the suite, so each starts from an empty store. Any parameter other
  // than "memory" selects the SQLite store, so a third store needs its own branch here as well as
  // a new value in the instantiation.
  void SetUp() override {
    if (GetParam() == "memory") {
      store_ = std::make_unique<platform::MemorySaveStore>();
    } else {
      store_ = OpenOrFail(StoreOptions(dir_.path() / "saves.db"));
    }
  }
  // Declared before store_ because members are destroyed in reverse order: the store closes its
  // database before the directory object goes away.
  TempDir dir_;
  std::unique_ptr<platform::ISaveStore> store_;
};

TEST_P(SaveStoreContract, MissingRootHasNoKeys) {
  EXPECT_FALSE(store_->Exists("archive0"));
  platform::SaveReader r = store_->Reader("archive0");
  EXPECT_EQ(r.state(), RootState::kMissing);
  EXPECT_FALSE(r.TryReadText("save:0bag"));
  // The fallback is true so that a fallback can be told from a stored or default-constructed
  // false.
  EXPECT_TRUE(r.ReadBool("gooutsavegame", true));
}

TEST_P(SaveStoreContract, EmptyCommitMakesTheRootExist) {
  // Existing and having keys are separate facts: a commit with no writes still creates the root,
  // which then reads as kReadable with no values instead of kMissing.
  ASSERT_TRUE(store_->Writer("archive3").Commit());
  EXPECT_TRUE(store_->Exists("archive3"));
  EXPECT_EQ(store_->Reader("archive3").state(), RootState::kReadable);
  EXPECT_TRUE(store_->Reader("archive3").values().empty());
}

TEST_P(SaveStoreContract, UnwrittenKeysKeepTheirValuesAndKindsStayApart) {
  Commit(*store_, "archiveroot",
         {{"archive0", std::string("[Spring] day 3")}, {"gooutsavegame", false}});
  // The second commit names just "archive1", so the other two keys have to come through from the
  // first: a commit merges into the root and does not replace it.
  Commit(*store_, "archiveroot", {{"archive1", std::string("")}});
  platform::SaveReader r = store_->Reader("archiveroot");
  EXPECT_EQ(r.TryReadText("archive0"), "[Spring] day 3");
  // An empty text counts as a stored value. TryReadText returns something that can be
  // empty-handed, and that state would not compare equal to "".
  EXPECT_EQ(r.TryReadText("archive1"), "");
  EXPECT_FALSE(r.ReadBool("gooutsavegame", true));
  // A text is not a boolean and a boolean is not a text.
  EXPECT_FALSE(r.TryReadText("gooutsavegame"));
  // "archive0" holds a text, so ReadBool gives back its fallback. Above, the stored false has to
  // win over the same fallback.
  EXPECT_TRUE(r.ReadBool("archive0", true));
  EXPECT_TRUE(r.Exists("archive1"));
}

TEST_P(SaveStoreContract, RootsAreKeptApartAndDeleteRemovesOnlyOne) {
  Commit(*store_, "archive0", {{"save:0bag", std::string("axe:1,")}});
  Commit(*store_, "archive1", {{"save:1bag", std::string("wood:9,")}});
  ASSERT_TRUE(store_->Delete("archive0"));
  EXPECT_FALSE(store_->Exists("archive0"));
  EXPECT_FALSE(store_->Reader("archive0").TryReadText("save:0bag"));
  EXPECT_EQ(store_->Reader("archive1").TryReadText("save:1bag"), "wood:9,");
  // Checks that the deleted root's key did not turn up under the other root, which a store keyed
  // by key name alone could get wrong.
  EXPECT_FALSE(store_->Reader("archive1").TryReadText("save:0bag"));
}

TEST_P(SaveStoreContract, TextsKeepEveryByte) {
  // The length 3 is needed because building the string from the bare literal would stop at the NUL
  // and keep just "a". The rest adds multi-byte UTF-8, quotes, SQL comment marks, separators and a
  // newline, 20 bytes in all, so a store that escapes, splits or trims texts fails the comparison.
  std::string odd = std::string("a\0b", 3) + "\xe6\x95\xb0\xe6\x8d\xae'\";--%&#@|\n";
  Commit(*store_, "x", {{"k", odd}, {"", std::string("empty key")}});
  EXPECT_EQ(store_->Reader("x").TryReadText("k"), odd);
  EXPECT_EQ(store_->Reader("x").TryReadText(""), "empty key");
}

INSTANTIATE_TEST_SUITE_P(Stores, SaveStoreContract, ::testing::Values("memory", "sqlite"));

// --- the database --------------------------------------------------------------------------------

TEST(SqliteSaveStore, RootsSurviveReopeningAndAreNotStoredInTheClear) {
  TempDir dir;
  fs::path file = dir.path() / "saves.db";
  {
    auto store = OpenOrFail(StoreOptions(file));
    Commit(*store, "archive2", {{"save:2bag", std::string("PLAINTEXT-MARKER-axe:1,")}});
  }
  auto store = OpenOrFail(StoreOptions(file));
  EXPECT_EQ(store->Reader("archive2").TryReadText("save:2bag"), "PLAINTEXT-MARKER-axe:1,");
  // Recent writes of a SQLite database in WAL mode can sit in the "-wal" file until a checkpoint,
  // so both files are searched. Looking at the main file alone could miss plain text that is on
  // disk.
  std::string bytes = FileBytes(file) + FileBytes(file.string() + "-wal");
  EXPECT_EQ(bytes.find("PLAINTEXT-MARKER"), std::string::npos);
  // Key names have to be hidden too, not just the values.
  EXPECT_EQ(bytes.find("save:2bag"), std::string::npos);
}

// A file sealed by an earlier version of the game (tests/fixtures/saves/sealed-v1.db: default
// password, 1000 rounds) still opens, and a save over it reads back: the key derivation and the
// sealing must not change under saves that are already on players' disks.
TEST(SqliteSaveStore, AFileSealedByAnEarlierVersionStillOpens) {
  TempDir dir;
  fs::path file = dir.path() / "saves.db";
  // Works on a copy, because the commit below writes to the file and the fixture must stay as it
  // is for the next run.
  fs::copy_file(fs::path(SEASONS_TEST_FIXTURES) / "saves" / "sealed-v1.db", file);
  // Built by hand with just the file set, not through StoreOptions, so the password is the store's
  // own default, the one the fixture was sealed with.
  platform::SqliteSaveStoreOptions options;
  options.file = file;
  std::string error;
  auto store = platform::SqliteSaveStore::Open(options, &error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->kdfIterations(), 1000);
  EXPECT_EQ(store->OpenProblem(), "");
  platform::SaveReader slot = store->Reader("archive0");
  ASSERT_FALSE(slot.damaged()) << slot.problem();
  EXPECT_EQ(slot.TryReadText("day"), "214");
  EXPECT_EQ(slot.TryReadText("bag"), "wood:3,iron:2");
  EXPECT_TRUE(slot.ReadBool("lock", false));
  EXPECT_EQ(store->Reader("archiveroot").TryReadText("title0"), "[Gen 4]Day 214");
  Commit(*store, "archive0", {{"day", std::string("215")}});
  // Released first because the assignment below evaluates Open before it drops the old store;
  // without this, two stores would have the file open at once.
  store.reset();
  store = platform::SqliteSaveStore::Open(options, &error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->Reader("archive0").TryReadText("day"), "215");
  EXPECT_EQ(store->Reader("archive0").TryReadText("bag"), "wood:3,iron:2");
}

// A file of the second layout (tests/fixtures/saves/sealed-v2.db: default password, 1000 rounds;
// "archive0" kept among two earlier saves, "archive1" a root of its own) reads as it is, and moves
// over to sections on its first save: its earlier saves stay readable and the file's layout
// number says 3 (a game that knows only the first two layouts then refuses it).
TEST(SqliteSaveStore, AFileOfTheSecondLayoutOpensAndMovesOverOnItsFirstSave) {
  TempDir dir;
  fs::path file = dir.path() / "saves.db";
  fs::copy_file(fs::path(SEASONS_TEST_FIXTURES) / "saves" / "sealed-v2.db", file);
  auto store = OpenOrFail(StoreOptions(file));
  ASSERT_TRUE(store);
  // A missing key becomes "(none)", so it shows up in the failed comparison instead of
  // dereferencing the end iterator. A value that is not a text makes std::get throw.
  auto text = [](const platform::RootLoad& load, const char* key) {
    auto it = load.values.find(key);
    return it == load.values.end() ? std::string("(none)") : std::get<std::string>(it->second);
  };
  // Expects the days newest first, the order Versions returns. ASSERT leaves just this lambda, so
  // the test goes on after a failed check but is still marked as failed.
  auto check = [&](platform::SqliteSaveStore& s, std::vector<std::string> earlierDays) {
    auto versions = s.Versions("archive0");
    ASSERT_EQ(versions.size(), earlierDays.size());
    for (size_t i = 0; i < versions.size(); ++i) {
      platform::RootLoad kept = s.LoadVersion("archive0", versions[i].id);
      ASSERT_EQ(kept.state, RootState::kReadable) << kept.problem;
      EXPECT_EQ(text(kept, "day"), earlierDays[i]);
    }
    EXPECT_EQ(s.Reader("archive1").TryReadText("day"), "7");
  };
  EXPECT_EQ(store->Reader("archive0").TryReadText("day"), "214");
  EXPECT_EQ(store->Reader("archive0").TryReadText("bag"), "wood:3,iron:2");
  EXPECT_TRUE(store->Reader("archive0").ReadBool("lock"));
  EXPECT_EQ(store->Reader("archiveroot").TryReadText("title0"), "[Gen 4]Day 214");
  check(*store, {"213", "212"});

  // The 3 is the number of earlier saves to keep. The file starts at day 214 with 213 and 212
  // behind it. This save makes the list 214, 213, 212; the next one adds the first day-215 save in
  // front and drops 212, which gives the 215, 214, 213 checked at the end.
  ASSERT_TRUE(store->ApplyAll({platform::RootChanges{
      "archive0", {{"day", std::string("215")}}, WriteMode::kKeepExisting, 3}}));
  ASSERT_TRUE(store->ApplyAll({platform::RootChanges{
      "archive0", {{"bag", std::string("wood:4")}}, WriteMode::kKeepExisting, 3}}));
  store.reset();
  EXPECT_EQ(test_support::RawColumn(file, "SELECT value FROM store_meta WHERE name = 'schema'"),
            std::vector<std::string>{"3"});
  store = OpenOrFail(StoreOptions(file));
  ASSERT_TRUE(store);
  platform::SaveReader slot = store->Reader("archive0");
  ASSERT_FALSE(slot.damaged()) << slot.problem();
  EXPECT_EQ(slot.TryReadText("day"), "215");
  EXPECT_EQ(slot.TryReadText("bag"), "wood:4");
  EXPECT_TRUE(slot.ReadBool("lock"));
  check(*store, {"215", "214", "213"});
}

// A slot kept with its earlier saves is stored in sections: no section row can be put in place
// of another, from another slot or from another save of the same slot, and the slot's earlier
// saves (which do not share the row) still read, so a damaged slot still has its newest backup.
TEST(SqliteSaveStore, SectionRowsCannotBeSwappedBetweenSavesOrSlots) {
  // Spliced into the statements as a subquery, so SQLite picks the row when the statement runs.
  // The highest id is the section row written last for archive0, which belongs to its newest save.
  const char* newestRow = "(SELECT max(id) FROM root_sections WHERE root = 'archive0')";
  // Each of the first three statements copies salt, nonce, tag and sealed together from a row that
  // is valid where it stands, and the fourth moves a row without touching its bytes. The four
  // columns therefore still match each other, and the swap can be noticed only if the seal also
  // depends on where the row belongs.
  const std::vector<std::pair<const char*, std::string>> swaps = {
      {"a row of another slot",
       std::string("UPDATE root_sections SET (salt, nonce, tag, sealed) = (SELECT salt, nonce, "
                   "tag, sealed FROM root_sections WHERE root = 'archive1' ORDER BY id DESC "
                   "LIMIT 1) WHERE id = ") +
           newestRow},
      {"a row of an earlier save of the slot",
       std::string("UPDATE root_sections SET (salt, nonce, tag, sealed) = (SELECT salt, nonce, "
                   "tag, sealed FROM root_sections WHERE root = 'archive0' AND id < ") +
           newestRow + " ORDER BY id DESC LIMIT 1) WHERE id = " + newestRow},
      {"the list of another slot",
       "UPDATE root_versions SET (salt, nonce, tag, sealed) = (SELECT salt, nonce, tag, sealed "
       "FROM root_versions WHERE root = 'archive1' ORDER BY id DESC LIMIT 1) WHERE id = (SELECT "
       "max(id) FROM root_versions WHERE root = 'archive0')"},
      {"a row moved to another slot",
       std::string("UPDATE root_sections SET root = 'archive1' WHERE id = ") + newestRow},
  };
  // A new directory for each swap, so one statement's damage cannot hide or cause the result of
  // the next.
  for (const auto& [name, sql] : swaps) {
    TempDir dir;
    fs::path file = dir.path() / "saves.db";
    {
      auto store = OpenOrFail(StoreOptions(file));
      ASSERT_TRUE(store);
      // Day 3 ends up as the slot itself with days 2 and 1 as its earlier saves, which is why two
      // versions are expected below although up to three may be kept. Both slots are saved each
      // day, so each has rows for the other to be swapped with.
      for (int day = 1; day <= 3; ++day) {
        for (const char* root : {"archive0", "archive1"}) {
          ASSERT_TRUE(store->ApplyAll({platform::RootChanges{
              root,
              {{"day", std::to_string(day)}, {"bag", std::string(root) + ":axe"}},
              WriteMode::kKeepExisting,
              3}}));
        }
      }
    }
    RawSql(file, sql);
    auto store = OpenOrFail(StoreOptions(file));
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Load("archive0").state, RootState::kDamaged) << name;
    auto versions = store->Versions("archive0");
    ASSERT_EQ(versions.size(), 2u) << name;
    // Index 0 is the newest earlier save, day 2. It must load although the slot in front of it is
    // damaged.
    platform::RootLoad backup = store->LoadVersion("archive0", versions[0].id);
    ASSERT_EQ(backup.state, RootState::kReadable) << name << ": " << backup.problem;
    EXPECT_EQ(backup.values.at("day"), platform::SaveValue(std::string("2"))) << name;
  }
}

// A damaged list of a dropped save that names another slot's section row does not hand that row
// to the next save: the other slot and its earlier saves read on, and so does the saved slot.
TEST(SqliteSaveStore, ADroppedSaveNamingAnotherSlotsRowLeavesThatRowAlone) {
  TempDir dir;
  fs::path file = dir.path() / "saves.db";
  // Both values depend on the day: day 1 fills the book with 'b', day 2 with 'c'. No value is the
  // same in two saves of a slot, so a save has nothing unchanged to take over from the one before.
  auto save = [](SqliteSaveStore& store, const char* root, int day) {
    ASSERT_TRUE(store.ApplyAll({platform::RootChanges{
        root,
        {{"day", std::to_string(day)}, {"book", std::string(500, static_cast<char>('a' + day))}},
        WriteMode::kKeepExisting,
        3}}));
  };
  {
    auto store = OpenOrFail(StoreOptions(file));
    ASSERT_TRUE(store);
    for (int day = 1; day <= 3; ++day) save(*store, "archive1", day);
    // Four saves fill archive0 up: day 4 is the slot, and days 3, 2 and 1 are the three earlier
    // saves allowed. The save of day 5 further down therefore has to drop day 1, the one damaged
    // in between.
    for (int day = 1; day <= 4; ++day) save(*store, "archive0", day);
  }
  // The oldest save of archive0 (the next save drops it) names archive1's newest row instead of
  // its own (one row id, under 128: a one-byte varint after the u32 count).
  const std::string other =
      test_support::RawColumn(file, "SELECT max(id) FROM root_sections WHERE root = 'archive1'")
          .at(0);
  ASSERT_LT(std::stoi(other), 128);
  // Overwrites the first five bytes and keeps the length: four bytes for a count of 1, then one
  // byte for the row id, then the old bytes from the sixth on, as substr counts from 1. With row
  // id 3 the start becomes 01 00 00 00 03. An id of 128 or more would make char() produce two
  // bytes and shift everything after it, hence the check above.
  test_support::RawSql(file, "UPDATE root_versions SET sealed = x'01000000' || CAST(char(" + other +
                                 ") AS BLOB) || substr(sealed, 6) WHERE id = (SELECT min(id) FROM "
                                 "root_versions WHERE root = 'archive0')");
  auto store = OpenOrFail(StoreOptions(file));
  ASSERT_TRUE(store);
  // This save drops the altered list, and with it the rows it may take to be its own. Deleting by
  // the named id without checking the owner would remove archive1's newest row.
  save(*store, "archive0", 5);
  store = OpenOrFail(StoreOptions(file));
  ASSERT_TRUE(store);
  platform::RootLoad slot = store->Load("archive0");
  ASSERT_EQ(slot.state, RootState::kReadable) << slot.problem;
  EXPECT_EQ(slot.values.at("day"), platform::SaveValue(std::string("5")));
  platform::RootLoad neighbour = store->Load("archive1");
  ASSERT_EQ(neighbour.state, RootState::kReadable) << neighbour.problem;
  EXPECT_EQ(neighbour.values.at("day"), platform::SaveValue(std::string("3")));
  for (const auto& v : store->Versions("archive1")) {
    platform::RootLoad kept = store->LoadVersion("archive1", v.id);
    EXPECT_EQ(kept.state, RootState::kReadable) << kept.problem;
  }
}

// A save writes only the keys that changed; the section rows go with the last kept save that
// names them, and every kept save, restored or not, reads back as it was saved.
TEST(SqliteSaveStore, SectionRowsGoWithTheLastSaveThatNamesThem) {
  TempDir dir;
  fs::path file = dir.path() / "saves.db";
  auto store = OpenOrFail(StoreOptions(file));
  ASSERT_TRUE(store);
  // The keys change at different rates: hour on each save, bag on each fifth, lock around
  // multiples of 7, book not at all. Going from 14 to 15, bag turns from axe:2 to axe:3 and lock
  // from true to false, while the book stays.
  auto save = [&](int hour, int keep = 3) {
    SaveValues values{{"hour", std::to_string(hour)},
                      {"bag", "axe:" + std::to_string(hour / 5)},
                      {"book", std::string(3000, 'b')},
                      {"lock", hour % 7 == 0}};
    return store->ApplyAll(
        {platform::RootChanges{"archive0", values, WriteMode::kKeepExisting, keep}});
  };
  // Counts in the file itself, since the store's own answers would not show rows left behind that
  // no save names any more.
  auto rows = [&] {
    return test_support::RawColumn(file, "SELECT id FROM root_sections WHERE root = 'archive0'")
        .size();
  };
  // Uses EXPECT because ASSERT works only in functions that return nothing. A load without the key
  // gives an empty string, which matches no hour.
  auto hourOf = [&](const platform::RootLoad& load) {
    EXPECT_EQ(load.state, RootState::kReadable) << load.problem;
    auto it = load.values.find("hour");
    return it == load.values.end() ? std::string() : std::get<std::string>(it->second);
  };
  auto sealedBytes = [&] {
    size_t n = 0;
    for (const std::string& b :
         test_support::RawColumn(file, "SELECT sealed FROM root_sections WHERE root = 'archive0'"))
      n += b.size();
    return n;
  };
  ASSERT_TRUE(save(0));
  // The size after one full save, book included. The limit below allows 1000 bytes on top, while a
  // second copy of the book at its full length would add 3000.
  const size_t whole = sealedBytes();
  for (int hour = 1; hour <= 30; ++hour) ASSERT_TRUE(save(hour));
  // The book is sealed once, not once a save.
  EXPECT_LT(sealedBytes(), whole + 1000);
  // After 31 saves the number of rows must still be bounded by the four saves that remain, the
  // slot and three earlier ones, and not grow with the number of saves made.
  EXPECT_LE(rows(), 6u);
  EXPECT_EQ(store->Reader("archive0").TryReadText("hour"), "30");
  auto versions = store->Versions("archive0");
  ASSERT_EQ(versions.size(), 3u);
  // The slot is hour 30, so the versions are 29, 28 and 27 for indexes 0, 1 and 2.
  for (size_t i = 0; i < versions.size(); ++i)
    EXPECT_EQ(hourOf(store->LoadVersion("archive0", versions[i].id)), std::to_string(29 - i));

  // Put the oldest back: it becomes the slot, the save it replaces is kept.
  ASSERT_TRUE(store->ApplyAll(
      {platform::RootChanges{"archive0", {}, WriteMode::kKeepExisting, 3, versions[2].id}}));
  // The change carried no values, only the id of the oldest version as its last field, so the hour
  // can have come only from that version.
  EXPECT_EQ(store->Reader("archive0").TryReadText("hour"), "27");
  // The versions are ordered by when a save was replaced, not by hour. The slot was 27 with 30 and
  // 29 behind it; saving 31 puts 27 in front, and the limit of three leaves 27, 30, 29, with 28
  // gone.
  ASSERT_TRUE(save(31));
  store = OpenOrFail(StoreOptions(file));
  ASSERT_TRUE(store);
  EXPECT_EQ(store->Reader("archive0").TryReadText("hour"), "31");
  EXPECT_EQ(store->Reader("archive0").TryReadText("book"), std::string(3000, 'b'));
  versions = store->Versions("archive0");
  ASSERT_EQ(versions.size(), 3u);
  EXPECT_EQ(hourOf(store->LoadVersion("archive0", versions[0].id)), "27");
  EXPECT_EQ(hourOf(store->LoadVersion("archive0", versions[1].id)), "30");
  EXPECT_EQ(hourOf(store->LoadVersion("archive0", versions[2].id)), "29");

  // Deleted, the slot takes its own list; its earlier saves keep the rows they name.
  ASSERT_TRUE(store->Delete("archive0"));
  for (const auto& v : store->Versions("archive0"))
    EXPECT_EQ(store->LoadVersion("archive0", v.id).state, RootState::kReadable);
  // Saved again keeping one earlier save: the rows only the dropped saves named go.
  ASSERT_TRUE(save(40, 1));
  // Saving 40 finds the slot deleted, so there is no current save for it to push back. Only this
  // second save makes 40 an earlier one, and with a limit of one it is the only one left.
  ASSERT_TRUE(save(41, 1));
  EXPECT_EQ(store->Versions("archive0").size(), 1u);
  // Hours 40 and 41 share everything but the hour: bag is axe:8 for both, lock is false for both
  // and the book is constant. The two saves can therefore share rows, and few are needed.
  EXPECT_LE(rows(), 3u);
  EXPECT_EQ(hourOf(store->LoadVersion("archive0", store->Versions("archive0")[0].id)), "40");
  // Saved keeping none, the slot leaves the versions; the one earlier save stays readable.
  ASSERT_TRUE(save(42, 0));
  // With a limit of 0 the save of hour 41 is replaced without being kept, so the earlier save is
  // still 40 and not 41.
  EXPECT_EQ(store->Reader("archive0").TryReadText("hour"), "42");
  ASSERT_EQ(store->Versions("archive0").size(), 1u);
  EXPECT_EQ(hourOf(store->LoadVersion("archive0", store->Versions("archive0")[0].id)), "40");
}

TEST(SqliteSaveStore, EveryCommitSealsWithAFreshNonce) {
  TempDir dir;
  fs::path file = dir.path() / "saves.db";
  auto store = OpenOrFail(StoreOptions(file));
  // Reads the row through a connection of its own, so it sees what is stored and not what the
  // store would decrypt. The result is the nonce followed by the sealed bytes, or an empty string
  // when there is no row, which is why the first result is checked for being empty.
  auto sealedRow = [&] {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT nonce || sealed FROM roots WHERE name = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, "r", 1, SQLITE_STATIC);
    std::string row;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      // Copied here because the blob pointer is valid only until the statement is stepped again or
      // finalized. The statement in turn has to be finalized before the close, as sqlite3_close
      // refuses while one is still open.
      row.assign(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                 sqlite3_column_bytes(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return row;
  };
  Commit(*store, "r", {{"k", std::string("same")}});
  std::string first = sealedRow();
  ASSERT_FALSE(first.empty());
  // Nothing changed: nothing is sealed again (so no nonce is ever used twice either).
  Commit(*store, "r", {{"k", std::string("same")}});
  EXPECT_EQ(sealedRow(), first);
  // A change, and the change undone: each a fresh seal, never the first one's bytes again.
  Commit(*store, "r", {{"k", std::string("other")}});
  std::string second = sealedRow();
  Commit(*store, "r", {{"k", std::string("same")}});
  std::string third = sealedRow();
  EXPECT_NE(first, second);
  // First and third seal the same text, so equal bytes here would mean that the seal depends on
  // the contents alone.
  EXPECT_NE(first, third);
  EXPECT_NE(second, third);
  EXPECT_NE(first.substr(0, 12), third.substr(0, 12));  // the nonce itself
}

TEST(SqliteSaveStore, WrongPasswordReadsNothingWritesNothingAndSaysWhy) {
  TempDir dir;
  fs::path file = dir.path() / "saves.db";
  {
    auto store = OpenOrFail(StoreOptions(file, "mzqt"));
    Commit(*store, "archive0", {{"save:0bag", std::string("axe:1,")}});
  }
  {
    auto store = OpenOrFail(StoreOptions(file, "other"));
    // Opening with another password succeeds; the mismatch is reported through OpenProblem, so a
    // caller that checks only the result of opening does not learn of it.
    EXPECT_NE(store->OpenProblem().find("password"), std::string::npos);
    EXPECT_TRUE(store->Exists("archive0"));
    platform::SaveReader r = store->Reader("archive0");
    EXPECT_EQ(r.state(), RootState::kDamaged);
    EXPECT_FALSE(r.TryReadText("save:0bag"));
    // Even the mode that may overwrite damaged roots is refused. The root merely looks damaged
    // under this password, and replacing it would destroy a good save.
    EXPECT_FALSE(store->Writer("archive0", WriteMode::kReplaceDamaged).Commit());
    // A new name is refused as well, otherwise one file would hold roots sealed under two
    // passwords.
    EXPECT_FALSE(store->Writer("archive4").Commit());
    EXPECT_FALSE(store->Delete("archive0"));
  }
  auto store = OpenOrFail(StoreOptions(file, "mzqt"));
  EXPECT_EQ(store->OpenProblem(), "");
  // Opened again with the first password, the file shows that the refused commits and the refused
  // delete changed nothing.
  EXPECT_EQ(store->Reader("archive0").TryReadText("save:0bag"), "axe:1,");
  EXPECT_FALSE(store->Exists("archive4"));
}

// Damaging one root's bytes, or moving a sealed root under another name, makes only that root
// unreadable; it is kept until a writer that was told to replace it commits.
class DamagedRoot : public ::testing::TestWithParam<const char*> {};

TEST_P(DamagedRoot, IsReportedKeptAndOnlyReplacedOnRequest) {
  TempDir dir;
  fs::path file = dir.path() / "saves.db";
  auto store = OpenOrFail(StoreOptions(file));
  Commit(*store, "archive1", {{"save:1bag", std::string("axe:1,")}});
  Commit(*store, "archive2", {{"save:2bag", std::string("wood:3,")}});
  // The row is changed while the store is open, and the reader below must notice, so an answer
  // from a copy held in memory would fail the test. The first name is bound to ?1, the root to
  // damage, the second to ?2, the root to copy from.
  RawSql(file, GetParam(), {"archive1", "archive2"});

  platform::SaveReader r = store->Reader("archive1");
  EXPECT_EQ(r.state(), RootState::kDamaged);
  EXPECT_FALSE(r.problem().empty());
  EXPECT_EQ(store->Reader("archive2").TryReadText("save:2bag"), "wood:3,");

  platform::SaveWriter keep = store->Writer("archive1");
  keep.Write("save:1bag", "stone:1,");
  // The writer has the default mode. The refusal has to name the root, and the read after it shows
  // that the damaged bytes were not replaced on the way.
  platform::SaveResult refused = keep.Commit();
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.message.find("archive1"), std::string::npos);
  EXPECT_EQ(store->Reader("archive1").state(), RootState::kDamaged);

  Commit(*store, "archive1", {{"save:1bag", std::string("stone:1,")}}, WriteMode::kReplaceDamaged);
  EXPECT_EQ(store->Reader("archive1").TryReadText("save:1bag"), "stone:1,");
}

// Each statement runs as a test of its own. A new one may change only the row of ?1, because the
// test also expects the other root to read as before.
INSTANTIATE_TEST_SUITE_P(
    Ways, DamagedRoot,
    ::testing::Values(
        // other ciphertext bytes (binding ?2 to a statement without it is harmless)
        "UPDATE roots SET sealed = zeroblob(length(sealed)) WHERE name = ?1",
        // a byte more
        "UPDATE roots SET sealed = sealed || x'00' WHERE name = ?1",
        // a different tag
        "UPDATE roots SET tag = zeroblob(16) WHERE name = ?1",
        // another root's sealed bytes moved under this name
        "UPDATE roots SET (salt, nonce, tag, sealed) = (SELECT salt, nonce, tag, sealed FROM roots "
        "WHERE name = ?2) WHERE name = ?1",
        // a truncated nonce
        "UPDATE roots SET nonce = substr(nonce, 1, 8) WHERE name = ?1"));

TEST(SqliteSaveStore, AFileThatIsNotADatabaseIsLeftAlone) {
  TempDir dir;
  fs::path file = dir.path() / "saves.db";
  std::string junk(8192, 'x');
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the store opens the file.
  std::ofstream(file, std::ios::binary) << junk;
  std::string error;
  EXPECT_FALSE(SqliteSaveStore::Open(StoreOptions(file), &error));
  EXPECT_NE(error.find(file.string()), std::string::npos);
  EXPECT_EQ(FileBytes(file), junk);
}

TEST(SqliteSaveStore, AnExistingDatabaseKeepsItsStretchCount) {
  TempDir dir;
  fs::path file = dir.path() / "saves.db";
  {
    auto store = OpenOrFail(StoreOptions(file, "mzqt", 1200));
    Commit(*store, "r", {{"k", std::string("v")}});
  }
  // The count stored in the file wins over the one asked for. Stretching the same password with
  // 5000 rounds would give another key, and the value sealed under 1200 could not be read.
  auto store = OpenOrFail(StoreOptions(file, "mzqt", 5000));
  EXPECT_EQ(store->kdfIterations(), 1200);
  EXPECT_EQ(store->Reader("r").TryReadText("k"), "v");
}

TEST(SqliteSaveStore, NamesThatLookLikeSqlAreJustNames) {
  TempDir dir;
  auto store = OpenOrFail(StoreOptions(dir.path() / "saves.db"));
  // If the name were pasted into a statement, its quote would end the literal and the rest would
  // drop the table. Writing, reading and deleting all receive it, and the other root has to
  // survive the delete.
  std::string name = "a'); DROP TABLE roots; --";
  Commit(*store, name, {{"k", std::string("v")}});
  Commit(*store, "archive0", {{"k", std::string("w")}});
  EXPECT_EQ(store->Reader(name).TryReadText("k"), "v");
  ASSERT_TRUE(store->Delete(name));
  EXPECT_EQ(store->Reader("archive0").TryReadText("k"), "w");
}

TEST(SqliteSaveStore, TheStretchCanRunOnAWorkerThreadFirst) {
  TempDir dir;
  auto store = OpenOrFail(StoreOptions(dir.path() / "saves.db", "worker-thread"));
  store->BeginKeyStretch();
  // The second call comes while the first stretch may still be running, and must not disturb it.
  // WaitForKey then has to report a usable key before the commit needs one.
  store->BeginKeyStretch();
  EXPECT_TRUE(store->WaitForKey());
  Commit(*store, "r", {{"k", std::string("v")}});
  EXPECT_EQ(store->Reader("r").TryReadText("k"), "v");
}

// A writer killed at any moment of its commit leaves the root as it was before that commit or
// as that commit made it; never a mix, and never older than the last commit it acknowledged.
TEST(SqliteSaveStore, AWriterKilledMidCommitLeavesTheOldOrTheNewRoot) {
  TempDir dir;
  fs::path file = dir.path() / "saves.db";
  // With 4000 bytes of padding per value, 48 keys make about 192 kB for each commit, which spreads
  // a commit over enough writes for a kill to land inside it.
  constexpr int kKeys = 48;
  const std::string padding(4000, '.');
  auto contents = [&](long generation) {
    SaveValues v;
    for (int k = 0; k < kKeys; ++k) {
      // The generation comes first, then '|': for generation 12 a value starts with "12|". Each
      // key carries it, so a root mixed from two commits shows up as differing numbers.
      v["save:0key" + std::to_string(k)] = std::to_string(generation) + "|" + padding;
    }
    return v;
  };
  // The generation every key of the root holds, or -1 when they disagree.
  auto generationOf = [&](platform::ISaveStore& store) -> long {
    platform::SaveReader r = store.Reader("archive0");
    if (r.state() != RootState::kReadable || r.values().size() != kKeys) return -1;
    // -2 means that no key has been looked at yet. It is not returned, because the size check
    // above ensures that the loop runs, and real generations start at 0, so neither negative value
    // can be taken for one.
    long seen = -2;
    for (const auto& [key, value] : r.values()) {
      const std::string& text = std::get<std::string>(value);
      long g = std::stol(text.substr(0, text.find('|')));
      if (seen != -2 && g != seen) return -1;
      seen = g;
    }
    return seen;
  };
  {
    // The block closes this store before the first fork. SQLite connections must not be carried
    // into a child process, so the parent holds none whenever it forks; the store opened at the
    // end of a round is gone before the next round starts.
    auto store = OpenOrFail(StoreOptions(file));
    Commit(*store, "archive0", contents(0));
  }

  // The fixed seed repeats the same delays on each run, though where a kill lands in the commit
  // still depends on timing.
  std::mt19937 rng(7);
  long generation = 0;
  for (int round = 0; round < 30; ++round) {
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(acks[0]);
      std::string error;
      auto store = SqliteSaveStore::Open(StoreOptions(file), &error);
      // The child leaves through _exit, which skips the exit handlers and stream buffers inherited
      // from the test process. The codes 2, 3 and 4 tell a failed open, commit or acknowledgement
      // apart in the status printed by the parent.
      if (!store) _exit(2);
      for (long g = generation + 1;; ++g) {
        platform::SaveWriter w = store->Writer("archive0");
        for (const auto& [k, v] : contents(g)) w.Write(k, std::get<std::string>(v));
        if (!w.Commit()) _exit(3);
        // Sent only after Commit has returned, so a number in the pipe stands for a finished
        // commit. The write is far below the size up to which pipe writes are atomic, so a kill
        // cannot leave half a number behind.
        if (write(acks[1], &g, sizeof g) != sizeof g) _exit(4);
      }
    }
    // The parent has to give up its own write end, or the loop that drains the pipe after the kill
    // would wait forever instead of reaching the end of the data.
    close(acks[1]);
    long acked = generation;
    long g = 0;
    // Blocks until the first commit is acknowledged, so the kill cannot come while the child is
    // still opening the store. A child that exits early closes the pipe, and the read then returns
    // 0 and fails the check.
    ASSERT_EQ(read(acks[0], &g, sizeof g), static_cast<ssize_t>(sizeof g))
        << "writer did not start";
    acked = g;
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Death by signal is the expected end. A normal exit means that the child failed by itself,
    // and the round would prove nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;
    while (read(acks[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g)) acked = g;
    close(acks[0]);

    auto store = OpenOrFail(StoreOptions(file));
    long found = generationOf(*store);
    // One generation more is allowed because the kill can fall between the commit and its
    // acknowledgement. If 5 was the last number read, finding 5 means commit 6 did not take
    // effect, and finding 6 means it did but was not reported. A mixed root gives -1 and fails.
    ASSERT_TRUE(found == acked || found == acked + 1)
        << "round " << round << ": found generation " << found << ", last acknowledged " << acked;
    // The next child continues from what is in the file, so damage left by one kill would carry
    // over into later rounds.
    generation = found;
  }
}

// --- settings and installation -----------------------------------------------------------------

class SaveStoreInstall : public ContextTest {};

TEST_F(SaveStoreInstall, SettingsDefaultToTheGamesPasswordAndStretch) {
  platform::SaveStoreSettings s = platform::SaveStoreSettingsFrom(context_);
  EXPECT_EQ(s.password, "mzqt");
  EXPECT_EQ(s.kdfIterations, 600000);
  EXPECT_FALSE(s.dataDir.empty());
  context_.config()["savePassword"] = "longer secret";
  context_.config()["saveKdfIterations"] = "2000";
  context_.config()["dataDir"] = "/tmp/x";
  s = platform::SaveStoreSettingsFrom(context_);
  EXPECT_EQ(s.password, "longer secret");
  EXPECT_EQ(s.kdfIterations, 2000);
  EXPECT_EQ(s.dataDir, "/tmp/x");
  // Zero, a negative number, digits followed by letters and an empty text all fall back to the
  // default. "12abc" is there because a parser that stops at the first letter would accept it as
  // 12.
  for (const char* bad : {"0", "-5", "12abc", ""}) {
    context_.config()["saveKdfIterations"] = bad;
    EXPECT_EQ(platform::SaveStoreSettingsFrom(context_).kdfIterations, 600000) << bad;
  }
}

TEST_F(SaveStoreInstall, RegistersTheDatabaseInTheDataDirectory) {
  TempDir dir;
  context_.config()["dataDir"] = dir.path().string();
  // Installing with the default of 600000 rounds would make the stretch 600 times as long.
  context_.config()["saveKdfIterations"] = "1000";
  EXPECT_EQ(platform::InstallSaveStore(context_), "");
  // The store is fetched by its interface, as installing returns only a problem text, empty on
  // success.
  auto* store = context_.Service<platform::ISaveStore>();
  ASSERT_TRUE(store);
  Commit(*store, "archiveroot", {{"archive0", std::string("t")}});
  EXPECT_TRUE(fs::exists(dir.path() / "saves.db"));
}

TEST_F(SaveStoreInstall, AnUnopenableDatabaseIsReportedAndLeftAlone) {
  TempDir dir;
  context_.config()["dataDir"] = dir.path().string();
  std::ofstream(dir.path() / "saves.db") << std::string(4096, 'z');
  std::string problem = platform::InstallSaveStore(context_);
  EXPECT_NE(problem.find("saves.db"), std::string::npos);
  // A store is registered even though the database could not be opened, so code asking the context
  // for one does not get null. Its OpenProblem repeats the text that installing returned.
  auto* store = context_.Service<platform::ISaveStore>();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->OpenProblem(), problem);
  EXPECT_EQ(FileBytes(dir.path() / "saves.db"), std::string(4096, 'z'));
}

TEST_F(SaveStoreInstall, AWrongPasswordShowsOnceTheKeyIsThereAndLocksTheFile) {
  TempDir dir;
  context_.config()["dataDir"] = dir.path().string();
  context_.config()["saveKdfIterations"] = "1000";
  ASSERT_EQ(platform::InstallSaveStore(context_), "");
  Commit(*context_.Service<platform::ISaveStore>(), "archive0", {{"k", std::string("v")}});
  context_.config()["savePassword"] = "not the one";
  EXPECT_EQ(platform::InstallSaveStore(context_), "");  // known only after the stretch
  // Fetched again, because the second install registers a new store for the same interface. The
  // test does not wait for the key itself, so OpenProblem must not answer before the password has
  // been checked.
  auto* store = context_.Service<platform::ISaveStore>();
  EXPECT_NE(store->OpenProblem().find("password"), std::string::npos);
  EXPECT_FALSE(store->Writer("archive0").Commit());
}
