// The cost of saving and loading a late-game slot through the encrypted store on disk, of the
// archive text, and the store's own overhead (serialising, sealing, one transaction) against a
// plain SQLite write of the same bytes with the same durability settings.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "data/db_manager.h"
#include "late_game.h"
#include "persistence/archive_manager.h"
#include "platform/app_context.h"
#include "platform/log.h"
#include "platform/save_store_sqlite.h"

namespace {

namespace fs = std::filesystem;

// Each benchmark here builds its own LateGameSlot, which fills the game singletons with a
// late-game state and opens a save store inside a TempDir, so its databases go away with it. The
// game state is reached through the singletons, while the store comes from the slot, and ok() has
// to be checked before either is used. The load, commit and plain-write runs save once before
// their loops, because they need a stored slot to read back. The plain SQLite runs then join those
// stored keys and values into blobs and write them to a second database in the same folder.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string
    // and not a literal.
    std::string pattern = (fs::temp_directory_path() / "seasons-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // With an error_code, remove_all reports a failed removal instead of throwing it; an exception
    // leaving a destructor would end the process.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The late game of late_game.h in a slot of the encrypted store on disk, with everything a long
// play leaves in a save besides: a bigger box, every quest seen, every trader's stock, the well,
// the toilet and the gas tank in use, the robber and the thief story under way.
class LateGameSlot {
 public:
  LateGameSlot()
      : game_(true, 40, [](PlayerData& d) {
          auto& db = DBManager::Instance();
          int n = 0;
          for (const auto& [id, item] : db.ItemDataDic()) {
            if (n >= 64 && n < 120) d.bigBoxItemCountList.emplace_back(std::string(id), 5 + n % 30);
            ++n;
          }
          for (const auto& m : db.GetMissionDataArray()) d.eventList.push_back(m.id);
          for (const auto& t : db.GetTradeDataArray()) d.tradeDic[t.id] = 24;
          d.wellWaterAmount = 7;
          d.toiletShitAmount = 5;
          d.marshGasTank.fertilizerCount = 4;
          d.marshGasTank.thingsList = {{"shit", 3}, {"grass", 2}};
          d.robberData = {70, "bear", {{"wood", 12}, {"fur", 3}}};
          d.thiefBoolList = {true, true, false};
          GameManager::Instance().hour = 15.75f;
        }) {
    if (!game_.ok()) return;
    platform::SqliteSaveStoreOptions options;
    options.file = dir_.path() / "saves.db";
    options.kdfIterations = 1000;  // the stretch runs once per process; not what is measured
    std::string error;
    auto store = platform::SqliteSaveStore::Open(options, &error);
    if (!store) return;
    store_ = store.get();
    game_.context().SetService<platform::ISaveStore>(std::move(store));
    ArchiveManager::Instance().Init();
    ok_ = true;
  }
  bool ok() const { return ok_; }
  platform::SqliteSaveStore& store() { return *store_; }
  const fs::path& dir() const { return dir_.path(); }

  // What an hour of play changes before the next save: the hour step of the game (the clock,
  // the states, the crops, traps, brewing and cool-downs, and at midnight the day), a stack of
  // the bag taken from and another added to, and a meal that brings the states back up (so the
  // character lives through any number of saves).
  void PlayAnHour() {
    auto& gm = GameManager::Instance();
    ++hours_;
    gm.AddTime(1);
    auto& bag = gm.playerData.bagItemCountList;
    if (!bag.empty()) {
      auto& used = bag[hours_ % bag.size()];
      if (used.bValue > 1) --used.bValue;
      gm.AddItem(bag[(hours_ * 7 + 3) % bag.size()].bKey, 1, true);
    }
    core::StateDic states = bench::LateGame::LivingStates();
    states["full"] -= static_cast<float>(hours_ % 5);
    states["ps"] -= static_cast<float>(hours_ % 3);
    gm.playerData.playerStateAmountDic = states;
  }

 private:
  TempDir dir_;  // outlives the store the game holds
  bench::LateGame game_;
  platform::SqliteSaveStore* store_ = nullptr;
  bool ok_ = false;
  size_t hours_ = 0;
};

// Adds up key and value lengths of the slot, so it needs an earlier save to count anything.
// std::get throws if a value is not a string, so each value under "archive0" has to be one.
size_t SlotBytes(platform::ISaveStore& store) {
  size_t bytes = 0;
  // A local copy keeps the values alive after the temporary reader is gone.
  platform::SaveValues values = store.Reader("archive0").values();
  for (const auto& [key, value] : values) {
    bytes += key.size() + std::get<std::string>(value).size();
  }
  return bytes;
}

// One of the two writes a benchmark runs in turns: `prepare` (not timed) readies it, `run` is
// timed and says whether it went through; `error` ends the benchmark when it did not.
struct TimedWrite {
  std::function<bool()> run;
  const char* error;
  std::function<void()> prepare = {};
  std::vector<double> ms = {};  // the time of each run, in milliseconds
};

// Both writes in every iteration, one after the other so both meet the same disk, alternating
// which goes first so neither always follows the other's sync (`a` first in the first one).
void RunInTurns(benchmark::State& state, TimedWrite& a, TimedWrite& b) {
  using Clock = std::chrono::steady_clock;
  bool aFirst = true;
  for (auto _ : state) {
    for (TimedWrite* write : {aFirst ? &a : &b, aFirst ? &b : &a}) {
      if (write->prepare) write->prepare();
      const auto t = Clock::now();
      if (!write->run()) {
        state.SkipWithError(write->error);
        break;
      }
      write->ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    }
    aFirst = !aFirst;
  }
}

// The q-quantile of the times (0 when there are none).
double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

// The save after each hour of play (the hour itself not timed).
void BM_SaveLateGameSlot(benchmark::State& state) {
  LateGameSlot slot;
  if (!slot.ok()) return state.SkipWithError("the shipped tables or the store do not open");
  auto& archive = ArchiveManager::Instance();
  for (auto _ : state) {
    state.PauseTiming();
    slot.PlayAnHour();
    state.ResumeTiming();
    if (!archive.SaveArchiveItem()) return state.SkipWithError("save failed");
  }
  state.counters["slot_bytes"] = static_cast<double>(SlotBytes(slot.store()));
}
BENCHMARK(BM_SaveLateGameSlot)->Unit(benchmark::kMillisecond);

void BM_LoadLateGameSlot(benchmark::State& state) {
  LateGameSlot slot;
  if (!slot.ok()) return state.SkipWithError("the shipped tables or the store do not open");
  auto& archive = ArchiveManager::Instance();
  // Saved once outside the loop, so the timing covers only the restore into the game singletons.
  if (!archive.SaveArchiveItem()) return state.SkipWithError("save failed");
  for (auto _ : state) {
    archive.RestoeGameDataV2();
    benchmark::DoNotOptimize(GameManager::Instance().playerData.bagItemCountList.data());
  }
}
BENCHMARK(BM_LoadLateGameSlot)->Unit(benchmark::kMillisecond);

void BM_GameArchiveText(benchmark::State& state) {
  LateGameSlot slot;
  if (!slot.ok()) return state.SkipWithError("the shipped tables or the store do not open");
  auto& archive = ArchiveManager::Instance();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = archive.GetGameArchiveString();
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GameArchiveText)->Unit(benchmark::kMicrosecond);

// The store's commit of the slot's values as one sealed map (no earlier saves kept), without the
// game's encoders. One key changes between two commits (a commit that changes nothing is not
// written at all).
void BM_StoreCommitOfASlot(benchmark::State& state) {
  LateGameSlot slot;
  if (!slot.ok()) return state.SkipWithError("the shipped tables or the store do not open");
  if (!ArchiveManager::Instance().SaveArchiveItem()) return state.SkipWithError("save failed");
  platform::SaveValues values = slot.store().Reader("archive0").values();
  std::string& clock = std::get<std::string>(values["save:0time"]);
  const std::string hour = clock;
  int n = 0;
  for (auto _ : state) {
    clock = hour + (++n % 2 ? "0" : "");
    if (!slot.store().Apply("archive0", values, platform::WriteMode::kKeepExisting)) {
      return state.SkipWithError("commit failed");
    }
  }
  state.counters["slot_bytes"] = static_cast<double>(SlotBytes(slot.store()));
}
BENCHMARK(BM_StoreCommitOfASlot)->Unit(benchmark::kMillisecond);

// The same bytes as one plain row: WAL, synchronous=FULL, one transaction, no sealing.
void BM_PlainSqliteWriteOfTheSameBytes(benchmark::State& state) {
  LateGameSlot slot;
  if (!slot.ok()) return state.SkipWithError("the shipped tables or the store do not open");
  if (!ArchiveManager::Instance().SaveArchiveItem()) return state.SkipWithError("save failed");
  std::string blob;
  platform::SaveValues values = slot.store().Reader("archive0").values();
  // Keys are joined in as well as values, which makes the blob's length equal to what SlotBytes
  // reports for the slot.
  for (const auto& [key, value] : values) {
    blob += key;
    blob += std::get<std::string>(value);
  }
  sqlite3* db = nullptr;
  fs::path file = slot.dir() / "plain.db";
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return state.SkipWithError("no database");
  // Runs outside any transaction because SQLite cannot switch to WAL inside one. With
  // synchronous=FULL, each commit then syncs the log.
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
               "CREATE TABLE roots(name TEXT PRIMARY KEY, value BLOB) WITHOUT ROWID;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* put = nullptr;
  // Prepared once, so the iterations pay for no SQL parsing. The fixed name makes each write
  // replace the same row, and the table stays at one row.
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO roots(name, value) VALUES('archive0', ?1)", -1,
                     &put, nullptr);
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // SQLITE_STATIC tells SQLite not to copy the bytes, so `blob` must stay unchanged and alive
    // until the step is done.
    sqlite3_bind_blob(put, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
    if (sqlite3_step(put) != SQLITE_DONE) {
      state.SkipWithError("plain write failed");
      // Leaves by break and not return, so the statement and the connection are still released
      // below; closing rolls back the open transaction.
      break;
    }
    // A stepped statement refuses new bindings until it is reset, so the next iteration depends on
    // this.
    sqlite3_reset(put);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  // The statement goes first, since sqlite3_close refuses to close a connection that still has
  // one.
  sqlite3_finalize(put);
  sqlite3_close(db);
  state.counters["slot_bytes"] = static_cast<double>(blob.size());
}
BENCHMARK(BM_PlainSqliteWriteOfTheSameBytes)->Unit(benchmark::kMillisecond);

// The player's save after an hour of play against a plain SQLite write of the same bytes in full,
// one after the other in every iteration so both meet the same disk: p50 and p99 of each and the
// ratio of the medians. Neither the hour nor gathering the plain write's bytes is timed.
void BM_SaveAgainstPlainWriteInterleaved(benchmark::State& state) {
  LateGameSlot slot;
  if (!slot.ok()) return state.SkipWithError("the shipped tables or the store do not open");
  auto& archive = ArchiveManager::Instance();
  if (!archive.SaveArchiveItem()) return state.SkipWithError("save failed");
  // The same bytes the save stores, every section of the slot as of its last save and the slot
  // list, a row each.
  std::string blob, list;
  auto gather = [&] {
    blob.clear();
    list.clear();
    const platform::SaveValues stored = slot.store().Reader("archive0").values();
    for (const auto& [key, value] : stored) {
      blob += key;
      blob += std::get<std::string>(value);
    }
    const platform::SaveValues titles = slot.store().Reader("archiveroot").values();
    for (const auto& [key, value] : titles) {
      list += key;
      if (const std::string* text = std::get_if<std::string>(&value)) list += *text;
    }
  };
  gather();
  sqlite3* db = nullptr;
  fs::path file = slot.dir() / "plain.db";
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return state.SkipWithError("no database");
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
               "CREATE TABLE roots(name TEXT PRIMARY KEY, value BLOB) WITHOUT ROWID;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* put = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO roots(name, value) VALUES(?2, ?1)", -1, &put,
                     nullptr);
  TimedWrite save{[&] { return static_cast<bool>(archive.SaveArchiveItem()); }, "save failed",
                  [&] { slot.PlayAnHour(); }};
  TimedWrite plain{
      [&] {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bool ok = true;
        for (const std::string* row : {&blob, &list}) {
          sqlite3_bind_blob(put, 1, row->data(), static_cast<int>(row->size()), SQLITE_STATIC);
          sqlite3_bind_text(put, 2, row == &blob ? "archive0" : "archiveroot", -1, SQLITE_STATIC);
          ok = ok && sqlite3_step(put) == SQLITE_DONE;
          sqlite3_reset(put);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        return ok;
      },
      "plain write failed", gather};
  RunInTurns(state, save, plain);
  sqlite3_finalize(put);
  sqlite3_close(db);
  state.counters["save_p50_ms"] = Quantile(save.ms, 0.5);
  state.counters["save_p99_ms"] = Quantile(save.ms, 0.99);
  state.counters["plain_p50_ms"] = Quantile(plain.ms, 0.5);
  state.counters["plain_p99_ms"] = Quantile(plain.ms, 0.99);
  state.counters["ratio_p50"] =
      Quantile(plain.ms, 0.5) > 0 ? Quantile(save.ms, 0.5) / Quantile(plain.ms, 0.5) : 0;
  state.counters["slot_bytes"] = static_cast<double>(blob.size() + list.size());
}
BENCHMARK(BM_SaveAgainstPlainWriteInterleaved)->Unit(benchmark::kMillisecond)->Iterations(1000);

// What keeping the three earlier saves costs a save: the player's save with them and without
// them (ArchiveManager::keptVersions 3 and 0), one after the other in every iteration so both
// meet the same disk; p50 and p99 of each and the extra time of the median. Each mode has a slot
// of its own (the same game in slots 1 and 2), as a slot keeps one way of saving.
void BM_SaveWithAndWithoutEarlierSaves(benchmark::State& state) {
  LateGameSlot slot;
  if (!slot.ok()) return state.SkipWithError("the shipped tables or the store do not open");
  auto& archive = ArchiveManager::Instance();
  auto select = [&](bool keep) {
    archive.curArchiveId = keep ? 0 : 1;
    archive.keptVersions = keep ? ArchiveManager::kKeptVersions : 0;
  };
  for (int i = 0; i < 8; ++i) {
    select(i % 2 == 0);
    if (!archive.SaveArchiveItem()) return state.SkipWithError("save failed");
  }
  auto saveArchive = [&] { return static_cast<bool>(archive.SaveArchiveItem()); };
  // Every save follows an hour of play (the slots share the game: a slot is saved every two hours).
  TimedWrite kept{saveArchive, "save failed", [&] {
                    select(true);
                    slot.PlayAnHour();
                  }};
  TimedWrite bare{saveArchive, "save failed", [&] {
                    select(false);
                    slot.PlayAnHour();
                  }};
  RunInTurns(state, kept, bare);
  select(true);
  state.counters["kept_p50_ms"] = Quantile(kept.ms, 0.5);
  state.counters["kept_p99_ms"] = Quantile(kept.ms, 0.99);
  state.counters["bare_p50_ms"] = Quantile(bare.ms, 0.5);
  state.counters["bare_p99_ms"] = Quantile(bare.ms, 0.99);
  state.counters["extra_p50_ms"] = Quantile(kept.ms, 0.5) - Quantile(bare.ms, 0.5);
  state.counters["slot_bytes"] = static_cast<double>(SlotBytes(slot.store()));
}
BENCHMARK(BM_SaveWithAndWithoutEarlierSaves)->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace
