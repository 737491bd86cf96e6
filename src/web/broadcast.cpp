/*
 * Passes scene changes and effects from the publishing thread to any number of stream readers.
 * Publishers change the feed under mutex_ and then notify changed_; each Reader waits on it in
 * Next and keeps its own position (seq_) and scene revision (held_). A new reader starts from the
 * full snapshot, then follows the entries, and falls back to the snapshot when the diffs no longer
 * join up with what it holds.
 */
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

void Broadcast::PublishScene(uint64_t fromRev, uint64_t rev, std::string diff, std::string full) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    fullRev_ = rev;
    full_ = std::move(full);
    Entry e;
    e.kind = Entry::Kind::Diff;
    e.fromRev = fromRev;
    e.toRev = rev;
    e.payload = std::move(diff);
    Append(std::move(e));
  }
  changed_.notify_all();
}

// Adds no entry, so it ends the wait only of readers that have not started yet.
void Broadcast::PublishFull(uint64_t rev, std::string full) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    fullRev_ = rev;
    full_ = std::move(full);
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
  return fullRev_;
}

Broadcast::Reader::Reader(Broadcast& feed) : feed_(feed) {}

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

bool Broadcast::Reader::Next(
    std::chrono::milliseconds timeout,
    const std::function<bool(const std::string& event, const std::string& data)>& send) {
  // Messages are copied out under the lock and sent after it is released, so a slow browser never
  // holds up the UI thread's publishing.
  std::vector<std::pair<std::string, std::string>> out;
  {
    std::unique_lock<std::mutex> lock(feed_.mutex_);
    auto ready = [&] {
      if (feed_.stopped_ || *cancelled_) return true;
      if (!started_) return feed_.fullRev_ != 0;
      return !feed_.entries_.empty() && feed_.entries_.back().seq > seq_;
    };
    feed_.changed_.wait_for(lock, timeout, ready);
    if (feed_.stopped_ || *cancelled_) return false;

    if (!started_) {
      if (feed_.fullRev_ == 0) return true;  // nothing published yet: keep waiting
      // The full snapshot and the entry position are taken together: every later diff applies
      // on top of this snapshot.
      started_ = true;
      // With no entries the position is the last number handed out: on a fresh feed nextSeq_ is 1,
      // so seq_ becomes 0 and entry 1 counts as new.
      seq_ = feed_.entries_.empty() ? feed_.nextSeq_ - 1 : feed_.entries_.back().seq;
      held_ = feed_.fullRev_;
      out.emplace_back("snapshot", feed_.full_);
    } else if (!feed_.entries_.empty()) {
      // For example, after 600 entries the oldest kept is 89; a reader at 50 expected 51, so it
      // lagged. If the revision is unchanged, only effects were lost and no snapshot is needed.
      bool lagged = feed_.entries_.front().seq > seq_ + 1;  // entries we never saw were dropped
      if (lagged && feed_.fullRev_ != held_) {
        held_ = feed_.fullRev_;
        out.emplace_back("snapshot", feed_.full_);
      }
      for (auto& e : feed_.entries_) {
        if (e.seq <= seq_) continue;
        if (e.kind == Entry::Kind::Effect) {
          out.emplace_back("effect", e.payload);
        } else if (e.toRev > held_) {
          if (e.fromRev == held_) {
            out.emplace_back("diff", e.payload);
            held_ = e.toRev;
          } else {
            // The diff starts from another revision than the browser holds, so it could not be
            // applied; the snapshot replaces it and the later diffs it covers.
            held_ = feed_.fullRev_;
            out.emplace_back("snapshot", feed_.full_);
          }
        }
      }
      seq_ = feed_.entries_.back().seq;
    }
  }
  // seq_ has already moved on, so messages left after a failed send are not offered again.
  for (auto& [event, data] : out) {
    if (!send(event, data)) return false;
  }
  return true;
}

}  // namespace web
