#pragma once
// A running game on the small tables of tests/fixtures/core: a fresh context, the database
// loaded, scripted random draws, and a character as a new game leaves it (day 1, 06:00, spring,
// temperature 0 and the other five states at 100, base capacities).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/event_manager.h"
#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "data/db_manager.h"
#include "platform/random.h"
#include "support/fixture_dir.h"
#include "support/test_context.h"

class CoreTest : public ContextTest {
 protected:
  void SetUp() override {
    LoadResult loaded =
        DBManager::Instance().InitDateBase(std::string(SEASONS_TEST_FIXTURES) + "/core");
    InstallWaitingAndGameOverHooks();
    ASSERT_TRUE(loaded.ok()) << loaded.Summary();
    auto scripted = std::make_unique<platform::ScriptedRandom>();
    random_ = scripted.get();
    context_.SetRandom(std::move(scripted));
    NewGame();
  }

  // The states and clock of a game just started (what the save sections give a new game).
  void NewGame() {
    auto& gm = game();
    gm.BringUpGame([&](PlayerData& data) {
      data.playerStateAmountDic = {{"temp", 0.f}, {"full", 100.f}, {"moist", 100.f},
                                   {"hp", 100.f}, {"ps", 100.f},   {"san", 100.f}};
      data.dungeonDeepsetList = {1, 1, 1, 1, 1, 1};
      data.thiefBoolList = {false, false, false};
      gm.day = 1;
      gm.hour = 6;
      gm.seasonOffset = 0;
    });
  }

  GameManager& game() { return GameManager::Instance(); }
  PlayerData& data() { return GameManager::Instance().playerData; }
  float State(const std::string& key) { return data().playerStateAmountDic.at(key); }
  void SetState(const std::string& key, float v) { data().playerStateAmountDic[key] = v; }

  // Counts pushes of one bus event while the test runs.
  struct EventCounter {
    int count = 0;
    void On(const void*, const BrelkEvent::Event&) { ++count; }
  };
  void Listen(const std::string& name, EventCounter& counter) {
    BrelkEvent::EventManager::Instance().Register(
        name, BrelkEvent::EventHandler::Of(&counter, &EventCounter::On));
  }

  platform::ScriptedRandom* random_ = nullptr;
};
