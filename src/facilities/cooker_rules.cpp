/*
 * Turns the stacks in the player's cookerData into dishes. CurrentRecipe matches the two materials
 * afresh on each call, and MaxCount and Cook build on it, so no stored match can go stale. Cook
 * finishes its checks before it changes a slot, then moves the stacks and spends the hours last.
 */
#include "facilities/cooker_rules.h"

#include <algorithm>
#include <cmath>

#include "app/localization.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/value_text.h"
#include "facilities/facility_util.h"

namespace CookerRules {

int Level() {
  return GameManager::Instance().GetBuindingLevel(kBuilding);
}

const CookData* CurrentRecipe() {
  const auto& cooker = GameManager::Instance().playerData.cookerData;
  return GlobalFunction::Instance().JudgeCookerCondition(cooker.material1KV.bKey,
                                                         cooker.material2KV.bKey);
}

int MaxCount() {
  if (!CurrentRecipe()) return 0;
  const auto& cooker = GameManager::Instance().playerData.cookerData;
  return std::max(0, std::min(cooker.material1KV.bValue, cooker.material2KV.bValue));
}

int ClampCount(int wanted, int max) {
  if (wanted > max) return max;
  if (wanted <= 0) return 1;
  return wanted;
}

// Each level multiplies the time by 0.8, and a negative level counts as 0: 4 dishes at level 2
// take 4 x 0.5 x 0.64 = 1.28 hours. Cook spends this unrounded figure, while the label shows 1.
float CookHours(int count, int level) {
  return static_cast<float>(count) * kHoursPerDish *
         std::pow(kSpeedMul, static_cast<float>(std::max(0, level)));
}

int LabelHours(int count, int level) {
  return FacilityUtil::FloorTolerant(CookHours(count, level));
}

RuleOutcome Cook(int count) {
  auto& game = GameManager::Instance();
  auto& cooker = game.playerData.cookerData;
  const CookData* recipe = CurrentRecipe();
  if (!recipe) return RuleOutcome::No();
  if (count < 1 || count > MaxCount()) return RuleOutcome::No();
  // A dish of another kind waits: it has to be taken out first.
  if (cooker.finishKV.bKey != "0" && cooker.finishKV.bKey != recipe->itemid) {
    return RuleOutcome::No();
  }
  // An empty slot takes the dish's id with count 0 first, so the addition below serves new and
  // growing stacks alike.
  if (cooker.finishKV.bKey != recipe->itemid) cooker.finishKV = {recipe->itemid, 0};
  cooker.finishKV.bValue += count;
  // The MaxCount check keeps both stacks from going below 0: 5 and 3 with count 3 leave 2 and an
  // empty slot.
  for (auto* slot : {&cooker.material1KV, &cooker.material2KV}) {
    slot->bValue -= count;
    if (slot->bValue <= 0) *slot = {"0", 0};
  }
  game.UseTime(CookHours(count, Level()), {}, Localization::Instance().GetString("cooker_btn"));
  return RuleOutcome::Done();
}

std::vector<const CookData*> FormulaBook() {
  std::vector<const CookData*> out;
  auto& game = GameManager::Instance();
  for (const auto& recipe : DBManager::Instance().GetCookDataArray()) {
    if (valuetext::IsNone(recipe.requireevent) || game.HasEvent(recipe.requireevent)) {
      // Points at the array's own element, so the list holds only while that array is unchanged.
      out.push_back(&recipe);
    }
  }
  return out;
}

std::string FormulaText(const CookData& recipe) {
  auto& gf = GlobalFunction::Instance();
  const ItemData* dish = DBManager::Instance().GetItemData(recipe.itemid);
  if (!dish) return "";  // the lookup logged the missing dish
  std::string text = gf.GetCookDataString(recipe);
  if (valuetext::IsNone(dish->effect)) return text;
  text += "\n[";
  for (const auto& effect : gf.SplitStringBrelkValueFloat(dish->effect)) {
    const std::string name = gf.GetPlayerStateName(effect.bKey);
    const std::string number = FacilityUtil::PlainNumber(effect.bValue);
    // A negative number brings its own minus; only a positive one needs a sign added.
    text += Localization::FormatText(effect.bValue > 0 ? " {0}+{1}" : " {0}{1}", {name, number});
  }
  text += "]";
  return text;
}

}  // namespace CookerRules
