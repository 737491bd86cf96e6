// What the state previews cost: one preview on its own, and an hour passing while the place list
// is open (the list redraws its journeys' previews once the step is over, one per journey length).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/state_preview.h"
#include "late_game.h"
#include "world/ui_place_list.h"

namespace {

// p50 and p99 of the per-iteration times, as counters in microseconds.
void Percentiles(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  auto at = [&](double q) {
    return us[std::min(us.size() - 1, static_cast<size_t>(q * us.size()))];
  };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
}

void BM_StatePreview(benchmark::State& state) {
  bench::LateGame game;
  if (!game.ok()) return state.SkipWithError("the shipped tables do not load");
  for (auto _ : state) {
    benchmark::DoNotOptimize(StatePreview::Line(8));
  }
}
BENCHMARK(BM_StatePreview)->Unit(benchmark::kMicrosecond);

void BM_HourStepPlaceListOpen(benchmark::State& state) {
  bench::LateGame game;
  if (!game.ok()) return state.SkipWithError("the shipped tables do not load");
  auto& gm = GameManager::Instance();
  UIPlaceList::Instance().Show();
  const size_t listed = UIPlaceList::Instance().ShownItems().size();
  using Clock = std::chrono::steady_clock;
  std::vector<double> us;
  for (auto _ : state) {
    state.PauseTiming();
    bench::LateGame::ResetLivingHour();
    state.ResumeTiming();
    const auto start = Clock::now();
    gm.AddTime(1);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  if (!UIPlaceList::Instance().IsShow()) state.SkipWithError("the place list closed");
  state.counters["journeys"] = static_cast<double>(listed);
  Percentiles(state, us);
}
BENCHMARK(BM_HourStepPlaceListOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
