#pragma once
// Number texts the world screens share. Texts, tips, sounds and the two-button question are the
// shared UI services (core/ui_services.h).
#include <string>

namespace WorldUtil {

// A number with one decimal ("1.5", "0.6", "2.0").
std::string OneDecimal(float v);

}  // namespace WorldUtil
