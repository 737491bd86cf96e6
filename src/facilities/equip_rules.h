#pragma once
// What worn equipment does, in the player's words: one line per effect an item has, with the
// numbers the battle, dungeon and time rules read from it. Bonuses that grow with the generation
// are shown at the character's current generation.
#include <string>
#include <vector>

#include "data/records.h"

class EquipRules {
 public:
  // The five slots in the order the equipment screen shows them, and their title keys.
  static const std::vector<std::string>& Slots();
  static std::string SlotTitleKey(const std::string& slot);
  // The item worn in a slot, or nullptr.
  static const ItemData* Worn(const std::string& slot);
  // The effect lines of an item worn by a character of `generation`.
  static std::vector<std::string> EffectLines(const ItemData& item, int generation);
};
