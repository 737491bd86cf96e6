/*
 * Works out what a sleep in the bed gives and costs, then carries it out. Plan reads level,
 * season, science and time limit from GameManager and turns them into gains, fuel and a verdict.
 * Sleep builds its own plan before it changes anything, so an earlier plan is never relied on.
 */
#include "facilities/bed_rules.h"

#include <algorithm>
#include <cmath>

#include "app/localization.h"
#include "core/game_manager.h"

namespace BedRules {

float SleepGetMul(int level) {
  switch (level) {
    case 1:
      return 1.5f;
    case 2:
      return 2.0f;
    case 3:
      return 2.5f;
    case 4:
      return 3.0f;
    default:
      return 1.0f;
  }
}

BrelkCountList Gains(int level, int hours) {
  const double m = SleepGetMul(level);
  const int h = std::max(0, hours);
  // Rounding down comes after multiplying by the hours, so fractions add up: at level 1 one hour
  // gives 0 hp (0.75), four hours give 3.
  return {
      {"ps", static_cast<int>(std::floor(m * 10 * h))},
      {"hp", static_cast<int>(std::floor(m * 0.5 * h))},
      {"san", static_cast<int>(std::floor(m * 0.5 * h))},
  };
}

int Level() {
  return GameManager::Instance().GetBuindingLevel(kBuilding);
}
bool InWinter() {
  return GameManager::Instance().curSeason == "winter";
}
bool HasHeatedBed() {
  return GameManager::Instance().HasScience(kHeatedBed);
}
bool SeasonAllows() {
  return !InWinter() || HasHeatedBed();
}
int MaxHours() {
  return GameManager::Instance().GetMaxTimeCanUse();
}

int ClampHours(double wanted) {
  // The lower bound is applied last, so a limit of 0 still yields 1, which Plan then refuses.
  return std::max(1, std::min(MaxHours(), FacilityUtil::CeilTolerant(wanted)));
}

SleepPlan Plan(int hours) {
  SleepPlan plan;
  plan.hours = hours;
  plan.level = Level();
  plan.gains = Gains(plan.level, hours);
  if (InWinter() && HasHeatedBed()) plan.cost = {{kWinterFuel, std::max(0, hours)}};
  if (!plan.cost.empty()) {
    plan.costCheck = FacilityUtil::DescribeRequire(plan.cost, false, false);
  }
  // Tested before the fuel, so a sleep both too long and short of wood is refused without a tip.
  if (!SeasonAllows() || hours < 1 || MaxHours() < hours) {
    plan.allowed = false;
  } else if (!plan.costCheck.conform) {
    plan.allowed = false;
    plan.why = Localization::Instance().GetString("tip_no_more_wood");
  }
  return plan;
}

RuleOutcome Sleep(int hours) {
  const SleepPlan plan = Plan(hours);
  if (!plan.allowed) return RuleOutcome::No(plan.why, 1);
  auto& game = GameManager::Instance();
  for (const auto& fuel : plan.cost) game.UseItem(fuel.bKey, fuel.bValue, ItemUseSource::BagAndBox);
  for (const auto& gain : plan.gains)
    game.PlayerStateChange(gain.bKey, static_cast<float>(gain.bValue), false);
  game.UseTime(static_cast<float>(plan.hours), {},
               Localization::Instance().GetString("time_sleep"));
  return RuleOutcome::Done();
}

}  // namespace BedRules
