#pragma once
// The routes of the game's local server: a request as the gate read it (head and body) goes in,
// the whole answer (status line, headers, body) comes out. The gate owns the sockets and has
// screened the request (web/request_guard.h) before a route sees it.
//
// Every answer carries the security headers, its length and whether the connection stays open;
// an error answer that a route left without a body gets a JSON one naming the problem, and a
// route that throws answers 500. HEAD runs the GET route and sends the head only.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "web/http_gate.h"

namespace web {

// The query of an address as (name, value) pairs, percent escapes and '+' decoded, in order.
std::vector<std::pair<std::string, std::string>> ParseQuery(std::string_view query);
// One query part decoded: "%41" is 'A', '+' is a space; a broken escape stays as it is.
std::string DecodeQueryPart(std::string_view part);

struct HttpRequest {
  const RequestHead& head;
  std::string_view body;
  std::string path;  // the target up to its query, as sent
  std::vector<std::pair<std::string, std::string>> params;
  std::string file;  // what a file route matched: the file's name with its extension

  // A header by its lower-case name ("" when absent).
  std::string_view Header(std::string_view name) const { return head.Header(name); }
  bool HasParam(std::string_view name) const;
  // The first value of query parameter `name`, decoded ("" when absent).
  std::string Param(std::string_view name) const;
};

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // besides length and connection
  std::string body;
  std::string contentType;

  // Sets header `name` (any letter case), replacing a value it had.
  void SetHeader(std::string name, std::string value);
  void RemoveHeader(std::string_view name);
  std::string_view Header(std::string_view name) const;
  void SetContent(std::string text, std::string type) {
    body = std::move(text);
    contentType = std::move(type);
  }
};

// The reason phrase of an HTTP status ("Not Found").
const char* ReasonPhrase(int status);

class HttpRoutes {
 public:
  using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;

  // A route for exactly this path.
  void Get(std::string path, Handler handler);
  void Post(std::string path, Handler handler);
  // A route for the files directly under `prefix` ("/", "/sound/"): a name of 1 to 64
  // characters from `allowed` (letters, digits and what else is listed: the name then cannot
  // leave its folder) and one of `extensions`. The request's `file` is the whole file name.
  void GetFile(std::string prefix, std::string allowedPunctuation, bool upperCase,
               std::vector<std::string> extensions, Handler handler);

  struct Answer {
    std::string bytes;
    bool close = false;  // the connection ends after it
  };
  // Runs the route for one request and writes its answer; `close` asks for the connection to
  // end after it (a route may ask too, with "Connection: close").
  Answer Run(const RequestHead& head, std::string_view body, bool close) const;

 private:
  struct FileRoute {
    std::string prefix;
    std::string punctuation;
    bool upperCase = false;
    std::vector<std::string> extensions;
    Handler handler;
  };
  const Handler* Find(const RequestHead& head, const std::string& path, std::string* name) const;

  std::unordered_map<std::string, Handler> get_;
  std::unordered_map<std::string, Handler> post_;
  std::vector<FileRoute> files_;
};

}  // namespace web
