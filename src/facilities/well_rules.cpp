/*
 * Answers questions about the well straight from GameManager and keeps no state, so nothing here
 * needs refreshing.
 */
#include "facilities/well_rules.h"

#include "core/game_manager.h"

namespace WellRules {

int Level() {
  return GameManager::Instance().GetBuindingLevel(kBuilding);
}

int DailyFill() {
  return GameManager::Instance().WellDailyFill();
}

bool IsFrozen() {
  return GameManager::Instance().curSeason == "winter";
}

}  // namespace WellRules
