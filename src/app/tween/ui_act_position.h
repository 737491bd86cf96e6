#pragma once
// Animates the local position of a UI element from a start value to an end value over a
// duration. The scene places elements in two dimensions, so positions have x and y only.
#include "app/tween/ui_act.h"

class UIActPosition : public UIAct {
 public:
  UIActPosition(platform::Node* target, platform::Vec2 start, platform::Vec2 end, float duration);
  // Sets the fields anew, e.g. to play the action again after Release.
  void Init(platform::Node* target, platform::Vec2 start, platform::Vec2 end, float duration);
  // Makes a fresh tween from the start value to the end value and plays it.
  void Play() override;

  platform::Vec2 m_startPosition;
  platform::Vec2 m_endPosition;
};
