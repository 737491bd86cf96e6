/*
 * Tolerant rounding and number formatting that depend on nothing but their arguments, plus thin
 * wrappers that hand requirement checks, item lookups and the building-list redraw to the game's
 * shared singletons.
 */
#include "facilities/facility_util.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/event_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"

namespace FacilityUtil {

int RoundHalfEven(double v) {
  return GlobalFunction::RoundHalfEven(v);
}

int CeilTolerant(double v) {
  double nearest = std::round(v);
  // The tolerance is 1e-5 up to a size of 1 and grows with the value beyond it: 10.0000002 lies
  // 2e-7 from 10, inside 1e-4, and gives 10, while 10.01 is outside and gives 11.
  if (std::fabs(v - nearest) < 1e-5 * std::max(1.0, std::fabs(v))) {
    return static_cast<int>(nearest);
  }
  return static_cast<int>(std::ceil(v));
}

int FloorTolerant(double v) {
  double nearest = std::round(v);
  if (std::fabs(v - nearest) < 1e-5 * std::max(1.0, std::fabs(v))) {
    return static_cast<int>(nearest);
  }
  return static_cast<int>(std::floor(v));
}

std::string PlainNumber(double v) {
  // NaN and infinity would otherwise print as words.
  if (!std::isfinite(v)) return "0";
  char buf[64];
  // The fixed four decimals guarantee a point, so stripping zeros stops there: 10 becomes
  // "10.0000", "10." and then "10".
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s(buf);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative such as -0.00001 prints as "-0.0000" and would be left as "-0".
  if (s == "-0") s = "0";
  return s;
}

RequireCheck DescribeRequire(const std::string& requireStr, bool needTotalCount, bool newLine) {
  RequireCheck out;
  out.text = GlobalFunction::Instance().GetRequireItemDesc(requireStr, false, needTotalCount,
                                                           out.conform, out.notConformTip, newLine);
  return out;
}

RequireCheck DescribeRequire(const BrelkCountList& list, bool needTotalCount, bool newLine) {
  RequireCheck out;
  out.text = GlobalFunction::Instance().GetRequireItemDesc(list, false, needTotalCount, out.conform,
                                                           out.notConformTip, newLine);
  return out;
}

BrelkCountList ParseCounts(const std::string& text) {
  return GlobalFunction::Instance().SplitStringBrelkValue(text);
}

bool IsItem(const std::string& id) {
  return DBManager::Instance().ItemDataDic().count(id) > 0;
}

std::string StateName(const std::string& state) {
  return GlobalFunction::Instance().GetPlayerStateName(state);
}

void RefreshBuildingList() {
  BrelkEvent::EventManager::Instance().PushEvent(GameEvents::kBuildingAdd);
}

}  // namespace FacilityUtil
