// The cost of time passing: one hour of an action, one end of day with every place open, and
// a whole year of play (60 days of hourly steps), headless on the shipped tables.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "core/game_manager.h"
#include "data/db_manager.h"
#include "late_game.h"
#include "platform/app_context.h"
#include "platform/log.h"
#include "web/web_server.h"

namespace {

// A running game on the shipped tables: every place open, the time-driven facilities built and
// busy, the character fed. "DEBUG" mode keeps it alive however long the benchmark runs.
class BenchGame {
 public:
  BenchGame() {
    platform::log::Init(false);
    ok_ = DBManager::Instance().InitDateBase().ok();
    if (!ok_) return;
    auto& gm = GameManager::Instance();
    gm.mode = "DEBUG";
    auto& db = DBManager::Instance();
    gm.BringUpGame([&](PlayerData& d) {
      Feed(d);
      d.dungeonDeepsetList = {1, 1, 1, 1, 1, 1};
      for (const char* b : {"well", "trap", "farm", "alco", "toilet", "bigBox"}) {
        d.buildingUpdateDic[b] = 1;
      }
      for (const auto& trap : db.GetTrapDataArray())
        d.trapDataList.emplace_back(std::to_string(trap.id), 2);
      for (const auto& crop : db.GetCropDataArray())
        d.cropDataList.emplace_back(std::to_string(crop.id), 0);
      for (const auto& alco : db.GetAlcoDataArray())
        d.alcoDataList.emplace_back(std::to_string(alco.id), 0);
      d.coolDownDic = {{"shit", 24.f}, {"shower", 24.f}};
      gm.day = 1;
      gm.hour = 6;
      gm.seasonOffset = 0;
    });
    for (const auto& place : db.GetPlaceDataArray()) gm.AddNewPlace(place.id);
    gm.InitDefaultTradeData();
  }
  bool ok() const { return ok_; }

  static void Feed(PlayerData& d) {
    d.playerStateAmountDic = {{"temp", 0.f}, {"full", 100.f}, {"moist", 100.f},
                              {"hp", 100.f}, {"ps", 100.f},   {"san", 100.f}};
  }

 private:
  platform::AppContext context_;
  bool ok_ = false;
};

void BM_AddTimeOneHour(benchmark::State& state) {
  BenchGame game;
  if (!game.ok()) {
    state.SkipWithError("the shipped tables do not load");
    return;
  }
  auto& gm = GameManager::Instance();
  for (auto _ : state) {
    gm.hour = 6;  // no midnight: the plain hourly step
    gm.AddTime(1);
  }
}
BENCHMARK(BM_AddTimeOneHour);

// One hour passing as in play: the main screen of a late game is listening (state tiles, clock,
// bag and building list redraw from the events), the character is alive with states part way
// down, and the server publishes the change for an open page. `server_us` is the publishing.
void BM_HourStepHomeListening(benchmark::State& state) {
  bench::LateGame game;
  if (!game.ok()) return state.SkipWithError("the shipped tables do not load");
  web::WebServer server(game.context(), web::WebServer::Options{});
  std::string error;
  if (!server.Start(&error)) return state.SkipWithError(error.c_str());
  server.Publish();
  auto& gm = GameManager::Instance();
  using Clock = std::chrono::steady_clock;
  Clock::duration serverTime{};
  uint64_t before = game.scene().revision();
  for (auto _ : state) {
    state.PauseTiming();
    bench::LateGame::ResetLivingHour();
    state.ResumeTiming();
    gm.AddTime(1);
    auto start = Clock::now();
    server.Publish();
    serverTime += Clock::now() - start;
  }
  if (game.scene().revision() == before) state.SkipWithError("the hour changed nothing on screen");
  if (gm.playerData.playerStateAmountDic["hp"] <= 0) state.SkipWithError("the character died");
  state.counters["server_us"] =
      benchmark::Counter(std::chrono::duration<double, std::micro>(serverTime).count(),
                         benchmark::Counter::kAvgIterations);
  server.Stop();
}
BENCHMARK(BM_HourStepHomeListening)->Unit(benchmark::kMicrosecond);

void BM_HandleDayOverAllPlacesOpen(benchmark::State& state) {
  BenchGame game;
  if (!game.ok()) {
    state.SkipWithError("the shipped tables do not load");
    return;
  }
  auto& gm = GameManager::Instance();
  state.counters["places"] = static_cast<double>(gm.playerData.placeDataDic.size());
  int day = 1;
  for (auto _ : state) {
    gm.HandleDayOver(day);
    day = day % 600 + 1;
  }
}
BENCHMARK(BM_HandleDayOverAllPlacesOpen);

void BM_YearOfHourlySteps(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<BenchGame>();
    if (!game->ok()) {
      state.SkipWithError("the shipped tables do not load");
      return;
    }
    auto& gm = GameManager::Instance();
    state.ResumeTiming();
    for (int step = 0; step < 1440; ++step) {
      gm.AddTime(1);
      if (step % 24 == 23) BenchGame::Feed(gm.playerData);  // a meal a day
    }
    benchmark::DoNotOptimize(gm.day);
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_YearOfHourlySteps)->Unit(benchmark::kMillisecond);

}  // namespace
