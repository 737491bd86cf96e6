// GameManager: the item use rule under its game-state name (core/item_use_rules.h).
#include "core/game_manager.h"
#include "core/item_use_rules.h"

void GameManager::HandleClickItem(const std::string& id, ItemUseSource itemUseSource,
                                  int useAmount) {
  ItemUseRules::Use(id, itemUseSource, useAmount);
}
