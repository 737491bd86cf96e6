/*
 * Checks the rules by which the local web server accepts a request: host, origin, content type and
 * token. A guard is built from a token, a port and optionally one more address to listen on, and
 * its checks compare what a request sends with these. The checks are separate calls, so each is
 * tested on its own with plain strings. Token creation and cookie parsing, which the token check
 * builds on, are tested at the end.
 */
#include "web/request_guard.h"

#include <gtest/gtest.h>

namespace {

TEST(RequestGuard, HostMustBeALoopbackNameWithTheServersPort) {
  web::RequestGuard guard("t", 8123);
  struct Case {
    const char* host;
    bool allowed;
  } cases[] = {
      {"127.0.0.1:8123", true},
      {"localhost:8123", true},
      {"LOCALHOST:8123", true},
      {"[::1]:8123", true},
      {"127.0.0.1:8124", false},
      {"127.0.0.1", false},
      {"evil.example:8123", false},
      {"localhost.evil.example:8123", false},
      {"", false},
      {"127.0.0.2:8123", false},
  };
  for (auto& c : cases) EXPECT_EQ(guard.HostAllowed(c.host), c.allowed) << c.host;
}

// Scheme, host and port must all match. Browsers send the word "null" as the origin of, for
// example, a sandboxed page, so it must not pass as if the header were missing.
TEST(RequestGuard, OriginMustBeTheGamesOwnPage) {
  web::RequestGuard guard("t", 8123);
  EXPECT_TRUE(guard.OriginAllowed("http://127.0.0.1:8123"));
  EXPECT_TRUE(guard.OriginAllowed("http://localhost:8123"));
  EXPECT_FALSE(guard.OriginAllowed("null"));
  EXPECT_FALSE(guard.OriginAllowed("https://127.0.0.1:8123"));
  EXPECT_FALSE(guard.OriginAllowed("http://127.0.0.1:8124"));
  EXPECT_FALSE(guard.OriginAllowed("http://evil.example"));
}

// The extra address is matched exactly: a neighbour in the same network is refused even on the
// right port.
TEST(RequestGuard, ListeningBeyondLoopbackAddsOnlyThatAddress) {
  web::RequestGuard guard("t", 80, "192.168.1.5");
  EXPECT_TRUE(guard.HostAllowed("192.168.1.5:80"));
  EXPECT_TRUE(guard.OriginAllowed("http://192.168.1.5:80"));
  EXPECT_FALSE(guard.HostAllowed("192.168.1.6:80"));
}

// Case and anything after a semicolon are ignored, but the type itself must match whole, so
// "application/jsonx" is refused.
TEST(RequestGuard, JsonContentTypeAllowsParametersOnly) {
  EXPECT_TRUE(web::RequestGuard::IsJsonContentType("application/json"));
  EXPECT_TRUE(web::RequestGuard::IsJsonContentType("Application/JSON; charset=utf-8"));
  EXPECT_FALSE(web::RequestGuard::IsJsonContentType("text/plain"));
  EXPECT_FALSE(web::RequestGuard::IsJsonContentType("application/x-www-form-urlencoded"));
  EXPECT_FALSE(web::RequestGuard::IsJsonContentType("application/jsonx"));
  EXPECT_FALSE(web::RequestGuard::IsJsonContentType(""));
}

TEST(RequestGuard, TokenFromQueryHeaderBearerOrCookie) {
  // The arguments of TokenAllowed are, in order, the query value, the token header, the
  // Authorization header and the Cookie header.
  web::RequestGuard guard("secret", 9000);
  // The cookie's name contains the port, so it is asked from the guard instead of being written
  // out.
  std::string cookie = guard.CookieName() + "=secret";
  EXPECT_TRUE(guard.TokenAllowed("secret", "", "", ""));
  EXPECT_TRUE(guard.TokenAllowed("", "secret", "", ""));
  EXPECT_TRUE(guard.TokenAllowed("", "", "Bearer secret", ""));
  EXPECT_TRUE(guard.TokenAllowed("", "", "", "a=1; " + cookie + "; b=2"));
  EXPECT_FALSE(guard.TokenAllowed("", "", "", ""));
  // A token cut short and one with a character added both fail, so neither kind of prefix match is
  // enough.
  EXPECT_FALSE(guard.TokenAllowed("secre", "", "", ""));
  EXPECT_FALSE(guard.TokenAllowed("secretX", "", "", ""));
  // A wrong token in the query is not rescued by a right cookie.
  EXPECT_FALSE(guard.TokenAllowed("wrong", "", "", cookie));
  // The cookie of another launch (another port) does not count.
  EXPECT_FALSE(guard.TokenAllowed("", "", "", "seasons_token_9001=secret"));
  // The Authorization scheme has to be Bearer; the right token under another scheme does not
  // count.
  EXPECT_FALSE(guard.TokenAllowed("", "", "Basic secret", ""));
}

TEST(RequestGuard, TokensAreLongAndDifferEachLaunch) {
  auto a = web::MakeToken();
  auto b = web::MakeToken();
  // MakeToken can come back without a value, so both results are checked before they are read.
  ASSERT_TRUE(a && b);
  // 64 hex digits stand for 32 bytes, that is 256 bits.
  EXPECT_EQ(a->size(), 64u);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(a->find_first_not_of("0123456789abcdef"), std::string::npos);
}

// The space after a semicolon is optional. A name must match whole, so "a" is not found in "ab=1",
// and a missing cookie reads as an empty string.
TEST(RequestGuard, CookieHeaderParsing) {
  EXPECT_EQ(web::CookieValue("a=1; b=2", "b"), "2");
  EXPECT_EQ(web::CookieValue("a=1;b=2", "a"), "1");
  EXPECT_EQ(web::CookieValue("ab=1", "a"), "");
  EXPECT_EQ(web::CookieValue("", "a"), "");
}

}  // namespace
