#pragma once
// The waiting screen shown while an action's hours pass: a random tip, the action's description
// and a bar that fills. It covers every other screen, so nothing else starts meanwhile; when the
// bar is full it hides and runs the continuation (the time step and the action's result).
//
// The bar moves in steps of `rate` (0.02 s) of loop time; frames of 1/30 s take as many steps as
// fit, so the wait lasts its length in seconds whatever the frame rate.
#include <deque>
#include <functional>
#include <string>

#include "app/screen.h"
#include "app/singleton.h"
#include "platform/frame_loop.h"

class UITime : public Singleton<UITime>, public Screen {
 public:
  static constexpr double rate = 0.02;

  // Shows the screen for `showSeconds` and then runs `callBack`. Asked while a wait is running,
  // the new wait follows the running one (no continuation is ever dropped).
  void Show(double showSeconds, const std::string& actionDesc, std::function<void()> callBack);
  using Screen::Show;

  bool IsWaiting() const { return waiting_; }
  double curTime() const { return curTime_; }
  double showTime() const { return showTime_; }
  size_t queuedWaits() const { return queue_.size(); }

 protected:
  platform::ui::NodeSpec Layout() const override;
  void OnHide() override;

 private:
  struct Wait {
    double seconds = 0;
    std::string desc;
    std::function<void()> callBack;
  };
  void Start(Wait wait);
  void Step(double deltaSeconds);
  void Finish();
  void SetProgress(float value);

  bool waiting_ = false;
  bool finishing_ = false;
  double curTime_ = 0;
  double showTime_ = 0;
  double pending_ = 0;  // loop time not yet turned into steps
  std::function<void()> callBack_;
  platform::FrameLoop::TaskId routine_ = 0;
  std::deque<Wait> queue_;
};
