#pragma once
// One UI thread, 30 frames a second. Timed routines (after a delay, repeating, every frame, end
// of frame) run on it; other threads hand work in through `Post`. In manual mode time moves only
// through `Advance`, so tests and the automation API decide when seconds pass.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace platform {

class FrameLoop {
 public:
  using TaskId = uint64_t;
  static constexpr int kFramesPerSecond = 30;
  static constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;

  explicit FrameLoop(bool manualClock = true) : manual_(manualClock) {}

  bool manualClock() const { return manual_; }
  // Seconds of loop time since the start (virtual in manual mode).
  double Time() const { return time_; }
  uint64_t FrameCount() const { return frames_; }

  // Runs `fn` once after `delaySeconds` of loop time (at the first frame at or past it).
  TaskId Schedule(double delaySeconds, std::function<void()> fn, const void* owner = nullptr);
  // Runs `fn` every `interval` seconds; the first run after `firstDelay` (default: interval).
  TaskId ScheduleRepeating(double interval, std::function<void()> fn, const void* owner = nullptr,
                           double firstDelay = -1);
  // Runs `fn(deltaSeconds)` once per frame until cancelled.
  TaskId EveryFrame(std::function<void(double)> fn, const void* owner = nullptr);
  // Runs `fn` once at the end of the current (or next) frame.
  void EndOfFrame(std::function<void()> fn);
  bool Cancel(TaskId id);
  // Cancels every routine started for `owner` (a screen being hidden, a node being destroyed).
  void CancelOwner(const void* owner);
  bool IsScheduled(TaskId id) const;

  // Thread-safe: queues work for the UI thread. `Run` applies it at once (between frames); a
  // driven loop applies it at the start of the next `Tick` or `DrainPosted`.
  void Post(std::function<void()> fn);

  // One frame: posted work, due routines, per-frame routines, end-of-frame work.
  void Tick(double deltaSeconds = kFrameSeconds);
  // Moves loop time on by `seconds` in frames of 1/30 s (the last one shorter).
  void Advance(double seconds);
  // Runs posted work only (no time passes): the loop of manual mode.
  void DrainPosted();

  // Runs until `RequestQuit`: ticks in real time, or in manual mode waits for posted work. In
  // both modes posted work runs as soon as it is posted, between frames.
  void Run();
  void RequestQuit();
  bool quitRequested() const { return quit_; }

 private:
  struct Task {
    double due = 0;
    double interval = 0;  // > 0 for repeating routines
    bool everyFrame = false;
    std::function<void()> fn;
    std::function<void(double)> frameFn;
    const void* owner = nullptr;
  };
  TaskId Add(Task task);

  bool manual_;
  double time_ = 0;
  uint64_t frames_ = 0;
  TaskId nextId_ = 1;
  std::map<TaskId, Task> tasks_;  // ordered by id: routines of one frame run in start order
  std::vector<std::function<void()>> endOfFrame_;

  mutable std::mutex postMutex_;
  std::condition_variable postCv_;
  std::vector<std::function<void()>> posted_;
  std::atomic<bool> quit_{false};
};

}  // namespace platform
