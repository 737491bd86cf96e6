#pragma once
// Building a new home facility from the build menu ("build"): a building not yet there whose
// cost (items from the bag and the big box, and states) is owned is added at level 0, paid for,
// and its hours spent; the quests its building starts are offered.
#include <functional>
#include <string>

#include "facilities/rule_outcome.h"

namespace BuildRules {

// Whether `buildingId` may be built now: refused for an unknown row, a building that is there
// already, or a cost not met (the tip names what is missing).
RuleOutcome Check(const std::string& buildingId);
// Checks again, then adds the building, pays its items, spends its hours (the build sound for
// more than two), offers the quests it triggers and tells the home screen's building list.
// `whenBuilt` runs once the hours have passed.
RuleOutcome Build(const std::string& buildingId, std::function<void()> whenBuilt = {});

}  // namespace BuildRules
