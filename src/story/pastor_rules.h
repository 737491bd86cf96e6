#pragma once
// The pastor repairs a magic weapon or heals the player fully, each in exchange for watching a
// rewarded advertisement. The screen asks for the advertisement; these are the rules that run
// when it grants its reward.
#include <string>

namespace PastorRules {

inline constexpr const char* kMagicTable = "magicTable";

// Whether `itemId` names a magic weapon.
bool IsMagicWeapon(const std::string& itemId);
// Whether the weapon has wear to repair.
bool NeedsRepair(const std::string& itemId);
// The weapon is as new: its wear entry goes, and the bag is told.
void Repair(const std::string& itemId);
// Health rises by its maximum.
void HealFully();
// The pastor speaks differently to one who owns a magic table.
bool HasMagicTable();

}  // namespace PastorRules
