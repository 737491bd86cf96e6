// The routes of the local server on their own: what a request as the gate read it gets back.
#include "web/http_routes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using web::HttpRequest;
using web::HttpResponse;
using web::HttpRoutes;

// The target goes in raw, with its query and percent escapes, because taking it apart is part of
// what `Run` is tested for.
web::RequestHead Head(std::string method, std::string target,
                      std::vector<std::pair<std::string, std::string>> headers = {}) {
  web::RequestHead h;
  h.method = std::move(method);
  h.target = std::move(target);
  h.version = "HTTP/1.1";
  h.headers = std::move(headers);
  return h;
}

// An answer taken apart: `head` runs from the status line to the last header, `body` is whatever
// follows the blank line.
struct Parsed {
  int status = 0;
  std::string head;
  std::string body;
};

// Cuts an answer at its first blank line, which it must have.
Parsed Split(const std::string& bytes) {
  Parsed p;
  size_t end = bytes.find("\r\n\r\n");
  // Keeps the line end of the last header, so a search for "\r\nName: value\r\n" finds that header
  // too, wherever it stands.
  p.head = bytes.substr(0, end + 2);
  p.body = bytes.substr(end + 4);
  // "HTTP/1.1 " takes nine characters, so the three digits of the status start at index 9.
  p.status = std::stoi(bytes.substr(9, 3));
  return p;
}

TEST(QueryText, PartsAreDecodedAndKeptInOrder) {
  // Six parts stand between the ampersands and the empty one is dropped, which leaves five. A
  // repeated name keeps both entries, and a name without "=" gets an empty value. "%zz" is not hex
  // and "%4" is cut short, so both stay as they were written.
  auto q = web::ParseQuery("path=UIRoot%2FHome+Panel&token=abc&&flag&path=second&bad=%zz%4");
  ASSERT_EQ(q.size(), 5u);
  EXPECT_EQ(q[0], (std::pair<std::string, std::string>{"path", "UIRoot/Home Panel"}));
  EXPECT_EQ(q[1], (std::pair<std::string, std::string>{"token", "abc"}));
  EXPECT_EQ(q[2], (std::pair<std::string, std::string>{"flag", ""}));
  EXPECT_EQ(q[3], (std::pair<std::string, std::string>{"path", "second"}));
  EXPECT_EQ(q[4], (std::pair<std::string, std::string>{"bad", "%zz%4"}));
}

// Runs requests through `HttpRoutes` in memory, with no socket. Each route set up here shows one
// behaviour, and its handler echoes what it was given so that the tests can read it from the
// answer.
class RoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    routes_.Get("/api/info", [](const HttpRequest& req, HttpResponse& res) {
      res.SetContent("path=" + req.Param("path") + (req.HasParam("x") ? " x" : ""), "text/plain");
    });
    routes_.Post("/api/input", [](const HttpRequest& req, HttpResponse& res) {
      res.SetHeader("cache-control", "no-cache");
      res.SetHeader("Cache-Control", "no-store");  // replaces, whatever the letter case
      res.SetContent(std::string(req.body), "application/json");
    });
    routes_.Get("/api/fails",
                [](const HttpRequest&, HttpResponse&) { throw std::runtime_error("broken"); });
    // Sets a status but no body, so the test can see what the routes fill in for a bare failure.
    routes_.Get("/api/gone", [](const HttpRequest&, HttpResponse& res) {
      res.status = 409;
      res.SetHeader("Connection", "close");
    });
    routes_.Get("/api/inject", [](const HttpRequest&, HttpResponse& res) {
      res.SetHeader("X-Bad", "a\r\nSet-Cookie: x=1");
      res.SetContent("ok", "text/plain");
    });
    // Echoes the accepted name, which shows that the prefix is cut off and the extension kept.
    routes_.GetFile("/sound/", "_-", true, {".wav"}, [](const HttpRequest& req, HttpResponse& res) {
      res.SetContent("file " + req.file, "audio/wav");
    });
  }
  HttpRoutes routes_;
};

TEST_F(RoutesTest, AnAnswerCarriesItsLengthTheSecurityHeadersAndTheConnection) {
  // "%2F" reaches the handler as a slash, and `x` counts as present without a value. The body
  // "path=a/b x" is 5 + 3 + 2 = 10 bytes, the length expected below.
  auto answer = routes_.Run(Head("GET", "/api/info?path=a%2Fb&x"), "", false);
  Parsed p = Split(answer.bytes);
  EXPECT_EQ(p.status, 200);
  EXPECT_EQ(p.body, "path=a/b x");
  EXPECT_NE(p.head.find("\r\nContent-Length: 10\r\n"), std::string::npos) << p.head;
  EXPECT_NE(p.head.find("\r\nContent-Type: text/plain\r\n"), std::string::npos);
  for (const char* h : {"X-Content-Type-Options: nosniff", "Referrer-Policy: no-referrer",
                        "X-Frame-Options: DENY", "Connection: keep-alive"}) {
    EXPECT_NE(p.head.find(std::string("\r\n") + h + "\r\n"), std::string::npos) << h;
  }
  EXPECT_FALSE(answer.close);
  // The last argument asks for the connection to end; the answer has to say so both in its flag
  // and in its header.
  auto closing = routes_.Run(Head("GET", "/api/info"), "", true);
  EXPECT_TRUE(closing.close);
  EXPECT_NE(closing.bytes.find("\r\nConnection: close\r\n"), std::string::npos);
}

TEST_F(RoutesTest, HeadSendsTheHeadOfTheGetAnswerOnly) {
  // No HEAD route is registered: the GET route answers, and the length stays that of the body left
  // out, 8 for "path=abc".
  Parsed p = Split(routes_.Run(Head("HEAD", "/api/info?path=abc"), "", false).bytes);
  EXPECT_EQ(p.status, 200);
  EXPECT_EQ(p.body, "");
  EXPECT_NE(p.head.find("\r\nContent-Length: 8\r\n"), std::string::npos) << p.head;
}

TEST_F(RoutesTest, ThePostGetsItsBodyAndOneValuePerHeader) {
  Parsed p = Split(routes_.Run(Head("POST", "/api/input"), R"({"a":1})", false).bytes);
  EXPECT_EQ(p.body, R"({"a":1})");
  // The handler set the header twice in different letter case. Searching for the first value alone
  // catches a leftover under either spelling.
  EXPECT_EQ(p.head.find("no-cache"), std::string::npos) << p.head;
  EXPECT_NE(p.head.find("\r\nCache-Control: no-store\r\n"), std::string::npos) << p.head;
}

// A handler's exception becomes a 500 whose reason is the general text, not the exception's own
// "broken". The 409 route wrote no body and still answers with a JSON reason.
TEST_F(RoutesTest, FailuresAnswerWithAStatusAndAJsonReason) {
  struct Case {
    std::string method, target;
    int status;
    std::string error;
  };
  for (const Case& c : std::vector<Case>{
           {"GET", "/nowhere", 404, "not found"},
           {"POST", "/api/info", 404, "not found"},  // a GET route only
           {"GET", "/api/input", 404, "not found"},  // a POST route only
           {"PUT", "/api/input", 404, "not found"},  // the gate refuses it before
           {"GET", "/api/fails", 500, "internal error"},
           {"GET", "/api/gone", 409, "bad request"},
       }) {
    auto answer = routes_.Run(Head(c.method, c.target), "", false);
    Parsed p = Split(answer.bytes);
    EXPECT_EQ(p.status, c.status) << c.method << " " << c.target;
    // With exceptions switched off, a body that is not JSON gives a discarded value, so the check
    // below fails with the body printed instead of a throw ending the test.
    auto body = nlohmann::json::parse(p.body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << p.body;
    EXPECT_EQ(body.value("error", ""), c.error) << c.target;
    EXPECT_NE(p.head.find("application/json"), std::string::npos);
  }
  // A route that asks for the connection to end gets it ended.
  EXPECT_TRUE(routes_.Run(Head("GET", "/api/gone"), "", false).close);
}

TEST_F(RoutesTest, AFileRouteTakesOnlyPlainNamesWithItsExtensions) {
  struct Case {
    std::string target;
    int status;
  };
  // The limit counts the name without its extension: 64 letters plus ".wav" pass, 65 do not.
  const std::string longName(64, 'a'), tooLong(65, 'a');
  // A dot may only start the extension, so "a.wav.wav" is refused like "../x.wav". An escaped
  // slash is no way into a subfolder either, and "/sounda.wav" lacks the slash that ends the
  // prefix.
  for (const Case& c : std::vector<Case>{
           {"/sound/Tap_2-b.wav", 200},
           {"/sound/" + longName + ".wav", 200},
           {"/sound/" + tooLong + ".wav", 404},
           {"/sound/.wav", 404},
           {"/sound/a.mp3", 404},
           {"/sound/../x.wav", 404},
           {"/sound/a%2Fb.wav", 404},
           {"/sound/sub/a.wav", 404},
           {"/sound/a.wav.wav", 404},
           {"/sounda.wav", 404},
       }) {
    Parsed p = Split(routes_.Run(Head("GET", c.target), "", false).bytes);
    EXPECT_EQ(p.status, c.status) << c.target;
    if (c.status == 200) {
      // "/sound/" is seven characters long, so the rest of the target is the file name the handler
      // saw.
      EXPECT_EQ(p.body, "file " + c.target.substr(7)) << c.target;
    }
  }
}

// The handler's value holds a line end followed by a complete second header. The answer must still
// succeed, with no trace of that header anywhere in its head.
TEST_F(RoutesTest, AHeaderValueCannotBreakIntoTheNextLine) {
  Parsed p = Split(routes_.Run(Head("GET", "/api/inject"), "", false).bytes);
  EXPECT_EQ(p.status, 200);
  EXPECT_EQ(p.head.find("Set-Cookie"), std::string::npos) << p.head;
}

}  // namespace
