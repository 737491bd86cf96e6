/*
 * Decides whether a request may go on, from its host, origin, token, method and content type, and
 * makes random tokens. RequestGuard builds its accepted hosts and origins once, in the
 * constructor, and its checks compare against those lists. ScreenRequest runs the checks in a
 * fixed order and stops at the first that fails.
 */
#include "web/request_guard.h"

#include <openssl/crypto.h>
#include <sys/random.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "web/http_gate.h"

namespace web {
namespace {
// The parameter is unsigned char because tolower is undefined for negative values, which a plain
// char may hold.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
}  // namespace

std::optional<std::string> MakeToken() {
  // Straight from the kernel's random source: the token is needed before the address line, and
  // setting up the crypto library's own generator for it would hold that line up.
  unsigned char bytes[32];
  size_t got = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
  // on until all 32 are there. Any other failure gives no token rather than a weaker one.
  while (got < sizeof bytes) {
    ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    got += static_cast<size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(64);
  for (unsigned char b : bytes) {
    // High half first: the byte 0xA7 becomes "a7", and 32 bytes become 64 digits.
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  // A plain memset on a buffer that is not read again could be optimised away; this call is not.
  OPENSSL_cleanse(bytes, sizeof bytes);
  return out;
}

bool TokenMatches(std::string_view expected, std::string_view given) {
  // An empty expected token matches nothing, not even an empty given one. The sizes must agree
  // before the comparison, which reads expected.size() bytes from both.
  if (expected.empty() || given.size() != expected.size()) return false;
  return CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

RequestGuard::RequestGuard(std::string token, int port, std::string extraHost)
    : token_(std::move(token)), port_(port) {
  std::string p = std::to_string(port);
  hosts_ = {"127.0.0.1:" + p, "localhost:" + p, "[::1]:" + p};
  if (!extraHost.empty() && extraHost != "127.0.0.1" && extraHost != "localhost" &&
      extraHost != "::1") {
    // A colon marks an IPv6 address, which needs brackets to keep its own colons apart from the
    // port's. The entry is lowercased because HostAllowed lowercases what it looks up.
    bool v6 = extraHost.find(':') != std::string::npos;
    hosts_.push_back(Lower(v6 ? "[" + extraHost + "]:" + p : extraHost + ":" + p));
  }
  // Runs after the extra host is added, so that host gets an origin as well.
  for (auto& h : hosts_) origins_.push_back("http://" + h);
}

// The port is part of the match: with port 8080, "LOCALHOST:8080" is accepted and a bare
// "localhost" is not.
bool RequestGuard::HostAllowed(std::string_view host) const {
  std::string h = Lower(Trim(host));
  return std::find(hosts_.begin(), hosts_.end(), h) != hosts_.end();
}

bool RequestGuard::OriginAllowed(std::string_view origin) const {
  std::string o = Lower(Trim(origin));
  return std::find(origins_.begin(), origins_.end(), o) != origins_.end();
}

bool RequestGuard::IsJsonContentType(std::string_view contentType) {
  // Without a semicolon, find returns npos and substr keeps the whole value.
  std::string_view media = Trim(contentType.substr(0, contentType.find(';')));
  return Lower(media) == "application/json";
}

// The first source that is not empty decides alone: a wrong query token is refused even when the
// cookie holds the right one.
bool RequestGuard::TokenAllowed(std::string_view query, std::string_view header,
                                std::string_view bearer, std::string_view cookieHeader) const {
  if (!query.empty()) return TokenMatches(token_, query);
  if (!header.empty()) return TokenMatches(token_, header);
  if (!bearer.empty()) {
    std::string_view b = Trim(bearer);
    constexpr std::string_view kScheme = "bearer ";
    // The scheme is matched in any letter case, while the token after it keeps its case. Trimming
    // has cut a lone "Bearer " to six characters, so it fails the size test.
    if (b.size() > kScheme.size() && Lower(b.substr(0, kScheme.size())) == kScheme) {
      return TokenMatches(token_, Trim(b.substr(kScheme.size())));
    }
    return false;
  }
  std::string cookie = CookieValue(cookieHeader, CookieName());
  return !cookie.empty() && TokenMatches(token_, cookie);
}

std::string RequestGuard::CookieName() const {
  return "seasons_token_" + std::to_string(port_);
}

std::string RequestGuard::SetCookieValue() const {
  return CookieName() + "=" + token_ + "; Path=/; HttpOnly; SameSite=Strict";
}

// Returns the first match, comparing names with their case. For "b" in "a=1; b=2", the first pass
// drops "a=1" and the second splits "b=2" at its first equals sign, so a value may contain further
// ones.
std::string CookieValue(std::string_view cookieHeader, std::string_view name) {
  while (!cookieHeader.empty()) {
    auto semi = cookieHeader.find(';');
    std::string_view pair = Trim(cookieHeader.substr(0, semi));
    cookieHeader =
        semi == std::string_view::npos ? std::string_view{} : cookieHeader.substr(semi + 1);
    auto eq = pair.find('=');
    if (eq == std::string_view::npos) continue;
    if (Trim(pair.substr(0, eq)) == name) return std::string(Trim(pair.substr(eq + 1)));
  }
  return {};
}

std::optional<Refusal> ScreenRequest(const RequestGuard& guard, const RequestHead& head) {
  if (!guard.HostAllowed(head.Header("host"))) {
    return Refusal{403, "this server answers only to its own addresses"};
  }
  // Has tells an absent Origin, which passes, from a present one, which must be on the list.
  if (head.Has("origin") && !guard.OriginAllowed(head.Header("origin"))) {
    return Refusal{403, "requests from other sites are refused"};
  }
  // Catches cross-site requests that carry no Origin, for browsers that send this header.
  if (head.Header("sec-fetch-site") == "cross-site") {
    return Refusal{403, "requests from other sites are refused"};
  }
  if (!guard.TokenAllowed(head.Query("token"), head.Header("x-seasons-token"),
                          head.Header("authorization"), head.Header("cookie"))) {
    return Refusal{401, "the secret token of this launch is missing or wrong"};
  }
  if (head.method == "POST") {
    if (!RequestGuard::IsJsonContentType(head.Header("content-type"))) {
      return Refusal{415, "posts must be application/json"};
    }
  } else if (head.method != "GET" && head.method != "HEAD") {
    return Refusal{405, "only GET and POST are served"};
  }
  return std::nullopt;
}

}  // namespace web
