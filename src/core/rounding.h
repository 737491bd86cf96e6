#pragma once
// The roundings the rules name. Each rule says which one it uses; these helpers make that
// explicit instead of relying on the floating-point environment.
#include <climits>
#include <cmath>

namespace core {

// A value past the int range (a damaged or hand-edited save) saturates instead of being an
// undefined conversion; NaN reads as 0.
inline int SaturatingInt(double r) {
  if (std::isnan(r)) return 0;
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

// Nearest integer, a half going to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> 0).
inline int RoundHalfEven(double v) {
  double floor = std::floor(v);
  double diff = v - floor;
  double r;
  if (diff > 0.5) {
    r = floor + 1;
  } else if (diff < 0.5) {
    r = floor;
  } else {
    r = std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
  }
  return SaturatingInt(r);
}

// Player-state amounts are read rounded up.
inline int CeilToInt(double v) {
  return SaturatingInt(std::ceil(v));
}

}  // namespace core
