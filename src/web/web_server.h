#pragma once
// The game's local HTTP server: the browser client, its event stream, and the automation API.
//
// It listens on loopback only (unless told otherwise), answers only requests that carry the
// per-launch token, and applies every input on the UI thread through the frame loop. What the
// browser needs (scene snapshots and diffs, one-shot effects) is published once per frame from the
// UI thread and streamed as Server-Sent Events. docs/automation.md describes the interface.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/app_context.h"
#include "web/broadcast.h"
#include "web/input.h"
#include "web/request_guard.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace web {

class WebServer {
 public:
  struct Options {
    std::string bindAddress = "127.0.0.1";
    int port = 0;  // 0: any free port
    // Worker threads. Every open event stream keeps one for good and every idle keep-alive
    // connection holds one until it times out, so there are many more than streams.
    size_t threads = 24;
    // Event streams open at once; a new one beyond this ends the oldest (a reloaded tab).
    size_t maxStreams = 4;
    std::filesystem::path webDir;    // the browser client (index.html, app.js, ...)
    std::filesystem::path soundDir;  // <name>.wav files
    std::filesystem::path fontDir;   // the page's fonts, <name>.woff2 (built with the game)
    std::string token;               // empty: a fresh random one
    // How long a request waits for the UI thread before giving up with 503.
    std::chrono::milliseconds uiTimeout{5000};
  };

  WebServer(platform::AppContext& context, Options options);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Binds, starts listening and starts publishing from the frame loop. Call on the UI thread.
  bool Start(std::string* error);
  // Ends the streams, stops listening and joins the threads. Call on the UI thread.
  void Stop();
  bool running() const { return running_; }

  int port() const { return port_; }
  const std::string& token() const { return guard_->token(); }
  // "http://127.0.0.1:PORT/?token=..." — the address to open.
  std::string Address() const;

  // Called on the UI thread with the browser's viewport (CSS pixels).
  void SetViewportHandler(std::function<void(double, double)> fn) {
    hooks_.onViewport = std::move(fn);
  }
  // Called on the UI thread after a "quit" effect went out to the browser.
  void SetQuitHandler(std::function<void()> fn) { onQuit_ = std::move(fn); }

  // Publishes what changed since the last publication (the frame routine does this every frame;
  // in manual-clock mode it also runs after each request that ran on the UI thread).
  void Publish();

  size_t openStreams() const;

 private:
  void Routes();
  bool Guard(const httplib::Request& req, httplib::Response& res);
  // Runs `fn` on the UI thread and waits for it; false when the UI thread did not answer in time
  // or the server is stopping.
  bool RunOnUi(const std::function<void()>& fn);
  void ServeStatic(const std::filesystem::path& file, httplib::Response& res);
  void HandleEvents(const httplib::Request& req, httplib::Response& res);

  platform::AppContext& context_;
  Options options_;
  std::unique_ptr<httplib::Server> server_;
  std::unique_ptr<RequestGuard> guard_;
  std::thread listener_;
  int port_ = 0;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopping_{false};
  uint64_t frameTask_ = 0;
  // Cleared by Stop: UI-thread work posted by a request that outlived the server does nothing.
  std::shared_ptr<bool> alive_;

  Broadcast broadcast_;
  bool publishedOnce_ = false;
  uint64_t publishedRev_ = 0;
  uint64_t checkedRev_ = 0;
  bool suspendPublish_ = false;

  InputHooks hooks_;
  std::function<void()> onQuit_;

  mutable std::mutex streamsMutex_;
  std::list<std::shared_ptr<Broadcast::Reader>> streams_;
};

}  // namespace web
