#pragma once
// The ordered feed of what the browser needs, filled on the UI thread and read by the threads that
// hold the event streams open: scene diffs (with the latest full snapshot for late or lagging
// readers) and one-shot effects, in the order they happened.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace web {

class Broadcast {
 public:
  struct Entry {
    uint64_t seq = 0;
    enum class Kind { Diff, Effect } kind = Kind::Diff;
    uint64_t fromRev = 0;  // diffs: the revision the diff applies to
    uint64_t toRev = 0;    // diffs: the revision after it
    std::string payload;   // JSON text
  };

  // Records a new state of the canvas: the diff from the last published revision and the full
  // snapshot of `rev`.
  void PublishScene(uint64_t fromRev, uint64_t rev, std::string diff, std::string full);
  // Only the full snapshot (the first publication, before any reader can hold a revision).
  void PublishFull(uint64_t rev, std::string full);
  void PublishEffect(std::string effect);

  // Ends every reader's wait; later waits return at once.
  void Stop();
  bool stopped() const;

  // A reader's view of the feed; each event stream holds one.
  class Reader {
   public:
    explicit Reader(Broadcast& feed);
    // Waits up to `timeout` for something new. Calls `send(event, data)` for each message to
    // deliver, in order; stops early when `send` returns false (the browser went away). Returns
    // false when the feed stopped, the reader was cancelled or a send failed.
    bool Next(std::chrono::milliseconds timeout,
              const std::function<bool(const std::string& event, const std::string& data)>& send);
    void Cancel();
    // Ends the reader because a newer page took its place; the stream says so before it ends.
    void Replace();
    bool cancelled() const;
    bool replaced() const;
    uint64_t heldRevision() const { return held_; }

   private:
    Broadcast& feed_;
    uint64_t seq_ = 0;   // last entry consumed
    uint64_t held_ = 0;  // revision the browser holds; 0 = nothing yet
    bool started_ = false;
    std::shared_ptr<bool> cancelled_ = std::make_shared<bool>(false);
    bool replaced_ = false;
    friend class Broadcast;
  };

  size_t entryCount() const;
  uint64_t latestRevision() const;

 private:
  static constexpr size_t kKeep = 512;
  void Append(Entry e);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Entry> entries_;
  uint64_t nextSeq_ = 1;
  uint64_t fullRev_ = 0;
  std::string full_;
  bool stopped_ = false;
};

}  // namespace web
