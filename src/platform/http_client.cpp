/*
 * Sends form posts through libcurl, each on a worker thread of its own, and hands the answers back
 * to the frame loop. PostForm starts a worker that runs Perform and then posts the completion;
 * what both sides need sits in Shared, which the workers co-own. The destructor raises the closing
 * flag, which Progress passes to libcurl as a request to abort, and then joins the threads. The
 * loop is held by plain pointer, so it has to outlive the client.
 */
#include "platform/http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/app_context.h"
#include "platform/frame_loop.h"
#include "platform/log.h"

namespace platform {

namespace {

void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl takes a return value other than the number of bytes offered as a write error, so the 0
// ends the transfer and Perform reports a failure without the partial body. With 1,048,000 bytes
// held, a block of 576 still fits and one of 577 does not.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  // An answer of a form post is small; a peer that streams without end is cut off.
  constexpr size_t kMaxBody = 1 << 20;
  size_t bytes = size * count;
  if (body->size() + bytes > kMaxBody) return 0;
  body->append(data, bytes);
  return bytes;
}

// A non-zero result makes libcurl abort the transfer. An empty function, Perform's default, means
// the transfer cannot be cancelled.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* cancelled = static_cast<const std::function<bool()>*>(user);
  return (*cancelled && (*cancelled)()) ? 1 : 0;
}

// 2.5 gives 2500; fractions of a millisecond are dropped. libcurl reads 0 as its default limit for
// connecting and as no limit for the whole transfer.
long Millis(double seconds) {
  return seconds <= 0 ? 0 : static_cast<long>(seconds * 1000.0);
}

}  // namespace

struct CurlHttpClient::Shared {
  FrameLoop* loop = nullptr;
  std::atomic<bool> closing{false};
  std::mutex mutex;
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };
  std::vector<Worker> workers;

  // Joins the workers whose transfer is over (called with the mutex held).
  void ReapFinished() {
    for (auto it = workers.begin(); it != workers.end();) {
      // The flag is the last thing a worker sets, after posting its answer, so this join waits for
      // little more than the thread's exit.
      if (it->finished->load()) {
        it->thread.join();
        it = workers.erase(it);
      } else {
        ++it;
      }
    }
  }
};

CurlHttpClient::CurlHttpClient(FrameLoop& loop) : shared_(std::make_shared<Shared>()) {
  shared_->loop = &loop;
}

CurlHttpClient::~CurlHttpClient() {
  // Has to come before the joins: running transfers then abort at their next progress call instead
  // of lasting until their time-outs.
  shared_->closing = true;
  std::vector<Shared::Worker> workers;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    workers.swap(shared_->workers);
  }
  for (auto& worker : workers) {
    if (worker.thread.joinable()) worker.thread.join();
  }
}

// The fields a = "x y" and b = "1&2" give a=x%20y&b=1%262. Escaping before joining keeps a '&' or
// '=' inside a value from being read as a separator.
std::string CurlHttpClient::EncodeForm(
    const std::vector<std::pair<std::string, std::string>>& form) {
  GlobalInitOnce();
  std::string body;
  auto escape = [](const std::string& text) {
    char* encoded = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    std::string out = encoded ? encoded : "";
    curl_free(encoded);
    return out;
  };
  for (const auto& [name, value] : form) {
    if (!body.empty()) body += '&';
    body += escape(name);
    body += '=';
    body += escape(value);
  }
  return body;
}

HttpResponse CurlHttpClient::Perform(const HttpRequest& request,
                                     const std::function<bool()>& cancelled) {
  GlobalInitOnce();
  HttpResponse response;
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "the HTTP library could not start";
    return response;
  }
  const std::string body = EncodeForm(request.form);
  char errorText[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // Only HTTPS, also after a redirect: the answer decides what the player receives.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  // libcurl keeps this pointer without copying the text, so body must stay alive and unchanged
  // until the transfer ends.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.connectTimeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Millis(request.totalTimeoutSeconds));
  // Keeps libcurl from using signals for time-outs, which does not work reliably with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  // libcurl calls Progress only with this switched off; without it closing could not interrupt a
  // transfer.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancelled);
  CURLcode code = curl_easy_perform(curl);
  if (code == CURLE_OK) {
    // An HTTP error such as 404 also lands here, with its status and body and an empty error.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  } else {
    response.status = 0;
    response.body.clear();
    response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    response.error = errorText[0] ? errorText : curl_easy_strerror(code);
  }
  curl_easy_cleanup(curl);
  return response;
}

void CurlHttpClient::PostForm(HttpRequest request, std::function<void(const HttpResponse&)> done) {
  GlobalInitOnce();
  std::shared_ptr<Shared> shared = shared_;
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::lock_guard<std::mutex> lock(shared->mutex);
  shared->ReapFinished();
  std::thread thread(
      [shared, finished, request = std::move(request), done = std::move(done)]() mutable {
        std::function<bool()> cancelled = [&shared] { return shared->closing.load(); };
        HttpResponse response = Perform(request, cancelled);
        // When the game is closing nobody is left to answer.
        if (!shared->closing) {
          shared->loop->Post(
              [done = std::move(done), response = std::move(response)] { done(response); });
        }
        finished->store(true);
      });
  shared->workers.push_back({std::move(thread), std::move(finished)});
}

IHttpClient& HttpClient() {
  auto& context = AppContext::Current();
  if (IHttpClient* client = context.Service<IHttpClient>()) return *client;
  return *context.SetService<IHttpClient>(std::make_unique<CurlHttpClient>(context.loop()));
}

}  // namespace platform
