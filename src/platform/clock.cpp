#include "platform/clock.h"

#include <ctime>

namespace platform {

int64_t SystemClock::UtcSeconds() const { return static_cast<int64_t>(std::time(nullptr)); }

LocalDateTime SystemClock::Local() const {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

}  // namespace platform
