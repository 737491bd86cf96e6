/*
 * Turns one parsed request into the full bytes of its answer. Run splits the target into path and
 * query, has Find pick a handler from the exact GET and POST tables or the file patterns, and lets
 * that handler fill an HttpResponse. It then fills in empty error bodies, settles whether the
 * connection closes, and serializes the status line, headers and body. Run and Find are const and
 * read the route tables without a lock, so registration has to be finished before requests run.
 */
#include "web/http_routes.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace web {

namespace {

// Compares ASCII names without regard to case. The size check comes first because std::equal reads
// as many characters from `b` as `a` has, and the casts are needed because tolower is undefined
// for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string ErrorBody(const std::string& message) {
  // By default dump throws on invalid UTF-8; the replace handler substitutes such bytes instead.
  // Run also calls this inside its catch block, where a new exception would escape Run.
  return nlohmann::json{{"error", message}}.dump(-1, ' ', false,
                                                 nlohmann::json::error_handler_t::replace);
}

// A header value written into the answer may not break its line.
bool SafeHeaderText(std::string_view s) {
  return std::none_of(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n' || c == 0; });
}

}  // namespace

std::string DecodeQueryPart(std::string_view part) {
  std::string out;
  out.reserve(part.size());
  for (size_t i = 0; i < part.size(); ++i) {
    char c = part[i];
    // The output is never decoded a second time: "%2B" gives a literal '+', and "%2541" gives
    // "%41". In a broken escape such as "%4" or "%zz" only the '%' is copied here, and the
    // characters after it go through the loop as usual.
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < part.size() && HexDigit(part[i + 1]) >= 0 &&
               HexDigit(part[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(part[i + 1]) * 16 + HexDigit(part[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// Splits on '&' and the first '=' before decoding, so an escaped "%26" or "%3D" stays inside its
// name or value. "a=1&&b&c=x=y" gives (a, 1), (b, "") and (c, "x=y"). Duplicate names are all
// kept.
std::vector<std::pair<std::string, std::string>> ParseQuery(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> out;
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (pair.empty()) continue;
    auto eq = pair.find('=');
    std::string_view value =
        eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
    out.emplace_back(DecodeQueryPart(pair.substr(0, eq)), DecodeQueryPart(value));
  }
  return out;
}

// Tells a parameter sent without a value ("?a") from one that is absent; Param returns "" for
// both. Names match by exact case.
bool HttpRequest::HasParam(std::string_view name) const {
  return std::any_of(params.begin(), params.end(), [&](const auto& p) { return p.first == name; });
}

std::string HttpRequest::Param(std::string_view name) const {
  for (const auto& [k, v] : params) {
    if (k == name) return v;
  }
  return {};
}

void HttpResponse::SetHeader(std::string name, std::string value) {
  // Drops every header of this name in whatever case, so one remains after the append. It must run
  // before `name` is moved from.
  RemoveHeader(name);
  headers.emplace_back(std::move(name), std::move(value));
}

void HttpResponse::RemoveHeader(std::string_view name) {
  headers.erase(std::remove_if(headers.begin(), headers.end(),
                               [&](const auto& h) { return SameName(h.first, name); }),
                headers.end());
}

// The view points into `headers`, so changing the list may leave it dangling.
std::string_view HttpResponse::Header(std::string_view name) const {
  for (const auto& [k, v] : headers) {
    if (SameName(k, name)) return v;
  }
  return {};
}

const char* ReasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 411:
      return "Length Required";
    case 413:
      return "Payload Too Large";
    case 414:
      return "URI Too Long";
    case 415:
      return "Unsupported Media Type";
    case 422:
      return "Unprocessable Content";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    default:
      // Codes not listed still get a phrase: 302 yields "OK" and 418 yields "Error".
      return status < 400 ? "OK" : "Error";
  }
}

void HttpRoutes::Get(std::string path, Handler handler) {
  // Registering the same path again replaces the earlier handler.
  get_[std::move(path)] = std::move(handler);
}

void HttpRoutes::Post(std::string path, Handler handler) {
  post_[std::move(path)] = std::move(handler);
}

void HttpRoutes::GetFile(std::string prefix, std::string allowedPunctuation, bool upperCase,
                         std::vector<std::string> extensions, Handler handler) {
  files_.push_back({std::move(prefix), std::move(allowedPunctuation), upperCase,
                    std::move(extensions), std::move(handler)});
}

// Exact paths win over file patterns, and patterns are tried in the order they were registered.
// `name` is written only when a pattern matches. The returned pointer refers into the route
// tables, so registering more routes can invalidate it.
const HttpRoutes::Handler* HttpRoutes::Find(const RequestHead& head, const std::string& path,
                                            std::string* name) const {
  const bool get = head.method == "GET" || head.method == "HEAD";
  if (!get && head.method != "POST") return nullptr;
  const auto& exact = get ? get_ : post_;
  if (auto it = exact.find(path); it != exact.end()) return &it->second;
  if (!get) return nullptr;
  // With prefix "/sound/" and extension ".ogg", "/sound/hit.ogg" leaves the file "hit.ogg" and the
  // stem "hit". The path is matched undecoded, so a '/' or '%' in the stem fails unless the route
  // lists it as punctuation.
  for (const FileRoute& route : files_) {
    if (path.size() <= route.prefix.size() || path.compare(0, route.prefix.size(), route.prefix))
      continue;
    std::string_view file = std::string_view(path).substr(route.prefix.size());
    for (const std::string& ext : route.extensions) {
      // The `<=` rejects a file that is nothing but the extension, so the stem has at least one
      // character.
      if (file.size() <= ext.size() || file.substr(file.size() - ext.size()) != ext) continue;
      std::string_view stem = file.substr(0, file.size() - ext.size());
      bool ok = stem.size() <= 64 && std::all_of(stem.begin(), stem.end(), [&](char c) {
                  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                         (route.upperCase && c >= 'A' && c <= 'Z') ||
                         route.punctuation.find(c) != std::string::npos;
                });
      if (ok) {
        *name = std::string(file);
        return &route.handler;
      }
    }
  }
  return nullptr;
}

HttpRoutes::Answer HttpRoutes::Run(const RequestHead& head, std::string_view body,
                                   bool close) const {
  std::string_view target = head.target;
  auto q = target.find('?');
  // The request refers to the caller's head and body without copying them, so a handler must not
  // keep it after returning.
  HttpRequest req{head, body, std::string(target.substr(0, q)), {}, {}};
  if (q != std::string_view::npos) req.params = ParseQuery(target.substr(q + 1));

  HttpResponse res;
  try {
    if (const Handler* handler = Find(head, req.path, &req.file)) {
      (*handler)(req, res);
    } else {
      // A known path asked for with the wrong method also ends here, as 404 and not 405.
      res.status = 404;
    }
  } catch (const std::exception& e) {
    platform::log::Error("web server: {} {} failed: {}", head.method, req.path, e.what());
    // Starts from a fresh response so that headers or content set before the throw don't leak into
    // the error answer.
    res = HttpResponse{};
    res.status = 500;
    res.SetContent(ErrorBody("internal error"), "application/json");
  }
  // An error body written by the route is kept as it is; only an empty one is filled in.
  if (res.status >= 400 && res.body.empty()) {
    std::string message = res.status == 413   ? "the body is larger than 64 KB"
                          : res.status == 404 ? "not found"
                          : res.status >= 500 ? "internal error"
                                              : "bad request";
    res.SetHeader("Cache-Control", "no-store");
    res.SetContent(ErrorBody(message), "application/json");
  }
  // The route's wish has to be read before the header is removed. Both headers are then dropped
  // because they are written below from the final decision and the real body size, and would
  // otherwise appear twice.
  close = close || SameName(res.Header("Connection"), "close");
  res.RemoveHeader("Connection");
  res.RemoveHeader("Content-Length");

  Answer out;
  out.close = close;
  std::string& b = out.bytes;
  b.reserve(512 + (head.method == "HEAD" ? 0 : res.body.size()));
  b += "HTTP/1.1 ";
  b += std::to_string(res.status);
  b += ' ';
  b += ReasonPhrase(res.status);
  b += "\r\nX-Content-Type-Options: nosniff\r\nReferrer-Policy: no-referrer\r\n"
       "X-Frame-Options: DENY\r\n";
  for (const auto& [name, value] : res.headers) {
    // A header containing CR, LF or NUL is left out whole, since a line break in it would start a
    // new header or end the head early.
    if (!SafeHeaderText(name) || !SafeHeaderText(value)) continue;
    b += name;
    b += ": ";
    b += value;
    b += "\r\n";
  }
  if (!res.contentType.empty() && SafeHeaderText(res.contentType)) {
    b += "Content-Type: ";
    b += res.contentType;
    b += "\r\n";
  }
  b += "Content-Length: ";
  // For HEAD this is still the size the GET body would have, although the body itself is not sent.
  b += std::to_string(res.body.size());
  b += close ? "\r\nConnection: close\r\n\r\n" : "\r\nConnection: keep-alive\r\n\r\n";
  if (head.method != "HEAD") b += res.body;
  return out;
}

}  // namespace web
