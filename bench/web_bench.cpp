// What the browser front-end costs: the size and serialisation time of the home screen's
// snapshot, the diff a tap produces, and the whole way from a tap posted to the local server to
// the diff arriving on an open event stream.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "bootstrap/game_bootstrap.h"
#include "core/bag.h"
#include "core/game_manager.h"
#include "core/ui_item.h"
#include "data/db_manager.h"
#include "platform/app_context.h"
#include "platform/log.h"
#include "web/snapshot.h"
#include "web/web_server.h"

namespace {

// A new game's home screen on the shipped tables, with the start-up wiring in place.
class HomeScreen {
 public:
  HomeScreen() {
    platform::log::Init(false);
    ok_ = DBManager::Instance().InitDateBase().ok();
    if (!ok_) return;
    GameBootstrap::InstallHooks();
    GameManager::Instance().BringUpGame([](PlayerData& d) {
      d.playerStateAmountDic = {{"temp", 0.f}, {"full", 80.f}, {"moist", 80.f},
                                {"hp", 100.f}, {"ps", 100.f},  {"san", 100.f}};
      d.buildingUpdateDic = {{"build", 0}};
      d.bagItemCountList = {{"axe", 1}, {"water", 2}, {"bread", 2}};
      d.eventList = {"guide"};
      auto& gm = GameManager::Instance();
      gm.day = 1;
      gm.hour = 6;
    });
  }
  bool ok() const { return ok_; }
  std::string BreadPath() {
    auto& cells = Bag::Instance().itemList;
    for (size_t i = 0; i < cells.size(); ++i) {
      if (cells[i]->id == "bread") return "UIRoot/UIMain/Bag/Grid/UIItem#" + std::to_string(i);
    }
    return {};
  }

 private:
  platform::AppContext context_{platform::AppContext::Options{true, 1, true}};
  bool ok_ = false;
};

void BM_HomeSnapshot(benchmark::State& state) {
  HomeScreen home;
  if (!home.ok()) return state.SkipWithError("the shipped tables did not load");
  auto& scene = platform::AppContext::Current().scene();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = web::FullSnapshot(scene).dump();
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_HomeSnapshot)->Unit(benchmark::kMicrosecond);

// Tapping bread (the details panel changes) and serialising the diff that goes out.
void BM_TapDiff(benchmark::State& state) {
  HomeScreen home;
  if (!home.ok()) return state.SkipWithError("the shipped tables did not load");
  auto& scene = platform::AppContext::Current().scene();
  std::string bread = home.BreadPath();
  std::string axe = "UIRoot/UIMain/Bag/Grid/UIItem#0";
  size_t bytes = 0;
  bool flip = false;
  for (auto _ : state) {
    uint64_t since = scene.revision();
    // Alternate between two cells so that every tap changes what the panel shows.
    scene.Find(flip ? axe : bread)->GetComponent<platform::Button>()->Press();
    flip = !flip;
    std::string diff = web::DiffJson(web::DiffSince(scene, since), since, scene.revision()).dump();
    bytes = diff.size();
    benchmark::DoNotOptimize(diff.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TapDiff)->Unit(benchmark::kMicrosecond);

// A tap posted over loopback until its diff has arrived on the event stream, with the UI thread
// running as in `seasons --manual-clock` (the diff goes out as soon as the input ran).
void BM_TapToSnapshotThroughServer(benchmark::State& state) {
  HomeScreen home;
  if (!home.ok()) return state.SkipWithError("the shipped tables did not load");
  auto& context = platform::AppContext::Current();
  web::WebServer::Options options;
  web::WebServer server(context, options);
  std::string error;
  if (!server.Start(&error)) return state.SkipWithError(error.c_str());
  std::thread ui([&context] { context.loop().Run(); });

  std::mutex mutex;
  std::condition_variable arrived;
  int diffs = 0;
  std::atomic<bool> quit{false};
  std::thread stream([&] {
    httplib::Client cli("127.0.0.1", server.port());
    cli.set_read_timeout(30, 0);
    httplib::Headers headers = {{"X-Seasons-Token", server.token()}};
    std::string buffer;
    cli.Get("/api/events", headers, [&](const char* data, size_t len) {
      buffer.append(data, len);
      size_t end;
      while ((end = buffer.find("\n\n")) != std::string::npos) {
        if (buffer.compare(0, 11, "event: diff") == 0) {
          std::lock_guard<std::mutex> lock(mutex);
          ++diffs;
          arrived.notify_all();
        }
        buffer.erase(0, end + 2);
      }
      return !quit;
    });
  });

  httplib::Client cli("127.0.0.1", server.port());
  cli.set_keep_alive(true);
  cli.set_tcp_nodelay(true);  // as browsers do
  httplib::Headers headers = {{"X-Seasons-Token", server.token()}};
  std::string paths[2] = {home.BreadPath(), "UIRoot/UIMain/Bag/Grid/UIItem#0"};
  // The stream is open once the first snapshot went out; give it a moment.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  int turn = 0;
  for (auto _ : state) {
    int before;
    {
      std::lock_guard<std::mutex> lock(mutex);
      before = diffs;
    }
    std::string body = R"({"type":"tap","path":")" + paths[turn++ % 2] + "\"}";
    auto r = cli.Post("/api/input", headers, body, "application/json");
    if (!r || r->status != 200) {
      state.SkipWithError("the tap was refused");
      break;
    }
    std::unique_lock<std::mutex> lock(mutex);
    if (!arrived.wait_for(lock, std::chrono::seconds(5), [&] { return diffs > before; })) {
      state.SkipWithError("no diff arrived");
      break;
    }
  }
  quit = true;
  context.loop().RequestQuit();
  ui.join();
  server.Stop();  // ends the stream as well
  stream.join();
}
BENCHMARK(BM_TapToSnapshotThroughServer)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
