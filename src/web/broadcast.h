#pragma once
// The ordered feed of what the browser needs, filled on the UI thread and read by the threads that
// hold the event streams open: scene diffs and one-shot effects, in the order they happened.
//
// A full snapshot is built only when a reader needs one (a page that just connected, or one that
// fell so far behind that the diffs it missed were dropped): the reader asks through the request
// callback, the UI thread answers with `PublishFull`, and the reader goes on with the diffs
// published after it. While no page needs one, a change costs its diff only.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

  // Called, from a reader's thread and without the feed's lock held, when a reader needs a full
  // snapshot the feed does not have. It should get the UI thread to call `PublishFull` soon.
  void SetSnapshotRequest(std::function<void()> request);
  // Whether a reader is waiting for a full snapshot (read on the UI thread when publishing).
  bool snapshotWanted() const;

  // The revision the first diff will apply to (the first publication, before any snapshot).
  void SetBaseline(uint64_t rev);
  // Records the diff from `fromRev` (the last published revision) to `rev`.
  void PublishDiff(uint64_t fromRev, uint64_t rev, std::string diff);
  // A full snapshot of the canvas as the diffs so far leave it (`rev` = the last diff's `rev`).
  void PublishFull(uint64_t rev, std::string full);
  void PublishEffect(std::string effect);
  // The page's own texts (JSON, web/page_texts.h). Every reader gets them before anything else
  // and again after each change; none are sent while there are none.
  void PublishTexts(std::string texts);
  std::string texts() const;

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
    // With the feed's lock held: adds the page texts to `out` when this reader has not sent
    // their latest version.
    bool TakeTexts(std::vector<std::pair<std::string, std::string>>& out);

    Broadcast& feed_;
    uint64_t seq_ = 0;      // last entry consumed
    uint64_t joined_ = 0;   // last entry before this reader came: older effects are not replayed
    uint64_t held_ = 0;     // revision the browser holds
    bool started_ = false;  // the browser has a snapshot
    std::shared_ptr<bool> cancelled_ = std::make_shared<bool>(false);
    bool replaced_ = false;
    uint64_t textsSeen_ = 0;  // the version of the page texts this reader sent
    friend class Broadcast;
  };

  size_t entryCount() const;
  // The revision of the last publication (what a page has once it has read everything).
  uint64_t latestRevision() const;

  // Entries kept for readers that are behind.
  static constexpr size_t kKeep = 512;
  // A reader that needs a snapshot takes the one the feed holds when at most this many diffs
  // followed it; more, and a fresh one is cheaper for the page than replaying them.
  static constexpr size_t kReplay = 32;

 private:
  void Append(Entry e);
  // Whether the held snapshot plus the entries after it give the current canvas.
  bool FullUsable() const;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Entry> entries_;
  uint64_t nextSeq_ = 1;
  uint64_t latestRev_ = 0;
  bool hasBaseline_ = false;
  // The snapshot built for the last request, the revision it shows and the last entry before it.
  bool hasFull_ = false;
  uint64_t fullRev_ = 0;
  uint64_t fullSeq_ = 0;
  size_t diffsSinceFull_ = 0;
  std::string full_;
  bool wanted_ = false;
  std::function<void()> request_;
  bool stopped_ = false;
  std::string texts_;
  uint64_t textsVersion_ = 0;
};

}  // namespace web
