// What the browser front-end costs where players feel it: the size of the snapshot a page gets on
// late-game screens, all the server's work for the change a tap makes, and the whole way from a
// tap posted to the local server until its diff has arrived on an open event stream, with the
// real clock running as in a played game.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "late_game.h"
#include "web/snapshot.h"
#include "web/web_server.h"
#include "web/wire_format.h"

namespace {

using Clock = std::chrono::steady_clock;

// The snapshot a page gets on a late-game screen (0: home, 1: workshop, 2: big box with 24
// stacks). `bytes` is what goes on the stream; `api_bytes` the automation form of the same scene.
void BM_LateGameSnapshot(benchmark::State& state) {
  bench::LateGame game;
  if (!game.ok()) return state.SkipWithError("the shipped tables did not load");
  if (state.range(0) == 1) game.ShowWorkshop();
  if (state.range(0) == 2) game.ShowBigBox();
  auto& scene = game.scene();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = web::WireSnapshot(scene, scene.revision());
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["api_bytes"] = static_cast<double>(web::FullSnapshot(scene).dump().size());
}
BENCHMARK(BM_LateGameSnapshot)->ArgName("screen")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A tap and all the server's work for the change it made: the diff walk, writing the diff,
// handing it to the stream and the effects. On the main screen the tap is on a bag cell (the
// details panel changes); with the big box open, where the canvas is largest, a bag stack goes
// into the box and the next tap brings it back.
void BM_TapDiff(benchmark::State& state) {
  bool box = state.range(0) == 1;
  // With the box open a stack needs a free cell to move into: a bag one short of full.
  bench::LateGame game(true, box ? 15 : 40);
  if (!game.ok()) return state.SkipWithError("the shipped tables did not load");
  if (box) game.ShowBigBox();
  auto& scene = game.scene();
  web::WebServer server(game.context(), web::WebServer::Options{});
  std::string error;
  if (!server.Start(&error)) return state.SkipWithError(error.c_str());
  auto press = [&](const std::string& path) {
    platform::Node* node = scene.Find(path);
    if (!node) return false;
    node->GetComponent<platform::Button>()->Press();
    return true;
  };
  // The box cell that holds `id`.
  auto boxCell = [&](const std::string& id) -> std::string {
    auto& cells = UIBigBox::Instance().itemList;
    for (size_t k = 0; k < cells.size(); ++k) {
      if (cells[k]->id == id) return "UIRoot/UIBigBox/Grid/UIItem#" + std::to_string(k);
    }
    return {};
  };
  // The bag cell that holds `id`.
  auto bagCell = [&](const std::string& id) -> std::string {
    auto& cells = Bag::Instance().itemList;
    for (size_t k = 0; k < cells.size(); ++k) {
      if (cells[k]->id == id) return bench::LateGame::BagCell(k);
    }
    return {};
  };
  server.Publish();
  bool flip = false;
  std::string moved;
  Clock::duration serverTime{};
  uint64_t before = scene.revision();
  for (auto _ : state) {
    bool ok;
    if (!box) {
      // Alternate between two cells so that every tap changes what the panel shows.
      ok = press(bench::LateGame::BagCell(flip ? 1 : 0));
    } else {
      // The box's last stack goes into the bag's free cell, then back.
      state.PauseTiming();
      if (!flip) moved = GameManager::Instance().playerData.bigBoxItemCountList.back().bKey;
      std::string path = flip ? bagCell(moved) : boxCell(moved);
      state.ResumeTiming();
      ok = !path.empty() && press(path);
    }
    flip = !flip;
    auto start = Clock::now();
    server.Publish();
    serverTime += Clock::now() - start;
    if (!ok) return state.SkipWithError("the cell to tap is not there");
  }
  // Of the time per tap, what the server spent (the rest is the game's own work for the tap).
  state.counters["server_us"] =
      benchmark::Counter(std::chrono::duration<double, std::micro>(serverTime).count(),
                         benchmark::Counter::kAvgIterations);
  if (scene.revision() == before) state.SkipWithError("the taps changed nothing");
  server.Stop();
}
BENCHMARK(BM_TapDiff)->ArgName("box_open")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// Reads an event stream and notes when each diff arrived.
class StreamWatch {
 public:
  StreamWatch(int port, const std::string& token) {
    thread_ = std::thread([this, port, token] {
      httplib::Client cli("127.0.0.1", port);
      cli.set_read_timeout(60, 0);
      httplib::Headers headers = {{"X-Seasons-Token", token}};
      std::string buffer;
      cli.Get("/api/events", headers, [&](const char* data, size_t len) {
        buffer.append(data, len);
        size_t end;
        while ((end = buffer.find("\n\n")) != std::string::npos) {
          bool diff = buffer.compare(0, 11, "event: diff") == 0;
          bool snapshot = buffer.compare(0, 15, "event: snapshot") == 0;
          buffer.erase(0, end + 2);
          if (diff || snapshot) {
            std::lock_guard<std::mutex> lock(mutex_);
            (diff ? diffs_ : snapshots_) += 1;
            last_ = Clock::now();
            arrived_.notify_all();
          }
        }
        return !quit_;
      });
    });
  }
  ~StreamWatch() { thread_.join(); }
  void Quit() { quit_ = true; }
  int diffs() {
    std::lock_guard<std::mutex> lock(mutex_);
    return diffs_;
  }
  bool WaitForSnapshot() {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(5), [&] { return snapshots_ > 0; });
  }
  // When the diff after `before` arrived, or nothing after five seconds.
  std::optional<Clock::time_point> WaitForDiff(int before) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!arrived_.wait_for(lock, std::chrono::seconds(5), [&] { return diffs_ > before; })) {
      return std::nullopt;
    }
    return last_;
  }

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  int diffs_ = 0;
  int snapshots_ = 0;
  Clock::time_point last_;
  std::atomic<bool> quit_{false};
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t k = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(k, v.size() - 1)];
}

// A tap posted over loopback, as the page posts it, until its diff has arrived on the page's open
// event stream; the game runs on the real clock (30 frames a second, as played) with the main
// screen of a late game listening. One iteration is one tap; p50 and p99 are in milliseconds.
void BM_TapToDiffOnStream(benchmark::State& state) {
  bench::LateGame game(/*manualClock=*/false);
  if (!game.ok()) return state.SkipWithError("the shipped tables did not load");
  auto& context = game.context();
  web::WebServer server(context, web::WebServer::Options{});
  std::string error;
  if (!server.Start(&error)) return state.SkipWithError(error.c_str());
  std::thread ui([&context] { context.loop().Run(); });
  auto stream = std::make_unique<StreamWatch>(server.port(), server.token());

  httplib::Client cli("127.0.0.1", server.port());
  cli.set_keep_alive(true);
  cli.set_tcp_nodelay(true);  // as browsers do
  httplib::Headers headers = {{"X-Seasons-Token", server.token()}};
  const std::string bodies[2] = {R"({"type":"tap","path":")" + bench::LateGame::BagCell(0) + "\"}",
                                 R"({"type":"tap","path":")" + bench::LateGame::BagCell(1) + "\"}"};
  std::vector<double> ms;
  if (!stream->WaitForSnapshot()) state.SkipWithError("the stream sent no snapshot");
  int turn = 0;
  for (auto _ : state) {
    int before = stream->diffs();
    auto start = Clock::now();
    auto r = cli.Post("/api/input", headers, bodies[turn++ % 2], "application/json");
    if (!r || r->status != 200) {
      state.SkipWithError("the tap was refused");
      break;
    }
    auto arrived = stream->WaitForDiff(before);
    if (!arrived) {
      state.SkipWithError("no diff arrived");
      break;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(*arrived - start).count());
  }
  state.counters["p50_ms"] = Percentile(ms, 0.50);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  state.counters["max_ms"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
  stream->Quit();
  context.loop().RequestQuit();
  ui.join();
  server.Stop();  // ends the stream as well
  stream.reset();
}
BENCHMARK(BM_TapToDiffOnStream)->Iterations(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Not a benchmark: writes the late-game snapshots to files for a look at what they carry.
namespace {
[[maybe_unused]] const bool kDump = [] {
  if (!std::getenv("SEASONS_DUMP_SNAPSHOTS")) return false;
  for (int screen = 0; screen < 3; ++screen) {
    bench::LateGame game;
    if (screen == 1) game.ShowWorkshop();
    if (screen == 2) game.ShowBigBox();
    std::string out = std::string(std::getenv("SEASONS_DUMP_SNAPSHOTS")) + std::to_string(screen);
    std::FILE* f = std::fopen(out.c_str(), "w");
    std::string text = web::WireSnapshot(game.scene(), 1);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return true;
}();
}
