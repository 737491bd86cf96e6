/*
 * Supplies the scale tween that the base class plays, using one factor for both axes.
 */
#include "app/tween/ui_act_scale.h"

UIActScale::UIActScale(platform::Node* target, float start, float end, float duration)
    : UIAct(target, duration), m_startScale(start), m_endScale(end) {}

void UIActScale::Init(platform::Node* target, float start, float end, float duration) {
  // Takes effect at the next Play, which reads these fields again.
  SetTarget(target, duration);
  m_startScale = start;
  m_endScale = end;
}

void UIActScale::Play() {
  PlayTween(tween::Tween::Scale(m_rectTransform.get(), m_startScale, m_endScale, m_duration));
}
