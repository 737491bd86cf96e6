#pragma once
// Animates the uniform scale of a UI element (both axes get the value) from a start value to an
// end value over a duration.
#include "app/tween/ui_act.h"

class UIActScale : public UIAct {
 public:
  UIActScale(platform::Node* target, float start, float end, float duration);
  // Sets the fields anew, e.g. to play the action again after Release.
  void Init(platform::Node* target, float start, float end, float duration);
  // Makes a fresh tween from the start value to the end value and plays it.
  void Play() override;

  float m_startScale;
  float m_endScale;
};
