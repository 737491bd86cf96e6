/*
 * Serves HTTP over plain sockets with one poll thread and a pool of workers. PollLoop owns conns_:
 * it accepts, reads, enforces deadlines and calls Advance, which parses the head and moves a
 * connection with a whole request to jobs_. WorkerLoop runs the handler on it, then closes it or
 * puts it in returned_, where PollLoop picks it up again. A connection thus belongs to one side at
 * a time, so its fields are used without a lock; mutex_ guards the queues and totals. Bind must
 * come before Start, because the poll thread reads listenFds_ unlocked.
 */
#include "web/http_gate.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "web/http_routes.h"

namespace web {

using Clock = std::chrono::steady_clock;

// --- the head ----------------------------------------------------------------------------------

std::string_view RequestHead::Header(std::string_view name) const {
  // ParseHead stores names in lower case, so ask in lower case. Of repeated headers the first one
  // wins.
  for (const auto& [k, v] : headers) {
    if (k == name) return v;
  }
  return {};
}

// Tells an empty header from a missing one; Header returns an empty view for both.
bool RequestHead::Has(std::string_view name) const {
  for (const auto& h : headers) {
    if (h.first == name) return true;
  }
  return false;
}

// Returns the raw value, without percent-decoding, as a view into target that lives no longer than
// the head. For "/p?a=1&b&a=2#x", "a" gives "1" and "b" gives an empty view, just as a missing
// name does.
std::string_view RequestHead::Query(std::string_view name) const {
  std::string_view t = target;
  auto q = t.find('?');
  if (q == std::string_view::npos) return {};
  t.remove_prefix(q + 1);
  t = t.substr(0, t.find('#'));
  while (!t.empty()) {
    auto amp = t.find('&');
    std::string_view pair = t.substr(0, amp);
    t = amp == std::string_view::npos ? std::string_view{} : t.substr(amp + 1);
    auto eq = pair.find('=');
    if (pair.substr(0, eq) == name)
      return eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
  }
  return {};
}

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool TokenChar(unsigned char c) {
  return std::isalnum(c) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

HeadParse Refused(int status, std::string message) {
  HeadParse p;
  p.state = HeadParse::State::kRefused;
  p.refusal = {status, std::move(message)};
  return p;
}

}  // namespace

// Starts from the first byte on each call, with whatever has arrived so far. The size limits come
// before the test for a complete head, so a head that never ends is refused instead of being
// waited for.
HeadParse ParseHead(std::string_view bytes, const HeadLimits& limits) {
  // Bare empty lines before a request are allowed (a client's stray CRLF after a body).
  size_t start = 0;
  while (start + 1 < bytes.size() && bytes[start] == '\r' && bytes[start + 1] == '\n') start += 2;
  std::string_view view = bytes.substr(start);
  size_t end = view.find("\r\n\r\n");
  std::string_view head = end == std::string_view::npos ? view : view.substr(0, end);
  if (start + head.size() > limits.maxHeadBytes) {
    return Refused(431, "the request head is larger than " +
                            std::to_string(limits.maxHeadBytes / 1024) + " KB");
  }
  // Header lines so far (the request line does not count).
  size_t lines = static_cast<size_t>(std::count(head.begin(), head.end(), '\n'));
  if (lines > limits.maxHeaders) {
    return Refused(431, "more than " + std::to_string(limits.maxHeaders) + " header lines");
  }
  size_t firstLine = head.find("\r\n");
  // While the first line is unfinished the target cannot be cut out yet, so 32 extra bytes leave
  // room for the method, spaces and version. The exact check follows below.
  if (firstLine == std::string_view::npos && head.size() > limits.maxTargetBytes + 32) {
    return Refused(
        414, "the address is longer than " + std::to_string(limits.maxTargetBytes) + " bytes");
  }
  if (end == std::string_view::npos) return {};

  HeadParse out;
  out.state = HeadParse::State::kComplete;
  // The offset where the body starts: 2 skipped bytes, a head of 40 and the 4 bytes of the blank
  // line give 46.
  out.headBytes = start + end + 4;
  std::string_view requestLine = head.substr(0, firstLine);
  auto sp1 = requestLine.find(' ');
  auto sp2 = sp1 == std::string_view::npos ? sp1 : requestLine.find(' ', sp1 + 1);
  // Exactly two spaces are accepted, so "GET /a b HTTP/1.1" is refused.
  if (sp1 == std::string_view::npos || sp2 == std::string_view::npos ||
      requestLine.find(' ', sp2 + 1) != std::string_view::npos) {
    return Refused(400, "malformed request line");
  }
  std::string_view method = requestLine.substr(0, sp1);
  std::string_view target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
  std::string_view version = requestLine.substr(sp2 + 1);
  if (method.empty() ||
      !std::all_of(method.begin(), method.end(), [](unsigned char c) { return TokenChar(c); })) {
    return Refused(400, "malformed method");
  }
  if (target.size() > limits.maxTargetBytes) {
    return Refused(
        414, "the address is longer than " + std::to_string(limits.maxTargetBytes) + " bytes");
  }
  // Only targets that start with a slash pass; "*" and full URLs do not.
  if (target.empty() || target.front() != '/' ||
      std::any_of(target.begin(), target.end(),
                  [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) {
    return Refused(400, "malformed address");
  }
  if (version != "HTTP/1.1" && version != "HTTP/1.0")
    return Refused(400, "unsupported HTTP version");
  out.head.method = std::string(method);
  out.head.target = std::string(target);
  out.head.version = std::string(version);

  std::string_view rest =
      firstLine == std::string_view::npos ? std::string_view{} : head.substr(firstLine + 2);
  while (!rest.empty()) {
    auto eol = rest.find("\r\n");
    std::string_view line = rest.substr(0, eol);
    rest = eol == std::string_view::npos ? std::string_view{} : rest.substr(eol + 2);
    auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return Refused(400, "malformed header line");
    std::string_view name = line.substr(0, colon);
    // The name is checked untrimmed, so a space before the colon, or a continuation line that
    // starts with one, is refused.
    if (!std::all_of(name.begin(), name.end(), [](unsigned char c) { return TokenChar(c); })) {
      return Refused(400, "malformed header name");
    }
    std::string_view value = Trim(line.substr(colon + 1));
    // Lines are split at CRLF pairs only, so a lone CR or LF can still sit inside a value.
    if (std::any_of(value.begin(), value.end(),
                    [](unsigned char c) { return c == '\r' || c == '\n' || c == 0; })) {
      return Refused(400, "malformed header value");
    }
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower == "content-length") {
      size_t n = 0;
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      // The number must fill the whole value: "12x", "-1" and a number too large for size_t are
      // all refused.
      if (value.empty() || ec != std::errc() || p != value.data() + value.size()) {
        return Refused(400, "bad Content-Length");
      }
      // Repeating the same length is accepted; two different ones would leave the end of the body
      // undecided.
      if (out.head.hasContentLength && n != out.head.contentLength) {
        return Refused(400, "two different Content-Length headers");
      }
      out.head.hasContentLength = true;
      out.head.contentLength = n;
    }
    out.head.headers.emplace_back(std::move(lower), std::string(value));
  }
  if (out.head.Has("transfer-encoding")) {
    // Bodies are read by their stated length only.
    return Refused(411, "posts must carry a Content-Length (no chunked bodies)");
  }
  if (out.head.method == "POST" && !out.head.hasContentLength) {
    return Refused(411, "posts must carry a Content-Length");
  }
  if (out.head.contentLength > limits.maxBodyBytes) {
    return Refused(413,
                   "the body is larger than " + std::to_string(limits.maxBodyBytes / 1024) + " KB");
  }
  if (out.head.version == "HTTP/1.1" && !out.head.Has("host"))
    return Refused(400, "no Host header");
  return out;
}

// Each line carries its own CRLF, so the block can be appended straight after a status line or
// another header.
const std::string& SecurityHeaderLines() {
  static const std::string lines =
      "X-Content-Type-Options: nosniff\r\n"
      "Referrer-Policy: no-referrer\r\n"
      "X-Frame-Options: DENY\r\n"
      "Cache-Control: no-store\r\n";
  return lines;
}

std::string RefusalResponse(const Refusal& refusal) {
  // The replace handler swaps invalid UTF-8 for a replacement character; the default one would
  // throw.
  std::string body = nlohmann::json{{"error", refusal.message}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string out =
      "HTTP/1.1 " + std::to_string(refusal.status) + " " + ReasonPhrase(refusal.status) + "\r\n";
  out += SecurityHeaderLines();
  out += "Content-Type: application/json\r\nConnection: close\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n";
  out += body;
  return out;
}

// --- connections -------------------------------------------------------------------------------

struct HttpGate::Connection {
  int fd = -1;
  std::string in;           // bytes read and not yet answered
  size_t requestBytes = 0;  // head and body of the request on a worker
  RequestHead head;         // of that request
  bool reading = false;     // part of a request has come in
  Clock::time_point opened;
  Clock::time_point deadline;  // of the request being read, or of the idle wait
  size_t served = 0;
  bool closeAfter = false;  // the request asked for it, or the routes answered with it
};

namespace {

// What a worker hands the routes: the socket to write the answer to.
class GateStream : public ResponseStream {
 public:
  GateStream(HttpGate::Connection& c, std::chrono::milliseconds writeTimeout)
      : c_(c), writeTimeout_(writeTimeout) {}

  // Sends in pieces, as the socket takes them. When its buffer is full, poll waits for room;
  // writeTimeout_ limits each such wait, not the whole answer. MSG_NOSIGNAL makes a vanished
  // client an error return instead of a SIGPIPE.
  bool Write(std::string_view bytes) override {
    const char* ptr = bytes.data();
    size_t size = bytes.size();
    size_t done = 0;
    while (done < size) {
      ssize_t n = ::send(c_.fd, ptr + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        NoteHead(ptr + done, static_cast<size_t>(n));
        done += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        pollfd p{c_.fd, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(writeTimeout_.count())) != 1) return false;
        if (p.revents & (POLLERR | POLLHUP)) return false;
        continue;
      }
      return false;
    }
    return true;
  }

  // Whether the answer said "Connection: close".
  bool answerCloses() const {
    std::string lower = head_;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The CRLF on both sides ties the match to a whole line with just this value.
    return lower.find("\r\nconnection: close\r\n") != std::string::npos;
  }

 private:
  void NoteHead(const char* p, size_t n) {
    if (headDone_) return;
    // Copies at most 16384 bytes in total: with 16000 held, a piece of 1000 adds 384. The inner
    // min keeps the subtraction from going below zero. The blank line is then searched in the
    // copy, since it may be split over two sends.
    head_.append(p, std::min<size_t>(n, 16384 - std::min<size_t>(head_.size(), 16384)));
    if (head_.find("\r\n\r\n") != std::string::npos || head_.size() >= 16384) headDone_ = true;
  }
  HttpGate::Connection& c_;
  std::chrono::milliseconds writeTimeout_;
  std::string head_;
  bool headDone_ = false;
};

}  // namespace

// --- the gate ----------------------------------------------------------------------------------

HttpGate::HttpGate(Options options, Handler handler, Screen screen)
    : options_(std::move(options)), handler_(std::move(handler)), screen_(std::move(screen)) {}

HttpGate::~HttpGate() {
  // Joins the threads first, so none of them still polls or writes the descriptors closed below.
  Stop();
  for (int fd : listenFds_) ::close(fd);
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

// Adds one listening socket and returns its port, or -1 with a reason. It can be called again for
// a further address. The first resolved address that can be bound and listened on is used.
int HttpGate::Bind(const std::string& host, int port, std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  if (int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0) {
    if (error) *error = "cannot resolve " + host + " (" + gai_strerror(rc) + ")";
    return -1;
  }
  int fd = -1;
  std::string why = "no address";
  for (addrinfo* a = found; a; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) continue;
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 128) == 0) break;
    // Saved before close, which may change errno.
    why = std::strerror(errno);
    ::close(fd);
    fd = -1;
  }
  ::freeaddrinfo(found);
  if (fd < 0) {
    if (error) *error = why;
    return -1;
  }
  // Port 0 lets the system choose a free port, so the real one is read back from the socket.
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  int bound = addr.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port)
                                         : ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
  listenFds_.push_back(fd);
  return bound;
}

void HttpGate::Start() {
  stopping_ = false;
  // Must exist before the poll thread starts, because PollLoop puts it in its poll list.
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // Workers are started as requests need them (up to options_.workers), not all before the
  // first request: each thread costs its start, and most sessions use a handful.
  {
    std::lock_guard lock(mutex_);
    // A setting of 0 still counts as one worker, here and in Advance.
    workers_.reserve(std::max<size_t>(options_.workers, 1));
    workers_.emplace_back([this] { WorkerLoop(); });
  }
  poller_ = std::thread([this] { PollLoop(); });
}

// Makes the poll call return at once. The write result can be ignored: if the counter is full, the
// descriptor is readable anyway.
void HttpGate::Wake() {
  uint64_t one = 1;
  if (wakeFd_ >= 0) (void)!::write(wakeFd_, &one, sizeof one);
}

void HttpGate::Stop() {
  // Only the first call goes on. The poll thread is joined before the workers because it is the
  // one that adds jobs; what is left in the queues is closed last, when no thread uses it.
  if (stopping_.exchange(true)) return;
  Wake();
  if (poller_.joinable()) poller_.join();
  work_.notify_all();
  // A worker that is writing to a client waits for its write timeout at most.
  {
    std::lock_guard lock(mutex_);
    for (auto& c : jobs_) {
      if (c->fd >= 0) ::shutdown(c->fd, SHUT_RDWR);
    }
  }
  // Only the poll thread (joined above) starts workers, so the list no longer grows.
  for (auto& w : workers_) w.join();
  workers_.clear();
  std::lock_guard lock(mutex_);
  for (auto& c : jobs_) Close(c);
  for (auto& c : returned_) Close(c);
  jobs_.clear();
  returned_.clear();
}

HttpGate::Counts HttpGate::counts() const {
  std::lock_guard lock(mutex_);
  Counts c = totals_;
  c.busy = busy_;
  return c;
}

// Setting fd to -1 makes a second call harmless; without it, the same number might by then belong
// to another connection.
void HttpGate::Close(const std::shared_ptr<Connection>& c) {
  if (c->fd >= 0) {
    ::close(c->fd);
    c->fd = -1;
  }
}

// Takes mutex_ itself, so call it without the lock held. The caller still has to drop the
// connection from conns_.
void HttpGate::Refuse(const std::shared_ptr<Connection>& c, const Refusal& refusal) {
  std::string answer = RefusalResponse(refusal);
  // One try without waiting: a client that does not read its refusal does not get it.
  (void)!::send(c->fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  ::shutdown(c->fd, SHUT_WR);
  Close(c);
  std::lock_guard lock(mutex_);
  ++totals_.refused;
}

void HttpGate::Accept(int listenFd) {
  for (;;) {
    int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    // The listening sockets do not block, so this is the normal way out once no client is waiting.
    if (fd < 0) return;
    int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    if (conns_.size() >= options_.maxConnections) {
      // Make room: the connection that has been waiting longest for its request to finish, or
      // the longest idle one. A page's own requests come whole at once, so it is not them.
      auto victim =
          std::min_element(conns_.begin(), conns_.end(), [](const auto& a, const auto& b) {
            // Unfinished requests sort before idle connections, whatever their age: one opened at
            // second 5 and still reading goes before an idle one opened at second 1.
            if (a->reading != b->reading) return a->reading;
            return a->opened < b->opened;
          });
      // The list can be empty here only when maxConnections is 0; the newcomer is then closed.
      if (victim == conns_.end()) {
        ::close(fd);
        continue;
      }
      Close(*victim);
      conns_.erase(victim);
      std::lock_guard lock(mutex_);
      ++totals_.evicted;
    }
    auto c = std::make_shared<Connection>();
    c->fd = fd;
    c->opened = Clock::now();
    c->deadline = c->opened + options_.requestDeadline;  // a new connection owes its request soon
    // Set although no byte has come yet, so that Advance does not start the deadline afresh when
    // the first bytes arrive.
    c->reading = true;
    conns_.push_back(std::move(c));
  }
}

// Returns true when the connection stays in the poll list. False means it was refused and closed,
// or queued for a worker; in both cases the caller must drop it from conns_.
bool HttpGate::Advance(const std::shared_ptr<Connection>& c) {
  if (c->in.empty()) return true;
  if (!c->reading) {
    c->reading = true;
    // Set once per request and not renewed by later reads, so sending slowly does not buy more
    // time.
    c->deadline = Clock::now() + options_.requestDeadline;
  }
  HeadParse parse = ParseHead(c->in, options_.limits);
  if (parse.state == HeadParse::State::kRefused) {
    Refuse(c, parse.refusal);
    return false;
  }
  if (parse.state == HeadParse::State::kIncomplete) return true;
  size_t total = parse.headBytes + parse.head.contentLength;
  if (c->in.size() < total) return true;  // the body is still coming
  if (screen_) {
    // Runs on the poll thread, so a slow check holds up reading and accepting.
    if (std::optional<Refusal> refused = screen_(parse.head)) {
      Refuse(c, *refused);
      return false;
    }
  }
  c->requestBytes = total;
  c->head = std::move(parse.head);
  std::string_view connection = c->head.Header("connection");
  bool http10 = c->head.version == "HTTP/1.0";
  // HTTP/1.0 closes unless keep-alive is asked for, HTTP/1.1 stays open unless close is. With
  // keepAliveRequests at 100, the 100th request is the last.
  c->closeAfter = ++c->served >= options_.keepAliveRequests ||
                  (http10 ? connection.find("keep-alive") == std::string_view::npos
                          : connection.find("close") != std::string_view::npos);
  {
    std::lock_guard lock(mutex_);
    // Once the lock is released a worker may own the connection, so c's fields must not be touched
    // after this block.
    jobs_.push_back(c);
    ++totals_.served;
    // Every waiting request has an idle worker to take it, or one more is started.
    if (workers_.size() - busy_ < jobs_.size() &&
        workers_.size() < std::max<size_t>(options_.workers, 1)) {
      // With 3 workers, 2 of them busy and 2 jobs waiting, 1 idle worker is too few and a fourth
      // starts, if the limit allows it.
      workers_.emplace_back([this] { WorkerLoop(); });
    }
  }
  work_.notify_one();
  return false;  // off the poll list until the worker gives it back
}

void HttpGate::PollLoop() {
  std::vector<pollfd> fds;
  char buffer[16384];
  while (!stopping_) {
    {
      std::lock_guard lock(mutex_);
      for (auto& c : returned_) conns_.push_back(std::move(c));
      returned_.clear();
    }
    // Connections given back with a pipelined request already in hand go on at once.
    for (size_t i = 0; i < conns_.size();) {
      auto& c = conns_[i];
      // Bytes already read raise no poll event, so without this pass a pipelined request would
      // wait for the client to send more. Connections still reading were parsed when their last
      // bytes came.
      if (!c->in.empty() && !c->reading && !Advance(c)) {
        conns_.erase(conns_.begin() + static_cast<long>(i));
        continue;
      }
      ++i;
    }
    auto now = Clock::now();
    for (size_t i = 0; i < conns_.size();) {
      if (conns_[i]->deadline <= now) {
        // mutex_ is held for the rest of this block, so Refuse, which locks it too, cannot be used
        // here.
        std::lock_guard lock(mutex_);
        ++totals_.timedOut;
        // Only a request that has begun gets the 408; an idle or silent connection is closed
        // without a word.
        if (conns_[i]->reading && !conns_[i]->in.empty()) {
          // Too slow: say so and go.
          std::string answer = RefusalResponse({408, "the request did not arrive in time"});
          (void)!::send(conns_[i]->fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        Close(conns_[i]);
        conns_.erase(conns_.begin() + static_cast<long>(i));
        continue;
      }
      ++i;
    }
    {
      std::lock_guard lock(mutex_);
      // Counts the poll list only; connections queued for or held by a worker are left out.
      totals_.open = conns_.size();
    }
    fds.clear();
    for (int fd : listenFds_) fds.push_back({fd, POLLIN, 0});
    // The poll list holds the listeners, the wake descriptor, then conns_ in order. With 2
    // listeners wakeAt is 2 and conns_[0] sits at 3, so conns_ must not change until the results
    // are read.
    const size_t wakeAt = listenFds_.size();
    fds.push_back({wakeFd_, POLLIN, 0});
    auto next = now + std::chrono::seconds(1);
    for (auto& c : conns_) {
      fds.push_back({c->fd, POLLIN, 0});
      next = std::min(next, c->deadline);
    }
    // The cast rounds down, so 0.4 ms left would give 0 and poll would spin; adding 1 prevents
    // that. The floor of 0 avoids a negative wait, which poll takes as endless.
    int wait = static_cast<int>(std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1));
    int ready = ::poll(fds.data(), fds.size(), wait);
    if (ready < 0) {
      if (errno == EINTR) continue;
      platform::log::Error("web server: poll failed: {}", std::strerror(errno));
      break;
    }
    // Reading resets the counter; otherwise the next poll would return at once.
    if (fds[wakeAt].revents & POLLIN) {
      uint64_t n;
      (void)!::read(wakeFd_, &n, sizeof n);
    }
    // Read before accepting: the accepted ones are not in this poll's list.
    std::vector<std::shared_ptr<Connection>> keep;
    keep.reserve(conns_.size());
    for (size_t i = 0; i < conns_.size(); ++i) {
      auto& c = conns_[i];
      short ev = fds[wakeAt + 1 + i].revents;
      if (ev == 0) {
        keep.push_back(c);
        continue;
      }
      bool open = true;
      // At most 4 reads of 16 KB, 64 KB in all, so one busy sender cannot keep the others waiting.
      for (int reads = 0; reads < 4; ++reads) {
        ssize_t n = ::recv(c->fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
          c->in.append(buffer, static_cast<size_t>(n));
          // Never hold more than one request's worth of bytes for a connection.
          if (c->in.size() > options_.limits.maxHeadBytes + options_.limits.maxBodyBytes + 8192)
            break;
          // A short read means the socket was most likely drained, which saves a further call.
          if (static_cast<size_t>(n) < sizeof buffer) break;
          continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        open = false;  // the peer closed, or an error
        break;
      }
      if (!open) {
        Close(c);
        continue;
      }
      if (Advance(c)) keep.push_back(c);
    }
    // Must be replaced before Accept, which appends to conns_ and may evict from it.
    conns_ = std::move(keep);
    for (size_t l = 0; l < wakeAt; ++l) {
      if (fds[l].revents & POLLIN) Accept(listenFds_[l]);
    }
  }
  for (auto& c : conns_) Close(c);
  conns_.clear();
}

void HttpGate::WorkerLoop() {
  for (;;) {
    std::shared_ptr<Connection> c;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      // Stopping wins over waiting jobs; Stop closes the ones left behind.
      if (stopping_) return;
      c = std::move(jobs_.front());
      jobs_.pop_front();
      // Raised under the same lock that takes the job, so Advance never counts this worker as idle
      // in between.
      ++busy_;
    }
    bool keep = false;
    {
      GateStream stream(*c, options_.writeTimeout);
      try {
        std::string_view request = std::string_view(c->in).substr(0, c->requestBytes);
        // The body is the tail of the request: of 300 bytes with a Content-Length of 100, it
        // starts at 200. It is a view into c->in, which stays unchanged until the handler returns.
        keep = handler_(stream, c->head, request.substr(request.size() - c->head.contentLength),
                        c->closeAfter);
      } catch (const std::exception& e) {
        platform::log::Error("web server: a request failed: {}", e.what());
        // Part of an answer may already be out, so the connection cannot carry another one.
        keep = false;
      }
      keep = keep && !c->closeAfter && !stream.answerCloses();
    }
    std::lock_guard lock(mutex_);
    --busy_;
    if (!keep || stopping_) {
      if (c->fd >= 0) ::shutdown(c->fd, SHUT_RDWR);
      Close(c);
      continue;
    }
    // Removes just the answered request; bytes of a following one stay, and clearing reading below
    // lets PollLoop look at them.
    c->in.erase(0, c->requestBytes);
    c->requestBytes = 0;
    c->reading = false;
    c->deadline = Clock::now() + options_.idleTimeout;
    returned_.push_back(std::move(c));
    // Without this the poll thread might notice the returned connection only when its wait ends,
    // up to about a second later.
    Wake();
  }
}

}  // namespace web
