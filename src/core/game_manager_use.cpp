// GameManager: the item use rule under its game-state name. The rule itself sits with the
// details panel that owns the use buttons.
#include "core/detial.h"
#include "core/game_manager.h"

void GameManager::HandleClickItem(const std::string& id, ItemUseSource itemUseSource,
                                  int useAmount) {
  ::HandleClickItem(id, itemUseSource, useAmount);
}
