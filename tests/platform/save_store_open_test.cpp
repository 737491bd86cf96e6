// Opening the save database honestly: read-only files stay readable, damaged settings are named,
// a save batch is one transaction, the last good copy is kept and offered, and only one game
// writes a data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "platform/app_context.h"
#include "platform/data_folder_lock.h"
#include "platform/save_backup.h"
#include "platform/save_store.h"
#include "platform/save_store_sqlite.h"
#include "support/save_store_helpers.h"
#include "support/temp_dir.h"
#include "support/test_context.h"

namespace fs = std::filesystem;
using platform::RootChanges;
using platform::RootState;
using platform::SaveValues;
using platform::SqliteSaveStore;
using platform::WriteMode;
using test_support::OpenStore;
using test_support::Put;
using test_support::RawSql;
using test_support::StoreOptions;

namespace {

// A database with two saves, closed cleanly.
void TwoSaves(const fs::path& file) {
  // The store closes when this function returns, so callers can then edit the file with RawSql or
  // overwrite it. The slot's values sit in the root archive0, its title in archiveroot under the
  // key "archive0".
  auto store = OpenStore(StoreOptions(file));
  ASSERT_TRUE(store);
  Put(*store, "archive0", "save:0bag", "axe:1,");
  Put(*store, "archiveroot", "archive0", "day 3");
}

}  // namespace

// --- read-only and damaged files ---------------------------------------------------------------

TEST(SaveStoreOpen, AStoreThatCanOnlyBeReadListsItsSavesAndRefusesEverySaveSayingWhy) {
  TempDir dir;
  fs::path file = dir.path() / "saves.db";
  TwoSaves(file);
  auto o = StoreOptions(file);
  // The file itself stays writable here, so the refusals below come from this option and not from
  // permissions.
  o.readOnly = true;
  std::string error;
  auto store = OpenStore(o, &error);
  ASSERT_TRUE(store) << error;
  EXPECT_TRUE(store->readOnly());
  EXPECT_NE(store->integrityProblem().find("not kept"), std::string::npos);
  EXPECT_EQ(store->Reader("archive0").TryReadText("save:0bag"), "axe:1,");
  for (int i = 0; i < 2; ++i) {  // every time, not only the first
    platform::SaveWriter w = store->Writer("archive0");
    w.Write("save:0bag", "stone:2,");
    platform::SaveResult r = w.Commit();
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.find("reading only"), std::string::npos) << r.message;
  }
  // Closed and opened again for writing, to show that the refused saves left nothing in the file
  // either.
  store.reset();
  EXPECT_EQ(OpenStore(StoreOptions(file))->Reader("archive0").TryReadText("save:0bag"), "axe:1,");
}

TEST(SaveStoreOpen, AReadOnlyFolderOrFileOpensForReading) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  TempDir dir;
  fs::path folder = dir.path() / "data";
  fs::create_directories(folder);
  fs::path file = folder / "saves.db";
  TwoSaves(file);
  struct Case {
    const char* name;
    fs::path target;
  };
  // In the folder case the file keeps its write bits, but SQLite cannot create its journal or log
  // files beside it, so the store must still come up as read-only.
  for (const Case& c : {Case{"file", file}, Case{"folder", folder}}) {
    fs::permissions(c.target,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    std::string error;
    auto store = OpenStore(StoreOptions(file), &error);
    ASSERT_TRUE(store) << c.name << ": " << error;
    EXPECT_TRUE(store->readOnly()) << c.name;
    EXPECT_NE(store->integrityProblem().find("read-only"), std::string::npos) << c.name;
    EXPECT_EQ(store->Reader("archive0").TryReadText("save:0bag"), "axe:1,") << c.name;
    // Nothing was written to this writer: even an empty commit must be refused with the reason.
    platform::SaveResult r = store->Writer("archive0").Commit();
    EXPECT_NE(r.message.find("read-only"), std::string::npos) << c.name << ": " << r.message;
    store.reset();
    // Write permission goes back before the next case, so that each case tests one target alone
    // and the temporary folder can be removed at the end.
    fs::permissions(c.target, fs::perms::owner_write, fs::perm_options::add);
  }
}

TEST(SaveStoreOpen, BadFilesAreNamedByTheirCauseAndLeftAsTheyAre) {
  struct Case {
    const char* name;
    std::string bytes;  // written over the file
    std::string sql;    // or run on a good database
    const char* cause;
  };
  // Each case sets either bytes or sql, never both. The key stretch cases cover a value far too
  // large, one just past the limit, zero, and '12rounds', which a parser stopping at the first
  // non-digit would take as 12. Only the layout case expects another cause, because that file is
  // intact but not for this game.
  const std::vector<Case> cases = {
      {"not a database", std::string(4096, 'z'), "", "damaged"},
      {"a header of zeros", std::string(100, '\0') + std::string(4000, 'x'), "", "damaged"},
      {"a huge key stretch", "",
       "UPDATE store_meta SET value = '4000000000' WHERE name = 'kdf_iterations'", "damaged"},
      {"a key stretch just over the bound", "",
       "UPDATE store_meta SET value = '" + std::to_string(platform::kMaxSaveKdfIterations + 1) +
           "' WHERE name = 'kdf_iterations'",
       "damaged"},
      {"a key stretch that is no number", "",
       "UPDATE store_meta SET value = '12rounds' WHERE name = 'kdf_iterations'", "damaged"},
      {"no key stretch", "", "UPDATE store_meta SET value = '0' WHERE name = 'kdf_iterations'",
       "damaged"},
      {"another layout", "", "UPDATE store_meta SET value = '9' WHERE name = 'schema'",
       "another version"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    fs::path file = dir.path() / "saves.db";
    if (c.sql.empty()) {
      std::ofstream(file, std::ios::binary) << c.bytes;
    } else {
      TwoSaves(file);
      RawSql(file, c.sql);
    }
    // The bytes are taken after the damage is done and compared after the failed open, so an
    // attempt to repair or recreate the file would show.
    std::ifstream in(file, std::ios::binary);
    std::string before((std::istreambuf_iterator<char>(in)), {});
    auto started = std::chrono::steady_clock::now();
    std::string error;
    auto store = OpenStore(StoreOptions(file), &error);
    EXPECT_FALSE(store) << c.name;
    EXPECT_NE(error.find(c.cause), std::string::npos) << c.name << ": " << error;
    // The time limit catches an open that runs the key derivation with the count from the file
    // before checking its range; four billion rounds would take far longer than this.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.name;
    std::ifstream again(file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before) << c.name;
  }
}

TEST(SaveStoreOpen, AStandInStoreKeepsTheGamePlayableButNeverSaysSaved) {
  // The text given here must come back in every refused commit, so the player learns the actual
  // cause.
  auto store = platform::MemorySaveStore::StandIn("Saves are not kept: the disk is full.");
  for (int i = 0; i < 3; ++i) {
    platform::SaveWriter w = store->Writer("archive0");
    w.Write("save:0bag", "axe:" + std::to_string(i) + ",");
    platform::SaveResult r = w.Commit();
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.find("disk is full"), std::string::npos);
  }
  // The commits reported failure, yet their values are held in memory: the last of the three,
  // "axe:2,", is what reads back.
  EXPECT_TRUE(store->Exists("archive0"));
  EXPECT_EQ(store->Reader("archive0").TryReadText("save:0bag"), "axe:2,");
}

// --- one transaction per batch -----------------------------------------------------------------

TEST(SaveStoreOpen, ABatchIsStoredWholeOrNotAtAll) {
  TempDir dir;
  fs::path file = dir.path() / "saves.db";
  TwoSaves(file);
  auto store = OpenStore(StoreOptions(file));
  ASSERT_TRUE(store);
  // The title's root is damaged: the slot of the same batch must not be stored either.
  RawSql(file, "UPDATE roots SET sealed = zeroblob(length(sealed)) WHERE name = 'archiveroot'");
  // zeroblob keeps the length of the sealed data, so the row looks whole and fails only when its
  // contents are checked on opening.
  SaveValues slot{{"save:0bag", std::string("stone:9,")}};
  SaveValues title{{"archive0", std::string("day 9")}};
  // The sound slot comes first and the damaged title second. A store that wrote root by root would
  // already have stored "stone:9," when the title failed.
  platform::SaveResult r =
      store->ApplyAll({RootChanges{"archive0", slot, WriteMode::kKeepExisting},
                       RootChanges{"archiveroot", title, WriteMode::kKeepExisting}});
  EXPECT_FALSE(r);
  EXPECT_NE(r.message.find("archiveroot"), std::string::npos) << r.message;
  // Read from the open store and again after reopening, so neither its memory nor the file may
  // hold the new slot.
  EXPECT_EQ(store->Reader("archive0").TryReadText("save:0bag"), "axe:1,");
  store.reset();
  EXPECT_EQ(OpenStore(StoreOptions(file))->Reader("archive0").TryReadText("save:0bag"), "axe:1,");
}

// --- earlier versions --------------------------------------------------------------------------

TEST(SaveStoreOpen, AFileFromBeforeEarlierVersionsKeepsWorking) {
  TempDir dir;
  fs::path file = dir.path() / "saves.db";
  TwoSaves(file);
  // As an earlier version of the game left it: no table of versions.
  RawSql(file, "DROP TABLE root_versions");
  {
    auto o = StoreOptions(file);
    // A store opened for reading cannot create the missing table, so it has to answer as if there
    // were no earlier versions: an empty list, and kMissing for any id.
    o.readOnly = true;
    auto store = OpenStore(o);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Versions("archive0").empty());
    EXPECT_EQ(store->LoadVersion("archive0", 1).state, RootState::kMissing);
    EXPECT_EQ(store->Reader("archive0").TryReadText("save:0bag"), "axe:1,");
  }
  auto store = OpenStore(StoreOptions(file));
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->Versions("archive0").empty());
  // The trailing 3 is how many earlier saves to keep. The row replaced here was written before the
  // table existed, yet "axe:1," must become the one earlier version.
  ASSERT_TRUE(store->ApplyAll({RootChanges{
      "archive0", {{"save:0bag", std::string("axe:2,")}}, WriteMode::kKeepExisting, 3}}));
  ASSERT_EQ(store->Versions("archive0").size(), 1u);
  platform::RootLoad kept = store->LoadVersion("archive0", store->Versions("archive0")[0].id);
  ASSERT_EQ(kept.state, RootState::kReadable);
  EXPECT_EQ(std::get<std::string>(kept.values["save:0bag"]), "axe:1,");
}

TEST(SaveStoreOpen, AVersionIsTheSealedRowAsItWasAndOpensOnlyAsItsOwnRoot) {
  TempDir dir;
  fs::path file = dir.path() / "saves.db";
  TwoSaves(file);
  // Gives the first column of the first row, or "?" when a step fails. The length comes from
  // sqlite3_column_bytes because sealed data may contain NUL bytes.
  auto column = [&](const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* q = nullptr;
    std::string out = "?";
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
      out.assign(static_cast<const char*>(sqlite3_column_blob(q, 0)), sqlite3_column_bytes(q, 0));
    // Both calls accept null, so they can run whichever step failed. The handle needs closing even
    // after a failed open.
    sqlite3_finalize(q);
    sqlite3_close(db);
    return out;
  };
  // Salt, nonce, tag and sealed data together: sealing the old values again would change these
  // bytes even though the values were equal.
  const std::string before = column(
      "SELECT salt || nonce || tag || sealed FROM roots "
      "WHERE name = 'archive0'");
  auto store = OpenStore(StoreOptions(file));
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->ApplyAll({RootChanges{
      "archive0", {{"save:0bag", std::string("axe:2,")}}, WriteMode::kKeepExisting, 3}}));
  // The table now holds the replaced row and the new save after it. Ordering by id puts the old
  // row first, and the helper reads only that one.
  store.reset();
  // The old row is kept byte for byte (copied, not sealed again) ...
  EXPECT_EQ(column("SELECT salt || nonce || tag || sealed FROM root_versions ORDER BY id"), before);
  // ... so moved under another slot's name it does not open there.
  RawSql(file,
         "UPDATE root_versions SET root = 'archive1' WHERE id = (SELECT min(id) FROM "
         "root_versions)");
  store = OpenStore(StoreOptions(file));
  // Listing goes by the root column alone, so the moved row does show up under archive1. Only
  // opening it reveals that it was sealed for another root.
  auto versions = store->Versions("archive1");
  ASSERT_EQ(versions.size(), 1u);
  EXPECT_EQ(store->LoadVersion("archive1", versions[0].id).state, RootState::kDamaged);
  // Bringing that version back by its id must fail too, even in the mode that may replace a
  // damaged root, and must not leave an archive1 behind.
  EXPECT_FALSE(store->ApplyAll(
      {RootChanges{"archive1", {}, WriteMode::kReplaceDamaged, 3, versions[0].id}}));
  EXPECT_FALSE(store->Exists("archive1"));
}

// A root that keeps earlier saves lives among them: a save adds its row there and leaves the
// one it replaces in place, untouched; a file of the first layout moves over on its first such
// save and says so in its layout number (a game knowing only the earlier layouts then refuses it).
TEST(SaveStoreOpen, ASaveKeepingEarlierSavesLeavesTheRowItReplacesInPlace) {
  TempDir dir;
  fs::path file = dir.path() / "saves.db";
  TwoSaves(file);
  // Marks the file as the first layout, so the first save that keeps earlier ones has to raise the
  // number to 3.
  RawSql(file, "UPDATE store_meta SET value = '1' WHERE name = 'schema'");
  // Like the column helper of the test above, but it collects every row, so counts and order can
  // be compared.
  auto rows = [&](const char* sql) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK) {
      while (sqlite3_step(q) == SQLITE_ROW)
        out.emplace_back(static_cast<const char*>(sqlite3_column_blob(q, 0)),
                         sqlite3_column_bytes(q, 0));
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    return out;
  };
  // Hex makes the binary columns comparable as text. The id in front shows that a row kept its
  // identity too, and was not deleted and inserted again.
  const char* versions =
      "SELECT id || ':' || hex(salt || nonce || tag || sealed) FROM root_versions "
      "WHERE root = 'archive0' ORDER BY id";
  auto store = OpenStore(StoreOptions(file));
  ASSERT_TRUE(store);
  // Each call keeps two earlier saves, so archive0 has at most three rows in root_versions: its
  // current save and two before it.
  auto save = [&](const char* bag) {
    return store->ApplyAll(
        {RootChanges{"archive0", {{"save:0bag", std::string(bag)}}, WriteMode::kKeepExisting, 2}});
  };
  ASSERT_TRUE(save("axe:2,"));
  EXPECT_EQ(rows("SELECT value FROM store_meta WHERE name = 'schema'"),
            std::vector<std::string>{"3"});
  // The root's row remains in `roots` but holds no sealed data, since the current save now lives
  // in root_versions.
  EXPECT_EQ(rows("SELECT hex(sealed) FROM roots WHERE name = 'archive0'"),
            std::vector<std::string>{""});
  // The first save left two rows, "axe:1," and "axe:2,". The row counts then go from 2 to 3, and
  // stay at 3 as the oldest row drops out each time.
  for (const char* bag : {"axe:3,", "axe:4,", "axe:5,"}) {
    const std::vector<std::string> before = rows(versions);
    ASSERT_TRUE(save(bag));
    const std::vector<std::string> after = rows(versions);
    // The rows before stay as they were (the oldest beyond the count aside); one is added.
    ASSERT_EQ(after.size(), std::min<size_t>(before.size() + 1, 3));
    // Everything but the new last row must match the tail of the earlier list. With three rows
    // before and three after, after[0] and after[1] are compared with before[1] and before[2].
    EXPECT_TRUE(std::equal(after.begin(), after.end() - 1, before.end() - (after.size() - 1)));
  }
  EXPECT_EQ(store->Reader("archive0").TryReadText("save:0bag"), "axe:5,");
  // Versions leaves out the current save, so three rows give two entries, newest first: "axe:4,"
  // and then "axe:3,".
  auto kept = store->Versions("archive0");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_GT(kept[0].keptAt, 0);
  EXPECT_EQ(store->LoadVersion("archive0", kept[0].id).values.at("save:0bag"),
            platform::SaveValue(std::string("axe:4,")));
  EXPECT_EQ(store->LoadVersion("archive0", kept[1].id).values.at("save:0bag"),
            platform::SaveValue(std::string("axe:3,")));
  // And so it reads again once reopened.
  store = OpenStore(StoreOptions(file));
  EXPECT_EQ(store->Reader("archive0").TryReadText("save:0bag"), "axe:5,");
  EXPECT_EQ(store->Versions("archive0").size(), 2u);
  // A save that keeps none takes the root back into `roots`; the earlier saves stay.
  ASSERT_TRUE(
      store->Apply("archive0", {{"save:0bag", std::string("axe:6,")}}, WriteMode::kKeepExisting));
  // Three rows become two: the row of "axe:5," was the root's current save and goes, while
  // "axe:3," and "axe:4," remain.
  EXPECT_EQ(rows(versions).size(), 2u);
  EXPECT_EQ(store->Versions("archive0").size(), 2u);
  ASSERT_TRUE(save("axe:7,"));
  // The save replaced here, "axe:6,", lay in `roots` and moves in as the newest earlier one. That
  // pushes out "axe:3,", so the count is still two.
  EXPECT_EQ(store->Versions("archive0").size(), 2u);
  EXPECT_EQ(
      store->LoadVersion("archive0", store->Versions("archive0")[0].id).values.at("save:0bag"),
      platform::SaveValue(std::string("axe:6,")));
  // Deleting the root takes its own row; its earlier saves stay.
  ASSERT_TRUE(store->Delete("archive0"));
  EXPECT_FALSE(store->Exists("archive0"));
  EXPECT_EQ(store->Versions("archive0").size(), 2u);
  EXPECT_EQ(rows(versions).size(), 2u);
  // The root is created anew beside the earlier saves left from before the delete.
  ASSERT_TRUE(save("axe:8,"));
  // Kept when deleted so: it becomes the newest earlier save.
  ASSERT_TRUE(store->DeleteKeepingVersion("archive0", 2));
  ASSERT_EQ(store->Versions("archive0").size(), 2u);
  // With "axe:8," counted among the two kept, "axe:4," drops out and "axe:6," becomes the older
  // entry.
  EXPECT_EQ(
      store->LoadVersion("archive0", store->Versions("archive0")[0].id).values.at("save:0bag"),
      platform::SaveValue(std::string("axe:8,")));
}

// A child process saves one generation after another and is killed at a random moment. The parent
// then reopens the file and checks that slot, title and earlier saves all belong to matching
// generations. The child reports each finished save through a pipe, which tells the parent the
// lowest generation that must have survived.
TEST(SaveStoreOpen, AWriterKilledMidSaveLeavesTheSlotAndItsTitleInStep) {
  TempDir dir;
  fs::path file = dir.path() / "saves.db";
  // Forty values of about 6000 bytes make each slot roughly 240 KB, so a save takes many page
  // writes and a kill has a chance to land among them.
  const std::string padding(6000, '.');
  // Every value starts with the generation number, as in "7|....", so a mix of two saves shows in
  // the values themselves.
  auto batch = [&](long g) {
    SaveValues slot;
    for (int k = 0; k < 40; ++k)
      slot["save:0key" + std::to_string(k)] = std::to_string(g) + "|" + padding;
    // The slot keeps its three earlier saves, as the game's saves do.
    return std::vector<RootChanges>{
        {"archive0", slot, WriteMode::kKeepExisting, 3},
        {"archiveroot", {{"archive0", std::to_string(g)}}, WriteMode::kKeepExisting}};
  };
  // The generation all keys of a root's values hold, or -1.
  auto generationIn = [](const SaveValues& values) -> long {
    // -1 also stands for "none seen yet": the first key sets g, and each later key must agree with
    // it. An empty root therefore gives -1 as well.
    long g = -1;
    for (const auto& [key, value] : values) {
      const std::string& text = std::get<std::string>(value);
      long k = std::stol(text.substr(0, text.find('|')));
      if (g != -1 && k != g) return -1;
      g = k;
    }
    return g;
  };
  // The generation both roots agree on, or -1.
  auto generationOf = [&](platform::ISaveStore& store) -> long {
    // The title is the reference: the number stored in archiveroot must match every key of the
    // slot.
    platform::SaveReader slot = store.Reader("archive0");
    auto title = store.Reader("archiveroot").TryReadText("archive0");
    if (slot.state() != RootState::kReadable || !title) return -1;
    long g = std::stol(*title);
    for (const auto& [key, value] : slot.values()) {
      const std::string& text = std::get<std::string>(value);
      if (std::stol(text.substr(0, text.find('|'))) != g) return -1;
    }
    return g;
  };
  {
    // The inner block closes this store before the first fork, because an SQLite connection must
    // not be carried into a child process. The store opened in each round ends with the round for
    // the same reason.
    auto store = OpenStore(StoreOptions(file));
    ASSERT_TRUE(store->ApplyAll(batch(0)));
  }
  // A fixed seed repeats the same sequence of delays, though where each kill lands still depends
  // on timing.
  std::mt19937 rng(15);
  long generation = 0;
  // A longer run for the record: SEASONS_KILL_ROUNDS=600.
  const char* rounds = std::getenv("SEASONS_KILL_ROUNDS");
  const int kRounds = rounds ? std::max(1, std::atoi(rounds)) : 30;
  int killedMidSave = 0;
  for (int round = 0; round < kRounds; ++round) {
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(acks[0]);
      // The child opens its own connection and leaves only through _exit, so it never runs the
      // test framework's cleanup. The codes 2, 3 and 4 tell which step failed.
      auto store = OpenStore(StoreOptions(file));
      if (!store) _exit(2);
      for (long g = generation + 1;; ++g) {
        if (!store->ApplyAll(batch(g))) _exit(3);
        // Sent only after ApplyAll has returned, so a number in the pipe means that the generation
        // was committed.
        if (write(acks[1], &g, sizeof g) != sizeof g) _exit(4);
      }
    }
    // The parent must drop its copy of the write end; otherwise the reading loop after the kill
    // would wait forever instead of meeting the end of the pipe.
    close(acks[1]);
    long acked = generation, g = 0;
    // Waits for the first acknowledgement, so the kill comes after the child has opened the store
    // and finished at least one save.
    ASSERT_EQ(read(acks[0], &g, sizeof g), static_cast<ssize_t>(sizeof g))
        << "writer did not start";
    acked = g;
    // Up to 4 ms of delay spreads the kills over different points of a save.
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that ended through _exit was not stopped by the signal, so its failure is reported
    // here with its status.
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;
    while (read(acks[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g)) acked = g;
    // The loop above has emptied the pipe of numbers sent before the kill, so acked is now the
    // last one reported.
    close(acks[0]);
    auto store = OpenStore(StoreOptions(file));
    long found = generationOf(*store);
    // With 5 acknowledged, 5 means the next save was lost whole, and 6 means it was committed but
    // killed before its report. Anything else is a lost or torn save.
    ASSERT_TRUE(found == acked || found == acked + 1)
        << "round " << round << ": slot and title at " << found << ", last acknowledged " << acked;
    // The earlier saves are in step too: the three saves before the slot's, whole, newest first.
    std::vector<long> kept;
    for (const platform::RootVersion& v : store->Versions("archive0")) {
      platform::RootLoad load = store->LoadVersion("archive0", v.id);
      ASSERT_EQ(load.state, RootState::kReadable) << "round " << round << ": " << load.problem;
      kept.push_back(generationIn(load.values));
    }
    std::vector<long> expected;
    // For found = 10 this gives 9, 8, 7; for found = 2 only 1 and 0, as generation 0 was the
    // first.
    for (long gen = found - 1; gen >= 0 && gen >= found - 3; --gen) expected.push_back(gen);
    ASSERT_EQ(kept, expected) << "round " << round;
    // Adds 1 when the commit got through but its acknowledgement did not, the case recorded below
    // as kills_after_commit_before_ack.
    killedMidSave += found == acked + 1;
    // The next child continues from what is really in the file, so the generations stay without
    // gaps and the expected list holds in later rounds.
    generation = found;
  }
  RecordProperty("kills", kRounds);
  RecordProperty("kills_after_commit_before_ack", killedMidSave);
}

// --- the last good copy ------------------------------------------------------------------------

class SaveBackupTest : public ContextTest {
 protected:
  void SetUp() override {
    context_.config()["dataDir"] = dir_.path().string();
    context_.config()["saveKdfIterations"] = "1000";
  }
  // Looked up on every call and not stored, because Start and SetService put a new store in the
  // context, which would leave a held reference dangling.
  platform::ISaveStore& store() { return *context_.Service<platform::ISaveStore>(); }
  platform::SaveBackup& backup() { return *context_.Service<platform::SaveBackup>(); }
  fs::path file() const { return dir_.path() / "saves.db"; }
  // A start of the game: the store opened (and checked) again.
  void Start() {
    platform::InstallSaveStore(context_);
    // Without this the copy would still be waiting in the loop's queue, and a test would damage
    // the file with no copy made.
    loop().DrainPosted();  // the copy is made after the start
  }
  TempDir dir_;
};

TEST_F(SaveBackupTest, EachStartKeepsACopyAndALossIsOfferedBack) {
  struct Case {
    const char* name;
    // Receives the path of saves.db while no store has it open.
    std::function<void(const fs::path&)> damage;
  };
  const std::vector<Case> cases = {
      {"a slot lost",
       [](const fs::path& f) { RawSql(f, "DELETE FROM roots WHERE name = 'archive1'"); }},
      {"emptied to nothing",
       [](const fs::path& f) {
         // The log files go too; otherwise SQLite could bring the content back from them into the
         // emptied file.
         for (const char* s : {"-wal", "-shm"}) fs::remove(f.string() + s);
         fs::resize_file(f, 0);
       }},
      {"removed", [](const fs::path& f) { fs::remove(f); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_.path());
    fs::create_directories(dir_.path());
    // The first start only creates the store. The slots are saved after it, so it takes the second
    // start to get them into the copy.
    Start();
    Put(store(), "archive0", "save:0bag", "axe:1,");
    Put(store(), "archive1", "save:1bag", "wood:2,");
    Start();  // the copy now holds both slots
    EXPECT_FALSE(backup().offer()) << c.name;
    EXPECT_TRUE(fs::exists(backup().copyFile())) << c.name;
    Put(store(), "archive2", "save:2bag", "fur:3,");  // after the copy: lost with a restore
    // Replacing the service destroys the SQLite store and so closes the file before it is damaged
    // from outside.
    context_.SetService<platform::ISaveStore>(std::make_unique<platform::MemorySaveStore>());
    c.damage(file());
    Start();
    // In the first case archive0 and archive2 are left, as many slots as the copy holds, so
    // comparing those two counts alone would not reveal the loss.
    ASSERT_TRUE(backup().offer()) << c.name;
    EXPECT_GE(backup().rootsBefore(), 2) << c.name;
    fs::path keptAs;
    // An empty string means success; otherwise it is the message to show. keptAs receives where
    // the replaced file went, which must not be the path of the live one.
    ASSERT_EQ(backup().Restore(context_, &keptAs), "") << c.name;
    EXPECT_FALSE(backup().offer()) << c.name;
    EXPECT_EQ(store().Reader("archive1").TryReadText("save:1bag"), "wood:2,") << c.name;
    EXPECT_EQ(store().Reader("archive0").TryReadText("save:0bag"), "axe:1,") << c.name;
    EXPECT_NE(keptAs, file()) << c.name;
    Put(store(), "archive0", "save:0bag", "axe:5,");  // the restored file takes saves
  }
}

TEST_F(SaveBackupTest, AFileThatCannotBeOpenedOffersTheCopyAndKeepsTheDamagedOne) {
  Start();
  Put(store(), "archive0", "save:0bag", "axe:1,");
  Start();
  context_.SetService<platform::ISaveStore>(std::make_unique<platform::MemorySaveStore>());
  for (const char* s : {"-wal", "-shm"}) fs::remove(file().string() + s);
  // Truncated and filled with one letter, so nothing of the old database is left to recover and
  // the open itself has to fail.
  std::ofstream(file(), std::ios::binary | std::ios::trunc) << std::string(8192, 'z');
  Start();
  ASSERT_TRUE(backup().offer());
  // -1 rather than 0: the file could not be opened, so its roots could not be counted.
  EXPECT_EQ(backup().rootsBefore(), -1);
  EXPECT_NE(backup().openProblem().find("damaged"), std::string::npos) << backup().openProblem();
  fs::path keptAs;
  ASSERT_EQ(backup().Restore(context_, &keptAs), "");
  EXPECT_EQ(store().Reader("archive0").TryReadText("save:0bag"), "axe:1,");
  // The damaged bytes must still be there under the new name, since a restore moves the bad file
  // aside rather than discarding it.
  std::ifstream kept(keptAs, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), std::string(8192, 'z'));
}

TEST_F(SaveBackupTest, DecliningKeepsTheCopyAsideAndStopsAsking) {
  Start();
  Put(store(), "archive0", "save:0bag", "axe:1,");
  Start();
  // Empties the table through a second connection; the start that follows finds a sound database
  // with no saves.
  RawSql(file(), "DELETE FROM roots");
  Start();
  ASSERT_TRUE(backup().offer());
  // Decline takes the SQLite store, while the context offers only the interface; the cast gives
  // null if a memory store is in place.
  backup().Decline(dynamic_cast<SqliteSaveStore*>(&store()));
  EXPECT_FALSE(backup().offer());
  size_t aside = 0;
  for (const auto& e : fs::directory_iterator(dir_.path())) {
    // The comparison adds 1 for each matching name, so the check below wants exactly one copy set
    // aside.
    aside += e.path().filename().string().find("declined-copy") != std::string::npos;
  }
  EXPECT_EQ(aside, 1u);
  // The answer has to last beyond this run: a new start on the still empty file must not offer the
  // copy again.
  Start();
  EXPECT_FALSE(backup().offer());
}

// --- one game per data folder ------------------------------------------------------------------

TEST(DataFolderLock, ASecondGameOnTheFolderIsToldWhereTheFirstRuns) {
  TempDir dir;
  // Two locks in one process must exclude each other as well, so a lock that only tells processes
  // apart would not pass.
  platform::DataFolderLock first, second;
  std::string why;
  ASSERT_TRUE(first.Acquire(dir.path(), &why)) << why;
  EXPECT_FALSE(second.Acquire(dir.path(), &why));
  EXPECT_NE(why.find("already running"), std::string::npos) << why;
  // Once the holder has published its address, a refused lock can name it, which tells the player
  // where the running game is.
  first.SetAddress("http://127.0.0.1:8123/");
  EXPECT_FALSE(second.Acquire(dir.path(), &why));
  EXPECT_NE(why.find("http://127.0.0.1:8123/"), std::string::npos) << why;
  // Another process is refused the same way.
  pid_t child = fork();
  if (child == 0) {
    platform::DataFolderLock other;
    std::string w;
    // Exits with 0 only if the lock was refused and the message holds the port. _exit skips
    // destructors, so the child's copy of `first` does not tidy up the parent's lock.
    _exit(!other.Acquire(dir.path(), &w) && w.find("8123") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  first.Release();
  // The same object that was refused twice can still take the folder once it is released.
  EXPECT_TRUE(second.Acquire(dir.path(), &why)) << why;
}

TEST(DataFolderLock, ACrashedHolderLeavesTheFolderFree) {
  TempDir dir;
  pid_t child = fork();
  if (child == 0) {
    platform::DataFolderLock held;
    std::string w;
    // Exit code 1 marks a lock that was never taken; WIFSIGNALED is then false, and the test stops
    // before it could pass for the wrong reason.
    if (!held.Acquire(dir.path(), &w)) _exit(1);
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  // Waiting here makes sure the holder is gone before the next lock is tried. SIGKILL gave it no
  // chance to release anything, so what it left behind must not block the folder.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  platform::DataFolderLock next;
  std::string why;
  EXPECT_TRUE(next.Acquire(dir.path(), &why)) << why;
}
