/*
 * Supplies the position tween that the base class plays, moving the element between two stored
 * points.
 */
#include "app/tween/ui_act_position.h"

UIActPosition::UIActPosition(platform::Node* target, platform::Vec2 start, platform::Vec2 end,
                             float duration)
    : UIAct(target, duration), m_startPosition(start), m_endPosition(end) {}

void UIActPosition::Init(platform::Node* target, platform::Vec2 start, platform::Vec2 end,
                         float duration) {
  SetTarget(target, duration);
  m_startPosition = start;
  m_endPosition = end;
}

void UIActPosition::Play() {
  // A destroyed element arrives here as null; the tween is still built, then discarded by
  // PlayTween's check.
  PlayTween(
      tween::Tween::Position(m_rectTransform.get(), m_startPosition, m_endPosition, m_duration));
}
