/*
 * Compares the altar with the fixed order of stones and records a finished altar or seal as events
 * in GameManager, keeping no state of its own.
 */
#include "story/stone_rules.h"

#include "core/game_manager.h"

namespace StoneRules {

int FirstWrongPoint(const Altar& altar) {
  for (int i = 0; i < kPoints; ++i) {
    // The texts are compared, so a free point ("") counts as wrong too: with points 0 and 1 right
    // and 2 free, the result is 2.
    if (altar[static_cast<size_t>(i)] != kStones[static_cast<size_t>(i)]) return i;
  }
  return -1;
}

void CompleteAltar() {
  auto& game = GameManager::Instance();
  game.AddEvent(kAltarQuest);
  game.AddEvent(kScrollQuest);
}

bool IsHeart(const std::string& itemId) {
  return itemId == kHeart;
}

bool IsSealed() {
  return GameManager::Instance().HasEvent(kSealQuest);
}

std::string SealHeart(const std::string& itemId, int amount) {
  if (!IsHeart(itemId)) return "only " + std::string(kHeart) + " can be sealed, not " + itemId;
  auto& game = GameManager::Instance();
  if (amount < 1 || !game.CheckItem(itemId, amount, true)) return "the hearts are not in the bag";
  // The checks above come before both changes, so a refusal records no event and takes no hearts.
  game.AddEvent(kSealQuest);
  game.UseItem(itemId, amount, ItemUseSource::Bag);
  return "";
}

}  // namespace StoneRules
