/*
 * Drives timed routines from one thread and lets other threads reach it through a queue behind a
 * mutex. Scheduling calls store tasks without a lock, so they belong on the loop's thread; Post is
 * the way in from elsewhere. A tick drains posted work, moves time on, runs the routines due and
 * then the end-of-frame work. Run paces ticks against a steady clock, or in manual mode only
 * drains posts.
 */
#include "platform/frame_loop.h"

#include <chrono>
#include <thread>

namespace platform {

FrameLoop::TaskId FrameLoop::Add(Task task) {
  TaskId id = nextId_++;
  tasks_.emplace(id, std::move(task));
  return id;
}

FrameLoop::TaskId FrameLoop::Schedule(double delaySeconds, std::function<void()> fn,
                                      const void* owner) {
  Task t;
  t.due = time_ + std::max(0.0, delaySeconds);
  t.fn = std::move(fn);
  t.owner = owner;
  return Add(std::move(t));
}

FrameLoop::TaskId FrameLoop::ScheduleRepeating(double interval, std::function<void()> fn,
                                               const void* owner, double firstDelay) {
  Task t;
  t.interval = interval > 0 ? interval : kFrameSeconds;
  // A negative first delay means one interval; 0 makes the routine due the next time due routines
  // are collected.
  t.due = time_ + (firstDelay >= 0 ? firstDelay : t.interval);
  t.fn = std::move(fn);
  t.owner = owner;
  return Add(std::move(t));
}

FrameLoop::TaskId FrameLoop::EveryFrame(std::function<void(double)> fn, const void* owner) {
  Task t;
  t.everyFrame = true;
  t.frameFn = std::move(fn);
  t.owner = owner;
  return Add(std::move(t));
}

void FrameLoop::EndOfFrame(std::function<void()> fn) {
  endOfFrame_.push_back(std::move(fn));
}

bool FrameLoop::Cancel(TaskId id) {
  return tasks_.erase(id) > 0;
}

void FrameLoop::CancelOwner(const void* owner) {
  if (!owner) return;
  std::erase_if(tasks_, [owner](const auto& entry) { return entry.second.owner == owner; });
}

bool FrameLoop::IsScheduled(TaskId id) const {
  return tasks_.count(id) > 0;
}

void FrameLoop::Post(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back(std::move(fn));
  }
  postCv_.notify_all();
}

void FrameLoop::DrainPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(postMutex_);
    work.swap(posted_);
  }
  // Runs without the lock, so the work may itself call Post; what it posts waits for the next
  // drain.
  for (auto& fn : work) fn();
}

void FrameLoop::Tick(double deltaSeconds) {
  DrainPosted();
  time_ += deltaSeconds;
  ++frames_;

  // Collect what is due first: routines started by a routine wait for the next frame.
  std::vector<TaskId> due;
  for (auto& [id, task] : tasks_) {
    if (task.everyFrame || task.due <= time_ + 1e-9) due.push_back(id);
  }
  for (TaskId id : due) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) continue;  // cancelled by an earlier routine of this frame
    Task& task = it->second;
    if (task.everyFrame) {
      auto fn = task.frameFn;  // the routine may cancel itself
      fn(deltaSeconds);
    } else if (task.interval > 0) {
      // Counts from the old due time so lateness does not add up: interval 0.05 first runs at the
      // frame at 0.067 and is then due at 0.10, not 0.117.
      task.due += task.interval;
      auto fn = task.fn;
      fn();
    } else {
      // Taken out and erased before the call, so IsScheduled is already false for it inside the
      // routine.
      auto fn = std::move(task.fn);
      tasks_.erase(it);
      fn();
    }
  }

  while (!endOfFrame_.empty()) {
    // Work queued by this work lands in the emptied list and runs in the same frame, on the next
    // pass.
    auto work = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& fn : work) fn();
  }
}

void FrameLoop::Advance(double seconds) {
  // The tolerance stops a rounding remainder from costing an extra frame; 0.05 seconds become one
  // full step and one of about 0.017.
  while (seconds > 1e-9) {
    double step = std::min(seconds, kFrameSeconds);
    Tick(step);
    seconds -= step;
  }
}

void FrameLoop::Run() {
  using clock = std::chrono::steady_clock;
  auto next = clock::now();
  while (!quit_) {
    if (manual_) {
      std::unique_lock<std::mutex> lock(postMutex_);
      postCv_.wait_for(lock, std::chrono::milliseconds(100),
                       [this] { return !posted_.empty() || quit_; });
      lock.unlock();
      DrainPosted();
      continue;
    }
    Tick(kFrameSeconds);
    next += std::chrono::microseconds(1'000'000 / kFramesPerSecond);
    auto now = clock::now();
    if (next < now - std::chrono::seconds(1)) next = now;  // don't race to catch up after a stall
    // Posted work (a tap from the page) runs as soon as it arrives rather than at the next frame:
    // waiting for the tick would add up to a whole frame to every input.
    std::unique_lock<std::mutex> lock(postMutex_);
    while (!quit_) {
      bool woken =
          postCv_.wait_until(lock, next, [this] { return quit_.load() || !posted_.empty(); });
      // False means the frame's deadline came with nothing posted: time to tick.
      if (!woken || quit_) break;
      lock.unlock();
      DrainPosted();
      lock.lock();
    }
  }
}

void FrameLoop::RequestQuit() {
  quit_ = true;
  postCv_.notify_all();
}

}  // namespace platform
