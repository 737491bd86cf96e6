// The cost of the combat rules on the shipped tables: one attack turn, one dungeon move (the
// room drawn and shown to the rules, without the time step, which core_bench measures), and
// 10,000 whole simulated battles with fixed seeds (the balance report's workload).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "combat/battle_manager.h"
#include "combat/battle_simulator.h"
#include "combat/dungeon_manager.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "platform/app_context.h"
#include "platform/log.h"
#include "platform/random.h"

namespace {

class BenchCombat {
 public:
  BenchCombat() {
    platform::log::Init(false);
    context_.SetRandom(std::make_unique<platform::SeededRandom>(19));
    ok_ = DBManager::Instance().InitDateBase().ok();
    if (!ok_) return;
    auto& gm = GameManager::Instance();
    gm.mode = "DEBUG";
    gm.BringUpGame([](PlayerData& d) {
      d.playerStateAmountDic = {{"temp", 0.f}, {"full", 100.f}, {"moist", 100.f},
                                {"hp", 100.f}, {"ps", 100.f},   {"san", 100.f}};
      d.dungeonDeepsetList.assign(6, 1);
    });
    gm.bagSize = 40;
  }
  bool ok() const { return ok_; }

 private:
  platform::AppContext context_;
  bool ok_ = false;
};

// Per-call latency on top of the mean: each call is timed on its own and p50 / p99 reported (the
// clock read adds some 20 ns to each figure).
class Latency {
 public:
  template <class Fn>
  void Time(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    samples_.push_back(
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
  }
  void Report(benchmark::State& state) {
    if (samples_.empty()) return;
    std::sort(samples_.begin(), samples_.end());
    auto at = [&](double q) {
      return samples_[static_cast<size_t>(q * static_cast<double>(samples_.size() - 1))];
    };
    state.counters["p50_ns"] = at(0.50);
    state.counters["p99_ns"] = at(0.99);
  }

 private:
  std::vector<double> samples_;
};

SimKit IronKit() {
  return SimKit{{"ironSword", "crossbow", "fireStaff"}, {{"melee", 1}, {"shoot", 1}}};
}

void BM_BattleTurn(benchmark::State& state) {
  BenchCombat game;
  if (!game.ok()) {
    state.SkipWithError("the shipped tables do not load");
    return;
  }
  auto& bm = BattleManager::Instance();
  auto& dm = DungeonManager::Instance();
  dm.dungeonType = 1;
  dm.stairCount = 25;
  BattleSimulator::Equip(IronKit());
  auto monster = dm.GetDungeonBattle();
  if (!monster) {
    state.SkipWithError("no monster");
    return;
  }
  bm.StartBattle(*monster);
  auto& states = GameManager::Instance().playerData.playerStateAmountDic;
  Latency latency;
  for (auto _ : state) {
    bm.monsterData.hp = 1000000;  // never won: every turn is a full exchange
    states["hp"] = 100.f;
    latency.Time([&] { benchmark::DoNotOptimize(bm.HandleAttack("crossbow")); });
  }
  latency.Report(state);
}
BENCHMARK(BM_BattleTurn);

void BM_DungeonMove(benchmark::State& state) {
  BenchCombat game;
  if (!game.ok()) {
    state.SkipWithError("the shipped tables do not load");
    return;
  }
  auto& dm = DungeonManager::Instance();
  dm.dungeonType = 2;
  dm.inDungeon = true;
  dm.stairCount = 35;
  Latency latency;
  for (auto _ : state) {
    dm.roomCount = 10;
    // The odds of the move, then the room it leads to.
    latency.Time([&] {
      benchmark::DoNotOptimize(dm.GetBattleChance("search"));
      dm.GetNewRoom("search");
    });
  }
  latency.Report(state);
}
BENCHMARK(BM_DungeonMove);

void BM_TenThousandBattles(benchmark::State& state) {
  BenchCombat game;
  if (!game.ok()) {
    state.SkipWithError("the shipped tables do not load");
    return;
  }
  double winRate = 0;
  for (auto _ : state) {
    platform::AppContext::Current().SetRandom(std::make_unique<platform::SeededRandom>(2026));
    SimResult r = BattleSimulator::FightBand(1, 3, IronKit(), 10000);
    winRate = r.WinRate();
    benchmark::DoNotOptimize(r);
  }
  state.counters["win_rate"] = winRate;
}
BENCHMARK(BM_TenThousandBattles)->Unit(benchmark::kMillisecond);

}  // namespace
