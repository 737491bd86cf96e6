#pragma once
// HTTPS form posts for the one operation that waits on the network (redeeming a gift code).
//
// The transfer runs on a worker thread; its answer is posted back into the frame loop, so the
// completion always runs on the UI thread and the loop keeps drawing while the request is in
// flight. Certificates and host names are always verified; a request never waits longer than
// its total time-out.
//
//   platform::HttpRequest request;
//   request.url = "https://codes.example.com/api/v1.0/cdk/game/submit-simple";
//   request.form = {{"gift_code", code}, ...};
//   platform::HttpClient().PostForm(std::move(request), [](const platform::HttpResponse& r) { ...
//   });
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class FrameLoop;

struct HttpRequest {
  std::string url;
  // Form fields, sent in this order as application/x-www-form-urlencoded.
  std::vector<std::pair<std::string, std::string>> form;
  double connectTimeoutSeconds = 10;
  double totalTimeoutSeconds = 20;
  // Extra certificate authorities to trust (a PEM file); empty: the system's own.
  std::string caFile;
};

struct HttpResponse {
  // The HTTP status; 0 when no answer came (see `error`).
  long status = 0;
  std::string body;
  // Why the transfer failed without an answer (no connection, time-out, TLS); empty otherwise.
  std::string error;
  bool timedOut = false;
};

class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  // Starts the post; `done` runs once, on the UI thread, with the answer or the failure.
  virtual void PostForm(HttpRequest request, std::function<void(const HttpResponse&)> done) = 0;
};

// libcurl on worker threads. Destroying the client cancels the transfers still running and
// waits for their threads; their completions are then never run.
class CurlHttpClient : public IHttpClient {
 public:
  explicit CurlHttpClient(FrameLoop& loop);
  ~CurlHttpClient() override;
  void PostForm(HttpRequest request, std::function<void(const HttpResponse&)> done) override;

  // Runs one transfer on the calling thread (the workers' body; tests use it directly).
  static HttpResponse Perform(const HttpRequest& request,
                              const std::function<bool()>& cancelled = {});
  // The form body: each name and value percent-encoded, joined with '=' and '&'.
  static std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& form);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

// The HTTP client of the current context; the libcurl one is made on first use.
IHttpClient& HttpClient();

}  // namespace platform
