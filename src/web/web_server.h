#pragma once
// The game's local HTTP server: the browser client, its event stream, and the automation API.
//
// It listens on loopback only (unless told to serve a network address too), answers only requests that carry the
// per-launch token, and applies every input on the UI thread through the frame loop. What the
// browser needs (scene diffs, one-shot effects, and a full snapshot for a page that needs one) is
// published from the UI thread right after each input and once per frame, and streamed as
// Server-Sent Events in the compact form of web/wire_format.h. docs/automation.md describes the
// interface.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/app_context.h"
#include "web/broadcast.h"
#include "web/http_gate.h"
#include "web/input.h"
#include "web/request_guard.h"

namespace web {

struct HttpResponse;

class WebServer {
 public:
  struct Options {
    std::string bindAddress = "127.0.0.1";
    // A network address of this machine to serve on as well (`--lan`), on the same port, for a
    // phone on the same network; empty: loopback only. The token is required there too, and the
    // Host check accepts this address besides the loopback names, and no other.
    std::string lanAddress;
    int port = 0;  // 0: any free port
    // Worker threads. Every open event stream keeps one for good; other requests hold one only
    // while their answer is made (the gate reads requests whole before a worker sees them), so a
    // few beyond the streams always remain for the page (at least maxStreams + 8 are started).
    size_t threads = 40;
    // Event streams open at once; a new one beyond this tells the oldest page it was replaced
    // and ends its stream (the page then stays closed rather than reconnecting).
    size_t maxStreams = 32;
    // Slow or stalled clients: the whole request (first byte to last) must arrive within this.
    std::chrono::milliseconds requestDeadline{5000};
    // How long a kept-alive connection may wait for its next request.
    std::chrono::milliseconds idleTimeout{30000};
    // Connections open at once; beyond it the oldest unfinished one is closed.
    size_t maxConnections = 256;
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
  // The same page on the network address ("http://192.168.1.20:PORT/?token=..."), or "" when
  // the server serves loopback only.
  std::string LanAddress() const;

  // Called on the UI thread with the browser's viewport (CSS pixels).
  void SetViewportHandler(std::function<void(double, double)> fn) {
    hooks_.onViewport = std::move(fn);
  }
  // Called on the UI thread after a "quit" effect went out to the browser.
  void SetQuitHandler(std::function<void()> fn) { onQuit_ = std::move(fn); }
  // Called on the UI thread (about once a second) for the text a page shows when a newer page
  // took its place.
  void SetReplacedText(std::function<std::string()> fn) { replacedTextSource_ = std::move(fn); }
  // The page's own texts (web/page_texts.h): `language` names the language in use (called on the
  // UI thread at each publication; the texts are read again through `text` when it changes).
  // They go into the page's data block and out on every event stream.
  void SetPageTexts(std::function<std::string()> language,
                    std::function<std::string(const std::string& key)> text) {
    pageLanguage_ = std::move(language);
    pageText_ = std::move(text);
    pageLanguageSeen_.reset();
  }

  // The answer of the archive loader: 200 when the game is up from the text, else the status and
  // why (a text that does not read is 422 and must have changed nothing).
  struct ArchiveLoad {
    int status = 200;
    std::string error;
    int slot = 0;  // the slot that now holds the game
  };
  // Serves POST /api/archive (manual clock only): called on the UI thread with the archive text
  // and the slot asked for (-1: the current one). Without a loader the route answers 501.
  using ArchiveLoader = std::function<ArchiveLoad(const std::string& text, int slot)>;
  void SetArchiveLoader(ArchiveLoader fn) { archiveLoader_ = std::move(fn); }

  // Publishes what changed since the last publication (the frame routine does this every frame,
  // and it runs after each request that ran on the UI thread).
  void Publish();

  size_t openStreams() const;
  // What the front door has seen (connections open, refused, timed out, ...).
  HttpGate::Counts gateCounts() const;

 private:
  void AddRoutes();
  // Runs `fn` on the UI thread and waits for it; false when the UI thread did not answer in time
  // or the server is stopping.
  bool RunOnUi(const std::function<void()>& fn);
  void ServeStatic(const std::filesystem::path& file, HttpResponse& res);
  // The event stream, written straight to the connection (it ends with the connection).
  void ServeEvents(ResponseStream& stream);

  platform::AppContext& context_;
  Options options_;
  class Routes;
  std::unique_ptr<Routes> server_;
  std::unique_ptr<HttpGate> gate_;
  std::unique_ptr<RequestGuard> guard_;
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
  std::function<std::string()> replacedTextSource_;
  uint64_t publishCount_ = 0;
  mutable std::mutex replacedMutex_;
  std::string replacedText_ = "This game is open in a newer tab; this one was closed.";
  std::function<std::string()> pageLanguage_;
  std::function<std::string(const std::string&)> pageText_;
  std::optional<std::string> pageLanguageSeen_;
  ArchiveLoader archiveLoader_;

  mutable std::mutex streamsMutex_;
  std::list<std::shared_ptr<Broadcast::Reader>> streams_;
};

}  // namespace web
