#pragma once
// Base of the actions that animate one UI element with a tween of the tween kit. The leaf
// actions (`UIActColor`, `UIActPosition`, `UIActScale`) make a fresh tween on every `Play`, so a
// replay never carries listeners of an earlier run.
//
// Ease type and loop style default to linear, played once. They are applied to the tween when set;
// with a looping style the tween never ends, so neither does the action.
#include <memory>

#include "app/tween/act.h"
#include "app/tween/tween.h"

class UIAct : public Act {
 public:
  void SetEaseType(tween::EaseType ease) { easeType = ease; }
  void SetLoopStyle(tween::LoopStyle style) { loopStyle = style; }

  // Freezes the running tween where it is and cancels a pending start; no end is reported.
  void Stop() override;
  // Releases the action once: the tween is destroyed and the element forgotten.
  void Release() override;

  platform::Node* target() const { return m_rectTransform.get(); }
  float duration() const { return m_duration; }
  const tween::Tween* currentTween() const { return m_tween.get(); }

  tween::EaseType easeType = tween::EaseType::Linear;
  tween::LoopStyle loopStyle = tween::LoopStyle::Once;

 protected:
  UIAct(platform::Node* target, float duration);
  void SetTarget(platform::Node* target, float duration);
  // Plays `made` in place of the previous tween, reporting this action's end when it ends. An
  // element that no longer exists is logged and nothing plays (and nothing ends).
  void PlayTween(std::unique_ptr<tween::Tween> made);

  tween::NodeRef m_rectTransform;
  float m_duration = 0;
  std::unique_ptr<tween::Tween> m_tween;
};
