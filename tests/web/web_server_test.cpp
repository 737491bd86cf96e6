/*
 * Starts a web server for each test over a small scene and talks to it through sockets, checking
 * its answers, its event stream and what changed in the scene. The test thread doubles as the UI
 * thread: a request runs on another thread while the test thread drains the work posted to the
 * loop, so a request that needs the scene can finish. Long-lived streams are read on threads of
 * their own, and tests wait for their events while they keep draining. Requests that an HTTP
 * library would not produce are written byte by byte on a raw socket. The last tests need no
 * server: they check the rule for network addresses and read the terminal QR drawing back into
 * modules.
 */
#include "web/web_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/scene/layout_builder.h"
#include "web/lan.h"

#include <qrencode.h>
#include "support/test_context.h"

namespace {

using namespace platform::ui;
using nlohmann::json;

// A status of -1 means that no HTTP answer came at all, so a failed connection never looks like a
// refusal by the server.
struct Answer {
  int status = 0;
  std::string body;
  httplib::Headers headers;
  // Parsing runs with exceptions off: a body that is not JSON gives a discarded value, for which
  // is_object() is false, so a test fails on its expectation and not on a throw.
  json Json() const { return json::parse(body, nullptr, false); }
};

// The transport error goes into the body, so that expectations which print the body also show why
// there was no answer.
Answer From(const httplib::Result& r) {
  if (!r) return Answer{-1, "no answer: " + httplib::to_string(r.error()), {}};
  return Answer{r->status, r->body, r->headers};
}

// Reads an event stream on its own thread and collects its events.
class StreamReader {
 public:
  // The thread starts in the constructor's body, when every member is already initialised. thread_
  // is declared first, so starting it in an initialiser list would let it run before the mutex and
  // the event list exist.
  StreamReader(int port, std::string target) {
    thread_ = std::thread([this, port, target] {
      httplib::Client cli("127.0.0.1", port);
      {
        // The client lives on this thread's stack. Its pointer is published and cleared under the
        // mutex, so the destructor sees either a live client or null.
        std::lock_guard<std::mutex> lock(mutex_);
        client_ = &cli;
      }
      // A stream may be silent between events; up to 30 seconds without a byte does not end it.
      cli.set_read_timeout(30, 0);
      std::string buffer;
      auto r = cli.Get(target, [&](const char* data, size_t len) {
        buffer.append(data, len);
        size_t end;
        // Chunks from the network need not end where events end, so the unfinished tail stays in
        // the buffer. For example "event: diff\nda" followed by "ta: {}\n\n" yields nothing after
        // the first chunk and one event after the second.
        while ((end = buffer.find("\n\n")) != std::string::npos) {
          std::string block = buffer.substr(0, end);
          buffer.erase(0, end + 2);
          std::string event, payload;
          std::istringstream lines(block);
          // "event: " is 7 characters and "data: " is 6, hence the two offsets. If a block had
          // several data lines, the last one would win.
          for (std::string line; std::getline(lines, line);) {
            if (line.rfind("event: ", 0) == 0) event = line.substr(7);
            if (line.rfind("data: ", 0) == 0) payload = line.substr(6);
          }
          // Blocks without an event name are dropped, so an index into events() counts named
          // events only.
          if (!event.empty()) {
            std::lock_guard<std::mutex> lock(mutex_);
            events_.emplace_back(event, payload);
          }
        }
        // Returning false makes the library cancel the request, but this runs only when data
        // arrives; the destructor's stop() covers a silent stream.
        return !quit_;
      });
      // The pointer is cleared before cli goes out of scope; otherwise the destructor could call
      // stop() on a client that no longer exists.
      std::lock_guard<std::mutex> lock(mutex_);
      client_ = nullptr;
      ended_ = true;
      status_ = r ? r->status : -1;
    });
  }
  // The order matters: the flag first, then stop() to wake a blocked read, then the join. The lock
  // is released before the join because the thread takes the same mutex on its way out and would
  // otherwise wait forever.
  ~StreamReader() {
    quit_ = true;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (client_) client_->stop();
    }
    if (thread_.joinable()) thread_.join();
  }
  // Returns a copy, so a test can walk the list while the reader thread goes on appending to it.
  std::vector<std::pair<std::string, std::string>> events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  bool ended() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
  }
  int status() {
    std::lock_guard<std::mutex> lock(mutex_);
    return status_;
  }

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> events_;
  bool ended_ = false;
  int status_ = 0;
  // Atomic because the receive callback reads it without holding the mutex.
  std::atomic<bool> quit_{false};
  httplib::Client* client_ = nullptr;
};

// Owns the server, its folders and the "Home" screen that the tests address by path. Subclasses
// change the server's options through Configure() and inherit the rest.
class WebServerTest : public ContextTest {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("seasons-web-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "web");
    std::filesystem::create_directories(dir_ / "sound");
    std::ofstream(dir_ / "web" / "index.html") << "<!doctype html><title>Seasons</title>";
    std::ofstream(dir_ / "web" / "app.js") << "console.log('hi')";
    // Lies beside the three served folders and not in them, so it is what a path that climbs out
    // of a served folder would reach.
    std::ofstream(dir_ / "secret.txt") << "not for the browser";
    std::ofstream(dir_ / "sound" / "pick.wav") << "RIFF";
    std::filesystem::create_directories(dir_ / "fonts");
    std::filesystem::create_directories(dir_ / "web" / "icons");
    std::ofstream(dir_ / "web" / "icons" / "state-hp.svg") << "<svg/>";
    std::ofstream(dir_ / "fonts" / "seasons-sc.woff2") << "wOF2";

    // The controls are chosen to give different answers: one works, one is inactive, one is not
    // interactable, and the rest take values. Tests rely on the order, the slider's range of 1 to
    // 12 and the field's limit of 8 characters; SceneReadsAsJson expects OkBtn as the first child.
    BuildUnder(scene().uiRoot(),
               Panel("Home", {
                                 Btn("OkBtn", "OK"),
                                 Btn("HiddenBtn", "hidden").Inactive(),
                                 Btn("OffBtn", "off").With([](platform::Node& n) {
                                   n.GetComponent<platform::Button>()->SetInteractable(false);
                                 }),
                                 ToggleBox("Lock", "lock"),
                                 SliderBar("Hours", 1, 12, true),
                                 Choice("Lang", {"English", "Español"}),
                                 Input("Code", "code", 8),
                                 Label("Status", "idle"),
                             }));
    // The listener also changes a label, so a press is visible in the scene's revision and in the
    // stream's diffs, not only in the counter.
    Button("UIRoot/Home/OkBtn")->onClick().AddListener([this] {
      ++presses_;
      pressThread_ = std::this_thread::get_id();
      scene()
          .Find("UIRoot/Home/Status")
          ->GetComponent<platform::Text>()
          ->SetText("pressed " + std::to_string(presses_));
    });

    web::WebServer::Options options;
    options.webDir = dir_ / "web";
    options.soundDir = dir_ / "sound";
    options.fontDir = dir_ / "fonts";
    options.uiTimeout = std::chrono::milliseconds(3000);
    // Called after the defaults are set and before the server is built, so a subclass can override
    // any of them.
    Configure(options);
    server_ = std::make_unique<web::WebServer>(context_, options);
    std::string error;
    // A failed assertion here skips the test body, but TearDown() still runs; it can use server_
    // because the object was created before Start().
    ASSERT_TRUE(server_->Start(&error)) << error;
    // The options name neither a port nor a token, so both are read back from the running server.
    port_ = server_->port();
    token_ = server_->token();
  }

  virtual void Configure(web::WebServer::Options&) {}

  void TearDown() override {
    // The server stops before its folders are deleted, so no request is served from a half-removed
    // tree.
    server_->Stop();
    std::filesystem::remove_all(dir_);
  }

  // The path must name an existing node, since the result of Find() is used without a check.
  platform::Button* Button(const std::string& path) {
    return scene().Find(path)->GetComponent<platform::Button>();
  }

  // Runs an HTTP call on another thread while this thread serves as the UI thread.
  template <class F>
  Answer Pump(F call) {
    // launch::async forces a real thread. A deferred call would never report ready, and the loop
    // below would not end.
    auto future = std::async(std::launch::async, std::move(call));
    // Waits in steps of 1 ms and drains posted work between them. A plain get() would block the
    // very thread that the request is waiting for.
    while (future.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
      loop().DrainPosted();
    }
    return future.get();
  }
  template <class P>
  bool PumpUntil(P pred, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    // The predicate runs on the UI thread, possibly many times, so it should only look at state.
    // It is asked once more after the limit, so a result that arrives during the last sleep still
    // counts.
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      loop().DrainPosted();
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }

  httplib::Headers TokenHeader() const { return {{"X-Seasons-Token", token_}}; }

  Answer PostInput(const std::string& body, httplib::Headers headers = {},
                   std::string contentType = "application/json") {
    // Empty headers mean "send the token". A test that wants a request without the token must
    // therefore pass some other header, for which the tests mostly use Accept.
    if (headers.empty()) headers = TokenHeader();
    return Pump([=, this] {
      // Each call opens its own connection, so a connection closed by an earlier refusal cannot
      // affect the next request.
      httplib::Client cli("127.0.0.1", port_);
      return From(cli.Post("/api/input", headers, body, contentType.c_str()));
    });
  }
  Answer Get(const std::string& target, httplib::Headers headers = {}) {
    if (headers.empty()) headers = TokenHeader();
    return Pump([=, this] {
      httplib::Client cli("127.0.0.1", port_);
      return From(cli.Get(target.c_str(), headers));
    });
  }
  std::string Tap(const std::string& path) { return json{{"type", "tap"}, {"path", path}}.dump(); }

  std::filesystem::path dir_;
  std::unique_ptr<web::WebServer> server_;
  int port_ = 0;
  std::string token_;
  int presses_ = 0;
  std::thread::id pressThread_;
};

TEST_F(WebServerTest, TapIsAppliedOnTheUiThread) {
  // Pump() has returned by the time the counter is read, so a count of 1 also shows that the tap
  // was applied before its answer was sent.
  Answer a = PostInput(Tap("UIRoot/Home/OkBtn"));
  EXPECT_EQ(a.status, 200) << a.body;
  EXPECT_EQ(presses_, 1);
  EXPECT_EQ(pressThread_, std::this_thread::get_id());
}

TEST_F(WebServerTest, RefusedRequestsGet4xxAndChangeNothing) {
  std::string tap = Tap("UIRoot/Home/OkBtn");
  // The real port goes into the foreign Host, so that only the name is wrong there; the next case
  // has the right name and a wrong port.
  std::string p = std::to_string(port_);
  // In the table, 400 stands for a body that cannot be understood, 404 for a node that is missing
  // or outside the canvas, 409 for a node that exists but cannot be used now, and 422 for a
  // control or value that does not fit. Most cases carry an otherwise valid tap, so only the named
  // detail can cause the refusal; the oversize one is valid JSON with 70,000 bytes of padding.
  struct Case {
    const char* what;
    httplib::Headers headers;
    std::string body;
    std::string contentType;
    int status;
  } cases[] = {
      {"no token", {{"Accept", "*/*"}}, tap, "application/json", 401},
      {"wrong token", {{"X-Seasons-Token", std::string(64, 'a')}}, tap, "application/json", 401},
      {"foreign host",
       {{"X-Seasons-Token", token_}, {"Host", "evil.example:" + p}},
       tap,
       "application/json",
       403},
      {"host on another port",
       {{"X-Seasons-Token", token_}, {"Host", "127.0.0.1:1"}},
       tap,
       "application/json",
       403},
      {"foreign origin",
       {{"X-Seasons-Token", token_}, {"Origin", "http://evil.example"}},
       tap,
       "application/json",
       403},
      {"null origin",
       {{"X-Seasons-Token", token_}, {"Origin", "null"}},
       tap,
       "application/json",
       403},
      {"cross-site fetch",
       {{"X-Seasons-Token", token_}, {"Sec-Fetch-Site", "cross-site"}},
       tap,
       "application/json",
       403},
      {"form post", TokenHeader(), tap, "application/x-www-form-urlencoded", 415},
      {"text post", TokenHeader(), tap, "text/plain", 415},
      {"oversize body", TokenHeader(),
       json{{"type", "tap"}, {"path", "UIRoot/Home/OkBtn"}, {"pad", std::string(70000, 'x')}}
           .dump(),
       "application/json", 413},
      {"malformed JSON", TokenHeader(), "{\"type\": \"tap\", ", "application/json", 400},
      {"not an object", TokenHeader(), "[1,2]", "application/json", 400},
      {"unknown type", TokenHeader(), R"({"type":"swipe","path":"UIRoot/Home/OkBtn"})",
       "application/json", 400},
      {"no path", TokenHeader(), R"({"type":"tap"})", "application/json", 400},
      {"unknown node", TokenHeader(), Tap("UIRoot/Home/NoSuchBtn"), "application/json", 404},
      {"node outside the canvas", TokenHeader(), Tap("Hidden"), "application/json", 404},
      {"hidden node", TokenHeader(), Tap("UIRoot/Home/HiddenBtn"), "application/json", 409},
      {"not interactable", TokenHeader(), Tap("UIRoot/Home/OffBtn"), "application/json", 409},
      {"tap on a label", TokenHeader(), Tap("UIRoot/Home/Status"), "application/json", 422},
      {"toggle without value", TokenHeader(), R"({"type":"toggle","path":"UIRoot/Home/Lock"})",
       "application/json", 400},
      {"slider with text", TokenHeader(),
       R"({"type":"slider","path":"UIRoot/Home/Hours","value":"7"})", "application/json", 400},
      {"no such option", TokenHeader(),
       R"({"type":"dropdown","path":"UIRoot/Home/Lang","value":5})", "application/json", 422},
      {"slider on a button", TokenHeader(),
       R"({"type":"slider","path":"UIRoot/Home/OkBtn","value":3})", "application/json", 422},
      {"huge viewport", TokenHeader(), R"({"type":"viewport","width":1e9,"height":5})",
       "application/json", 422},
  };
  // Taken before the first case and compared after the last, so a change by any one of the refused
  // requests shows up.
  uint64_t before = scene().revision();
  for (auto& c : cases) {
    Answer a = PostInput(c.body, c.headers, c.contentType);
    EXPECT_EQ(a.status, c.status) << c.what << ": " << a.body;
    // Refusals must be machine-readable as well: a JSON object with an "error" member, whatever
    // the status.
    EXPECT_TRUE(a.Json().is_object() && a.Json().contains("error")) << c.what << ": " << a.body;
  }
  // A chunked body says no length up front; the library would read any amount of it.
  Answer chunked = Pump([&, this] {
    httplib::Client cli("127.0.0.1", port_);
    return From(cli.Post(
        "/api/input", TokenHeader(),
        [&](size_t, httplib::DataSink& sink) {
          // The body is the same tap that succeeds when it has a length, so the missing length is
          // the only reason to refuse it.
          sink.write(tap.data(), tap.size());
          sink.done();
          return true;
        },
        "application/json"));
  });
  // The refusal may close the connection before the client is done writing, in which case the
  // client sees no answer; either way nothing was applied.
  EXPECT_TRUE(chunked.status == 411 || chunked.status == -1)
      << chunked.status << " " << chunked.body;
  EXPECT_EQ(presses_, 0);
  EXPECT_EQ(scene().revision(), before);
}

TEST_F(WebServerTest, InputUnderAModalPanelGets409AndChangesNothing) {
  int boxPresses = 0;
  // The box has an OkBtn of its own, so the two buttons differ only in their path and the counters
  // tell which one was pressed.
  platform::Node* box = BuildUnder(scene().uiRoot(), Panel("Box", {Btn("OkBtn", "OK")}).Modal());
  Button("UIRoot/Box/OkBtn")->onClick().AddListener([&] { ++boxPresses; });
  uint64_t before = scene().revision();
  for (std::string body :
       {Tap("UIRoot/Home/OkBtn"), Tap("UIRoot/Home/Lock"),
        std::string(R"({"type":"toggle","path":"UIRoot/Home/Lock","value":true})"),
        std::string(R"({"type":"slider","path":"UIRoot/Home/Hours","value":3})"),
        std::string(R"({"type":"text","path":"UIRoot/Home/Code","value":"x"})")}) {
    Answer a = PostInput(body);
    EXPECT_EQ(a.status, 409) << body << ": " << a.body;
    // The error names the panel that blocks the input, not the control that was asked for.
    EXPECT_NE(a.Json().value("error", "").find("UIRoot/Box"), std::string::npos) << a.body;
  }
  EXPECT_EQ(presses_, 0);
  EXPECT_EQ(scene().revision(), before);
  EXPECT_EQ(Get("/api/scene").Json()["modal"], "UIRoot/Box");

  // The modal panel's own controls work; once it is hidden the screen under it does again.
  EXPECT_EQ(PostInput(Tap("UIRoot/Box/OkBtn")).status, 200);
  EXPECT_EQ(boxPresses, 1);
  // Changing the scene directly is allowed here because the test thread is the UI thread.
  box->SetActive(false);
  EXPECT_EQ(PostInput(Tap("UIRoot/Home/OkBtn")).status, 200);
  EXPECT_EQ(presses_, 1);
  EXPECT_TRUE(Get("/api/scene").Json()["modal"].is_null());
}

TEST_F(WebServerTest, ReadsNeedTheTokenToo) {
  // The Accept header is there only to keep Get() from adding the token.
  EXPECT_EQ(Get("/api/scene", {{"Accept", "*/*"}}).status, 401);
  EXPECT_EQ(Get("/", {{"Accept", "*/*"}}).status, 401);
  EXPECT_EQ(Get("/api/events?token=wrong", {{"Accept", "*/*"}}).status, 401);
  // This request has no token either, yet it gets 403 and not 401: the Host is judged before the
  // token.
  EXPECT_EQ(Get("/api/effects", {{"Host", "rebound.example:" + std::to_string(port_)}}).status,
            403);
}

TEST_F(WebServerTest, ValuesOfSwitchesSlidersChoicesAndFields) {
  int flips = 0;
  scene()
      .Find("UIRoot/Home/Lock")
      ->GetComponent<platform::Toggle>()
      ->onValueChanged()
      .AddListener([&](bool) { ++flips; });
  // Each value is read back from its component. The whole-number slider turns 7.4 into 7, choice 1
  // is the second entry because options count from 0, and the ten letters are cut to the field's
  // limit of 8, "ABCDEFGH".
  EXPECT_EQ(PostInput(R"({"type":"toggle","path":"UIRoot/Home/Lock","value":true})").status, 200);
  EXPECT_EQ(PostInput(R"({"type":"slider","path":"UIRoot/Home/Hours","value":7.4})").status, 200);
  EXPECT_EQ(PostInput(R"({"type":"dropdown","path":"UIRoot/Home/Lang","value":1})").status, 200);
  EXPECT_EQ(PostInput(R"({"type":"text","path":"UIRoot/Home/Code","value":"ABCDEFGHIJ"})").status,
            200);
  // One request must raise the change event exactly once, even though the value is set from
  // outside the control.
  EXPECT_EQ(flips, 1);
  EXPECT_TRUE(scene().Find("UIRoot/Home/Lock")->GetComponent<platform::Toggle>()->isOn());
  EXPECT_EQ(scene().Find("UIRoot/Home/Hours")->GetComponent<platform::Slider>()->value(), 7.0f);
  EXPECT_EQ(scene().Find("UIRoot/Home/Lang")->GetComponent<platform::Dropdown>()->value(), 1);
  EXPECT_EQ(scene().Find("UIRoot/Home/Code")->GetComponent<platform::InputField>()->text(),
            "ABCDEFGH");
}

TEST_F(WebServerTest, ViewportReachesTheHandlerOnTheUiThread) {
  double w = 0, h = 0;
  std::thread::id where;
  // The handler writes to locals of this test without a lock. That works because it runs on this
  // thread, inside the drain loop, before PostInput() returns.
  server_->SetViewportHandler([&](double width, double height) {
    w = width;
    h = height;
    where = std::this_thread::get_id();
  });
  EXPECT_EQ(PostInput(R"({"type":"viewport","width":390,"height":844})").status, 200);
  EXPECT_EQ(w, 390);
  EXPECT_EQ(h, 844);
  EXPECT_EQ(where, std::this_thread::get_id());
}

TEST_F(WebServerTest, SceneReadsAsJson) {
  Answer a = Get("/api/scene");
  ASSERT_EQ(a.status, 200) << a.body;
  json j = a.Json();
  EXPECT_EQ(j["root"]["path"], "UIRoot");
  // The first child of the root is the Home panel and its first child is OkBtn, so these indexes
  // follow the build order in SetUp().
  json ok = j["root"]["children"][0]["children"][0];
  EXPECT_EQ(ok["path"], "UIRoot/Home/OkBtn");
  EXPECT_TRUE(ok["interactable"]);

  // With a path in the query the named node becomes the root of the answer, so its components sit
  // directly under "root".
  Answer one = Get("/api/scene?path=UIRoot/Home/Status");
  EXPECT_EQ(one.Json()["root"]["components"][0]["plain"], "idle");
  EXPECT_EQ(Get("/api/scene?path=UIRoot/Nope").status, 404);
}

TEST_F(WebServerTest, PageSetsThePortsCookieAndStaticFilesStayInsideTheClient) {
  // The token comes only from the query here, as on the first visit of a browser; the requests
  // further down carry just the cookie that this answer sets.
  Answer page = Get("/?token=" + token_, {{"Accept", "text/html"}});
  ASSERT_EQ(page.status, 200);
  std::string cookie;
  for (auto& [k, v] : page.headers) {
    if (k == "Set-Cookie") cookie = v;
  }
  // The port is part of the cookie's name because browsers do not separate cookies by port; two
  // servers on one host would otherwise overwrite each other's token.
  EXPECT_NE(cookie.find("seasons_token_" + std::to_string(port_) + "=" + token_),
            std::string::npos);
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
  EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);

  // A browser sends back only the name and value, so everything from the first semicolon on, the
  // attributes, is cut off.
  httplib::Headers withCookie = {{"Cookie", cookie.substr(0, cookie.find(';'))}};
  EXPECT_EQ(Get("/app.js", withCookie).status, 200);
  EXPECT_EQ(Get("/sound/pick.wav", withCookie).status, 200);
  EXPECT_EQ(Get("/sound/none.wav", withCookie).status, 404);
  // The way out of the folder is spelled in several forms, plain and percent-encoded (%2e is a
  // dot, %2f a slash), because a check made before decoding would miss the encoded ones.
  EXPECT_EQ(Get("/../secret.txt", withCookie).status, 404);
  EXPECT_EQ(Get("/%2e%2e/secret.txt", withCookie).status, 404);
  EXPECT_EQ(Get("/sound/..%2f..%2fsecret.txt", withCookie).status, 404);
  Answer font = Get("/fonts/seasons-sc.woff2", withCookie);
  EXPECT_EQ(font.status, 200);
  EXPECT_EQ(font.body, "wOF2");
  EXPECT_EQ(Get("/fonts/none.woff2", withCookie).status, 404);
  EXPECT_EQ(Get("/icons/state-hp.svg", withCookie).status, 200);
  EXPECT_EQ(Get("/icons/..%2f..%2fsecret.txt", withCookie).status, 404);
  EXPECT_EQ(Get("/fonts/..%2f..%2fsecret.txt", withCookie).status, 404);
  EXPECT_EQ(Get("/fonts/seasons-sc.woff2", {{"Accept", "*/*"}}).status, 401);  // token needed
}

TEST_F(WebServerTest, StreamSendsASnapshotThenDiffs) {
  StreamReader stream(port_, "/api/events?token=" + token_);
  // The tap must wait for the first event; otherwise the snapshot could be taken after the press
  // and already contain it.
  ASSERT_TRUE(PumpUntil([&] { return !stream.events().empty(); }));
  auto first = stream.events()[0];
  // No page texts are set in this test, so the snapshot is the first event; with texts it would be
  // the second.
  EXPECT_EQ(first.first, "snapshot");
  json snap = json::parse(first.second);
  EXPECT_EQ(snap["root"]["n"], "UIRoot");

  EXPECT_EQ(PostInput(Tap("UIRoot/Home/OkBtn")).status, 200);
  ASSERT_TRUE(PumpUntil([&] { return stream.events().size() >= 2; }));
  auto second = stream.events()[1];
  EXPECT_EQ(second.first, "diff");
  json diff = json::parse(second.second);
  // A diff names the revision it starts from. It must equal the snapshot's, or a page could not
  // tell whether it had missed a step.
  EXPECT_EQ(diff["from"], snap["rev"]);
  EXPECT_NE(second.second.find("pressed 1"), std::string::npos);
}

// The page's own texts come first on every stream, again when the language changes, and in the
// page's data block.
TEST_F(WebServerTest, PageTextsLeadEveryStreamAndFollowTheLanguage) {
  // Both callbacks read these locals by reference, so a later change takes effect at the next
  // Publish(). That happens on this thread, as do the changes.
  std::string language = "English";
  std::map<std::string, std::string> texts = {{"page_lang", "en"}, {"page_copied", "Copied."}};
  // Unknown keys give an empty string. The exact match further down shows that such keys are left
  // out and that page_lang is sent as "lang" and not among the texts.
  server_->SetPageTexts([&] { return language; },
                        [&](const std::string& key) { return texts.count(key) ? texts[key] : ""; });
  server_->Publish();
  // The page is rewritten while the server runs, with an empty data block for the texts to go
  // into. The temporary stream closes at the end of the statement, so the file is complete before
  // the request.
  std::ofstream(dir_ / "web" / "index.html")
      << "<!doctype html><script type=\"application/json\" id=\"page-texts\">{}</script>";
  Answer page = Get("/?token=" + token_);
  EXPECT_NE(page.body.find("{\"lang\":\"en\",\"texts\":{\"page_copied\":\"Copied.\"}}"),
            std::string::npos)
      << page.body;

  StreamReader stream(port_, "/api/events?token=" + token_);
  ASSERT_TRUE(PumpUntil([&] { return stream.events().size() >= 2; }));
  EXPECT_EQ(stream.events()[0].first, "texts");
  EXPECT_EQ(json::parse(stream.events()[0].second)["texts"]["page_copied"], "Copied.");
  EXPECT_EQ(stream.events()[1].first, "snapshot");

  // The same language publishes nothing new; another one sends its texts at once.
  server_->Publish();
  language = "Spanish";
  texts = {{"page_lang", "es"}, {"page_copied", "Copiado."}};
  server_->Publish();
  ASSERT_TRUE(PumpUntil([&] { return stream.events().size() >= 3; }));
  auto events = stream.events();
  // Three events prove that the repeated Publish() sent nothing: an extra texts event for the old
  // language would have been events[2], which must carry "es".
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].first, "texts");
  json spanish = json::parse(events[2].second);
  EXPECT_EQ(spanish["lang"], "es");
  EXPECT_EQ(spanish["texts"]["page_copied"], "Copiado.");
}

TEST_F(WebServerTest, EffectsGoOutOnTheStreamAndStayReadable) {
  StreamReader stream(port_, "/api/events?token=" + token_);
  ASSERT_TRUE(PumpUntil([&] { return !stream.events().empty(); }));
  // Push() only records the effect; the test calls Publish() to get it out to the open streams.
  context_.effects().Push("sound", {{"name", "pick"}});
  server_->Publish();
  ASSERT_TRUE(PumpUntil([&] { return stream.events().size() >= 2; }));
  json effect = json::parse(stream.events()[1].second);
  EXPECT_EQ(stream.events()[1].first, "effect");
  EXPECT_EQ(effect["kind"], "sound");
  EXPECT_EQ(effect["data"]["name"], "pick");

  // The same effect can also be polled. "after" is a cursor: 0 returns the effect, and passing
  // back the answer's "last" returns an empty list.
  json list = Get("/api/effects?after=0").Json();
  ASSERT_EQ(list["effects"].size(), 1u);
  EXPECT_EQ(list["effects"][0]["kind"], "sound");
  EXPECT_TRUE(Get("/api/effects?after=" + std::to_string(list["last"].get<uint64_t>()))
                  .Json()["effects"]
                  .empty());
  EXPECT_EQ(Get("/api/effects?after=x").status, 400);
}

TEST_F(WebServerTest, ManualClockAdvancesOnRequest) {
  bool rang = false;
  // Due at 1.5 seconds, so advancing by 2 passes it and the timer must have fired before the
  // answer comes back.
  loop().Schedule(1.5, [&] { rang = true; });
  Answer a = Pump([this] {
    httplib::Client cli("127.0.0.1", port_);
    return From(cli.Post("/api/advance", TokenHeader(), R"({"seconds": 2})", "application/json"));
  });
  EXPECT_EQ(a.status, 200) << a.body;
  EXPECT_TRUE(rang);
  EXPECT_NEAR(a.Json()["time"].get<double>(), 2.0, 1e-6);
  // A negative step is well-formed JSON with a value that cannot be applied, hence 422 and not
  // 400.
  Answer bad = Pump([this] {
    httplib::Client cli("127.0.0.1", port_);
    return From(cli.Post("/api/advance", TokenHeader(), R"({"seconds": -1})", "application/json"));
  });
  EXPECT_EQ(bad.status, 422);
}

TEST_F(WebServerTest, ArchiveRouteHandsTheTextToTheLoaderOnTheUiThread) {
  std::vector<std::pair<std::string, int>> calls;
  std::thread::id loaderThread;
  // The loader's status and error text become the HTTP answer. A request without a slot arrives
  // here as a negative number, which this loader maps to slot 0; a given slot such as 3 is
  // returned as it came.
  server_->SetArchiveLoader([&](const std::string& text, int slot) {
    calls.emplace_back(text, slot);
    loaderThread = std::this_thread::get_id();
    if (text == "bad") return web::WebServer::ArchiveLoad{422, "does not read", -1};
    return web::WebServer::ArchiveLoad{200, "", slot < 0 ? 0 : slot};
  });
  auto post = [this](const std::string& body) {
    return Pump([this, body] {
      httplib::Client cli("127.0.0.1", port_);
      return From(cli.Post("/api/archive", TokenHeader(), body, "application/json"));
    });
  };
  Answer ok = post(R"({"text": "time#4,9.5,0", "slot": 3})");
  EXPECT_EQ(ok.status, 200) << ok.body;
  EXPECT_EQ(ok.Json()["slot"], 3);
  EXPECT_EQ(loaderThread, std::this_thread::get_id());
  EXPECT_EQ(post(R"({"text": "time#4,9.5,0"})").Json()["slot"], 0);
  Answer bad = post(R"({"text": "bad"})");
  EXPECT_EQ(bad.status, 422);
  EXPECT_EQ(bad.Json()["error"], "does not read");
  // Malformed requests never reach the loader.
  for (const char* body :
       {"[]", R"({"slot": 1})", R"({"text": 5})", R"({"text": "x", "slot": "1"})"}) {
    EXPECT_EQ(post(body).status, 400) << body;
  }
  // The three well-formed posts, one of which the loader itself refused, are the only calls; the
  // four malformed bodies added none.
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(WebServerTest, SeventeenOpenPagesEachGetEveryDiffAndInputIsStillServed) {
  std::vector<std::unique_ptr<StreamReader>> streams;
  // Each stream stays open until the end of the test. If every stream held one worker of a small
  // pool, the posts below would find none left.
  for (int i = 0; i < 17; ++i) {
    streams.push_back(std::make_unique<StreamReader>(port_, "/api/events?token=" + token_));
  }
  // All pages must have their first event before the first tap, so that each tap has to reach them
  // as a diff.
  ASSERT_TRUE(PumpUntil([&] {
    for (auto& s : streams) {
      if (s->events().empty()) return false;
    }
    return true;
  }));
  for (int tap = 1; tap <= 3; ++tap) {
    EXPECT_EQ(PostInput(Tap("UIRoot/Home/OkBtn")).status, 200);
    EXPECT_EQ(presses_, tap);
    server_->Publish();
    // After tap number n each stream must hold at least n diffs, so one page that misses an update
    // fails the round even if the other sixteen got it.
    ASSERT_TRUE(PumpUntil([&] {
      for (auto& s : streams) {
        size_t diffs = 0;
        for (auto& [event, data] : s->events()) diffs += event == "diff";
        if (diffs < static_cast<size_t>(tap)) return false;
      }
      return true;
    })) << "tap "
        << tap;
  }
  for (auto& s : streams) EXPECT_FALSE(s->ended());
  EXPECT_EQ(server_->openStreams(), 17u);
}

// Lowers the limit to three streams, so that a fourth page is enough to push one out.
class FewStreamsTest : public WebServerTest {
  void Configure(web::WebServer::Options& o) override { o.maxStreams = 3; }
};

TEST_F(FewStreamsTest, ANewPageBeyondTheLimitTellsTheOldestItWasReplaced) {
  server_->SetReplacedText([] { return std::string("Opened in another tab."); });
  server_->Publish();
  std::vector<std::unique_ptr<StreamReader>> streams;
  for (int i = 0; i < 4; ++i) {
    streams.push_back(std::make_unique<StreamReader>(port_, "/api/events?token=" + token_));
    // Waiting for each page's first event before opening the next fixes their order, which makes
    // streams[0] certainly the oldest.
    ASSERT_TRUE(PumpUntil([&] { return !streams.back()->events().empty(); }));
  }
  ASSERT_TRUE(PumpUntil([&] { return streams[0]->ended(); }));
  auto events = streams[0]->events();
  ASSERT_FALSE(events.empty());
  // The notice must be the last thing on the stream, so that a page which was replaced can tell
  // this from a lost connection.
  EXPECT_EQ(events.back().first, "replaced");
  EXPECT_EQ(json::parse(events.back().second)["message"], "Opened in another tab.");
  for (int i = 1; i < 4; ++i) {
    EXPECT_FALSE(streams[static_cast<size_t>(i)]->ended()) << i;
    for (auto& [event, data] : streams[static_cast<size_t>(i)]->events())
      EXPECT_NE(event, "replaced");
  }
  EXPECT_EQ(server_->openStreams(), 3u);
}

// --- clients that misbehave ---------------------------------------------------------------------

// A raw connection to the server, for what no well-behaved client sends.
class RawClient {
 public:
  // A failed connect is recorded and not asserted, because some tests expect exactly that: nobody
  // listening at an address.
  explicit RawClient(int port, const char* address = "127.0.0.1") {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, address, &a.sin_addr);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~RawClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool connected() const { return connected_; }
  // False once the server closed or refused more bytes.
  bool Send(const std::string& bytes) {
    // MSG_NOSIGNAL is needed because the server often closes first; without it, writing to the
    // closed connection would raise SIGPIPE and end the test process. A partial write also counts
    // as a failure.
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }
  // Everything the server sends until it closes or is quiet for `quiet`.
  std::string Read(std::chrono::milliseconds quiet = std::chrono::milliseconds(1500)) {
    std::string out;
    char buffer[8192];
    for (;;) {
      // The timeout starts again after each piece received, so it limits silence and not the total
      // time.
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(quiet.count())) != 1) return out;
      ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      // A reset counts as closed just like an orderly end. Running into the quiet time above does
      // not, which is how callers tell the two apart.
      if (n <= 0) {
        closed_ = true;
        return out;
      }
      out.append(buffer, static_cast<size_t>(n));
    }
  }
  // Reads until `n` answers (status lines) came in whole, or `limit` passes.
  std::string ReadAnswers(size_t n,
                          std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) {
    std::string out;
    auto end = std::chrono::steady_clock::now() + limit;
    char buffer[8192];
    for (;;) {
      // The whole text is counted again after each piece, since an answer may arrive in several
      // pieces and one piece may hold several answers.
      size_t complete = 0;
      for (size_t at = out.find("HTTP/1.1 "); at != std::string::npos;
           at = out.find("HTTP/1.1 ", at + 1)) {
        size_t headEnd = out.find("\r\n\r\n", at);
        size_t lengthAt = out.find("Content-Length: ", at);
        // A Content-Length found beyond the end of this head belongs to a later answer. An answer
        // without that header is treated as incomplete.
        if (headEnd == std::string::npos || lengthAt == std::string::npos || lengthAt > headEnd)
          break;
        // 16 is the length of "Content-Length: ". In "HTTP/1.1 200 OK\r\nContent-Length:
        // 2\r\n\r\n{}" the header starts at 17 and the head ends at 34, so the answer is whole
        // once 34 + 4 + 2 = 40 bytes are in.
        size_t length = std::stoul(out.substr(lengthAt + 16));
        if (out.size() < headEnd + 4 + length) break;
        ++complete;
      }
      if (complete >= n) return out;
      // Unlike in Read(), the limit covers the whole wait, so a server that sends one byte at a
      // time cannot prolong it.
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return out;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) != 1) return out;
      ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
      if (got <= 0) {
        closed_ = true;
        return out;
      }
      out.append(buffer, static_cast<size_t>(got));
    }
  }
  // Becomes true only when a read meets the end of the connection; a failed Send() does not set
  // it.
  bool closed() const { return closed_; }

 private:
  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
};

int StatusOf(const std::string& answer) {
  // "HTTP/1.1 " takes 9 characters, so the three digits are at 9 to 11 and at least 12 characters
  // are needed. An empty answer gives -1.
  if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) return -1;
  return std::atoi(answer.substr(9, 3).c_str());
}

// Moves on by one character after each hit, so overlapping matches count: "aa" occurs twice in
// "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Tests what the server does with a request before any route handles it. The deadline is set to
// 1.5 seconds, which the time limits in these tests are built around.
class GateTest : public WebServerTest {
 protected:
  void Configure(web::WebServer::Options& o) override {
    o.requestDeadline = std::chrono::milliseconds(1500);
  }
  std::string Host() const { return "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n"; }
  // Ends with a complete header line but not with the blank line, so callers can append headers;
  // the head ends only with their own final "\r\n".
  std::string Authorised() const { return Host() + "X-Seasons-Token: " + token_ + "\r\n"; }
  // Sends `request` on a fresh connection, returns the answer; the connection must then close.
  std::string Refused(const std::string& request, const std::string& label) {
    // Nothing drains the loop here, so a refusal must come without the help of the UI thread.
    RawClient c(port_);
    EXPECT_TRUE(c.connected());
    // The result is ignored on purpose: the server may refuse and close while a long request is
    // still being written.
    c.Send(request);
    auto started = std::chrono::steady_clock::now();
    std::string answer = c.Read();
    EXPECT_TRUE(c.closed()) << label << ": the connection stayed open after a refusal";
    // One second is less than the 1.5 second deadline, so the refusal was caused by what the
    // request says and not by the deadline running out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000)) << label;
    for (const char* header : {"X-Content-Type-Options: nosniff", "X-Frame-Options: DENY",
                               "Referrer-Policy: no-referrer", "Connection: close"}) {
      EXPECT_NE(answer.find(header), std::string::npos) << label << ": no " << header << "\n"
                                                        << answer;
    }
    return answer;
  }
};

TEST_F(GateTest, BadRequestsAreRefusedAtOnceWithTheSecurityHeadersAndClosed) {
  struct Case {
    const char* label;
    std::string request;
    int status;
  };
  // 200 short headers come to only 1,890 bytes, so this case tests their number and not their
  // size; the case with one header of 40,000 bytes tests the size.
  const std::string many = [] {
    std::string h;
    for (int i = 0; i < 200; ++i) h += "X-" + std::to_string(i) + ": 1\r\n";
    return h;
  }();
  // The posts refused for a missing or huge length send no body, so the server has to decide from
  // the head alone: one announces 268,435,456 bytes and must get its 413 before any of them
  // arrive.
  const std::vector<Case> cases = {
      {"no token", "GET /api/info HTTP/1.1\r\n" + Host() + "\r\n", 401},
      {"a stranger's Host",
       "GET /api/info HTTP/1.1\r\nHost: evil.example:80\r\nX-Seasons-Token: " + token_ + "\r\n\r\n",
       403},
      {"another site's Origin",
       "GET /api/info HTTP/1.1\r\n" + Authorised() + "Origin: http://evil.example\r\n\r\n", 403},
      {"a post without a length",
       "POST /api/input HTTP/1.1\r\n" + Authorised() + "Content-Type: application/json\r\n\r\n",
       411},
      {"a chunked post",
       "POST /api/input HTTP/1.1\r\n" + Authorised() +
           "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n",
       411},
      {"a post too large",
       "POST /api/input HTTP/1.1\r\n" + Authorised() +
           "Content-Type: application/json\r\nContent-Length: 268435456\r\n\r\n",
       413},
      {"two lengths",
       "POST /api/input HTTP/1.1\r\n" + Authorised() +
           "Content-Type: application/json\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}",
       400},
      {"a post that is not JSON",
       "POST /api/input HTTP/1.1\r\n" + Authorised() +
           "Content-Type: text/plain\r\nContent-Length: 2\r\n\r\n{}",
       415},
      {"an address too long",
       "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n" + Authorised() + "\r\n", 414},
      {"a malformed request line", "GET  / HTTP/1.1\r\n" + Authorised() + "\r\n", 400},
      {"a header line without a colon", "GET / HTTP/1.1\r\n" + Authorised() + "nonsense\r\n\r\n",
       400},
      {"too many headers", "GET / HTTP/1.1\r\n" + Authorised() + many + "\r\n", 431},
      {"a head too large",
       "GET / HTTP/1.1\r\n" + Authorised() + "X-Big: " + std::string(40000, 'b') + "\r\n\r\n", 431},
      {"another method", "DELETE /api/info HTTP/1.1\r\n" + Authorised() + "\r\n", 405},
      {"a flood of empty lines",
       [] {
         // 40,000 bytes of line ends without a request line; a server that skipped empty lines
         // without counting them would read on.
         std::string crlf;
         for (int i = 0; i < 20000; ++i) crlf += "\r\n";
         return crlf;
       }(),
       431},
  };
  for (const Case& c : cases) {
    std::string answer = Refused(c.request, c.label);
    EXPECT_EQ(StatusOf(answer), c.status) << c.label << "\n" << answer.substr(0, 200);
  }
}

TEST_F(GateTest, AHeaderBombIsRefusedAfterAFewKilobytes) {
  RawClient c(port_);
  ASSERT_TRUE(c.connected());
  // The blank line that would end the head is never sent, so the server has to give up in the
  // middle of it.
  c.Send("GET /api/info HTTP/1.1\r\n" + Host());
  // Counts only chunks that were sent in full. A line is 21 bytes and a chunk 2,100, so 8,300
  // chunks come to 17,430,000 bytes if the server never stops them.
  size_t sent = 0;
  const std::string line = "X-Flood: 0123456789\r\n";
  std::string chunk;
  for (int i = 0; i < 100; ++i) chunk += line;
  // 830,000 header lines, as long as the server takes them.
  for (int i = 0; i < 8300 && c.Send(chunk); ++i) sent += chunk.size();
  std::string answer = c.Read();
  EXPECT_EQ(StatusOf(answer), 431) << answer.substr(0, 200);
  // What was sent also fills both sockets' buffers, which the kernel grows to several MB on a
  // busy machine; a server that kept reading would have taken all 17 MB.
  EXPECT_LT(sent, size_t{10} << 20) << "the server kept reading a header bomb";
  RecordProperty("header_bomb_bytes_accepted", static_cast<int>(sent));
}

TEST_F(GateTest, ARequestThatIsTooSlowIsEndedAtItsDeadline) {
  RawClient c(port_);
  ASSERT_TRUE(c.connected());
  const std::string request = "GET /api/info HTTP/1.1\r\n" + Authorised() + "\r\n";
  auto started = std::chrono::steady_clock::now();
  // One byte every 100 ms takes more than six seconds for this request, well past the 1.5 second
  // deadline. Each byte would restart a timeout per read, so only a deadline for the whole request
  // ends it.
  for (size_t i = 0; i < request.size() && c.Send(request.substr(i, 1)); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Ends the trickle when the server sets no deadline, so that the test fails on its time limit
    // and does not run through the whole request.
    if (std::chrono::steady_clock::now() - started > std::chrono::seconds(4)) break;
  }
  std::string answer = c.Read();
  EXPECT_TRUE(c.closed());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
  // The 408 may get lost: a byte that reaches the closed connection causes a reset, which can
  // discard the answer before it is read. If one is read, it must be 408.
  if (!answer.empty()) {
    EXPECT_EQ(StatusOf(answer), 408);
  }
}

// Many strangers trickling bytes in; the page's own requests go on being answered at once.
TEST_F(GateTest, SlowClientsDoNotStallThePage) {
  // More for the record: SEASONS_SLOW_CLIENTS=200.
  const char* many = std::getenv("SEASONS_SLOW_CLIENTS");
  // A value that is not a number reads as 0 and is raised to 1, so at least one slow client takes
  // part.
  const int kSlow = many ? std::max(1, std::atoi(many)) : 64;
  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < kSlow; ++i) {
    slow.push_back(std::make_unique<RawClient>(port_));
    ASSERT_TRUE(slow.back()->connected());
    // The first letter of "GET" leaves each connection with a request that has begun; the thread
    // below continues with "ET".
    slow.back()->Send("G");
  }
  std::atomic<bool> done{false};
  // Until the join, only EXPECT may be used: a failed ASSERT would leave the function with the
  // thread still joinable, which terminates the process. The list of clients must not change
  // either while the thread walks it.
  std::thread trickle([&] {
    // 231 bytes at one per 200 ms last about 46 seconds, so the trickle does not run out during
    // the measured requests. Send() results are ignored, since the server may end these clients
    // meanwhile.
    const std::string rest = "ET /api/info HTTP/1.1\r\nX-Slow: " + std::string(200, 's');
    for (size_t i = 0; i < rest.size() && !done; ++i) {
      for (auto& c : slow) c->Send(rest.substr(i, 1));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
  std::vector<double> ms;
  for (int i = 0; i < 20; ++i) {
    auto started = std::chrono::steady_clock::now();
    Answer a = Get("/api/info");
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count());
    EXPECT_EQ(a.status, 200) << a.body;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  done = true;
  trickle.join();
  // The worst time counts, not the average, because a single stalled request among twenty would
  // vanish in a mean.
  double worst = *std::max_element(ms.begin(), ms.end());
  EXPECT_LT(worst, 1000.0) << "the page waited behind slow clients";
  RecordProperty("slow_clients", kSlow);
  RecordProperty("page_worst_ms", static_cast<int>(worst));
}

TEST_F(GateTest, KeptAliveAndPipelinedRequestsAreAllAnswered) {
  RawClient c(port_);
  ASSERT_TRUE(c.connected());
  const std::string one = "GET /api/effects HTTP/1.1\r\n" + Authorised() + "\r\n";
  std::string three = one + one + one;
  // All three requests leave in one write, so the second and third are already waiting when the
  // first is answered; a server that dropped input left over after a request would answer only
  // one.
  ASSERT_TRUE(c.Send(three));
  std::string answers = c.ReadAnswers(3);
  EXPECT_EQ(Count(answers, "HTTP/1.1 200"), 3u) << answers;
  // Many more than five on the same connection.
  int answered = 0;
  for (int i = 0; i < 40; ++i) {
    // Each round waits for its whole answer before the next request, so none of the 40 is
    // pipelined. This thread does not drain the loop here, so the route has to answer without the
    // UI thread.
    ASSERT_TRUE(c.Send(one)) << i;
    answered += static_cast<int>(Count(c.ReadAnswers(1), "HTTP/1.1 200"));
  }
  EXPECT_EQ(answered, 40);
  EXPECT_FALSE(c.closed());
}

TEST_F(GateTest, OnlyRegularFilesInsideTheWebFolderAreServed) {
  // The names end in ordinary web file types, so the refusal has to come from what the entry is
  // and not from its extension.
  std::filesystem::create_symlink(dir_ / "secret.txt", dir_ / "web" / "leak.js");
  std::filesystem::create_symlink("/etc/passwd", dir_ / "web" / "passwd.css");
  std::filesystem::create_directories(dir_ / "web" / "folder.js");
  // Opening a pipe for reading blocks until someone writes to it, so a server that opened it
  // before checking its type would hang here.
  ASSERT_EQ(::mkfifo((dir_ / "web" / "pipe.js").c_str(), 0600), 0);
  for (const char* name : {"/leak.js", "/passwd.css", "/folder.js", "/pipe.js"}) {
    Answer a = Get(name);
    EXPECT_EQ(a.status, 404) << name;
    EXPECT_EQ(a.body.find("not for the browser"), std::string::npos) << name;
  }
  // Shows that the folder is still served, so the 404 answers above do not come from a server that
  // refuses everything.
  EXPECT_EQ(Get("/app.js").status, 200);
}

TEST_F(GateTest, TheTokenPageIsNeverCached) {
  // The unused header keeps Get() from adding the token header, so the token arrives in the query
  // alone.
  Answer page = Get("/?token=" + token_, {{"X-Unused", "1"}});
  EXPECT_EQ(page.status, 200);
  auto range = page.headers.equal_range("Cache-Control");
  // Exactly one Cache-Control header is required, because a second one could contradict
  // "no-store".
  ASSERT_EQ(std::distance(range.first, range.second), 1);
  EXPECT_EQ(range.first->second, "no-store");
}

// --- serving a phone on the same network (--lan) -------------------------------------------------

// 127.0.0.2 stands in for the machine's network address: another address of this machine that
// the loopback listener does not cover, so the tests need no network.
constexpr const char* kNetworkAddress = "127.0.0.2";

// Gives the server a second address to listen on, next to loopback and on the same port.
class LanTest : public WebServerTest {
 protected:
  void Configure(web::WebServer::Options& o) override { o.lanAddress = kNetworkAddress; }
  // Sends the headers as given. Unlike Get(), empty headers stay empty here, so a test can rely on
  // the token in the query.
  Answer GetAt(const std::string& address, const std::string& target, httplib::Headers headers) {
    return Pump([=, this] {
      httplib::Client cli(address, port_);
      return From(cli.Get(target.c_str(), headers));
    });
  }
  // The status of a raw GET of /api/scene sent to `address` with the Host header `host`.
  int StatusWithHost(const char* address, const std::string& host) {
    // Reading the scene needs the UI thread, so the raw request runs elsewhere while this thread
    // drains the loop. The steps repeat those of Pump(), which returns an Answer and not an int.
    auto future = std::async(std::launch::async, [=, this] {
      RawClient c(port_, address);
      if (!c.connected()) return -1;
      // Asking for the close lets Read() return as soon as the answer is complete, without sitting
      // out its quiet time.
      c.Send("GET /api/scene HTTP/1.1\r\nHost: " + host + "\r\nX-Seasons-Token: " + token_ +
             "\r\nConnection: close\r\n\r\n");
      return StatusOf(c.Read(std::chrono::milliseconds(1000)));
    });
    while (future.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
      loop().DrainPosted();
    }
    return future.get();
  }
};

TEST_F(LanTest, TheNetworkAddressServesThePageOnlyWithTheToken) {
  const std::string port = std::to_string(port_);
  EXPECT_EQ(server_->LanAddress(), "http://127.0.0.2:" + port + "/?token=" + token_);
  EXPECT_EQ(server_->Address(), "http://127.0.0.1:" + port + "/?token=" + token_);
  EXPECT_EQ(GetAt(kNetworkAddress, "/api/scene", {{"Accept", "*/*"}}).status, 401);
  EXPECT_EQ(GetAt(kNetworkAddress, "/?token=wrong", {{"Accept", "*/*"}}).status, 401);
  EXPECT_EQ(GetAt(kNetworkAddress, "/", {{"Accept", "*/*"}}).status, 401);
  EXPECT_EQ(GetAt(kNetworkAddress, "/api/scene", TokenHeader()).status, 200);
  EXPECT_EQ(GetAt(kNetworkAddress, "/?token=" + token_, {}).status, 200);
  EXPECT_EQ(PostInput(Tap("UIRoot/Home/OkBtn")).status, 200);  // loopback still serves
}

TEST_F(LanTest, TheHostCheckAcceptsTheNetworkAddressAndNoOther) {
  const std::string port = ":" + std::to_string(port_);
  // Each Host is sent to both addresses and must get the same status at each, so the check depends
  // on the name and port in the header and not on the listener reached. A Host without a port is
  // refused too, as it stands for the default port.
  const struct {
    std::string host;
    int status;
  } cases[] = {
      {"127.0.0.2" + port, 200}, {"127.0.0.1" + port, 200},   {"localhost" + port, 200},
      {"127.0.0.3" + port, 403}, {"192.168.1.9" + port, 403}, {"rebound.example" + port, 403},
      {"127.0.0.2:1", 403},      {"127.0.0.2", 403},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StatusWithHost(kNetworkAddress, c.host), c.status)
        << c.host << " at the network address";
    EXPECT_EQ(StatusWithHost("127.0.0.1", c.host), c.status) << c.host << " at loopback";
  }
}

TEST_F(WebServerTest, WithoutLanNothingListensOnANetworkAddress) {
  EXPECT_TRUE(server_->LanAddress().empty());
  // On Linux the whole 127 range reaches this machine, so a listener bound to all addresses would
  // accept this connection.
  EXPECT_FALSE(RawClient(port_, kNetworkAddress).connected());
  // A machine without a network has no such address, and this part is then skipped.
  if (auto lan = web::FindLanAddress()) {
    EXPECT_FALSE(RawClient(port_, lan->c_str()).connected()) << *lan;
  }
  EXPECT_TRUE(RawClient(port_).connected());
}

TEST(LanAddressTest, OnlyOneNumericAddressBeyondLoopbackIsServed) {
  // An empty string means that the address may be used; otherwise the result describes the
  // problem. Refused are the addresses that mean "all", loopback in any spelling, names, empty
  // text and numbers out of range.
  EXPECT_EQ(web::LanAddressProblem("192.168.1.20"), "");
  EXPECT_EQ(web::LanAddressProblem("fd00::5"), "");
  for (const char* bad :
       {"0.0.0.0", "::", "127.0.0.1", "127.9.9.9", "::1", "phone.local", "", "192.168.1.300"}) {
    EXPECT_NE(web::LanAddressProblem(bad), "") << bad;
  }
  if (auto found = web::FindLanAddress()) {
    EXPECT_EQ(web::LanAddressProblem(*found), "") << *found;
  }
}

// Reads the half blocks back into modules: dark is what is drawn with colours, and what is left
// blank without them.
std::vector<std::vector<bool>> ModulesOf(const std::string& drawing, bool colours) {
  // Each line of text holds two rows of modules, since a character covers an upper and a lower
  // one. A line with only the upper half block thus adds a dark module to the first row and a
  // light one to the second when colours are on, and the reverse when they are off.
  std::vector<std::vector<bool>> rows;
  std::istringstream lines(drawing);
  for (std::string line; std::getline(lines, line);) {
    if (colours) {
      EXPECT_EQ(line.rfind("\x1b[30;107m", 0), 0u);
      // Cuts the 9 bytes of the colour code in front and the 4 bytes that end the line, so a
      // coloured line must have at least 13 bytes.
      line = line.substr(9, line.size() - 9 - 4);
    }
    std::vector<bool> top, bottom;
    for (size_t i = 0; i < line.size();) {
      bool t, b;
      // The block characters take 3 bytes in UTF-8 and a space takes 1, so the index moves by
      // bytes while each round adds one column.
      if (line.compare(i, 3, "\u2588") == 0) {
        t = b = true, i += 3;
      } else if (line.compare(i, 3, "\u2580") == 0) {
        t = true, b = false, i += 3;
      } else if (line.compare(i, 3, "\u2584") == 0) {
        t = false, b = true, i += 3;
      } else {
        EXPECT_EQ(line[i], ' ');
        // An unexpected character fails the expectation above but still moves the index on, so the
        // loop ends.
        t = b = false, i += 1;
      }
      // Without colours the drawn blocks stand for the light modules, so the meaning is reversed.
      top.push_back(colours ? t : !t);
      bottom.push_back(colours ? b : !b);
    }
    rows.push_back(top);
    rows.push_back(bottom);
  }
  return rows;
}

TEST(TerminalQrCodeTest, TheDrawingHoldsExactlyTheCodesModules) {
  const std::string address = "http://192.168.1.20:40123/?token=" + std::string(64, 'a');
  // The library allocates the code, so it is released with the library's own function. Version 0
  // lets it choose the smallest size that holds the text.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeString8bit(address.c_str(), 0, QR_ECLEVEL_L), &QRcode_free);
  ASSERT_TRUE(code);
  const int w = code->width;
  for (bool colours : {false, true}) {
    auto modules = ModulesOf(web::TerminalQrCode(address, colours), colours);
    // The code has a blank border of 4 modules on each side, hence w + 8. More rows are allowed
    // because the width is odd and lines hold two rows: a width of 37 needs 45 rows, and 23 lines
    // give 46.
    ASSERT_GE(modules.size(), static_cast<size_t>(w + 8)) << colours;
    for (int y = 0; y < w + 8; ++y) {
      ASSERT_EQ(modules[y].size(), static_cast<size_t>(w + 8)) << y;
      for (int x = 0; x < w + 8; ++x) {
        const bool inside = x >= 4 && y >= 4 && x < w + 4 && y < w + 4;
        // Only the lowest bit of each byte is the colour of the module; the others hold details
        // for the library. Taking off the border maps (4, 4) to data[0], and x = 6, y = 5 to
        // data[w + 2]. Outside the code the border must be light.
        const bool dark = inside && (code->data[(y - 4) * w + (x - 4)] & 1);
        ASSERT_EQ(modules[y][x], dark) << "module " << x << "," << y << " colours " << colours;
      }
    }
  }
}

}  // namespace
