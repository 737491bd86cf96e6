/*
 * Prices a talent at its current level, checks that price against the bag, and lets the rebirth
 * charge that same figure, so the cost shown and the cost paid come from one calculation.
 */
#include "core/generation_rules.h"

#include "core/game_manager.h"
#include "data/global_function.h"

namespace GenerationRules {

int Cost(const SkillData& talent) {
  return talent.cost + talent.costinc * GameManager::Instance().GetSkillLevel(talent.id);
}

Price PriceOf(const SkillData& talent) {
  Price price;
  price.cost = Cost(talent);
  BrelkCountList need{{kCostItem, price.cost}};
  price.needText = GlobalFunction::Instance().GetRequireItemDesc(
      need, /*bagOnly=*/true, /*needTotalCount=*/false, price.conform, price.notConformTip,
      /*newLine=*/false);
  return price;
}

std::string Rebirth(const SkillData& talent) {
  if (!talent.istalent) return "not a talent: " + talent.id;
  Price price = PriceOf(talent);
  if (!price.conform) return price.notConformTip;
  auto& game = GameManager::Instance();
  game.playerData.generation += 1;
  // The price was taken before the talent rises; asking for it again after AddSkillLevel would
  // give the next level's cost.
  game.UseItem(kCostItem, price.cost, ItemUseSource::Bag);
  game.AddSkillLevel(talent.id, 1);
  game.Generation();
  if (game.hooks.saveGame) game.hooks.saveGame();
  return "";
}

}  // namespace GenerationRules
