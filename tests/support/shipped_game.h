#pragma once
// A game on the shipped tables and language files, brought up as the start-up brings it up: the
// assets prepared, the saves in memory, English texts; `StartGame` then opens the first slot and
// lands on the home screen, as a player's first tap does.
#include <gtest/gtest.h>

#include <memory>

#include "app/localization.h"
#include "bootstrap/game_bootstrap.h"
#include "platform/save_store.h"
#include "support/test_context.h"
#include "support/ui_probe.h"

class ShippedGameTest : public ContextTest {
 protected:
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(GameBootstrap::Prepare(&problem)) << problem;
    context_.SetService<platform::ISaveStore>(std::make_unique<platform::MemorySaveStore>());
    Localization::Instance().SetLanguage(SystemLanguage::English);
  }
  // The slot screen, then the first slot: a new game on the home screen.
  void StartGame() {
    GameBootstrap::StartGame();
    ASSERT_TRUE(probe::Press(scene().top(), "UIRoot/UISelectArchive/List/UISelectArchiveItem0"));
    ASSERT_TRUE(probe::IsShown(scene().top(), "UIRoot/UIMain"));
  }
};
