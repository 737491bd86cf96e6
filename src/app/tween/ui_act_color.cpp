/*
 * Supplies the color tween that the base class plays, built from the fields as they stand at each
 * Play.
 */
#include "app/tween/ui_act_color.h"

UIActColor::UIActColor(platform::Node* target, platform::Color start, platform::Color end,
                       float duration)
    : UIAct(target, duration), m_startColor(start), m_endColor(end) {}

void UIActColor::Init(platform::Node* target, platform::Color start, platform::Color end,
                      float duration) {
  // A tween already running keeps its own copies of the old values.
  SetTarget(target, duration);
  m_startColor = start;
  m_endColor = end;
}

void UIActColor::Play() {
  PlayTween(tween::Tween::Color(m_rectTransform.get(), m_startColor, m_endColor, m_duration));
}
