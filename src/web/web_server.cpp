/*
 * Answers the browser's and the automation API's requests and turns scene changes into events for
 * the open pages. A gate worker either streams events through ServeEvents or hands the request to
 * the routes; routes that need the game post work to the UI thread with CallOnUi and wait for the
 * result. Publish runs on the UI thread and feeds broadcast_, from which the ServeEvents threads
 * read. Start builds the gate, guard and routes before the gate takes requests; Stop first raises
 * stopping_ and clears alive_, so waiting requests give up and late tasks skip their work.
 */
#include "web/web_server.h"

#include <charconv>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <nlohmann/json.hpp>
#include <regex>

#include "platform/assets.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "web/http_routes.h"
#include "web/page_texts.h"
#include "web/snapshot.h"
#include "web/wire_format.h"

namespace web {
namespace {

using nlohmann::json;

// The indent of -1 keeps the JSON on one line, and JSON escapes line breaks inside strings. The
// event stream relies on this: a raw line break would end a "data:" field early.
std::string Dump(const json& j) {
  // Texts from saves or tables might hold broken UTF-8; replace it rather than fail the frame.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// These answers describe one moment of the game, so no cache may keep them.
void SendJson(HttpResponse& res, int status, const json& body) {
  res.status = status;
  res.SetHeader("Cache-Control", "no-store");
  res.SetContent(Dump(body), "application/json");
}

void SendError(HttpResponse& res, int status, const std::string& message) {
  SendJson(res, status, json{{"error", message}});
}

// Chosen by the extension alone and case-sensitive: "a.png" is an image, while "a.PNG" falls
// through to the generic type.
std::string ContentTypeFor(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".js") return "text/javascript; charset=utf-8";
  if (ext == ".css") return "text/css; charset=utf-8";
  if (ext == ".svg") return "image/svg+xml";
  if (ext == ".png") return "image/png";
  if (ext == ".ico") return "image/x-icon";
  if (ext == ".json") return "application/json";
  if (ext == ".wav") return "audio/wav";
  if (ext == ".woff2") return "font/woff2";
  return "application/octet-stream";
}

// Sent with each file ServeStatic finds. Since scripts and styles fall under default-src 'self',
// inline ones do not run and the page's code must live in its own files; a resource from another
// host needs an entry here before the browser will load it.
constexpr const char* kContentSecurityPolicy =
    "default-src 'self'; img-src 'self' data:; media-src 'self' blob:; connect-src 'self'; "
    "object-src 'none'; base-uri 'none'; frame-ancestors 'none'; form-action 'none'";

// Shared between a waiting request thread and the UI-thread task it posted; the task may still
// run after the request gave up, so it owns nothing of the request.
template <class R>
struct UiCall {
  // Guards finished and result, which the UI thread writes and the request thread reads.
  std::mutex mutex;
  std::condition_variable done;
  // Tells a real wake-up from a spurious one, and is set even when the task skipped its work.
  bool finished = false;
  // Still empty once finished is true if the server had stopped before the task ran.
  std::optional<R> result;
};

}  // namespace

// The routes, fed one request at a time by the gate (which owns the sockets and screened it).
class WebServer::Routes : public HttpRoutes {};

// Nothing is bound and no thread starts until Start; guard_ does not exist before then either.
WebServer::WebServer(platform::AppContext& context, Options options)
    : context_(context), options_(std::move(options)), alive_(std::make_shared<bool>(true)) {}

// Harmless after an explicit Stop, which leaves running_ false. As Stop belongs on the UI thread,
// so does destruction.
WebServer::~WebServer() {
  Stop();
}

namespace {
std::string PageAddress(std::string host, int port, const std::string& token) {
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return "http://" + host + ":" + std::to_string(port) + "/?token=" + token;
}
}  // namespace

// Needs a Start that succeeded, since port_ and guard_ are set there. Stop leaves both in place.
std::string WebServer::Address() const {
  return PageAddress(options_.bindAddress, port_, guard_->token());
}

std::string WebServer::LanAddress() const {
  if (options_.lanAddress.empty()) return "";
  return PageAddress(options_.lanAddress, port_, guard_->token());
}

size_t WebServer::openStreams() const {
  std::lock_guard<std::mutex> lock(streamsMutex_);
  return streams_.size();
}

// Failures before the gate is bound leave running_ false, so Start may be called again. The error
// pointer may be null.
bool WebServer::Start(std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  if (running_) return fail("the server is already running");
  std::string token = options_.token;
  // An empty token option means a new token at each Start; with a fixed one, addresses stay valid
  // across launches as long as the port is the same.
  if (token.empty()) {
    auto made = MakeToken();
    if (!made) return fail("the system's random source failed; no secret token could be made");
    token = *made;
  }

  // A browser that goes away mid-answer must not end the game with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  server_ = std::make_unique<Routes>();

  HttpGate::Options gate;
  // Each open stream holds a worker, so the count grows with maxStreams: the defaults give max(40,
  // 32 + 8) = 40, and 50 streams would give 58.
  gate.workers = std::max<size_t>(options_.threads, options_.maxStreams + 8);
  gate.maxConnections = options_.maxConnections;
  gate.requestDeadline = options_.requestDeadline;
  gate.idleTimeout = options_.idleTimeout;
  gate.limits.maxBodyBytes = kMaxBodyBytes;
  auto makeGate = [&] {
    return std::make_unique<HttpGate>(
        gate,
        [this](ResponseStream& stream, const RequestHead& head, std::string_view body, bool close) {
          // The query is cut off before comparing, so "/api/events?x=1" still matches. Without a
          // '?' find returns npos and substr keeps the whole target.
          std::string_view path = std::string_view(head.target).substr(0, head.target.find('?'));
          if (head.method == "GET" && path == "/api/events") {
            ServeEvents(stream);
            // The stream was sent without a length, so its end can only be shown by ending the
            // connection; it cannot be kept for another request.
            return false;
          }
          // Runs on a gate worker, possibly several at once, so route handlers must reach the game
          // through CallOnUi.
          HttpRoutes::Answer answer = server_->Run(head, body, close);
          return stream.Write(answer.bytes) && !answer.close;
        },
        [this](const RequestHead& head) { return ScreenRequest(*guard_, head); });
  };
  // With a network address, both listen on one port: the network address takes any free port
  // first (it has fewer taken), then loopback the same; a port taken on loopback is tried again.
  const bool lan = !options_.lanAddress.empty();
  const std::string& first = lan ? options_.lanAddress : options_.bindAddress;
  std::string why, failedOn;
  // Trying again helps only when the system picks the port. A fixed port, or loopback alone, would
  // just fail the same way, so it gets one attempt.
  const int attempts = lan && options_.port == 0 ? 8 : 1;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    // Each attempt starts with a new gate, so a network address bound in a failed attempt is not
    // carried into the next.
    gate_ = makeGate();
    failedOn = first + ":" + std::to_string(options_.port);
    port_ = gate_->Bind(first, options_.port, &why);
    if (port_ > 0 && lan) {
      failedOn = options_.bindAddress + ":" + std::to_string(port_);
      // Loopback must take the very port the network address got. If that was 50123 and loopback
      // has it in use, port_ becomes -1 and the loop asks for another port.
      if (gate_->Bind(options_.bindAddress, port_, &why) <= 0) port_ = -1;
    }
    if (port_ > 0) break;
  }
  if (port_ <= 0) {
    gate_.reset();
    return fail("could not listen on " + failedOn + " (" + why + ")");
  }
  // The guard needs the port actually bound, so it comes after the loop, yet before
  // gate_->Start(), because the screening callback dereferences guard_ for each request.
  guard_ = std::make_unique<RequestGuard>(token, port_,
                                          lan ? options_.lanAddress : options_.bindAddress);
  AddRoutes();

  // Reset before the gate starts, as CallOnUi refuses work while stopping_ is set, which a
  // previous Stop leaves behind.
  stopping_ = false;
  *alive_ = true;
  running_ = true;
  // A page that needs a whole snapshot gets one from the UI thread at once; the frame routine
  // would answer too, but only in real time and a frame later.
  broadcast_.SetSnapshotRequest([this, alive = alive_] {
    // The request may come from another thread, so it only posts. The task holds its own share of
    // alive and tests it before touching the server, which may have stopped by then.
    context_.loop().Post([this, alive] {
      if (*alive) Publish();
    });
  });
  gate_->Start();
  frameTask_ = context_.loop().EveryFrame(
      [this](double) {
        // The flag is up while /api/advance runs the clock forward; its changes go out together
        // afterwards.
        if (!suspendPublish_) Publish();
      },
      this);
  // The first publication sets the baseline revision now rather than a frame later, so changes
  // from here on are sent as diffs.
  Publish();
  return true;
}

HttpGate::Counts WebServer::gateCounts() const {
  // Without a gate, before Start or after Stop, the counts are default ones.
  return gate_ ? gate_->counts() : HttpGate::Counts{};
}

// The order matters. Requests waiting in CallOnUi need an answer from the UI thread, which is busy
// here, so stopping_ is raised first to let them leave.
void WebServer::Stop() {
  if (!running_) return;
  stopping_ = true;
  *alive_ = false;
  // The loop is touched only while context_ is still the current context.
  if (auto* current = platform::AppContext::TryCurrent(); current == &context_) {
    context_.loop().Cancel(frameTask_);
  }
  broadcast_.Stop();
  {
    std::lock_guard<std::mutex> lock(streamsMutex_);
    // Each reader is cancelled so that its ServeEvents loop ends and gives back its worker before
    // the gate is stopped.
    for (auto& r : streams_) r->Cancel();
  }
  // Workers use server_ and the streams until the gate has stopped, so server_ is released after
  // it.
  gate_->Stop();
  gate_.reset();
  server_.reset();
  running_ = false;
}

// Runs on the UI thread. Order within one call: page texts, scene diff, whole snapshot if wanted,
// then effects, so an effect is handed over after the scene change published with it.
void WebServer::Publish() {
  // The counter starts at 0, so the first call reads the text at once and then calls 30, 60 and so
  // on do. It advances only while a source is set.
  if (replacedTextSource_ && publishCount_++ % 30 == 0) {
    std::string text = replacedTextSource_();
    // An empty answer keeps the previous text. The lock is for ServeEvents, which copies the text
    // on its own thread.
    if (!text.empty()) {
      std::lock_guard<std::mutex> lock(replacedMutex_);
      replacedText_ = std::move(text);
    }
  }
  if (pageLanguage_ && pageText_) {
    std::string language = pageLanguage_();
    // An unset pageLanguageSeen_ differs from every string, so the texts go out at the first
    // publication after SetPageTexts.
    if (language != pageLanguageSeen_) {
      pageLanguageSeen_ = language;
      broadcast_.PublishTexts(PageTextsJson(pageText_));
    }
  }
  platform::Scene& scene = context_.scene();
  uint64_t rev = scene.revision();
  if (!publishedOnce_) {
    broadcast_.SetBaseline(rev);
    publishedOnce_ = true;
    publishedRev_ = checkedRev_ = rev;
  } else if (rev != checkedRev_) {
    // Two revisions are kept. Say both are 10 and a hidden change makes the scene 12: the diff is
    // empty, checkedRev_ becomes 12 and later frames skip the walk, while publishedRev_ stays 10.
    // A visible change at 13 is then diffed from 10 and sent as 10 to 13, matching what the pages
    // hold.
    checkedRev_ = rev;
    auto patches = DiffSince(scene, publishedRev_);
    // Changes outside the canvas (pools, holders) or inside hidden nodes show nothing; the next
    // diff still starts from the last published revision, so nothing is lost.
    if (!patches.empty()) {
      broadcast_.PublishDiff(publishedRev_, rev, WireDiff(patches, publishedRev_, rev));
      publishedRev_ = rev;
    }
  }
  // Only now is a page waiting for a whole snapshot. It shows the canvas as the diffs so far
  // leave it (changes since then are hidden ones), so it carries the last published revision.
  if (broadcast_.snapshotWanted()) {
    broadcast_.PublishFull(publishedRev_, WireSnapshot(scene, publishedRev_));
  }
  bool quit = false;
  for (auto& e : context_.effects().Drain()) {
    broadcast_.PublishEffect(Dump(json{{"id", e.id}, {"kind", e.kind}, {"data", e.data}}));
    quit = quit || e.kind == "quit";
  }
  // Called after the loop, so the quit effect and any drained with it have been passed to the
  // broadcast before the handler runs.
  if (quit && onQuit_) onQuit_();
}

// Runs fn on the UI thread and waits for its result. An empty result means no answer: stopping,
// timed out, or the task found alive cleared. If fn itself returns an optional, the outer level
// means "no answer" and the inner one is fn's own. A task whose caller timed out can still run, so
// fn must own what it uses, and a 503 does not prove that nothing changed.
template <class F>
static auto CallOnUi(platform::FrameLoop& loop, std::shared_ptr<bool> alive,
                     std::atomic<bool>& stopping, std::chrono::milliseconds timeout,
                     std::function<void()> afterEach, F fn) -> std::optional<decltype(fn())> {
  using R = decltype(fn());
  if (stopping) return std::nullopt;
  auto call = std::make_shared<UiCall<R>>();
  loop.Post([call, alive, fn = std::move(fn), afterEach = std::move(afterEach)]() mutable {
    std::optional<R> result;
    if (*alive) {
      result = fn();
      // Runs before finished is set, so when the caller wakes, the changes fn made have already
      // been published.
      if (afterEach) afterEach();
    }
    {
      std::lock_guard<std::mutex> lock(call->mutex);
      call->result = std::move(result);
      call->finished = true;
    }
    call->done.notify_all();
  });
  auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock<std::mutex> lock(call->mutex);
  while (!call->finished) {
    if (stopping || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    // Nothing signals the condition when the server stops, so the wait is cut into 50 ms slices to
    // notice stopping_ and the deadline.
    call->done.wait_for(lock, std::chrono::milliseconds(50));
  }
  return std::move(call->result);
}

void WebServer::ServeStatic(const std::filesystem::path& file, HttpResponse& res) {
  // Only a regular file that really lies inside its folder: a link that leads out of it (or to
  // a device, a folder) is not found.
  std::error_code ec;
  // Both paths are resolved through links and then compared. A link "a.js" to "b.js" in the same
  // folder passes; one to "../other/b.js" resolves to another parent and gives 404. A missing file
  // makes canonical set ec, with the same answer.
  std::filesystem::path root = std::filesystem::canonical(file.parent_path(), ec);
  std::filesystem::path real = ec ? std::filesystem::path() : std::filesystem::canonical(file, ec);
  bool inside = !ec && real.parent_path() == root && std::filesystem::is_regular_file(real, ec);
  std::optional<std::string> text;
  if (inside) text = platform::ReadFileText(real);
  if (!text) {
    SendError(res, 404, "not found");
    return;
  }
  // The browser may keep the file but must ask again before using it. Routes wanting another
  // policy set it after this returns.
  res.SetHeader("Cache-Control", "no-cache");
  res.SetHeader("Content-Security-Policy", kContentSecurityPolicy);
  // The type follows the requested name, not the name a link resolves to.
  res.SetContent(std::move(*text), ContentTypeFor(file));
}

void WebServer::AddRoutes() {
  HttpRoutes& s = *server_;

  auto page = [this](const HttpRequest& req, HttpResponse& res) {
    // A page opened with the token in its address gets it as a cookie, so the page's own
    // requests (scripts, styles, sounds, the event stream) carry it without showing it.
    if (req.HasParam("token")) res.SetHeader("Set-Cookie", guard_->SetCookieValue());
    ServeStatic(options_.webDir / "index.html", res);
    std::string texts = broadcast_.texts();
    // The texts are empty until a publication has supplied them; the page is then sent as it is on
    // disk.
    if (res.status == 200 && !texts.empty()) res.body = WithPageTexts(std::move(res.body), texts);
    // The page's address carries the token: never keep it in a cache.
    if (res.status == 200) res.SetHeader("Cache-Control", "no-store");
  };
  s.Get("/", page);
  s.Get("/index.html", page);
  // The page's files by their names alone: a name cannot leave its folder.
  s.GetFile("/", "_-", false, {".js", ".css", ".svg", ".png", ".ico"},
            [this](const HttpRequest& req, HttpResponse& res) {
              ServeStatic(options_.webDir / req.file, res);
            });
  s.GetFile("/sound/", "_-", true, {".wav"}, [this](const HttpRequest& req, HttpResponse& res) {
    ServeStatic(options_.soundDir / req.file, res);
    // Only a found file may be cached; an error keeps the no-store that SendJson set, so a sound
    // added later is picked up.
    if (res.status == 200) res.SetHeader("Cache-Control", "max-age=3600");
  });
  s.GetFile("/icons/", "-", false, {".svg"}, [this](const HttpRequest& req, HttpResponse& res) {
    ServeStatic(options_.webDir / "icons" / req.file, res);
  });
  s.GetFile("/fonts/", "-", false, {".woff2"}, [this](const HttpRequest& req, HttpResponse& res) {
    ServeStatic(options_.fontDir / req.file, res);
    if (res.status == 200) res.SetHeader("Cache-Control", "max-age=86400");
  });

  // What an input changed goes out as soon as it ran, not at the next frame.
  auto afterEach = [this] { Publish(); };

  s.Get("/api/info", [this](const HttpRequest&, HttpResponse& res) {
    // Reading changes nothing, so no publication follows: the afterEach argument is null.
    auto info = CallOnUi(context_.loop(), alive_, stopping_, options_.uiTimeout, nullptr, [this] {
      return json{{"version", SEASONS_VERSION},
                  {"manualClock", context_.loop().manualClock()},
                  {"time", context_.loop().Time()},
                  {"frame", context_.loop().FrameCount()},
                  {"revision", context_.scene().revision()},
                  {"lastEffect", context_.effects().lastId()}};
    });
    if (!info) return SendError(res, 503, "the game did not answer in time");
    SendJson(res, 200, *info);
  });

  s.Get("/api/scene", [this](const HttpRequest& req, HttpResponse& res) {
    std::string path = req.Param("path");
    bool inactive = req.Param("inactive") == "1";
    // Two levels of optional: the outer one empty means the UI thread did not answer (503), the
    // inner one empty means the path names no node (404). An empty path asks for the whole canvas.
    auto out = CallOnUi(context_.loop(), alive_, stopping_, options_.uiTimeout, nullptr,
                        [this, path, inactive]() -> std::optional<json> {
                          SnapshotOptions o{inactive};
                          platform::Scene& scene = context_.scene();
                          if (path.empty()) return FullSnapshot(scene, o);
                          platform::Node* node = FindCanvasNode(scene, path);
                          if (!node) return std::nullopt;
                          platform::Scene::WalkGuard guard(scene);
                          return json{{"rev", scene.revision()}, {"root", NodeJson(*node, o)}};
                        });
    if (!out) return SendError(res, 503, "the game did not answer in time");
    if (!*out) return SendError(res, 404, "no node at " + path);
    SendJson(res, 200, **out);
  });

  s.Post("/api/input", [this, afterEach](const HttpRequest& req, HttpResponse& res) {
    // Parsed on the request's thread, so a malformed input is refused without taking time from the
    // UI thread.
    auto parsed = ParseInput(std::string(req.body));
    if (auto* refused = std::get_if<InputResult>(&parsed)) {
      return SendError(res, refused->status, refused->error);
    }
    InputCommand cmd = std::get<InputCommand>(std::move(parsed));
    auto result =
        CallOnUi(context_.loop(), alive_, stopping_, options_.uiTimeout, afterEach, [this, cmd] {
          try {
            return ApplyInput(context_.scene(), cmd, hooks_);
          } catch (const std::exception& e) {
            // Turned into a result here, because CallOnUi does not catch what fn throws and the
            // exception would leave through the frame loop.
            platform::log::Error("input {} failed: {}", cmd.path, e.what());
            return InputResult{500, "the game failed on this input"};
          }
        });
    if (!result) return SendError(res, 503, "the game did not answer in time");
    if (!result->ok()) return SendError(res, result->status, result->error);
    // Read after CallOnUi returned, when afterEach has already published what the input changed.
    SendJson(res, 200, json{{"ok", true}, {"revision", broadcast_.latestRevision()}});
  });

  s.Post("/api/advance", [this, afterEach](const HttpRequest& req, HttpResponse& res) {
    // The false argument makes a parse error yield a discarded value instead of an exception,
    // which the next test turns into a 400.
    json body = json::parse(req.body.begin(), req.body.end(), nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("seconds") ||
        !body["seconds"].is_number()) {
      return SendError(res, 400, "expected {\"seconds\": number}");
    }
    double seconds = body["seconds"].get<double>();
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > 3600) {
      return SendError(res, 422, "seconds must be above 0 and at most 3600");
    }
    // Simulating up to an hour can take longer than an ordinary call, hence 60 seconds instead of
    // uiTimeout.
    auto out = CallOnUi(context_.loop(), alive_, stopping_, std::chrono::seconds(60), afterEach,
                        [this, seconds]() -> std::optional<double> {
                          if (!context_.loop().manualClock()) return std::nullopt;
                          // Holds back the frame routine while Advance runs; afterEach then
                          // publishes once, so a long advance reaches the pages as one diff from
                          // the old state to the new.
                          suspendPublish_ = true;
                          context_.loop().Advance(seconds);
                          suspendPublish_ = false;
                          return context_.loop().Time();
                        });
    if (!out) return SendError(res, 503, "the game did not answer in time");
    if (!*out) return SendError(res, 409, "the clock is not manual (start with --manual-clock)");
    SendJson(res, 200, json{{"ok", true}, {"time", **out}});
  });

  s.Post("/api/archive", [this, afterEach](const HttpRequest& req, HttpResponse& res) {
    json body = json::parse(req.body.begin(), req.body.end(), nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("text") ||
        !body["text"].is_string()) {
      return SendError(res, 400, "expected {\"text\": archive text, \"slot\": optional 0..4}");
    }
    // -1 asks the loader for the current slot when the body names none.
    int slot = -1;
    if (body.contains("slot")) {
      if (!body["slot"].is_number_integer())
        return SendError(res, 400, "slot must be a whole number");
      slot = body["slot"].get<int>();
    }
    std::string text = body["text"].get<std::string>();
    auto out = CallOnUi(context_.loop(), alive_, stopping_, std::chrono::seconds(60), afterEach,
                        [this, text, slot]() -> ArchiveLoad {
                          if (!context_.loop().manualClock()) {
                            return {409, "the clock is not manual (start with --manual-clock)"};
                          }
                          if (!archiveLoader_) return {501, "this game cannot load archive texts"};
                          try {
                            return archiveLoader_(text, slot);
                          } catch (const std::exception& e) {
                            platform::log::Error("the archive text failed to load: {}", e.what());
                            return {500, "the game failed on this archive text"};
                          }
                        });
    if (!out) return SendError(res, 503, "the game did not answer in time");
    if (out->status != 200) return SendError(res, out->status, out->error);
    // The slot comes from the loader's answer, not from the request, so a caller who sent none
    // learns which slot was filled.
    SendJson(res, 200, json{{"ok", true}, {"slot", out->slot}});
  });

  s.Post("/api/date", [this, afterEach](const HttpRequest& req, HttpResponse& res) {
    json body = json::parse(req.body.begin(), req.body.end(), nullptr, false);
    // Tests for an object and the key before indexing, so a body of another shape gives 400. 5.0
    // is refused too, being no integer in JSON terms.
    auto whole = [&](const char* key) {
      return body.is_object() && body.contains(key) && body[key].is_number_integer();
    };
    if (body.is_discarded() || !whole("year") || !whole("month") || !whole("day")) {
      return SendError(res, 400, "expected {\"year\": Y, \"month\": M, \"day\": D}");
    }
    // A well-formed body can still name a day that does not exist, such as 30 February; the null
    // clock then gives 422 instead of 400.
    auto clock = platform::FixedClockAtDate(body["year"].get<int>(), body["month"].get<int>(),
                                            body["day"].get<int>());
    if (!clock) return SendError(res, 422, "no such date (years 1970 to 9999)");
    auto out = CallOnUi(context_.loop(), alive_, stopping_, options_.uiTimeout, afterEach,
                        [this, c = std::shared_ptr<platform::FixedClock>(std::move(clock))] {
                          if (!context_.loop().manualClock()) return false;
                          context_.SetClock(std::make_unique<platform::FixedClock>(*c));
                          return true;
                        });
    if (!out) return SendError(res, 503, "the game did not answer in time");
    if (!*out) return SendError(res, 409, "the clock is not manual (start with --manual-clock)");
    SendJson(res, 200, json{{"ok", true}});
  });

  s.Get("/api/effects", [this](const HttpRequest& req, HttpResponse& res) {
    uint64_t after = 0;
    std::string a = req.Param("after");
    if (!a.empty()) {
      auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), after);
      // The whole text must be a number that fits: "12x" stops before the end, "-1" does not parse
      // as unsigned, and a too large value sets ec. All three give 400, while a missing or empty
      // value lists from 0.
      if (ec != std::errc() || p != a.data() + a.size()) {
        return SendError(res, 400, "after must be an effect id");
      }
    }
    json list = json::array();
    for (auto& e : context_.effects().Since(after)) {
      list.push_back(json{{"id", e.id}, {"kind", e.kind}, {"data", e.data}});
    }
    SendJson(res, 200, json{{"last", context_.effects().lastId()}, {"effects", std::move(list)}});
  });
}

void WebServer::ServeEvents(ResponseStream& stream) {
  // Shared between this thread and streams_, so the reader outlives its removal from the list when
  // a newer page replaces it.
  auto reader = std::make_shared<Broadcast::Reader>(broadcast_);
  {
    std::lock_guard<std::mutex> lock(streamsMutex_);
    streams_.push_back(reader);
    // Newest at the back, oldest at the front: with a limit of 32, the 33rd stream replaces the
    // first.
    while (streams_.size() > options_.maxStreams) {
      // The oldest page is told it was replaced and stays closed; it does not come back to
      // push out another one.
      streams_.front()->Replace();
      streams_.pop_front();
    }
  }
  // Takes the reader off the list on every way out of the function. For a replaced stream it is
  // already gone and remove finds nothing.
  struct Forget {
    WebServer* server;
    std::shared_ptr<Broadcast::Reader> reader;
    ~Forget() {
      std::lock_guard<std::mutex> lock(server->streamsMutex_);
      server->streams_.remove(reader);
    }
  } forget{this, reader};
  auto write = [&stream](const std::string& bytes) { return stream.Write(bytes); };
  // The stream lasts as long as the connection: no length, no chunks, closed at its end.
  std::string head =
      "HTTP/1.1 200 OK\r\n"
      "Content-Type: text/event-stream\r\n"
      "Cache-Control: no-store\r\n"
      "X-Content-Type-Options: nosniff\r\n"
      "Referrer-Policy: no-referrer\r\n"
      "X-Frame-Options: DENY\r\n"
      "X-Accel-Buffering: no\r\n"
      "Connection: close\r\n\r\n"
      "retry: 1000\n\n";
  if (!write(head)) return;
  for (;;) {
    bool sent = false;
    bool ok = reader->Next(std::chrono::seconds(15),
                           [&](const std::string& event, const std::string& data) {
                             sent = true;
                             return write("event: " + event + "\ndata: " + data + "\n\n");
                           });
    if (!ok) {
      // Only a replaced page gets this last event; after a lost connection or a stop the stream
      // just ends. The text is copied under the lock and written after it, so a slow browser
      // cannot hold up Publish.
      if (reader->replaced()) {
        std::string text;
        {
          std::lock_guard<std::mutex> lock(replacedMutex_);
          text = replacedText_;
        }
        write("event: replaced\ndata: " + Dump(json{{"message", text}}) + "\n\n");
      }
      return;
    }
    // A comment line: keeps proxies quiet and finds browsers that went away.
    if (!sent && !write(": ping\n\n")) return;
  }
}

}  // namespace web
