#pragma once
// The checks every request to the game's local server passes before anything else runs. A local
// server is reachable by any web page the player visits, so it trusts nothing it did not hand out:
// - the Host header must name the server by a loopback name (or the one network address it was
//   told to serve, `--lan`) and its own port (this defeats DNS rebinding: a hostile name that
//   resolves to 127.0.0.1 still carries its own name);
// - a present Origin must be the game's own page;
// - the per-launch secret token must come with every request (query, header or cookie);
// - posts must be JSON and small.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace web {

inline constexpr size_t kMaxBodyBytes = 64 * 1024;

// 32 random bytes from OpenSSL as 64 hex digits; nullopt when the random source failed.
std::optional<std::string> MakeToken();

// Compares without leaking through timing where the first difference is.
bool TokenMatches(std::string_view expected, std::string_view given);

class RequestGuard {
 public:
  // `extraHost` is the bind address when the server was asked to listen beyond loopback.
  RequestGuard(std::string token, int port, std::string extraHost = "");

  bool HostAllowed(std::string_view host) const;
  // An absent Origin is fine (same-origin GETs and EventSource send none); "null" is not.
  bool OriginAllowed(std::string_view origin) const;
  // application/json, with optional parameters ("; charset=utf-8"), any letter case.
  static bool IsJsonContentType(std::string_view contentType);

  // The token a request carries: the query parameter, the X-Seasons-Token header, an
  // "Authorization: Bearer" header or the cookie, in that order of preference.
  bool TokenAllowed(std::string_view query, std::string_view header, std::string_view bearer,
                    std::string_view cookieHeader) const;

  // Name of the cookie that carries the token; per port, since cookies do not tell ports apart.
  std::string CookieName() const;
  // Set-Cookie value handing the token to the page.
  std::string SetCookieValue() const;
  // The game's own origins ("http://127.0.0.1:PORT", ...).
  const std::vector<std::string>& origins() const { return origins_; }
  const std::string& token() const { return token_; }

 private:
  std::string token_;
  int port_;
  std::vector<std::string> hosts_;
  std::vector<std::string> origins_;
};

// The value of cookie `name` in a Cookie header ("a=1; b=2"); empty when absent.
std::string CookieValue(std::string_view cookieHeader, std::string_view name);

struct RequestHead;
struct Refusal;
// Every check of the guard on a complete request head, before any route sees it: Host, Origin,
// cross-site fetches, the token, the method and a post's content type. Nothing when it may pass.
std::optional<Refusal> ScreenRequest(const RequestGuard& guard, const RequestHead& head);

}  // namespace web
