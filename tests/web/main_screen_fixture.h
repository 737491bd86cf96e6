/*
 * Gives the main-screen tests small tab-separated tables, a fixture that starts a game on them,
 * and helpers that read the result back. SetUp loads the tables, sets the texts, installs the
 * hooks and registers an opener before it calls NewGame, because bringing the game up already
 * draws the screen and opens the guide. The game, bag and details are singletons reached through
 * Instance(), so a test changes the same state that the screen reads. A test can call NewGame
 * again to start over within one run.
 */
#pragma once
// A game brought up on a handful of items and buildings, with the main screen wired the way the
// start-up wiring does it, English texts for the keys the main screen reads, and a record of the
// sounds played.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/localization.h"
#include "core/bag.h"
#include "core/detial.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "data/db_manager.h"
#include "facilities/ui_building.h"
#include "platform/effects.h"
#include "support/test_context.h"
#include "support/ui_probe.h"

namespace web_test {

// Ends each line with a newline, the last one included, so the rows of a table can be listed
// without separators.
inline std::string Tsv(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// The first row of a table names its columns and the other rows follow that order by position. A
// new column therefore needs a cell at the same place in each row of that table. The Item header
// is one string split over two literals, which the compiler joins to "weapontype".
inline std::map<std::string, std::string> Tables() {
  return {
      {"Item",
       Tsv({
           "id\tname\ttype\teffect\tcanuse\tupgrade\tisdrink\tsound\tdurablerec\tdesc\tequiptype\tw"
           "eapontype\tdurable",
           "axe\tAxe\ttool\t0\tfalse\t0\tfalse\t0\t0\tAn axe.\t0\t0\t10",
           "water\tWater\tfood\tmoist:25\ttrue\t0\ttrue\t0\t0\tClean water.\t0\t0\t0",
           "bread\tBread\tcooked\tfull:30\ttrue\t0\tfalse\t0\t0\tDark bread.\t0\t0\t0",
           "poison\tPoison\tpoizon\thp:-20,san:5\ttrue\t0\ttrue\t0\t0\tBitter.\t0\t0\t0",
           "book\tBook\tspecial\t0\ttrue\tread\tfalse\t0\t0\tA book.\t0\t0\t0",
           "scroll\tScroll\ttool\t0\ttrue\t0\tfalse\t0\t0\tGo home.\t0\t0\t0",
           "durableBall\tRepair kit\ttool\t0\ttrue\t0\tfalse\tpick\tnormal\tMends.\t0\t0\t0",
           "staff\tStaff\tweapon\t0\tfalse\t0\tfalse\t0\t0\tMagic.\t0\tmagic\t10",
           "coat\tCoat\tequip\t0\tfalse\t0\tfalse\t0\t0\tWarm.\tbody\t0\t0",
           "fertilizer\tFertilizer\tart\t0\tfalse\t0\tfalse\t0\t0\tRotted.\t0\t0\t0",
           "stone\tStone\tart\t0\tfalse\t0\tfalse\t0\t0\tA stone.\t0\t0\t0",
       })},
      {"Building", Tsv({
                       "id\tname\tdesc\trequire\ttimeneed\tbuilding\ttip",
                       "build\tBuild\tPlan.\t0\t0\t0\t0",
                       "well\tWell\tWater.\t0\t2\t0\t0",
                       "farm\tFarm\tCrops.\t0\t2\t0\t0",
                       "sleepPlace\tBed\tSleep.\t0\t2\t0\t0",
                   })},
      {"Place", Tsv({"id\tname", "home\tHome"})},
      {"Skill", Tsv({"id\tname", "read\tReading"})},
      {"Tips", Tsv({"id\ttip", "1\tRest well."})},
  };
}

class MainScreenTest : public ContextTest {
 protected:
  // A failed ASSERT here ends SetUp, and gtest then skips the test body, so a broken table shows
  // up as a load summary instead of as odd screen contents.
  void SetUp() override {
    LoadResult loaded = DBManager::Instance().InitDateBaseFromTexts(Tables());
    ASSERT_TRUE(loaded.ok()) << loaded.Summary();
    // {0} and {1} are filled in by position: "Day {0}, {1}" shows as "Day 1, morning" in the
    // season test.
    Localization::Instance().SetTexts({
        {"btn_eat", "Eat"},
        {"btn_drink", "Drink"},
        {"btn_use", "Use"},
        {"btn_equip", "Equip"},
        {"btn_unequip", "Take off"},
        {"btn_use_all", "Use all"},
        {"use_up", "No {0} left."},
        {"no_need_use_item", "No need for {0}."},
        {"durable_cant_use", "Nothing to mend."},
        {"tip_bag_full", "Bag full"},
        {"full_name", "Satiety"},
        {"moist_name", "Hydration"},
        {"hp_name", "Health"},
        {"ps_name", "Stamina"},
        {"san_name", "Sanity"},
        {"temp_name", "Temp"},
        {"season_day", "Day {0}, {1}"},
        {"generation", "[Gen {0}] "},
        {"spring", "Spring"},
        {"time_10", "morning"},
        {"cooked", "Dish"},
        {"tool", "Tool"},
        {"equip", "Equipment"},
        {"equip_body", "Body"},
    });
    // The hooks go in before NewGame, since the first bring-up already has to draw through them.
    InstallMainScreenHooks();
    InstallBuildingListHooks();
    // Records the request instead of opening a screen. The lambda holds this, so it may run only
    // while the fixture lives.
    UICtrl::Instance().SetOpener(
        "quest", [this](const std::string& id) { opened.push_back("quest:" + id); });
    NewGame();
  }

  // The lambda takes events by reference, so it is valid just for the length of this call. Passing
  // "guide" marks the guide as already seen, and the bring-up then leaves it closed.
  void NewGame(std::vector<std::string> events = {}) {
    game().BringUpGame([&events](PlayerData& data) {
      data.eventList = events;
      // Satiety, hydration and the rest start at 100, so food is refused until a test lowers a
      // state first.
      data.playerStateAmountDic = {{"temp", 0.f}, {"full", 100.f}, {"moist", 100.f},
                                   {"hp", 100.f}, {"ps", 100.f},   {"san", 100.f}};
      data.buildingUpdateDic = {{"build", 0}};
      // Three stacks: the equipment test sets the bag size to 3 and then 4 to get a full bag and
      // one with a single free cell.
      data.bagItemCountList = {{"axe", 1}, {"water", 2}, {"bread", 2}};
      auto& gm = GameManager::Instance();
      gm.day = 1;
      gm.hour = 6;
      gm.seasonOffset = 0;
    });
  }

  GameManager& game() { return GameManager::Instance(); }
  PlayerData& data() { return game().playerData; }
  platform::Node& top() { return scene().top(); }

  // Gives 0 both for an item that is absent and for an entry left at zero, so tests need not care
  // which of the two using up a stack leaves behind.
  int BagCount(const std::string& id) {
    for (auto& e : data().bagItemCountList) {
      if (e.bKey == id) return e.bValue;
    }
    return 0;
  }
  int BoxCount(const std::string& id) {
    for (auto& e : data().bigBoxItemCountList) {
      if (e.bKey == id) return e.bValue;
    }
    return 0;
  }
  // The bag cell showing `id`.
  UIItem* BagCell(const std::string& id) {
    // Returns null when no cell shows the item. The cells belong to the bag and go back to a pool
    // when the screens are hidden, so the pointer should not be kept across that.
    for (UIItem* cell : Bag::Instance().itemList) {
      if (cell->id == id) return cell;
    }
    return nullptr;
  }
  // Lines count from 1: the first holds the name or title, the second the description or a message
  // such as "No Bread left."
  std::string Line(int n) {
    return probe::TextOf(top(), "UIRoot/UIMain/Detial/Line" + std::to_string(n));
  }
  // Searches the record from its start, so a sound from an earlier step of the same test counts as
  // well. An effect without a clip reads as an empty name and does not match.
  bool Played(const std::string& clip) {
    for (auto& e : context_.effects().Since(0)) {
      if (e.kind == "sound" && e.data.value("clip", "") == clip) return true;
    }
    return false;
  }

  // Keeps growing over repeated bring-ups; a test clears it before it checks a second one.
  std::vector<std::string> opened;
};

}  // namespace web_test
