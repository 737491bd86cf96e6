// A save that meets a failing disk: a test file layer under SQLite fails one write, one sync or
// one truncate at the n-th operation, for every n that one save performs, and then a disk that is
// full. Each time the player is told the save failed, and the slot still reads back as it was
// saved before; when the save goes through anyway, it reads back whole.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/localization.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "persistence/archive_keys.h"
#include "persistence/archive_manager.h"
#include "platform/clock.h"
#include "platform/save_store_sqlite.h"
#include "support/test_context.h"

namespace {

namespace fs = std::filesystem;

// --- the failing file layer -----------------------------------------------------------------

enum class Op { kWrite, kSync, kTruncate };

struct FaultPlan {
  bool armed = false;
  Op op = Op::kWrite;
  int failAt = 0;         // 1-based number of the operation of that kind that fails
  bool diskFull = false;  // every write fails with SQLITE_FULL while set
  int counts[3] = {0, 0, 0};
  int injected = 0;
  void Reset() { *this = FaultPlan{}; }
  int count(Op o) const { return counts[static_cast<int>(o)]; }
};

FaultPlan g_plan;
sqlite3_vfs* g_real = nullptr;

struct FaultFile {
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) {
  return reinterpret_cast<FaultFile*>(f)->real;
}

// Counts the operation; true when it is the one to fail.
bool Hit(Op op) {
  int n = ++g_plan.counts[static_cast<int>(op)];
  if (g_plan.armed && g_plan.op == op && n == g_plan.failAt) {
    ++g_plan.injected;
    return true;
  }
  return false;
}

int FClose(sqlite3_file* f) {
  return Real(f)->pMethods->xClose(Real(f));
}
int FRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
  return Real(f)->pMethods->xRead(Real(f), p, n, off);
}
int FWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
  if (g_plan.diskFull) {
    ++g_plan.injected;
    return SQLITE_FULL;
  }
  if (Hit(Op::kWrite)) return SQLITE_IOERR_WRITE;
  return Real(f)->pMethods->xWrite(Real(f), p, n, off);
}
int FTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (Hit(Op::kTruncate)) return SQLITE_IOERR_TRUNCATE;
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int FSync(sqlite3_file* f, int flags) {
  if (Hit(Op::kSync)) return SQLITE_IOERR_FSYNC;
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int FLock(sqlite3_file* f, int l) {
  return Real(f)->pMethods->xLock(Real(f), l);
}
int FUnlock(sqlite3_file* f, int l) {
  return Real(f)->pMethods->xUnlock(Real(f), l);
}
int FCheckReserved(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FFileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int FSectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int FDevice(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int FShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** p) {
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, p);
}
int FShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void FShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int FShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int FFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** p) {
  return Real(f)->pMethods->xFetch(Real(f), off, n, p);
}
int FUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
  return Real(f)->pMethods->xUnfetch(Real(f), off, p);
}

const sqlite3_io_methods kMethods = {
    3,        FClose,      FRead,          FWrite,       FTruncate,   FSync,   FFileSize,
    FLock,    FUnlock,     FCheckReserved, FFileControl, FSectorSize, FDevice, FShmMap,
    FShmLock, FShmBarrier, FShmUnmap,      FFetch,       FUnfetch};

int VOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<FaultFile*>(file);
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  f->base.pMethods = nullptr;
  int rc = g_real->xOpen(g_real, name, f->real, flags, outFlags);
  if (rc == SQLITE_OK && f->real->pMethods) f->base.pMethods = &kMethods;
  return rc;
}
int VDelete(sqlite3_vfs*, const char* name, int syncDir) {
  return g_real->xDelete(g_real, name, syncDir);
}
int VAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return g_real->xAccess(g_real, name, flags, out);
}
int VFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g_real->xFullPathname(g_real, name, n, out);
}
void* VDlOpen(sqlite3_vfs*, const char* name) {
  return g_real->xDlOpen(g_real, name);
}
void VDlError(sqlite3_vfs*, int n, char* out) {
  g_real->xDlError(g_real, n, out);
}
void (*VDlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
  return g_real->xDlSym(g_real, h, sym);
}
void VDlClose(sqlite3_vfs*, void* h) {
  g_real->xDlClose(g_real, h);
}
int VRandomness(sqlite3_vfs*, int n, char* out) {
  return g_real->xRandomness(g_real, n, out);
}
int VSleep(sqlite3_vfs*, int us) {
  return g_real->xSleep(g_real, us);
}
int VCurrentTime(sqlite3_vfs*, double* out) {
  return g_real->xCurrentTime(g_real, out);
}
int VGetLastError(sqlite3_vfs*, int n, char* out) {
  return g_real->xGetLastError(g_real, n, out);
}
int VCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return g_real->xCurrentTimeInt64(g_real, out);
}

sqlite3_vfs g_faulty;

// Makes the failing layer SQLite's default while it lives.
class FaultyVfs {
 public:
  FaultyVfs() {
    g_real = sqlite3_vfs_find(nullptr);
    std::memset(&g_faulty, 0, sizeof g_faulty);
    g_faulty.iVersion = 2;
    g_faulty.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_real->szOsFile;
    g_faulty.mxPathname = g_real->mxPathname;
    g_faulty.zName = "seasons-faulty";
    g_faulty.xOpen = VOpen;
    g_faulty.xDelete = VDelete;
    g_faulty.xAccess = VAccess;
    g_faulty.xFullPathname = VFullPathname;
    g_faulty.xDlOpen = VDlOpen;
    g_faulty.xDlError = VDlError;
    g_faulty.xDlSym = VDlSym;
    g_faulty.xDlClose = VDlClose;
    g_faulty.xRandomness = VRandomness;
    g_faulty.xSleep = VSleep;
    g_faulty.xCurrentTime = VCurrentTime;
    g_faulty.xGetLastError = VGetLastError;
    g_faulty.xCurrentTimeInt64 = VCurrentTimeInt64;
    sqlite3_vfs_register(&g_faulty, 1);
    g_plan.Reset();
  }
  ~FaultyVfs() {
    sqlite3_vfs_unregister(&g_faulty);
    sqlite3_vfs_register(g_real, 1);
    g_plan.Reset();
  }
};

// --- the game around the store ----------------------------------------------------------------

// Forwards to the database and notes where each commit's operations start, so a fault can be
// told apart as one in the slot's commit or in the title's.
class NotingStore : public platform::ISaveStore {
 public:
  explicit NotingStore(std::unique_ptr<platform::SqliteSaveStore> inner)
      : inner_(std::move(inner)) {}
  bool Exists(const std::string& root) override { return inner_->Exists(root); }
  platform::SaveResult Delete(const std::string& root) override { return inner_->Delete(root); }
  platform::RootLoad Load(const std::string& root) override { return inner_->Load(root); }
  uint64_t WriteStamp(const std::string& root) override { return inner_->WriteStamp(root); }
  platform::SaveResult ApplyAll(const std::vector<platform::RootChanges>& batch) override {
    starts.push_back({batch.empty() ? "" : batch.front().root,
                      {g_plan.counts[0], g_plan.counts[1], g_plan.counts[2]}});
    return inner_->ApplyAll(batch);
  }
  struct Start {
    std::string root;
    int counts[3];
  };
  std::vector<Start> starts;

 private:
  std::unique_ptr<platform::SqliteSaveStore> inner_;
};

class SaveFaults : public ContextTest {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("seasons-save-faults-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(DBManager::Instance().InitDateBase().ok());
    // A save stores the minute it was made: on the system clock, a fault run a minute after the
    // clean save it is compared with would store another minute and read back otherwise.
    context_.SetClock(std::make_unique<platform::FixedClock>(
        1798873200, platform::LocalDateTime{2027, 1, 2, 9, 34, 0}));
    Localization::Instance().SetLanguage(SystemLanguage::English);
    GlobalFunction::Instance().SetTipHandler(
        [this](const std::string& text, float) { tips_.push_back(text); });

    // The save that must survive: a new game in slot 0, and the store closed cleanly.
    vfs_ = std::make_unique<FaultyVfs>();
    UseStore(base());
    auto& archive = ArchiveManager::Instance();
    archive.CreateArchiveRoot();
    archive.curArchiveId = 0;
    archive.CreateNewArchiveItem(0);
    archive.RestoeGameDataV2();
    ASSERT_TRUE(archive.SaveArchiveItem());
    previous_ = Slot();
    ASSERT_FALSE(previous_.empty());

    // The game moves on: what the failing save tries to store.
    auto& gm = GameManager::Instance();
    gm.AddItem("water", 1, true);
    gm.AddTime(5.5f);
    gm.playerData.eventList.push_back("afterThePreviousSave");
    CloseStore();
  }
  void TearDown() override {
    CloseStore();
    vfs_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path base() const { return dir_ / "base.db"; }

  NotingStore& UseStore(const fs::path& file) {
    std::string error;
    auto store = platform::SqliteSaveStore::Open({file, "faults", 1}, &error);
    EXPECT_TRUE(store) << error;
    auto noting = std::make_unique<NotingStore>(std::move(store));
    NotingStore& kept = *noting;
    context_.SetService<platform::ISaveStore>(std::move(noting));
    ArchiveManager::Instance().Init();
    return kept;
  }
  void CloseStore() {
    context_.SetService<platform::ISaveStore>(std::make_unique<platform::MemorySaveStore>());
    ArchiveManager::Instance().Init();
  }
  // A copy of the database holding only the previous save.
  fs::path Fresh(const std::string& name) {
    fs::path file = dir_ / (name + ".db");
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    fs::copy_file(base(), file);
    return file;
  }
  platform::SaveValues Slot() {
    platform::RootLoad load = ArchiveManager::Instance().Store().Load(archivekeys::SlotRoot(0));
    EXPECT_EQ(load.state, platform::RootState::kReadable) << load.problem;
    return load.values;
  }
  // The slot as a freshly started game finds it on disk.
  platform::SaveValues SlotOnDisk(const fs::path& file) {
    g_plan.Reset();
    std::string error;
    auto store = platform::SqliteSaveStore::Open({file, "faults", 1}, &error);
    EXPECT_TRUE(store) << error;
    if (!store) return {};
    platform::RootLoad load = store->Load(archivekeys::SlotRoot(0));
    EXPECT_EQ(load.state, platform::RootState::kReadable) << load.problem;
    // The slot list names the slot by the title the slot itself was saved with: both old or
    // both new, never a new slot under an old title.
    platform::RootLoad list = store->Load(archivekeys::kArchiveRoot);
    auto title = list.values.find(archivekeys::SlotTitleKey(0));
    auto own = load.values.find(archivekeys::Format(archivekeys::kSlotTitleCopy, "0"));
    EXPECT_TRUE(title != list.values.end() && own != load.values.end() &&
                title->second == own->second)
        << "the slot and its title are out of step";
    return load.values;
  }

  // One save with the plan armed; checks what the player is told and what the slot holds.
  void SaveAndCheck(const std::string& label, const fs::path& file,
                    const platform::SaveValues& saved, bool diskFull = false) {
    tips_.clear();
    NotingStore& store = UseStore(file);
    g_plan.counts[0] = g_plan.counts[1] = g_plan.counts[2] = 0;
    g_plan.armed = true;
    g_plan.diskFull = diskFull;
    platform::SaveResult result = ArchiveManager::Instance().SavePlayerData();
    const bool diskWasFull = g_plan.diskFull;
    if (result) {
      EXPECT_EQ(Slot(), saved) << label << ": the save said it worked but reads back otherwise";
      ASSERT_FALSE(tips_.empty()) << label;
      EXPECT_EQ(tips_.back(), Localization::Instance().GetString("game_save_tip")) << label;
      EXPECT_FALSE(diskWasFull) << label << ": a save on a full disk reported success";
    } else {
      ++failures_;
      EXPECT_FALSE(result.message.empty()) << label;
      ASSERT_FALSE(tips_.empty()) << label << ": the player was not told";
      EXPECT_EQ(tips_.back(), result.message) << label;
      EXPECT_NE(tips_.back(), Localization::Instance().GetString("game_save_tip")) << label;
      EXPECT_EQ(Slot(), previous_) << label << ": the previous save did not survive in this run";
    }
    (void)store;
    // Quitting the game checkpoints the journal into the database: that may fail too.
    CloseStore();
    injected_ += g_plan.injected;
    g_plan.armed = false;
    g_plan.diskFull = false;
    platform::SaveValues onDisk = SlotOnDisk(file);
    EXPECT_EQ(onDisk, result ? saved : previous_) << label << ": after a restart";
  }

  // Runs check once per operation of one save (totals counted by a clean save: writes, syncs,
  // truncates), with that operation failing, on a fresh file.
  template <typename Check>
  void ForEachFault(const int (&totals)[3], Check check) {
    for (Op op : {Op::kWrite, Op::kSync, Op::kTruncate}) {
      for (int n = 1; n <= totals[static_cast<int>(op)]; ++n) {
        const std::string label = std::string(op == Op::kWrite  ? "write"
                                              : op == Op::kSync ? "sync"
                                                                : "truncate") +
                                  " #" + std::to_string(n);
        g_plan.Reset();
        g_plan.op = op;
        g_plan.failAt = n;
        check(label, Fresh("fault"));
      }
    }
  }

  std::unique_ptr<FaultyVfs> vfs_;
  fs::path dir_;
  platform::SaveValues previous_;
  std::vector<std::string> tips_;
  int failures_ = 0;
  int injected_ = 0;
};

TEST_F(SaveFaults, EveryFailingWriteSyncOrTruncateOfOneSaveKeepsThePreviousSave) {
  // A clean save first: how many operations of each kind one save performs, and what it stores.
  fs::path clean = Fresh("clean");
  NotingStore& counting = UseStore(clean);
  g_plan.counts[0] = g_plan.counts[1] = g_plan.counts[2] = 0;
  ASSERT_TRUE(ArchiveManager::Instance().SavePlayerData());
  ASSERT_FALSE(counting.starts.empty());
  const platform::SaveValues saved = Slot();
  ASSERT_NE(saved, previous_);
  CloseStore();
  const int totals[3] = {g_plan.counts[0], g_plan.counts[1], g_plan.counts[2]};
  EXPECT_GT(totals[0], 0);
  EXPECT_GT(totals[1], 0);

  ForEachFault(totals, [&](const std::string& label, const fs::path& file) {
    SaveAndCheck(label, file, saved);
  });
  EXPECT_GT(failures_, 0);
  RecordProperty("writes", totals[0]);
  RecordProperty("syncs", totals[1]);
  RecordProperty("truncates", totals[2]);
  RecordProperty("faults_injected", injected_);
  RecordProperty("saves_refused", failures_);
}

// The same for a slot with its earlier saves kept: the failing save drops the oldest earlier
// save and gives the section row only that one named to the keys it changed. Whatever fails,
// the slot and every kept earlier save read back whole.
TEST_F(SaveFaults, AFailingSaveOfASlotWithEarlierSavesLosesNoneOfThem) {
  auto& gm = GameManager::Instance();
  {
    NotingStore& store = UseStore(base());
    (void)store;
    for (int hour = 0; hour < 4; ++hour) {
      gm.AddTime(1);
      gm.AddItem(hour % 2 ? "water" : "wood", 1, true);
      ASSERT_TRUE(ArchiveManager::Instance().SaveArchiveItem());
    }
    previous_ = Slot();
    CloseStore();
  }
  gm.AddTime(2.5f);
  gm.AddItem("wood", 2, true);
  // Every kept earlier save of the slot on disk, readable.
  auto earlierSaves = [&](const fs::path& file) {
    g_plan.Reset();
    std::string error;
    auto store = platform::SqliteSaveStore::Open({file, "faults", 1}, &error);
    EXPECT_TRUE(store) << error;
    std::vector<platform::SaveValues> out;
    if (!store) return out;
    for (const auto& v : store->Versions(archivekeys::SlotRoot(0))) {
      platform::RootLoad load = store->LoadVersion(archivekeys::SlotRoot(0), v.id);
      EXPECT_EQ(load.state, platform::RootState::kReadable) << load.problem;
      out.push_back(load.values);
    }
    return out;
  };
  const std::vector<platform::SaveValues> keptBefore = earlierSaves(base());
  ASSERT_EQ(keptBefore.size(), static_cast<size_t>(ArchiveManager::kKeptVersions));

  fs::path clean = Fresh("clean");
  UseStore(clean);
  g_plan.counts[0] = g_plan.counts[1] = g_plan.counts[2] = 0;
  ASSERT_TRUE(ArchiveManager::Instance().SavePlayerData());
  const platform::SaveValues saved = Slot();
  CloseStore();
  const int totals[3] = {g_plan.counts[0], g_plan.counts[1], g_plan.counts[2]};
  // After a save that went through: the slot as it stood is the newest earlier save.
  std::vector<platform::SaveValues> keptAfter = {previous_};
  keptAfter.insert(keptAfter.end(), keptBefore.begin(), keptBefore.end() - 1);
  EXPECT_EQ(earlierSaves(clean), keptAfter);

  ForEachFault(totals, [&](const std::string& label, const fs::path& file) {
    const int failuresBefore = failures_;
    SaveAndCheck(label, file, saved);
    EXPECT_EQ(earlierSaves(file), failures_ > failuresBefore ? keptBefore : keptAfter) << label;
  });
  EXPECT_GT(failures_, 0);
}

TEST_F(SaveFaults, AFullDiskRefusesTheSaveAndTheNextOneWorksOnceThereIsRoom) {
  fs::path file = Fresh("full");
  g_plan.Reset();
  SaveAndCheck("full disk", file, {}, /*diskFull=*/true);
  EXPECT_EQ(failures_, 1);

  // Room again: the same game saves and reads back whole.
  NotingStore& store = UseStore(file);
  (void)store;
  tips_.clear();
  ASSERT_TRUE(ArchiveManager::Instance().SavePlayerData());
  platform::SaveValues now = Slot();
  EXPECT_NE(now, previous_);
  CloseStore();
  EXPECT_EQ(SlotOnDisk(file), now);
}

}  // namespace
