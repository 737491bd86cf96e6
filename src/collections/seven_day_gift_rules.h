#pragma once
// The seven-day gift: seven fixed gifts claimed in order, at most one per calendar day of the
// device's local date. Day 1 can be claimed at any time; day n once day n - 1 is claimed and
// today's date differs from the date of that claim (an earlier date counts as different, so a
// clock set back never locks the calendar).
#include <string>

#include "core/player_data.h"
#include "data/brelk_value.h"

class SevenDayGiftRules {
 public:
  static constexpr int kDays = 7;

  enum class DayState {
    Claimed,    // the button reads "seven_day_get2" and does nothing
    Claimable,  // the button claims it
    Locked,     // no button: the day before is unclaimed or was claimed today
  };

  // The gift of a day as a value list ("iron:10,part:10,gem:5"); "" for any other day.
  static std::string GiftText(int day);
  static BrelkCountList Gift(int day);
  // Today's local date on the device.
  static BrelkDate Today();
  static DayState StateOf(int day, const BrelkDate& today);
  static int ClaimedCount();
  // Why the day cannot be claimed today ("" when it can).
  static std::string CheckClaim(int day, const BrelkDate& today);
  // Records the claim with the device's date today and returns the gift to hand over; empty
  // when refused.
  static BrelkCountList Claim(int day);
};
