/*
 * Evaluates easing curves as plain polynomials and gives each curve's name as text. Both functions
 * are stateless switches over the same enum, so a new curve needs a case in each.
 */
#include "app/tween/ease.h"

#include <algorithm>

namespace tween {
namespace {
// Overshoot of the back curves: about 10 % past the end.
constexpr float kBack = 1.70158f;
// Comes to about 2.595 and serves both halves of InOutBack.
constexpr float kBackInOut = kBack * 1.525f;
}  // namespace

float Ease(EaseType type, float t) {
  // Progress outside the range is held at the nearer end, so 1.2 gives the same result as 1.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (type) {
    case EaseType::Linear:
      return t;
    case EaseType::InQuad:
      return t * t;
    case EaseType::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case EaseType::InOutQuad:
      // The halves meet at 0.5: both formulas give 0.5 there, so the curve has no jump.
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case EaseType::InCubic:
      return t * t * t;
    case EaseType::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case EaseType::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
    case EaseType::InBack:
      // Below zero until t reaches kBack / (kBack + 1), about 0.63; at 0.5 it gives about -0.088.
      return t * t * ((kBack + 1) * t - kBack);
    case EaseType::OutBack: {
      float u = t - 1;
      return 1 + u * u * ((kBack + 1) * u + kBack);
    }
    case EaseType::InOutBack: {
      float s = t * 2;
      if (s < 1) return 0.5f * (s * s * ((kBackInOut + 1) * s - kBackInOut));
      // Shifts the second half from 1..2 to -1..0, so the cubic part vanishes at the end and
      // leaves 0.5 * 2 = 1.
      s -= 2;
      return 0.5f * (s * s * ((kBackInOut + 1) * s + kBackInOut) + 2);
    }
  }
  return t;
}

std::string_view EaseName(EaseType type) {
  switch (type) {
    case EaseType::Linear:
      return "Linear";
    case EaseType::InQuad:
      return "InQuad";
    case EaseType::OutQuad:
      return "OutQuad";
    case EaseType::InOutQuad:
      return "InOutQuad";
    case EaseType::InCubic:
      return "InCubic";
    case EaseType::OutCubic:
      return "OutCubic";
    case EaseType::InOutCubic:
      return "InOutCubic";
    case EaseType::InBack:
      return "InBack";
    case EaseType::OutBack:
      return "OutBack";
    case EaseType::InOutBack:
      return "InOutBack";
  }
  return "?";
}

}  // namespace tween
