#pragma once
// A game for screen and rule tests, on a fresh context (ContextTest): what nearly every fixture
// does to bring one up (tables from texts or a fixture folder, recorded fly tips, a new game with
// the fields a new game has) and the helpers every screen test reaches for (press, read, count
// the bag and the box). A fixture derives from it and adds its own tables, texts and screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "support/fixture_dir.h"
#include "support/game_fixture_parts.h"
#include "support/test_context.h"
#include "support/ui_probe.h"

class GameTest : public ContextTest {
 protected:
  // Loads the tables (table name -> TSV text); a problem fails the test (wrap the call in
  // ASSERT_TRUE).
  static ::testing::AssertionResult LoadTables(const std::map<std::string, std::string>& tables) {
    LoadResult result = DBManager::Instance().InitDateBaseFromTexts(tables);
    if (!result.ok()) return ::testing::AssertionFailure() << result.Summary();
    return ::testing::AssertionSuccess();
  }
  // The tables of tests/fixtures/<folder>.
  static ::testing::AssertionResult LoadFixtureTables(const std::string& folder) {
    return LoadTables(
        test_support::ReadTables(std::filesystem::path(SEASONS_TEST_FIXTURES) / folder));
  }

  // Every fly tip from now on goes to `tips`.
  void RecordTips() {
    GlobalFunction::Instance().SetTipHandler(
        [this](const std::string& text, float) { tips.push_back(text); });
  }

  // What a new game holds before anything happened: the home at level 0, every dungeon at its
  // first floor, no thief story, every state full but a neutral temperature.
  static void NewGameData(PlayerData& data) {
    data.buildingUpdateDic["build"] = 0;
    data.playerStateAmountDic = {{"temp", 0.f}, {"full", 100.f}, {"moist", 100.f},
                                 {"hp", 100.f}, {"ps", 100.f},   {"san", 100.f}};
    data.dungeonDeepsetList.assign(6, 1);
    data.thiefBoolList.assign(3, false);
  }
  // Brings a new game up through BringUpGame, as a new slot does; `adjust` changes the data
  // before the game reads it.
  void BringUpNewGame(const std::function<void(PlayerData&)>& adjust = {}) {
    game().BringUpGame([&](PlayerData& data) {
      NewGameData(data);
      if (adjust) adjust(data);
    });
  }

  GameManager& game() { return GameManager::Instance(); }
  PlayerData& data() { return GameManager::Instance().playerData; }

  // The bag and the box: put a stack in the bag, count what the bag or the box holds.
  void Bag(const std::string& id, int count) { data().bagItemCountList.emplace_back(id, count); }
  int BagCount(const std::string& id) { return game().GetItemCount(id, true); }
  int BoxCount(const std::string& id) {
    return game().GetItemCount(id, false) - game().GetItemCount(id, true);
  }
  // Taps a bag stack the way the bag grid's cell would.
  void TapBagStack(const std::string& id) {
    UIItem* cell = UICtrl::Instance().GetUIItem();
    cell->Init(id, BagCount(id), ItemBelong::Bag, false);
    cell->OnTap();
    UICtrl::Instance().Recycle(cell->node());
  }

  // Screens, by their path below UIRoot.
  platform::Node& top() { return scene().top(); }
  ::testing::AssertionResult Press(const std::string& path) {
    return probe::Press(top(), "UIRoot/" + path);
  }
  std::string TextOf(const std::string& path) { return probe::TextOf(top(), "UIRoot/" + path); }
  bool IsShown(const std::string& path) { return probe::IsShown(top(), "UIRoot/" + path); }

  std::vector<std::string> tips;
};
