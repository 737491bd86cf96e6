// The cost of loading the game tables, next to the cost of just reading their files: the strict
// load (parse, cross-check, index) should stay within a few times the plain read.
#include <benchmark/benchmark.h>

#include <chrono>

#include "data/db_manager.h"
#include "data/table_loader.h"
#include "data/table_schema.h"
#include "platform/app_context.h"
#include "platform/assets.h"

namespace {

std::filesystem::path Tables() {
  return platform::AssetDir() / "tables";
}

void BM_ReadTableFiles(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const TableSchema* schema : AllTableSchemas()) {
      auto text = platform::ReadFileText(Tables() / schema->FileName());
      if (text) bytes += text->size();
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
}
BENCHMARK(BM_ReadTableFiles)->Unit(benchmark::kMicrosecond);

void BM_LoadTables(benchmark::State& state) {
  for (auto _ : state) {
    auto out = TableLoader::FromFolder(Tables());
    if (!out.result.ok()) state.SkipWithError("the shipped tables do not load");
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMicrosecond);

// The strict load against reading the same files, in turns: `ratio` is load time over read time.
void BM_StrictLoadOverRead(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  double readUs = 0, loadUs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (const TableSchema* schema : AllTableSchemas()) {
      auto text = platform::ReadFileText(Tables() / schema->FileName());
      benchmark::DoNotOptimize(text);
    }
    auto t1 = Clock::now();
    auto out = TableLoader::FromFolder(Tables());
    if (!out.result.ok()) state.SkipWithError("the shipped tables do not load");
    benchmark::DoNotOptimize(out);
    auto t2 = Clock::now();
    readUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
    loadUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["read_us"] = readUs / n;
  state.counters["load_us"] = loadUs / n;
  state.counters["ratio"] = readUs > 0 ? loadUs / readUs : 0;
}
BENCHMARK(BM_StrictLoadOverRead)->Unit(benchmark::kMicrosecond);

// The strict load of texts already in memory: the parse, the checks and the records alone.
void BM_LoadTablesFromTexts(benchmark::State& state) {
  std::map<std::string, std::string> texts;
  for (const TableSchema* schema : AllTableSchemas()) {
    if (auto text = platform::ReadFileText(Tables() / schema->FileName()))
      texts[schema->name] = std::move(*text);
  }
  for (auto _ : state) {
    auto out = TableLoader::FromTexts(texts);
    if (!out.result.ok()) state.SkipWithError("the shipped tables do not load");
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_LoadTablesFromTexts)->Unit(benchmark::kMicrosecond);

void BM_InitDateBase(benchmark::State& state) {
  platform::AppContext context;
  for (auto _ : state) {
    LoadResult result = DBManager::Instance().InitDateBase(Tables());
    if (!result.ok()) state.SkipWithError("the shipped tables do not load");
  }
}
BENCHMARK(BM_InitDateBase)->Unit(benchmark::kMicrosecond);

}  // namespace
