/*
 * Decides which of the seven gifts can be claimed and records a claim. StateOf derives a day's
 * state from the claim dates in playerData, CheckClaim turns that state into a reason for refusal,
 * and Claim runs the check, records the day and returns the gift's contents. Handing the returned
 * list over is left to the caller.
 */
#include "collections/seven_day_gift_rules.h"

#include "core/game_manager.h"
#include "data/global_function.h"
#include "platform/app_context.h"
#include "platform/clock.h"
#include "platform/log.h"

std::string SevenDayGiftRules::GiftText(int day) {
  switch (day) {
    case 1:
      return "iron:10,part:10,gem:5";
    case 2:
      return "fruitAlco:10,warmAlco:10,iceAlco:10";
    case 3:
      return "bakeWing:10,juice:10,flowerTea:10";
    case 4:
      return "dungeonKey:5,dungeonRope:5,scroll:5";
    case 5:
      return "mithril:20,dragonScale:20,dragonBone:20";
    case 6:
      return "darkGold:15,darkDust:15";
    case 7:
      return "fearlessArm:1,fearlessHat:1,evilSpear:1";
    default:
      return {};
  }
}

BrelkCountList SevenDayGiftRules::Gift(int day) {
  const std::string text = GiftText(day);
  if (text.empty()) return {};
  return GlobalFunction::Instance().SplitStringBrelkValue(text);
}

BrelkDate SevenDayGiftRules::Today() {
  platform::LocalDateTime now = platform::AppContext::Current().clock().Local();
  return BrelkDate(now.day, now.month, now.year);
}

SevenDayGiftRules::DayState SevenDayGiftRules::StateOf(int day, const BrelkDate& today) {
  const auto& claims = GameManager::Instance().playerData.sevenDayGiftDic;
  if (claims.contains(day)) return DayState::Claimed;
  if (day <= 1) return DayState::Claimable;
  auto before = claims.find(day - 1);
  // The earlier claim must exist and carry another date. With day 1 claimed on the 5th, day 2 is
  // locked for the rest of the 5th and opens on the 6th; day 3 stays locked until day 2 has an
  // entry.
  if (before == claims.end() || before->second == today) return DayState::Locked;
  return DayState::Claimable;
}

int SevenDayGiftRules::ClaimedCount() {
  int n = 0;
  for (const auto& [day, date] : GameManager::Instance().playerData.sevenDayGiftDic) {
    // Keys outside the calendar are not counted, so the result cannot exceed kDays.
    if (day >= 1 && day <= kDays) ++n;
  }
  return n;
}

std::string SevenDayGiftRules::CheckClaim(int day, const BrelkDate& today) {
  if (day < 1 || day > kDays || Gift(day).empty()) return "no gift for day " + std::to_string(day);
  switch (StateOf(day, today)) {
    case DayState::Claimed:
      return "day " + std::to_string(day) + " is already claimed";
    case DayState::Locked:
      return "day " + std::to_string(day) + " is not open yet";
    case DayState::Claimable:
      break;
  }
  return {};
}

BrelkCountList SevenDayGiftRules::Claim(int day) {
  if (std::string why = CheckClaim(day, Today()); !why.empty()) {
    platform::log::Info("seven-day gift: {}", why);
    return {};
  }
  // Recording comes after the check, since a recorded day reads as Claimed and would be refused.
  GameManager::Instance().GetSevenDayGift(day);
  return Gift(day);
}
