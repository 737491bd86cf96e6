#pragma once
// Easing curves of the tween kit: map the linear progress 0..1 of a tween to the eased progress.
// The "back" curves overshoot (out-back) or pull back before starting (in-back).
#include <string_view>

namespace tween {

enum class EaseType {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
};

// How a tween goes on after reaching its end: stop there, start again, or turn round.
enum class LoopStyle { Once, Loop, PingPong };

// Eased progress for `t` (clamped to 0..1). Every curve gives 0 at 0 and 1 at 1.
float Ease(EaseType type, float t);
std::string_view EaseName(EaseType type);

}  // namespace tween
