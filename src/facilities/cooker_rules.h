#pragma once
// The cooker: two material slots and a dish slot that belong to the cooker and stay between
// visits, recipes matched from the two materials, the number of dishes and the hours they take,
// and the formula book. Stacks move into and out of the slots through the item cells' tap handler
// (core/ui_item.h); everything else the cooker screen does goes through these rules.
#include <string>
#include <vector>

#include "data/records.h"
#include "facilities/rule_outcome.h"

namespace CookerRules {

inline constexpr const char* kBuilding = "cooker";
// Hours per dish at level 0, and the factor each cooker level applies.
inline constexpr float kHoursPerDish = 0.5f;
inline constexpr float kSpeedMul = 0.8f;

int Level();
// The recipe the two material slots make, or nullptr (the same item twice never matches).
const CookData* CurrentRecipe();
// How many dishes the materials allow: the smaller of the two stacks (0 without a recipe).
int MaxCount();
// A wanted count brought into range: above the maximum it becomes the maximum; 0 or less, 1.
int ClampCount(int wanted, int max);
// Hours `count` dishes take at cooker level `level` (not rounded).
float CookHours(int count, int level);
// The whole hours the time label shows (the hours rounded down).
int LabelHours(int count, int level);

// Cooks `count` dishes of the current recipe: the dish slot gains them, each material slot loses
// `count` (an emptied slot becomes "0"), and the hours pass. Refused without a recipe, with a
// count the materials do not cover, or while a dish of another kind waits in the dish slot.
RuleOutcome Cook(int count);

// The recipes the formula book lists, in table order: those unlocked by nothing or by an event
// that happened.
std::vector<const CookData*> FormulaBook();
// A formula entry's text: the coloured dish and ingredients, then the dish's effects in square
// brackets. Empty when the dish item does not exist.
std::string FormulaText(const CookData& recipe);

}  // namespace CookerRules
