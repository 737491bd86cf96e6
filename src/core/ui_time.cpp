/*
 * Runs timed waits one after another behind a single screen. Show starts a wait or queues it, Step
 * moves the bar on each frame, and Finish closes the screen, runs the continuation and starts the
 * next queued wait.
 */
#include "core/ui_time.h"

#include "data/db_manager.h"
#include "platform/app_context.h"

platform::ui::NodeSpec UITime::Layout() const {
  using namespace platform::ui;
  return Panel("UITime",
               {
                   Label("TipText").Style("tip"),
                   Label("DescText"),
                   Bar("ProgressBar"),
               })
      .Style("overlay")
      .Modal();
}

void UITime::Show(double showSeconds, const std::string& actionDesc,
                  std::function<void()> callBack) {
  Wait wait{showSeconds, actionDesc, std::move(callBack)};
  if (waiting_) {
    queue_.push_back(std::move(wait));
    return;
  }
  Start(std::move(wait));
}

void UITime::Start(Wait wait) {
  waiting_ = true;
  curTime_ = 0;
  pending_ = 0;
  showTime_ = wait.seconds;
  callBack_ = std::move(wait.callBack);

  std::string tip;
  auto& db = DBManager::Instance();
  if (db.IsLoaded()) {
    if (const TipsData* data = db.GetRandomTipData()) tip = data->tip;
  }
  Screen::Show();
  SetText("TipText", tip);
  SetText("DescText", wait.desc);
  SetProgress(0);
  auto& loop = platform::AppContext::Current().loop();
  routine_ = loop.EveryFrame([this](double dt) { Step(dt); }, this);
}

void UITime::Step(double deltaSeconds) {
  pending_ += deltaSeconds;
  // The 1e-9 absorbs rounding. A frame of 0.033 s gives one step and leaves 0.013, so the next one
  // gives two.
  while (pending_ + 1e-9 >= rate) {
    pending_ -= rate;
    curTime_ += rate;
    SetProgress(showTime_ > 0 ? static_cast<float>(curTime_ / showTime_) : 1.0f);
    if (curTime_ + 1e-9 >= showTime_) {
      Finish();
      return;
    }
  }
}

void UITime::Finish() {
  auto callBack = std::move(callBack_);
  callBack_ = nullptr;
  // Hide can lead to OnHide, which would call Finish again while waiting_ is still set; this flag
  // stops that.
  finishing_ = true;
  platform::AppContext::Current().loop().Cancel(routine_);
  routine_ = 0;
  SetProgress(0);
  Hide();
  finishing_ = false;
  waiting_ = false;
  // The continuation runs after the screen is reset, so it may start the next wait itself.
  if (callBack) callBack();
  // If the continuation has started a wait of its own, the queue stays put until that one
  // finishes.
  if (!waiting_ && !queue_.empty()) {
    Wait next = std::move(queue_.front());
    queue_.pop_front();
    Start(std::move(next));
  }
}

void UITime::OnHide() {
  // Hidden from outside (all screens closed) while waiting: the hours still pass.
  if (waiting_ && !finishing_) Finish();
}

void UITime::SetProgress(float value) {
  if (auto* bar = Need<platform::ProgressBar>("ProgressBar")) bar->SetValue(value);
}
