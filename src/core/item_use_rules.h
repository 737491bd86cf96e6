#pragma once
// Using an item, wherever its use button sits (the details panel, gathering, the pastor, the
// dungeon, the equipment and stone screens): food and drinks change the states they name
// (refused when none of them is below its maximum), repair items mend every worn tool or weapon
// of their kind, a scroll takes the character home from a dungeon, "special" items raise a
// skill, equipment opens the equipment screen. Refusals show their tip and change nothing.
//
// Wearing and taking off equipment (the details panel while the equipment screen is open) are
// here too; the caller redraws the equipment cells when they succeed.
#include <string>

#include "core/game_manager.h"

namespace ItemUseRules {

// Uses `useAmount` of item `id` paid from `source` (food, drinks and repair items always use
// one unit).
void Use(const std::string& id, ItemUseSource source, int useAmount);

enum class WearResult {
  Done,       // worn or taken off
  NoItem,     // no item record, or not equipment
  BagFull,    // taking off: the bag has no room, the item stays worn
  SlotTaken,  // putting on: another item is worn in that slot
  NotInBag,   // putting on: the slot is empty and the bag holds none of the item
};

// Takes `amount` of worn equipment `id` off into the bag and empties its slot.
WearResult TakeOff(const std::string& id, int amount);
// Puts `amount` of equipment `id` on from the bag: a slot that already wears it takes more.
WearResult PutOn(const std::string& id, int amount);

}  // namespace ItemUseRules

// The use rule under the name the screens have always called it by.
inline void HandleClickItem(const std::string& id, ItemUseSource itemUseSource, int useAmount) {
  ItemUseRules::Use(id, itemUseSource, useAmount);
}
