/*
 * Prices offered food and keeps the running total that opens the way to town. CheckValue only
 * measures; storing and rewarding are left to Give, ShowWay and GiveSmallThanks.
 */
#include "story/tramp_rules.h"

#include <climits>
#include <cstdint>

#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"

namespace TrampRules {

Offer CheckValue(const OrderedDic<std::string, int>& grid, int savedTotal) {
  auto& db = DBManager::Instance();
  auto& gf = GlobalFunction::Instance();
  // The sum runs in 64 bits and is cut to INT_MAX at the end, so large stacks do not wrap. Halving
  // is per stack: 3 drinks worth 5 give 15 / 2 = 7.
  int64_t value = 0;
  Offer offer;
  for (const auto& [id, count] : grid) {
    const ItemData* item = db.GetItemData(id);
    if (!item || (item->type != "food" && item->type != "cooked")) continue;
    offer.noFood = false;
    const int64_t worth = static_cast<int64_t>(count) * gf.GetValue(id);
    value += item->isdrink ? worth / 2 : worth;  // worth is never negative: halves round down
  }
  offer.value = static_cast<int>(std::min<int64_t>(value, INT_MAX));
  // Reaching the limit exactly is enough: 30 offered on top of 20 saved makes 50 and shows the
  // way.
  offer.reachesWay = static_cast<int64_t>(offer.value) + savedTotal >= kWayValue;
  return offer;
}

void Give(int savedTotal, int value) {
  const int64_t total = static_cast<int64_t>(savedTotal) + value;
  GameManager::Instance().playerData.trampValue =
      static_cast<int>(std::min<int64_t>(total, INT_MAX));
}

int SavedTotal() {
  return GameManager::Instance().playerData.trampValue;
}

bool WayShown(int total) {
  return total >= kWayValue;
}

void ShowWay(const std::string& eventId) {
  auto& game = GameManager::Instance();
  game.AddNewPlace(kTown);
  game.AddEvent(eventId);
}

int SmallThanks(int value) {
  // Adding 4 before the division rounds up: 1 to 5 give 1, 6 gives 2.
  return value <= 0 ? 0 : (value + 4) / 5;
}

void GiveSmallThanks(int san) {
  if (san > 0) GameManager::Instance().PlayerStateChange("san", static_cast<float>(san), false);
}

}  // namespace TrampRules
