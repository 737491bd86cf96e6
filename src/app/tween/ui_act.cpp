/*
 * Plays an action through a tween it owns: a derived Play hands over a new tween, and PlayTween
 * configures it, ties its end to Finish and starts it.
 */
#include "app/tween/ui_act.h"

#include "platform/log.h"

UIAct::UIAct(platform::Node* target, float duration) {
  SetTarget(target, duration);
}

void UIAct::SetTarget(platform::Node* target, float duration) {
  m_rectTransform = tween::NodeRef::To(target);
  m_duration = duration;
}

void UIAct::PlayTween(std::unique_ptr<tween::Tween> made) {
  Act::Play();
  // Destroying the previous tween cancels its frame task, so two runs never write to the element
  // together.
  m_tween.reset();
  if (!m_rectTransform) {
    platform::log::Warn("UI action without an element to animate");
    return;
  }
  m_tween = std::move(made);
  m_tween->SetEase(easeType).SetLoopStyle(loopStyle);
  m_tween->ResetOnFinished();
  m_tween->onFinished().AddListener([this] { Finish(); });
  m_tween->PlayForward();
}

void UIAct::Stop() {
  if (m_tween) m_tween->SetEnabled(false);
  Act::Stop();
}

void UIAct::Release() {
  if (m_release) return;
  Act::Release();
  m_tween.reset();
  m_rectTransform.Reset();
}
