// The start as a player waits for it: from starting the `seasons` process until it prints the
// address line, next to just reading the asset files it needs (the tables and the language
// files). The two are measured in turns, so both see the same machine load and file cache.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "data/table_schema.h"
#include "platform/assets.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game built next to this benchmark.
fs::path GameExecutable() {
  return fs::read_symlink("/proc/self/exe").parent_path() / "seasons";
}

size_t ReadAssetFiles() {
  size_t bytes = 0;
  fs::path assets = platform::AssetDir();
  for (const TableSchema* schema : AllTableSchemas()) {
    if (auto text = platform::ReadFileText(assets / "tables" / schema->FileName()))
      bytes += text->size();
  }
  for (const char* lang : {"English", "Chinese", "ChineseT", "Spanish"}) {
    if (auto text = platform::ReadFileText(assets / "lang" / (std::string(lang) + ".txt"))) {
      bytes += text->size();
    }
  }
  return bytes;
}

std::vector<std::string> AssetFiles() {
  std::vector<std::string> files;
  fs::path assets = platform::AssetDir();
  for (const TableSchema* schema : AllTableSchemas()) {
    files.push_back((assets / "tables" / schema->FileName()).string());
  }
  for (const char* lang : {"English", "Chinese", "ChineseT", "Spanish"}) {
    files.push_back((assets / "lang" / (std::string(lang) + ".txt")).string());
  }
  return files;
}

// A process that reads the same asset files (cat to /dev/null): the start of any program that
// reads them, the floor under the game's own start. Microseconds until it ended.
std::optional<double> CatAssetFiles(const std::vector<std::string>& files) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {"/bin/cat"};
  args.insert(args.end(), files.begin(), files.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto start = Clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, "/bin/cat", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return std::nullopt;
  int status = 0;
  waitpid(pid, &status, 0);
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Starts the game, waits for its address line and ends it; the time until the line.
std::optional<double> StartToAddressLine(const fs::path& exe, const fs::path& data) {
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string exeText = exe.string(), dataText = data.string();
  std::vector<char*> argv = {exeText.data(),
                             const_cast<char*>("--no-browser"),
                             const_cast<char*>("--manual-clock"),
                             const_cast<char*>("--port"),
                             const_cast<char*>("0"),
                             const_cast<char*>("--data-dir"),
                             dataText.data(),
                             nullptr};
  auto start = Clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, exeText.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::optional<double> took;
  if (rc == 0) {
    std::string text;
    char buf[512];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) {
      text.append(buf, static_cast<size_t>(n));
      if (text.find("Seasons is running at") != std::string::npos &&
          text.find('\n') != std::string::npos) {
        took = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        break;
      }
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  close(out[0]);
  return took;
}

void BM_StartToAddressLine(benchmark::State& state) {
  fs::path exe = GameExecutable();
  if (!fs::exists(exe)) return state.SkipWithError("no seasons executable beside the benchmark");
  std::string pattern = (fs::temp_directory_path() / "seasons-start-XXXXXX").string();
  fs::path data = mkdtemp(pattern.data());
  // A first start makes the data folder (settings, saves); the ones measured are later starts.
  StartToAddressLine(exe, data);
  auto files = AssetFiles();
  double startUs = 0, readUs = 0, catUs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(ReadAssetFiles());
    readUs += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    catUs += CatAssetFiles(files).value_or(0);
    auto took = StartToAddressLine(exe, data);
    if (!took) {
      state.SkipWithError("the game did not print its address");
      break;
    }
    startUs += *took;
    state.SetIterationTime(*took / 1e6);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["read_assets_us"] = readUs / n;
  state.counters["start_us"] = startUs / n;
  state.counters["cat_assets_us"] = catUs / n;
  // Against reading the files in a process of its own (start included), and in this process.
  state.counters["ratio"] = catUs > 0 ? startUs / catUs : 0;
  state.counters["ratio_in_process"] = readUs > 0 ? startUs / readUs : 0;
  fs::remove_all(data);
}
BENCHMARK(BM_StartToAddressLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
