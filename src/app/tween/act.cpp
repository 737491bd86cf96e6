/*
 * BeginPlay either calls Play at once or schedules it on the frame loop, keeping the task's id in
 * m_timer. Stop, Release and the destructor cancel through that id, since the scheduled lambda
 * holds a raw pointer to the action.
 */
#include "app/tween/act.h"

#include "platform/app_context.h"

Act::Act() : frameLoop_(&platform::AppContext::Current().loop()) {}

Act::~Act() {
  CancelPendingStart();
}

void Act::Play() {
  m_finish = false;
  m_release = false;
}

void Act::Stop() {
  CancelPendingStart();
}

void Act::Finish() {
  if (m_finish) return;
  m_finish = true;
  // The callback may release or free this action: nothing of it is touched afterwards.
  auto callBack = m_finishCallBack;
  if (callBack) callBack(this);
}

void Act::Release() {
  if (m_release) return;
  m_release = true;
  m_finishCallBack = nullptr;
  CancelPendingStart();
  m_delayTime = 0;
}

void Act::BeginPlay() {
  CancelPendingStart();
  if (m_delayTime <= 0) {
    Play();
    return;
  }
  m_timer = frameLoop_->Schedule(
      m_delayTime,
      [this] {
        // Cleared before Play, so a BeginPlay made inside Play keeps its new id.
        m_timer = 0;
        Play();
      },
      this);
}

bool Act::HasPendingStart() const {
  return m_timer != 0 && frameLoop_->IsScheduled(m_timer);
}

void Act::CancelPendingStart() {
  if (m_timer == 0) return;
  frameLoop_->Cancel(m_timer);
  m_timer = 0;
}
