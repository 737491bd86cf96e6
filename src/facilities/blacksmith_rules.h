#pragma once
// The blacksmith met in the towns: he takes an ordinary (not magic) weapon from the bag and,
// once the player has watched a rewarded advert, mends it to new. The checks come first; the
// repair itself only removes the weapon's wear.
#include <string>

#include "facilities/rule_outcome.h"

class BlacksmithRules {
 public:
  // Whether the weapon may go on the blacksmith's cell: a known item of type "weapon" that is not
  // a magic weapon ("blacksmith_weapon_tip" otherwise).
  static RuleOutcome CanTake(const std::string& weaponId);
  // Whether the weapon on the cell can be repaired: it must be worn
  // ("pastor_weapon_cannot_repair" otherwise). An empty cell is refused silently.
  static RuleOutcome CanRepair(const std::string& weaponId);
  // Mends the weapon: its wear is gone and the bag redraws. Refused as CanRepair refuses.
  static RuleOutcome Repair(const std::string& weaponId);
};
