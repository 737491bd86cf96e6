// The end of a day at home with every production facility busy (every farm and brewery slot
// growing, every trap waiting, the gas tank full, the well filling) against the same end of day
// with the facilities built but idle. The step measured is the hour that crosses midnight, as a
// player's action pays it: the day-over (regrowth, tank, well, traps, offers, season, robbers)
// and the hour's growth.
//
//   build/seasons_bench --benchmark_filter=EndOfDay
#include <benchmark/benchmark.h>

#include <string>

#include "core/game_manager.h"
#include "data/db_manager.h"
#include "platform/app_context.h"
#include "platform/log.h"

namespace {

class ProductionGame {
 public:
  explicit ProductionGame(bool busy) {
    platform::log::Init(false);
    ok_ = DBManager::Instance().InitDateBase().ok();
    if (!ok_) return;
    auto& gm = GameManager::Instance();
    gm.mode = "DEBUG";  // never dies, however long the benchmark runs
    auto& db = DBManager::Instance();
    gm.BringUpGame([&](PlayerData& d) {
      d.playerStateAmountDic = {{"temp", 0.f}, {"full", 100.f}, {"moist", 100.f},
                                {"hp", 100.f}, {"ps", 100.f},   {"san", 100.f}};
      d.dungeonDeepsetList = {1, 1, 1, 1, 1, 1};
      for (const char* b : {"well", "trap", "farm", "alco", "toilet", "cooker", "bigBox"}) {
        d.buildingUpdateDic[b] = 2;
      }
      // Every size research there is, so the facilities have their most slots.
      for (const auto& row : db.GetScienceTableDataArray()) {
        if (row.type == "farmSizeBonus" || row.type == "alcoSizeBonus" ||
            row.type == "trapSizeBonus" || row.type == "trapChance" || row.type == "trapGet") {
          d.scienceList.push_back(row.id);
        }
      }
      d.coolDownDic = {{"shit", 24.f}, {"shower", 24.f}};
      gm.day = 10;
      gm.hour = 23.5f;
      gm.seasonOffset = 0;
    });
    gm.InitAllSizes();
    if (busy) Busy();
  }
  bool ok() const { return ok_; }

  // The next iteration starts at the same half hour before midnight of a spring day, with every
  // trap waiting again (a catch would stop it from rolling).
  static void Rewind() {
    auto& gm = GameManager::Instance();
    gm.day = 10;
    gm.hour = 23.5f;
    gm.curSeason = "spring";
    gm.playerData.playerStateAmountDic["full"] = 100.f;
    gm.playerData.playerStateAmountDic["moist"] = 100.f;
    for (auto& trap : gm.playerData.trapDataList) trap.bValue = 2;
  }

 private:
  void Busy() {
    auto& gm = GameManager::Instance();
    auto& db = DBManager::Instance();
    auto& d = gm.playerData;
    const auto& crops = db.GetCropDataArray();
    const auto& alcos = db.GetAlcoDataArray();
    const auto& traps = db.GetTrapDataArray();
    for (int i = 0; i < gm.cropSize && !crops.empty(); ++i)
      d.cropDataList.emplace_back(std::to_string(crops[i % crops.size()].id), 0);
    for (int i = 0; i < gm.alcoSize && !alcos.empty(); ++i)
      d.alcoDataList.emplace_back(std::to_string(alcos[i % alcos.size()].id), 0);
    for (int i = 0; i < gm.trapSize && !traps.empty(); ++i)
      d.trapDataList.emplace_back(std::to_string(traps[i % traps.size()].id), 2);
    // A full tank whose things last longer than any run.
    for (const char* id : {"potato", "wheat", "carrot", "meat", "berry"})
      d.marshGasTank.thingsList.emplace_back(id, 1 << 30);
  }

  platform::AppContext context_;
  bool ok_ = false;
};

void EndOfDay(benchmark::State& state, bool busy) {
  ProductionGame game(busy);
  if (!game.ok()) {
    state.SkipWithError("the shipped tables do not load");
    return;
  }
  auto& gm = GameManager::Instance();
  auto& d = gm.playerData;
  state.counters["crops"] = static_cast<double>(d.cropDataList.size());
  state.counters["brews"] = static_cast<double>(d.alcoDataList.size());
  state.counters["traps"] = static_cast<double>(d.trapDataList.size());
  state.counters["tank"] = static_cast<double>(d.marshGasTank.thingsList.size());
  for (auto _ : state) {
    ProductionGame::Rewind();
    gm.AddTime(1);
    benchmark::DoNotOptimize(gm.day);
  }
}

void BM_EndOfDayFacilitiesQuiet(benchmark::State& state) {
  EndOfDay(state, false);
}
void BM_EndOfDayFacilitiesBusy(benchmark::State& state) {
  EndOfDay(state, true);
}
BENCHMARK(BM_EndOfDayFacilitiesQuiet);
BENCHMARK(BM_EndOfDayFacilitiesBusy);

}  // namespace
