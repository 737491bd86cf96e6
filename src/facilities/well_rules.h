#pragma once
// The well ("well") fills every day, winter too (the day change of GameManager adds the water);
// the player draws all of it into the bag at once, except in winter, when it is frozen.
namespace WellRules {

inline constexpr const char* kBuilding = "well";

int Level();
// Water added per day: (well level + 3) x ("manage" level + 1).
int DailyFill();
bool IsFrozen();
// The water is drawn by tapping the well's water cell (the item cells' tap handler).

}  // namespace WellRules
