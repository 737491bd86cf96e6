// Plugs the archive manager and the slot screen into the hooks of the rules and the world.
#include "core/game_manager.h"
#include "persistence/archive_manager.h"
#include "persistence/ui_select_archive.h"
#include "world/world_hooks.h"

void InstallPersistenceHooks() {
  auto& world = WorldHooks::Instance();
  world.goOutSaveOn = [] { return ArchiveManager::Instance().GoOutSave(); };
  world.saveGame = [] { ArchiveManager::Instance().SavePlayerData(); };
  // The game-over screen, the restart and the generation change (core) reach the slots here.
  // The start itself is left to the start-up wiring, which calls InitGame once.
  auto& core = GameManager::Instance().hooks;
  core.showSlotScreen = [] { UISelectArchive::Instance().Show(); };
  core.saveGame = [] { ArchiveManager::Instance().SavePlayerData(); };
  core.replaySlot = [] { ArchiveManager::Instance().RestartCurrentSlot(); };
  core.readNewGame = [] { ArchiveManager::Instance().ReadNewGame(); };
  core.clearAndReadSlot = [] {
    auto& archive = ArchiveManager::Instance();
    archive.ClearArchiveItem();
    archive.ReadArchiveItem();
  };
  // "Continue" after a death: the slot as last saved.
  core.reloadSlot = [] {
    if (auto& hide = GameManager::Instance().hooks.hideAllScreens) hide();
    ArchiveManager::Instance().RestoeGameDataV2();
  };
}
