#pragma once
// The tramp begs for food. What is given adds up over visits (PlayerData.trampValue); once the
// total reaches 50 value points the tramp shows the way to the place "town". A gift that stays
// below that earns a little sanity, as much as the tramp's thanks say.
#include <string>

#include "core/ordered_dic.h"

namespace TrampRules {

inline constexpr int kWayValue = 50;
inline constexpr const char* kTown = "town";

struct Offer {
  int value = 0;            // worth of the food offered
  bool noFood = true;       // nothing offered is food
  bool reachesWay = false;  // with the saved total it reaches kWayValue
};
// Worth of the food and cooked things in `grid` (a drink counts half, rounded down per stack),
// measured against `savedTotal`.
Offer CheckValue(const OrderedDic<std::string, int>& grid, int savedTotal);
// The offer is handed over: the saved total becomes `savedTotal` + `value`.
void Give(int savedTotal, int value);
int SavedTotal();
bool WayShown(int total);
// The way to town is shown: the place opens and `eventId` is done.
void ShowWay(const std::string& eventId);
// The sanity the small thanks gives for food worth `value`: value / 5, rounded up.
int SmallThanks(int value);
void GiveSmallThanks(int san);

}  // namespace TrampRules
