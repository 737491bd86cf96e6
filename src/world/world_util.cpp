#include "world/world_util.h"

#include <cstdio>

namespace WorldUtil {

std::string OneDecimal(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

}  // namespace WorldUtil
