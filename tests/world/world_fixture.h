#pragma once
// A small world for the place tests: the tables of tests/fixtures/world, the English texts the
// place screens use, a game at home on day 1 of spring (06:00, states full), a fixed device date,
// scripted random draws, and recorders for fly tips and sounds.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/localization.h"
#include "app/ui_manager.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "support/fixture_dir.h"
#include "support/game_fixture_parts.h"
#include "support/game_test.h"
#include "world/world_hooks.h"

namespace world_test {

using test_support::ReadTables;
using test_support::RecordingAudio;

class WorldTest : public GameTest {
 protected:
  void SetUp() override {
    auto audio = std::make_unique<RecordingAudio>();
    // The pointer is taken before the move, which leaves the unique_ptr empty; the same holds for
    // the other two services.
    audio_ = audio.get();
    context_.SetService<platform::IAudio>(std::move(audio));
    auto scripted = std::make_unique<platform::ScriptedRandom>();
    random_ = scripted.get();
    context_.SetRandom(std::move(scripted));
    auto clock = std::make_unique<platform::FixedClock>();
    clock_ = clock.get();
    context_.SetClock(std::move(clock));
    // Needs clock_, so it follows the clock's creation. This is a day on which the dated events of
    // the test tables do not appear.
    SetDate(2026, 3, 10);
    // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test runs on
    // missing tables.
    ASSERT_TRUE(LoadFixtureTables("world"));
    Localization::Instance().SetTexts({
        {"place", "Place"},
        {"resource", "Resource"},
        {"requiretime", "Hours"},
        {"total", "Left"},
        {"grow", "Regrowth"},
        {"get", "Gain"},
        {"require", "Needs"},
        {"gohome", "Go home"},
        {"back", "Back"},
        {"getall", "Take all"},
        {"place_new", "new"},
        {"hours_value", "{0} h"},
        {"time_on_my_way", "On my way"},
        {"time_normal", "{0}..."},
        {"tip_total_count_not", "Nothing left here"},
        {"no_mst_tip", "Nothing to hunt"},
        {"tip_not_conform_2", "Not enough {0}"},
        {"tip_give_up_things", "Leave the items behind?"},
        {"tip_bag_full", "Bag full"},
        {"btn_ok", "OK"},
        {"btn_cancel", "Cancel"},
        {"ps_name", "Stamina"},
        {"hp_name", "Health"},
        {"full_name", "Satiety"},
        {"moist_name", "Hydration"},
        {"san_name", "Sanity"},
        {"temp_name", "Temperature"},
        {"preview_after", "After: {0}"},
        {"preview_state", "{0} {1}"},
        {"preview_dies", "dies"},
        {"hold_stop_state", "Stopped: {0} would fall to 0."},
        {"hold_hint", "Hold to repeat"},
        {"speed_desc_0", "None"},
        {"speed_desc_0_1", "Very slow"},
        {"speed_desc_0_5", "Fairly fast"},
        {"speed_desc_1", "Fast"},
        {"speed_desc_11", "Very fast"},
        {"speed_desc_full", "Full stand"},
        {"dungeon_sky", "Sky"},
        {"dungeon_fire", "Fire"},
        {"dungeon_water", "Water"},
        {"dungeon_deep", "Deep"},
        {"dungeon_soul", "Soul"},
        {"dungeon_dark", "Dark"},
    });
    // The UI manager takes the tip display when it is made: make it first, then listen.
    UIManager::Instance();
    // The handler captures this fixture, so every SetUp must set it again; otherwise tips would go
    // to a fixture that is gone.
    GlobalFunction::Instance().SetTipHandler(
        [this](const std::string& text, float) { tips_.push_back(text); });
    // Installed before a test body runs, so a test can then replace single hooks with its own.
    InstallWorldHooks();
    StartGame();
  }

  // A new game at home: day 1, 06:00, spring, states full, nothing open yet.
  void StartGame() {
    auto& gm = GameManager::Instance();
    // The game manager is shared by all tests and keeps its values, so the calendar is put back
    // before the new game. A test may call StartGame again between cases; recorded tips and sounds
    // stay.
    gm.day = 1;
    gm.hour = 6;
    gm.seasonOffset = 0;
    BringUpNewGame();
  }

  void SetDate(int year, int month, int day) {
    // The time is fixed at noon, so only the date differs between tests.
    clock_->SetLocal(platform::LocalDateTime{year, month, day, 12, 0, 0});
  }

  // Returns a reference, so tests can replace whole lists or single amounts in place.
  PlayerPlaceData& Contents(const std::string& placeId) { return data().placeDataDic[placeId]; }
  float Amount(const BrelkWeightList& list, const std::string& id) {
    int at = GlobalFunction::BrelkValueListIndex(id, list);
    // The -1 marks an id that is not in the list, which is different from an entry at 0.
    return at < 0 ? -1.f : list[at].bValue;
  }
  float State(const std::string& id) { return data().playerStateAmountDic[id]; }
  // Sets the value without announcing it; screens that are open keep what they computed before.
  void SetState(const std::string& id, float v) { data().playerStateAmountDic[id] = v; }
  void Equip(const std::string& slot, const std::string& id) {
    data().equipDic[slot] = BrelkValue<std::string, int>(id, 1);
  }
  void Learn(const std::string& scienceId) { data().scienceList.push_back(scienceId); }

  // Lets every waiting screen run out.
  void WaitAll() { loop().Advance(60); }

  bool Played(const std::string& name) const {
    // Searches everything since SetUp or the last ClearSounds, without regard to order or number.
    return std::find(audio_->played.begin(), audio_->played.end(), name) != audio_->played.end();
  }
  void ClearSounds() { audio_->played.clear(); }
  // Gives an empty text when no tip came, so a comparison fails plainly and back() is not called
  // on an empty vector.
  std::string LastTip() const { return tips_.empty() ? std::string() : tips_.back(); }

  // Not owned: the context holds these three objects, and the pointers are valid only as long as
  // it keeps them.
  RecordingAudio* audio_ = nullptr;
  platform::ScriptedRandom* random_ = nullptr;
  platform::FixedClock* clock_ = nullptr;
  std::vector<std::string> tips_;
};

}  // namespace world_test
