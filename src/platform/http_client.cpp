#include "platform/http_client.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <cctype>
#include <mutex>
#include <thread>
#include <type_traits>

#include "platform/app_context.h"
#include "platform/frame_loop.h"
#include "platform/log.h"

namespace platform {

namespace {

// libcurl is loaded when the first request goes out, not at every start: with what it pulls in
// it is about half the shared libraries the loader would otherwise map before the game can say
// where it is running. Most sessions never make a request.
struct Curl {
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_perform) easy_perform = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
};

// The library's entry points, or nullptr when it is not installed.
const Curl* LoadCurl() {
  static const Curl* api = []() -> const Curl* {
    void* lib = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      log::Error("libcurl could not be loaded: {}", ::dlerror());
      return nullptr;
    }
    static Curl c;
    bool ok = true;
    auto bind = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(lib, name));
      ok = ok && fn != nullptr;
    };
    bind(c.global_init, "curl_global_init");
    bind(c.easy_init, "curl_easy_init");
    bind(c.easy_setopt, "curl_easy_setopt");
    bind(c.easy_perform, "curl_easy_perform");
    bind(c.easy_getinfo, "curl_easy_getinfo");
    bind(c.easy_strerror, "curl_easy_strerror");
    bind(c.easy_cleanup, "curl_easy_cleanup");
    if (!ok) {
      log::Error("libcurl lacks an entry point the game uses");
      return nullptr;
    }
    c.global_init(CURL_GLOBAL_DEFAULT);
    return &c;
  }();
  return api;
}

// Percent-encoding as forms want it: everything but letters, digits and "-._~".
std::string Escape(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  // An answer of a form post is small; a peer that streams without end is cut off.
  constexpr size_t kMaxBody = 1 << 20;
  size_t bytes = size * count;
  if (body->size() + bytes > kMaxBody) return 0;
  body->append(data, bytes);
  return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* cancelled = static_cast<const std::function<bool()>*>(user);
  return (*cancelled && (*cancelled)()) ? 1 : 0;
}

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

std::string CurlHttpClient::EncodeForm(
    const std::vector<std::pair<std::string, std::string>>& form) {
  std::string body;
  for (const auto& [name, value] : form) {
    if (!body.empty()) body += '&';
    body += Escape(name);
    body += '=';
    body += Escape(value);
  }
  return body;
}

HttpResponse CurlHttpClient::Perform(const HttpRequest& request,
                                     const std::function<bool()>& cancelled) {
  HttpResponse response;
  const Curl* api = LoadCurl();
  if (!api) {
    response.error = "the HTTP library (libcurl) is not installed";
    return response;
  }
  CURL* curl = api->easy_init();
  if (!curl) {
    response.error = "the HTTP library could not start";
    return response;
  }
  const std::string body = EncodeForm(request.form);
  char errorText[CURL_ERROR_SIZE] = {0};
  api->easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // Only HTTPS, also after a redirect: the answer decides what the player receives.
  api->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  api->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  api->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  api->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.caFile.empty()) api->easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
  api->easy_setopt(curl, CURLOPT_POST, 1L);
  api->easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  api->easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  api->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.connectTimeoutSeconds));
  api->easy_setopt(curl, CURLOPT_TIMEOUT_MS, Millis(request.totalTimeoutSeconds));
  api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  api->easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
  api->easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  api->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  api->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  api->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  api->easy_setopt(curl, CURLOPT_XFERINFODATA, &cancelled);
  CURLcode code = api->easy_perform(curl);
  if (code == CURLE_OK) {
    api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  } else {
    response.status = 0;
    response.body.clear();
    response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    response.error = errorText[0] ? errorText : api->easy_strerror(code);
  }
  api->easy_cleanup(curl);
  return response;
}

void CurlHttpClient::PostForm(HttpRequest request, std::function<void(const HttpResponse&)> done) {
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
