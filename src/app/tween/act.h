#pragma once
// Composable timed actions. An action can be started after a delay (`BeginPlay`), reports its end
// once through its finish callback, and can be stopped and released. Lists of actions run one
// after another (`ActSerial`) or all at once (`ActParallel`); leaf actions animate a UI element
// (`UIActColor`, `UIActPosition`, `UIActScale`).
//
// Actions are shared: keep a std::shared_ptr to an action until it ended or was released. It may be
// released (or restarted) from its own finish callback.
#include <functional>
#include <memory>

#include "platform/frame_loop.h"

class Act {
 public:
  using FinishCallBack = std::function<void(Act* act)>;

  Act();
  virtual ~Act();
  Act(const Act&) = delete;
  Act& operator=(const Act&) = delete;

  // Starts the action now. The base clears the finished and released marks.
  virtual void Play();
  // Cancels a pending delayed start; an action that is running stops where it is.
  virtual void Stop();
  // Reports the end once: the first call marks the action finished and calls the callback.
  virtual void Finish();
  // Drops the callback and the pending start and resets the delay to 0 (once).
  virtual void Release();

  // Runs `Play` once the delay has passed (at once for no delay). A start still pending is
  // replaced.
  void BeginPlay();
  void SetFinishCallBack(FinishCallBack callBack) { m_finishCallBack = std::move(callBack); }
  void SetDely(float seconds) { m_delayTime = seconds; }

  float delayTime() const { return m_delayTime; }
  bool IsFinish() const { return m_finish; }
  bool IsRelease() const { return m_release; }
  bool HasPendingStart() const;
  bool HasFinishCallBack() const { return static_cast<bool>(m_finishCallBack); }

 protected:
  void CancelPendingStart();

  FinishCallBack m_finishCallBack;
  float m_delayTime = 0;
  platform::FrameLoop::TaskId m_timer = 0;
  bool m_finish = false;
  bool m_release = false;

 private:
  // Kept so a pending start can be cancelled even while the context is being torn down.
  platform::FrameLoop* frameLoop_;
};

using ActPtr = std::shared_ptr<Act>;
