#pragma once
// The toilet ("toilet") by level: relieving oneself (always) restores a little sanity and adds to
// a pile of dung; a shower (level 1 and up) restores sanity and cools the body (warms it in
// winter) for water (and wood in winter); the marsh-gas tank (level 2 and up) takes organic
// things that turn into fertilizer day by day (the day change of GameManager does that). Both
// actions cool down for a day.
#include <string>

#include "data/brelk_value.h"
#include "facilities/rule_outcome.h"

namespace ToiletRules {

inline constexpr const char* kBuilding = "toilet";
inline constexpr const char* kShitCoolDown = "shit";
inline constexpr const char* kShowerCoolDown = "shower";
inline constexpr const char* kShitCanGet = "san:2,shit:4";
inline constexpr float kShitNeedTime = 1;
inline constexpr float kCoolDownHours = 24;
inline constexpr const char* kShowerCanGet = "san:30,temp:-10";
inline constexpr const char* kShowerCanGetWinter = "san:30,temp:20";
inline constexpr const char* kShowerRequire = "water:4";
inline constexpr const char* kShowerWinterRequire = "water:4,wood:2";
inline constexpr float kShowerNeedTime = 1;
// The levels from which the shower and the tank are there.
inline constexpr int kShowerLevel = 1;
inline constexpr int kTankLevel = 2;

int Level();
bool HasShower();
bool HasTank();
bool InWinter();
// Hours left of a cool-down ("shit" or "shower"), and as the button shows them (rounded up).
float CoolDownLeft(const std::string& id);
int CoolDownLabel(const std::string& id);

// Relief: sanity +2, 4 dung onto the pile, an hour passes, a day's cool-down. Refused while the
// cool-down runs.
RuleOutcome Relieve();
// The shower's cost and gain this season.
std::string ShowerRequire();
std::string ShowerGain();
// The shower: refused below level 1, while its cool-down runs, or (tip for 2 seconds) without the
// water (and wood in winter); otherwise the gain, the cost from bag then box, an hour, a day's
// cool-down.
RuleOutcome Shower();
// Stacks go into the tank through the item cells' tap handler (GameManager::AddItemToMarshGas):
// from level 2, no fertilizer, at most five kinds.

}  // namespace ToiletRules
