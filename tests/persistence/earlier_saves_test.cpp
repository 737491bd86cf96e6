// Earlier saves of a slot: every save keeps the three before it, a restore puts one back and
// keeps the save it replaces, a restart keeps the game it clears, and a slot that does not read
// offers its newest earlier save that does. Run on the memory store and on the database.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "persistence_fixture.h"
#include "platform/save_store_sqlite.h"

namespace {

namespace fs = std::filesystem;
using persistence_test::FillLateGame;
using persistence_test::PersistenceTest;
namespace keys = archivekeys;

class EarlierSavesTest : public PersistenceTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    PersistenceTest::SetUp();
    if (!OnDisk()) return;
    std::string pattern = (fs::temp_directory_path() / "seasons-earlier-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    platform::SqliteSaveStoreOptions options;
    options.file = dir_ / "saves.db";
    options.kdfIterations = 1000;
    std::string error;
    auto store = platform::SqliteSaveStore::Open(options, &error);
    ASSERT_TRUE(store) << error;
    context_.SetService<platform::ISaveStore>(std::move(store));
    store_ = nullptr;
  }
  void TearDown() override {
    if (!dir_.empty()) {
      context_.SetService<platform::ISaveStore>(std::make_unique<platform::MemorySaveStore>());
      std::error_code ec;
      fs::remove_all(dir_, ec);
    }
  }
  bool OnDisk() const { return GetParam(); }
  platform::ISaveStore& store() { return *context_.Service<platform::ISaveStore>(); }

  // Bytes of a root (or of its newest kept version) made unreadable.
  void DamageSlot(int slot) {
    if (!OnDisk()) return store_->Damage(keys::SlotRoot(slot), "it does not authenticate");
    // The slot's sealed row: its own in `roots`, or, for a slot that keeps earlier saves, its
    // newest row among them (the row in `roots` then only says so).
    const std::string root = "'" + keys::SlotRoot(slot) + "'";
    Raw("UPDATE roots SET sealed = zeroblob(length(sealed)) WHERE name = " + root +
        " AND format = 1");
    Raw("UPDATE root_versions SET sealed = zeroblob(length(sealed)) WHERE id = (SELECT max(id) "
        "FROM root_versions WHERE root = " +
        root + ") AND EXISTS (SELECT 1 FROM roots WHERE name = " + root + " AND format = 2)");
  }
  void DamageVersion(int slot, int64_t id) {
    if (!OnDisk()) return store_->DamageVersion(keys::SlotRoot(slot), id, "damaged bytes");
    Raw("UPDATE root_versions SET tag = zeroblob(16) WHERE id = " + std::to_string(id));
  }
  void Raw(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "saves.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }

  // Saves slot `slot` with the game on day `day` and `well` water in the well.
  void SaveOnDay(int slot, int day, int well) {
    archive().curArchiveId = slot;
    game().day = day;
    game().curSeason = game().GetSeason(day);
    data().wellWaterAmount = well;
    ASSERT_TRUE(archive().SaveArchiveItem());
  }
  std::vector<std::string> EarlierTitles(int slot) {
    std::vector<std::string> titles;
    for (const auto& save : archive().GetEarlierSaves(slot)) titles.push_back(save.title);
    return titles;
  }
  std::string TitleOnDay(int day) {
    const int was = game().day;
    game().day = day;
    game().curSeason = game().GetSeason(day);
    std::string title = game().GetCurArchiveTitle();
    game().day = was;
    game().curSeason = game().GetSeason(was);
    return title;
  }
  void Load(int slot) {
    archive().curArchiveId = slot;
    archive().RestoeGameDataV2();
  }

  fs::path dir_;
};

TEST_P(EarlierSavesTest, ARestoreBringsTheOlderGameBackAndKeepsTheOneItReplaces) {
  archive().InitGame();
  FillLateGame(game());
  SaveOnDay(1, 10, 6);
  SaveOnDay(1, 20, 3);
  SaveOnDay(1, 30, 1);
  ASSERT_EQ(EarlierTitles(1), (std::vector<std::string>{TitleOnDay(20), TitleOnDay(10)}));
  const auto earlier = archive().GetEarlierSaves(1);
  EXPECT_TRUE(earlier[1].readable);
  EXPECT_FALSE(earlier[1].when.empty());

  ASSERT_TRUE(archive().RestoreEarlierSave(1, earlier[1].version));
  EXPECT_EQ(archive().GetArchiveItemTitle(1), TitleOnDay(10));
  game().day = 0;
  data() = PlayerData{};
  Load(1);
  EXPECT_EQ(game().day, 10);
  EXPECT_EQ(data().wellWaterAmount, 6);
  EXPECT_EQ(data().generation, 3);
  // Nothing was lost: the day-30 save it replaced is the newest earlier one now.
  EXPECT_EQ(EarlierTitles(1), (std::vector<std::string>{TitleOnDay(30), TitleOnDay(20)}));
  // And it can be put back in turn.
  ASSERT_TRUE(archive().RestoreEarlierSave(1, archive().GetEarlierSaves(1)[0].version));
  Load(1);
  EXPECT_EQ(game().day, 30);
  EXPECT_EQ(data().wellWaterAmount, 1);
  EXPECT_EQ(EarlierTitles(1), (std::vector<std::string>{TitleOnDay(10), TitleOnDay(20)}));
}

TEST_P(EarlierSavesTest, ThreeEarlierSavesAreKeptPerSlotAndTheOldestGoes) {
  archive().InitGame();
  FillLateGame(game());
  for (int day = 1; day <= 5; ++day) SaveOnDay(2, day, day);
  SaveOnDay(3, 40, 9);  // another slot keeps its own
  EXPECT_EQ(EarlierTitles(2),
            (std::vector<std::string>{TitleOnDay(4), TitleOnDay(3), TitleOnDay(2)}));
  EXPECT_TRUE(EarlierTitles(3).empty());
  // The first save into an empty slot keeps nothing (an empty slot is no earlier save).
  EXPECT_TRUE(EarlierTitles(0).empty());
}

TEST_P(EarlierSavesTest, ADamagedSlotOffersItsNewestEarlierSaveThatReads) {
  archive().InitGame();
  FillLateGame(game());
  SaveOnDay(0, 7, 2);
  SaveOnDay(0, 8, 2);
  SaveOnDay(0, 9, 2);
  DamageSlot(0);
  ASSERT_TRUE(archive().IsArchiveDamaged(0));
  auto offered = archive().NewestReadableEarlierSave(0);
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->title, TitleOnDay(8));
  DamageVersion(0, offered->version);
  offered = archive().NewestReadableEarlierSave(0);
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->title, TitleOnDay(7));
  EXPECT_FALSE(archive().GetEarlierSaves(0)[0].readable);
  // An unreadable earlier save is refused, and nothing changes.
  EXPECT_FALSE(archive().RestoreEarlierSave(0, archive().GetEarlierSaves(0)[0].version));
  EXPECT_TRUE(archive().IsArchiveDamaged(0));

  ASSERT_TRUE(archive().RestoreEarlierSave(0, offered->version));
  EXPECT_FALSE(archive().IsArchiveDamaged(0));
  Load(0);
  EXPECT_EQ(game().day, 7);
  EXPECT_TRUE(archive().lastLoadProblems().empty());
  // The unreadable save it replaced is kept (another password may open it), newest.
  const auto earlier = archive().GetEarlierSaves(0);
  ASSERT_EQ(earlier.size(), 2u);
  EXPECT_FALSE(earlier[0].readable);
  EXPECT_FALSE(earlier[1].readable);
}

TEST_P(EarlierSavesTest, ARestartKeepsTheGameItClearsAmongTheEarlierSaves) {
  archive().InitGame();
  FillLateGame(game());
  SaveOnDay(4, 55, 5);
  const std::string cleared = TitleOnDay(55);
  archive().curArchiveId = 4;
  ASSERT_TRUE(archive().RestartCurrentSlot());
  EXPECT_EQ(game().day, 1);
  ASSERT_EQ(EarlierTitles(4), (std::vector<std::string>{cleared}));
  // The first save of the new game keeps nothing more (the cleared slot had no keys).
  ASSERT_TRUE(archive().SaveArchiveItem());
  ASSERT_EQ(EarlierTitles(4), (std::vector<std::string>{cleared}));
  ASSERT_TRUE(archive().RestoreEarlierSave(4, archive().GetEarlierSaves(4)[0].version));
  Load(4);
  EXPECT_EQ(game().day, 55);
}

// Forwards to a store (which can be swapped for another) and counts the keys each commit of a
// slot carries.
class CountingStore : public platform::ISaveStore {
 public:
  explicit CountingStore(std::unique_ptr<platform::ISaveStore> inner) : inner_(std::move(inner)) {}
  // Another store in its place (none: the same one stays).
  void Replace(std::unique_ptr<platform::ISaveStore> inner) {
    if (inner) inner_ = std::move(inner);
  }
  bool Exists(const std::string& root) override { return inner_->Exists(root); }
  platform::SaveResult Delete(const std::string& root) override { return inner_->Delete(root); }
  platform::SaveResult DeleteKeepingVersion(const std::string& root, int keep) override {
    return inner_->DeleteKeepingVersion(root, keep);
  }
  std::vector<platform::RootVersion> Versions(const std::string& root) override {
    return inner_->Versions(root);
  }
  platform::RootLoad LoadVersion(const std::string& root, int64_t id) override {
    return inner_->LoadVersion(root, id);
  }
  platform::RootLoad Load(const std::string& root) override { return inner_->Load(root); }
  uint64_t WriteStamp(const std::string& root) override { return inner_->WriteStamp(root); }
  platform::SaveResult ApplyAll(const std::vector<platform::RootChanges>& batch) override {
    platform::SaveResult result = inner_->ApplyAll(batch);
    if (result && !batch.empty() && batch.front().root != keys::kArchiveRoot)
      keysWritten = batch.front().changes.size();
    return result;
  }
  size_t keysWritten = 0;  // by the last commit of a slot

 private:
  std::unique_ptr<platform::ISaveStore> inner_;
};

// A save writes only the sections that changed since the slot's last save, unless anything else
// touched the slot in between (then it writes them all); either way the slot reads back as the
// game stood when it was saved.
TEST_P(EarlierSavesTest, ASaveWritesWhatChangedAndTheSlotReadsBackAsTheGameStood) {
  // The database opened again (the memory store stays as it is).
  auto open = [&]() -> std::unique_ptr<platform::ISaveStore> {
    if (!OnDisk()) return nullptr;
    std::string error;
    auto store = platform::SqliteSaveStore::Open(
        {dir_ / "saves.db", platform::kDefaultSavePassword, 1000}, &error);
    EXPECT_TRUE(store) << error;
    return store;
  };
  struct Between {
    const char* what;
    std::function<void(CountingStore&)> run;
    bool whole;  // the next save must write every section
  };
  const std::vector<Between> cases = {
      {"nothing", [](CountingStore&) {}, false},
      {"a save of another slot",
       [&](CountingStore&) {
         SaveOnDay(3, 40, 9);
         archive().curArchiveId = 1;
       },
       false},
      {"the slot read",
       [&](CountingStore& store) { EXPECT_FALSE(store.Reader(keys::SlotRoot(1)).damaged()); },
       false},
      {"an earlier save put back",
       [&](CountingStore&) {
         const auto earlier = archive().GetEarlierSaves(1);
         ASSERT_FALSE(earlier.empty());
         ASSERT_TRUE(archive().RestoreEarlierSave(1, earlier.front().version));
       },
       true},
      {"the slot cleared", [&](CountingStore&) { ASSERT_TRUE(archive().ClearArchiveItem()); },
       true},
      {"the store opened again", [&](CountingStore& store) { store.Replace(open()); }, true},
      {"the slot's row changed behind the store (an older save's bytes)",
       [&](CountingStore&) {
         Raw("UPDATE root_versions SET (format, salt, nonce, tag, sealed) = (SELECT format, salt, "
             "nonce, tag, sealed FROM root_versions WHERE root = 'archive1' ORDER BY id DESC "
             "LIMIT 1 OFFSET 1) "
             "WHERE id = (SELECT max(id) FROM root_versions WHERE root = 'archive1')");
       },
       true},
  };
  archive().InitGame();
  auto counting = std::make_unique<CountingStore>(
      OnDisk() ? open() : std::make_unique<platform::MemorySaveStore>());
  CountingStore& store = *counting;
  context_.SetService<platform::ISaveStore>(std::move(counting));
  archive().Init();
  int day = 10;
  for (const Between& c : cases) {
    if (!OnDisk() && std::string(c.what).find("behind") != std::string::npos) continue;
    // Two saves that differ in several sections, the second one the slot's last save (the
    // first is the newest earlier save, which the cases put back).
    FillLateGame(game());
    SaveOnDay(1, ++day, 1);
    const size_t all = store.keysWritten;
    game().AddItem("wood", 3, true);
    data().eventList.push_back("between");
    data().bigBoxItemCountList.emplace_back("stone", 4);
    SaveOnDay(1, ++day, 2);
    c.run(store);
    // An hour of play: the clock, the states and the well change.
    game().AddTime(1);
    data().wellWaterAmount = 5;
    archive().curArchiveId = 1;
    ASSERT_TRUE(archive().SaveArchiveItem()) << c.what;
    if (c.whole || !OnDisk()) {
      EXPECT_EQ(store.keysWritten, all) << c.what;
    } else {
      EXPECT_LT(store.keysWritten, all / 4) << c.what;
    }
    const persistence_test::GameSnapshot saved = persistence_test::GameSnapshot::Of(game());
    store.Replace(open());  // a fresh start reads the file
    data() = PlayerData{};
    Load(1);
    SCOPED_TRACE(c.what);
    persistence_test::ExpectSameGame(persistence_test::GameSnapshot::Of(game()), saved);
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, EarlierSavesTest, ::testing::Values(false, true),
                         [](const auto& c) { return c.param ? "Database" : "Memory"; });

}  // namespace
