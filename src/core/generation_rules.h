#pragma once
// The rules of the generation altar: what raising a talent costs, whether the bag can pay it,
// and the rebirth itself (pay, raise the talent, start the next life, save).
#include <string>

#include "data/records.h"

namespace GenerationRules {

// The altar's currency, paid from the bag.
inline constexpr const char* kCostItem = "sauronHeart2";

// cost + costinc x the talent's current level.
int Cost(const SkillData& talent);

struct Price {
  int cost = 0;
  std::string needText;       // the requirement, counting the bag only, on one line
  bool conform = false;       // the bag holds enough
  std::string notConformTip;  // why not, when it does not
};
Price PriceOf(const SkillData& talent);

// Raises the talent and starts the next generation, then saves. Returns why not (the
// requirement tip) and changes nothing when the bag cannot pay or `talent` is not a talent.
std::string Rebirth(const SkillData& talent);

}  // namespace GenerationRules
