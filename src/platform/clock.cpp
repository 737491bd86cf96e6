/*
 * Reads the system time for the real clock and builds a fixed clock set to noon of a checked
 * calendar date.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace platform {

int64_t SystemClock::UtcSeconds() const {
  return static_cast<int64_t>(std::time(nullptr));
}

LocalDateTime SystemClock::Local() const {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  // localtime_r fills the caller's struct, so threads do not share localtime's static buffer.
  localtime_r(&now, &tm);
  return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

std::unique_ptr<FixedClock> FixedClockAtDate(int year, int month, int day) {
  if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return nullptr;
  using namespace std::chrono;
  const year_month_day date{std::chrono::year{year},
                            std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  // The range check lets 2026-02-30 through; ok() knows month lengths and leap years.
  if (!date.ok()) return nullptr;
  // 1970-01-01 is day 0, so its utc is 43200.
  const int64_t utc = duration_cast<seconds>(sys_days{date}.time_since_epoch()).count() + 12 * 3600;
  return std::make_unique<FixedClock>(utc, LocalDateTime{year, month, day, 12, 0, 0});
}

}  // namespace platform
