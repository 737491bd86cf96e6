#include "web/broadcast.h"

#include <vector>

namespace web {

// The caller must hold mutex_. Numbers rise by one without gaps, which is how a reader can tell
// that entries were dropped.
void Broadcast::Append(Entry e) {
  e.seq = nextSeq_++;
  entries_.push_back(std::move(e));
  while (entries_.size() > kKeep) entries_.pop_front();
}

void Broadcast::SetSnapshotRequest(std::function<void()> request) {
  std::lock_guard<std::mutex> lock(mutex_);
  request_ = std::move(request);
}

bool Broadcast::snapshotWanted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return wanted_;
}

void Broadcast::SetBaseline(uint64_t rev) {
  std::lock_guard<std::mutex> lock(mutex_);
  latestRev_ = rev;
}

void Broadcast::PublishDiff(uint64_t fromRev, uint64_t rev, std::string diff) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    latestRev_ = rev;
    ++diffsSinceFull_;
    Entry e;
    e.kind = Entry::Kind::Diff;
    e.fromRev = fromRev;
    e.toRev = rev;
    e.payload = std::move(diff);
    Append(std::move(e));
  }
  changed_.notify_all();
}

void Broadcast::PublishFull(uint64_t rev, std::string full) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    latestRev_ = rev;
    hasFull_ = true;
    fullRev_ = rev;
    fullSeq_ = nextSeq_ - 1;
    diffsSinceFull_ = 0;
    full_ = std::move(full);
    wanted_ = false;
  }
  changed_.notify_all();
}

void Broadcast::PublishEffect(std::string effect) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Entry e;
    e.kind = Entry::Kind::Effect;
    e.payload = std::move(effect);
    Append(std::move(e));
  }
  changed_.notify_all();
}

void Broadcast::PublishTexts(std::string texts) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (texts == texts_) return;
    texts_ = std::move(texts);
    ++textsVersion_;
  }
  changed_.notify_all();
}

std::string Broadcast::texts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return texts_;
}

void Broadcast::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
}

bool Broadcast::stopped() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopped_;
}

size_t Broadcast::entryCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.size();
}

uint64_t Broadcast::latestRevision() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return latestRev_;
}

bool Broadcast::FullUsable() const {
  if (!hasFull_ || diffsSinceFull_ > kReplay) return false;
  // Every entry after the snapshot must still be here.
  return entries_.empty() || entries_.front().seq <= fullSeq_ + 1;
}

Broadcast::Reader::Reader(Broadcast& feed) : feed_(feed) {
  std::lock_guard<std::mutex> lock(feed_.mutex_);
  joined_ = feed_.nextSeq_ - 1;
}

void Broadcast::Reader::Cancel() {
  {
    std::lock_guard<std::mutex> lock(feed_.mutex_);
    *cancelled_ = true;
  }
  feed_.changed_.notify_all();
}

void Broadcast::Reader::Replace() {
  {
    std::lock_guard<std::mutex> lock(feed_.mutex_);
    replaced_ = true;
    *cancelled_ = true;
  }
  feed_.changed_.notify_all();
}

bool Broadcast::Reader::replaced() const {
  std::lock_guard<std::mutex> lock(feed_.mutex_);
  return replaced_;
}

bool Broadcast::Reader::cancelled() const {
  std::lock_guard<std::mutex> lock(feed_.mutex_);
  return *cancelled_;
}

bool Broadcast::Reader::TakeTexts(std::vector<std::pair<std::string, std::string>>& out) {
  if (feed_.texts_.empty() || textsSeen_ == feed_.textsVersion_) return false;
  textsSeen_ = feed_.textsVersion_;
  out.emplace_back("texts", feed_.texts_);
  return true;
}

bool Broadcast::Reader::Next(
    std::chrono::milliseconds timeout,
    const std::function<bool(const std::string& event, const std::string& data)>& send) {
  // Messages are copied out under the lock and sent after it is released, so a slow browser never
  // holds up the UI thread's publishing.
  std::vector<std::pair<std::string, std::string>> out;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  {
    // The texts go out first: the page names its controls before it draws the screen.
    std::lock_guard<std::mutex> lock(feed_.mutex_);
    if (!feed_.stopped_ && !*cancelled_) TakeTexts(out);
  }
  if (!out.empty()) {
    for (auto& [event, data] : out) {
      if (!send(event, data)) return false;
    }
    return true;
  }
  {
    std::unique_lock<std::mutex> lock(feed_.mutex_);
    auto over = [&] { return feed_.stopped_ || *cancelled_; };
    auto textsDue = [&] { return !feed_.texts_.empty() && textsSeen_ != feed_.textsVersion_; };
    // Entries we never saw were dropped: the browser can only catch up from a snapshot.
    auto lagged = [&] { return !feed_.entries_.empty() && feed_.entries_.front().seq > seq_ + 1; };
    auto needsSnapshot = [&] { return !started_ || lagged(); };

    bool asked = false;
    while (!over() && needsSnapshot() && !feed_.FullUsable()) {
      // Asked again on each call: a request the UI thread dropped (it was stopping) is not lost.
      if (!asked && feed_.request_) {
        asked = true;
        feed_.wanted_ = true;
        auto request = feed_.request_;
        lock.unlock();
        request();
        lock.lock();
        continue;
      }
      if (!feed_.changed_.wait_until(
              lock, deadline, [&] { return over() || !needsSnapshot() || feed_.FullUsable(); })) {
        return true;  // nothing yet: the caller keeps the stream alive and asks again
      }
    }
    if (over()) return false;

    if (needsSnapshot()) {
      // The snapshot and the entry position are taken together: every later diff applies on
      // top of this snapshot.
      started_ = true;
      held_ = feed_.fullRev_;
      seq_ = feed_.fullSeq_;
      out.emplace_back("snapshot", feed_.full_);
    } else if (feed_.entries_.empty() || feed_.entries_.back().seq <= seq_) {
      feed_.changed_.wait_until(lock, deadline, [&] {
        return over() || lagged() || textsDue() ||
               (!feed_.entries_.empty() && feed_.entries_.back().seq > seq_);
      });
      if (over()) return false;
      if (lagged()) return true;  // the next call starts again from a snapshot
    }

    for (auto& e : feed_.entries_) {
      if (e.seq <= seq_) continue;
      seq_ = e.seq;
      if (e.kind == Entry::Kind::Effect) {
        if (e.seq > joined_) out.emplace_back("effect", e.payload);
      } else if (e.toRev > held_) {
        if (e.fromRev != held_) {
          // Out of step (cannot happen while diffs chain); start again from a snapshot.
          started_ = false;
          break;
        }
        out.emplace_back("diff", e.payload);
        held_ = e.toRev;
      }
    }
    TakeTexts(out);
  }
  for (auto& [event, data] : out) {
    if (!send(event, data)) return false;
  }
  return true;
}

}  // namespace web
