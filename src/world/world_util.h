#pragma once
// Number texts the world screens share. Texts, tips, sounds and the two-button question are the
// shared UI services (core/ui_services.h).
#include <string>

namespace WorldUtil {

// A number with one decimal, halves away from zero ("1.5", "0.6", "2.0", 2.25 -> "2.3").
std::string OneDecimal(float v);

}  // namespace WorldUtil
