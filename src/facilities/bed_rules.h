#pragma once
// The bed ("sleepPlace"): sleeping a number of hours wins back stamina, health and sanity, more
// per hour in a better bed. In winter only a heated bed (the "heatedBed" science) lets the player
// sleep, and then every hour burns one wood from the bag and the big box.
//
// `Plan(hours)` says what a sleep of that length would cost and give right now, without changing
// anything; `Sleep(hours)` checks the same plan again and carries it out.
#include <string>

#include "data/brelk_value.h"
#include "facilities/facility_util.h"
#include "facilities/rule_outcome.h"

namespace BedRules {

inline constexpr const char* kBuilding = "sleepPlace";
inline constexpr const char* kHeatedBed = "heatedBed";
inline constexpr const char* kWinterFuel = "wood";

// Gain multiplier of a bed level: 1.5, 2, 2.5, 3 at levels 1 to 4, else 1.
float SleepGetMul(int level);
// What `hours` of sleep give in a bed of `level`: "ps", "hp", "san" in this order.
BrelkCountList Gains(int level, int hours);

int Level();
bool InWinter();
bool HasHeatedBed();
// Whether the bed can be slept in this season at all (not in winter without the heated bed).
bool SeasonAllows();
// The longest sleep the states allow (GameManager::GetMaxTimeCanUse).
int MaxHours();
// A wanted length as the bed takes it: rounded up, at most `MaxHours`, at least 1.
int ClampHours(double wanted);

struct SleepPlan {
  int hours = 0;
  int level = 0;
  BrelkCountList gains;  // added to the player states when the sleep starts
  BrelkCountList cost;   // taken from bag and big box ("wood" in winter, else empty)
  // The cost as the requirement check shows it, whether it can be paid and, if not, why.
  FacilityUtil::RequireCheck costCheck;
  // Whether the sleep may start now; `why` is the tip to show when it may not (empty when the
  // refusal is silent: too long for the states, or a cold season without the heated bed).
  bool allowed = true;
  std::string why;
};
SleepPlan Plan(int hours);

// Checks the plan for `hours` and, when it is allowed, takes the wood, adds the gains and spends
// the hours ("time_sleep"). A refusal changes nothing.
RuleOutcome Sleep(int hours);

}  // namespace BedRules
