#pragma once
// The device clock: UTC seconds and the local calendar date and time.
#include <cstdint>
#include <memory>

namespace platform {

struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class IClock {
 public:
  virtual ~IClock() = default;
  virtual int64_t UtcSeconds() const = 0;
  virtual LocalDateTime Local() const = 0;
};

class SystemClock : public IClock {
 public:
  int64_t UtcSeconds() const override;
  LocalDateTime Local() const override;
};

// For tests: a clock that shows whatever it was set to.
class FixedClock : public IClock {
 public:
  FixedClock() = default;
  FixedClock(int64_t utc, LocalDateTime local) : utc_(utc), local_(local) {}
  void Set(int64_t utc, LocalDateTime local) {
    utc_ = utc;
    local_ = local;
  }
  void SetLocal(LocalDateTime local) { local_ = local; }
  int64_t UtcSeconds() const override { return utc_; }
  LocalDateTime Local() const override { return local_; }

 private:
  int64_t utc_ = 0;
  LocalDateTime local_{};
};

// A fixed clock at noon of a calendar date (the local date and UTC taken alike), for setting the
// device's date from automation; nullptr for a date that does not exist (2026-02-30) or a year
// outside 1970..9999.
std::unique_ptr<FixedClock> FixedClockAtDate(int year, int month, int day);

}  // namespace platform
