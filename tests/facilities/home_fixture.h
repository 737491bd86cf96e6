/*
 * Gives facility tests a base that swaps in a recording audio service, loads a folder of tables,
 * sets the texts and starts a new game. SetUp asks the virtual Tables() for the folder, so a
 * derived fixture changes its data by overriding that, and StartGame can run again once other
 * tables are loaded. Box, Built and SetState write straight into the game's data, past costs, room
 * and hours, so a test prepares its start with them and then acts through rules or screens. Tips
 * and sounds gather in the fixture to be checked afterwards.
 */
#pragma once
// A small home for the facility tests: the fixture tables of tests/fixtures/home, a handful of
// English texts, a running game at home on day 1 of spring with full states, and recorders for
// fly tips and sounds.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/localization.h"
#include "app/sound_manager.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "platform/audio.h"
#include "support/fixture_dir.h"
#include "support/game_fixture_parts.h"
#include "support/game_test.h"

namespace home_test {

using test_support::ReadTables;
using test_support::RecordingAudio;

struct Tip {
  std::string text;
  float seconds;
};

class HomeTest : public GameTest {
 protected:
  void SetUp() override {
    auto audio = std::make_unique<RecordingAudio>();
    // Taken before the move: the context owns the recorder from then on, and audio_ only looks at
    // it.
    audio_ = audio.get();
    context_.SetService<platform::IAudio>(std::move(audio));
    const auto loaded = LoadFixtureTables(Tables());
    InstallWaitingAndGameOverHooks();
    ASSERT_TRUE(loaded);
    Localization::Instance().SetTexts({
        {"tip_not_conform_2", "Not enough {0}"},
        {"tip_bag_full", "Bag full"},
        {"tip_box_full", "Box full"},
        {"tip_no_more_wood", "No more wood"},
        {"btn_ok", "OK"},
        {"btn_cancel", "Cancel"},
        {"back", "Back"},
        {"build", "Build"},
        {"hour", " h"},
        {"hours_value", "{0} h"},
        {"research_opened", "Opened: {0}"},
        {"research_learned", "Learned: {0}"},
        {"get", "Get:"},
        {"cost", "Cost"},
        {"bed_level", "Bed: {0}"},
        {"bed_0", "Straw pile"},
        {"bed_1", "Straw mat"},
        {"bed_2", "Plank bed"},
        {"bed_winter_tip", "Too cold. Research {0}."},
        {"bed_winter_wood_tip", "Burns 1 wood an hour."},
        {"time_sleep", "Sleeping"},
        {"time_building", "Building"},
        {"time_upgrade", "Upgrading"},
        {"finished_item", "Product"},
        {"require", "Needs"},
        {"count", "Count"},
        {"requiretime", "Hours"},
        {"handle", "Start"},
        {"make_studio_tool", "Tools"},
        {"make_studio_weapon", "Weapons"},
        {"make_studio_equip", "Gear"},
        {"ps_name", "Stamina"},
        {"hp_name", "Health"},
        {"san_name", "Sanity"},
        {"full_name", "Satiety"},
        {"moist_name", "Hydration"},
        {"temp_name", "Temperature"},
        {"preview_after", "After: {0}"},
        {"preview_state", "{0} {1}"},
        {"preview_dies", "dies"},
    });
    // The handler holds this fixture by pointer, so it may run only while the fixture lives. It is
    // set before StartGame, so tips shown during the start are recorded as well.
    GlobalFunction::Instance().SetTipHandler([this](const std::string& text, float seconds) {
      tips_.push_back({text, seconds});
    });
    StartGame();
  }

  // The folder of tests/fixtures whose tables the test loads.
  virtual const char* Tables() const { return "home"; }

  // A new game at home: day 1, 06:00, spring, states full, only the build menu.
  void StartGame() {
    auto& game = GameManager::Instance();
    // Tests count on this clock, for example 6 + 8.75 hours after making five torches.
    game.day = 1;
    game.hour = 6;
    game.seasonOffset = 0;
    BringUpNewGame();
  }

  // Appends a new stack even if the box already holds that id, and does not look at the free
  // cells.
  void Box(const std::string& id, int count) { data().bigBoxItemCountList.emplace_back(id, count); }
  // Level 0 already means built, since the tests for a building look for its key; a second call
  // overwrites the level.
  void Built(const std::string& id, int level = 0) { data().buildingUpdateDic[id] = level; }
  void SetState(const std::string& state, float value) {
    data().playerStateAmountDic[state] = value;
  }

  platform::Node* Node(const std::string& path) { return top().Find("UIRoot/" + path); }

  // Lets every waiting screen run out.
  void WaitAll() { loop().Advance(30); }

  const std::vector<std::string>& Sounds() const { return audio_->played; }
  bool Played(const std::string& name) const {
    return std::find(audio_->played.begin(), audio_->played.end(), name) != audio_->played.end();
  }
  std::string LastTip() const { return tips_.empty() ? std::string() : tips_.back().text; }

  RecordingAudio* audio_ = nullptr;
  std::vector<Tip> tips_;
};

}  // namespace home_test
