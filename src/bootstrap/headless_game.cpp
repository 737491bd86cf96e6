/*
 * Sets a game up in a fixed order: first the context with its clock, language and save store, then
 * the tables, the managers and the hooks, and last a new archive in slot 0.
 */
#include "bootstrap/headless_game.h"

#include "app/localization.h"
#include "app/sound_manager.h"
#include "app/ui_manager.h"
#include "bootstrap/game_bootstrap.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "persistence/archive_manager.h"
#include "platform/clock.h"
#include "platform/save_store.h"

namespace GameBootstrap {

std::unique_ptr<platform::AppContext> StartHeadlessGame(uint64_t seed, std::string* problem) {
  auto context =
      std::make_unique<platform::AppContext>(platform::AppContext::Options{true, seed, true});
  context->SetClock(std::make_unique<platform::FixedClock>(
      1798070400, platform::LocalDateTime{2026, 12, 23, 12, 0, 0}));
  context->config()["language"] = "English";
  // The memory store goes in before the archive calls further down, so it is already the context's
  // store when slot 0 is created.
  context->SetService<platform::ISaveStore>(std::make_unique<platform::MemorySaveStore>());
  LoadResult loaded = DBManager::Instance().InitDateBase();
  if (!loaded.ok()) {
    if (problem) *problem = "the tables do not load:\n" + loaded.Summary();
    // Returning here destroys the context as well, so after a failed start the caller has nothing
    // to clean up.
    return nullptr;
  }
  Localization::Instance().SetLanguage(SystemLanguage::English);
  UIManager::Instance();
  SoundManager::Instance();
  GameManager::Instance();
  InstallHooks();
  ArchiveManager& archive = ArchiveManager::Instance();
  archive.Init();
  archive.CreateArchiveRoot();
  archive.curArchiveId = 0;
  archive.CreateNewArchiveItem(0);
  archive.RestoeGameDataV2();
  return context;
}

}  // namespace GameBootstrap
