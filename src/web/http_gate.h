#pragma once
// The front door of the game's local server: it accepts every connection, reads each request
// whole (head and body) on one thread that watches all connections at once, and only hands a
// complete request that passed the screen (Host, Origin, token, method, content type and
// length) to a worker thread, which runs the routes.
//
// So a stranger holds no worker however it behaves: one byte every two seconds, a head that
// never ends, a flood of headers or a body it never sends. Every request has one deadline from
// its first byte to its last; heads are bounded in bytes and header lines; refusals are answered
// at once, with the security headers, and the connection is closed. Keep-alive connections are
// served request after request in order, pipelined ones included.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace web {

// The connection a worker answers a request on.
class ResponseStream {
 public:
  virtual ~ResponseStream() = default;
  // Writes all of `bytes`, waiting for room at most the write timeout at a time; false when the
  // peer went away or stopped reading.
  virtual bool Write(std::string_view bytes) = 0;
};

// A request head as it came in, header names in lower case.
struct RequestHead {
  std::string method;
  std::string target;  // path and query, as sent
  std::string version;
  std::vector<std::pair<std::string, std::string>> headers;
  size_t contentLength = 0;
  bool hasContentLength = false;

  // The first value of header `name` (lower case), or "".
  std::string_view Header(std::string_view name) const;
  bool Has(std::string_view name) const;
  // The value of query parameter `name` ("" when absent); percent escapes are not decoded.
  std::string_view Query(std::string_view name) const;
};

struct Refusal {
  int status = 400;
  std::string message;
};

struct HeadLimits {
  size_t maxHeadBytes = 16 * 1024;  // request line and headers together
  size_t maxHeaders = 64;
  size_t maxTargetBytes = 4096;
  size_t maxBodyBytes = 64 * 1024;
};

// Reads a head from `bytes` (which may hold more: the body, the next request). Sets `headBytes`
// to the length of the head with its blank line. Returns nothing while the head is incomplete
// and within the limits; a refusal when it breaks them or is malformed.
struct HeadParse {
  enum class State { kIncomplete, kComplete, kRefused } state = State::kIncomplete;
  RequestHead head;
  size_t headBytes = 0;
  Refusal refusal;
};
HeadParse ParseHead(std::string_view bytes, const HeadLimits& limits);

// The answer to a refused request: status line, the security headers, "Connection: close" and
// a JSON body naming the problem.
std::string RefusalResponse(const Refusal& refusal);
// The headers every answer of the server carries (each line ends in CRLF).
const std::string& SecurityHeaderLines();

class HttpGate {
 public:
  struct Options {
    size_t workers = 40;  // at most; started as requests need them
    size_t maxConnections = 256;
    std::chrono::milliseconds requestDeadline{5000};
    std::chrono::milliseconds idleTimeout{30000};
    std::chrono::milliseconds writeTimeout{5000};
    size_t keepAliveRequests = 10000;
    HeadLimits limits;
  };
  // Runs the routes for one complete request (its head and its body) on a worker; `close` asks
  // the routes to close the connection after the answer. Returns false when the connection must
  // be closed.
  using Handler = std::function<bool(ResponseStream& stream, const RequestHead& head,
                                     std::string_view body, bool close)>;
  // Screens a complete head before any worker sees it; a refusal is answered by the gate.
  using Screen = std::function<std::optional<Refusal>(const RequestHead& head)>;

  HttpGate(Options options, Handler handler, Screen screen);
  ~HttpGate();
  HttpGate(const HttpGate&) = delete;
  HttpGate& operator=(const HttpGate&) = delete;

  // Binds (port 0: any free port); the port, or -1 with `error`. Called again before Start, it
  // listens on a further address as well (give it the port the first call returned).
  int Bind(const std::string& host, int port, std::string* error);
  void Start();
  // Closes every connection, waits for the workers (their handlers must end: streams are
  // stopped by the caller first).
  void Stop();

  struct Counts {
    size_t open = 0;        // connections being read or idle
    size_t busy = 0;        // requests on a worker
    uint64_t refused = 0;   // answered by the gate with a refusal
    uint64_t timedOut = 0;  // closed at their deadline
    uint64_t evicted = 0;   // closed to make room for a new connection
    uint64_t served = 0;    // handed to a worker
  };
  Counts counts() const;

  struct Connection;

 private:
  void PollLoop();
  void WorkerLoop();
  void Wake();
  // Parses what a connection has; dispatches, refuses or waits. False when it was closed.
  bool Advance(const std::shared_ptr<Connection>& c);
  void Refuse(const std::shared_ptr<Connection>& c, const Refusal& refusal);
  void Close(const std::shared_ptr<Connection>& c);
  void Accept(int listenFd);

  Options options_;
  Handler handler_;
  Screen screen_;
  std::vector<int> listenFds_;
  int wakeFd_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread poller_;
  std::vector<std::thread> workers_;

  // Poll thread only.
  std::vector<std::shared_ptr<Connection>> conns_;

  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::deque<std::shared_ptr<Connection>> jobs_;       // complete requests for the workers
  std::vector<std::shared_ptr<Connection>> returned_;  // back from a worker, to be read again
  size_t busy_ = 0;
  Counts totals_;
};

}  // namespace web
