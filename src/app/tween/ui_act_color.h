#pragma once
// Animates the color of a UI element from a start value to an end value over a duration.
#include "app/tween/ui_act.h"

class UIActColor : public UIAct {
 public:
  UIActColor(platform::Node* target, platform::Color start, platform::Color end, float duration);
  // Sets the fields anew, e.g. to play the action again after Release.
  void Init(platform::Node* target, platform::Color start, platform::Color end, float duration);
  // Makes a fresh tween from the start value to the end value and plays it.
  void Play() override;

  platform::Color m_startColor;
  platform::Color m_endColor;
};
