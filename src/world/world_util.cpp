/*
 * Rounds before printing, so that the format finds no half left to round its own way.
 */
#include "world/world_util.h"

#include <cstdio>

#include "data/global_function.h"

namespace WorldUtil {

std::string OneDecimal(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", GlobalFunction::RoundOneDecimal(v));
  return buf;
}

}  // namespace WorldUtil
