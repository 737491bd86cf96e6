#pragma once
// Small helpers shared by the home screens: the roundings the workshop and the bed use, number
// texts and short forms of the shared requirement check. Texts, tips and sounds are the shared
// UI services (core/ui_services.h).
#include <string>

#include "data/brelk_value.h"

namespace FacilityUtil {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundHalfEven(double v);
// Smallest integer not below `v`, ignoring float noise next to a whole number (hours are
// single-precision, so 4 / 0.4 may come out as 10.0000002 and must stay 10).
int CeilTolerant(double v);
// Largest integer not above `v`, with the same tolerance (5 x 0.5 x 0.8 must stay 2).
int FloorTolerant(double v);
// A number as a player reads it: "2", "2.5", "0.25" (no trailing zeros, no exponent).
std::string PlainNumber(double v);

// The requirement check of the shared game functions, with bag and big box counted together.
struct RequireCheck {
  std::string text;
  bool conform = true;
  std::string notConformTip;
};
RequireCheck DescribeRequire(const std::string& requireStr, bool needTotalCount, bool newLine);
RequireCheck DescribeRequire(const BrelkCountList& list, bool needTotalCount, bool newLine);
BrelkCountList ParseCounts(const std::string& text);
// Whether `id` names an item (rather than a player state).
bool IsItem(const std::string& id);
std::string StateName(const std::string& state);

// Redraws the home screen's building list after a building was added.
void RefreshBuildingList();

}  // namespace FacilityUtil
