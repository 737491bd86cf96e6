/*
 * Sets up a complete game for the tests of saving and loading. SetUp goes through SetUpWith, which
 * loads the tables, installs the hooks and then hands a scripted random source and an in-memory
 * store to the test context, keeping plain pointers to both. A test fills the game singleton with
 * FillLateGame, takes a GameSnapshot, saves and loads, and compares a second snapshot with the
 * first through ExpectSameGame. The snapshot has to be taken before the game is reset or loaded,
 * because both change the same singleton.
 */
#pragma once
// A game on the shipped tables with an in-memory save store and settings store, scripted random
// draws, a handful of English texts, and recorders for fly tips and the main screen. `LateGame()`
// fills the running game with a state of a long play (every section non-trivial), and
// `ExpectSameGame` compares two games field by field.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "persistence/archive_keys.h"
#include "persistence/archive_manager.h"
#include "persistence/archive_sections.h"
#include "platform/assets.h"
#include "platform/random.h"
#include "platform/save_store.h"
#include "support/game_fixture_parts.h"
#include "support/test_context.h"

namespace persistence_test {

// Returns a new map on each call, so rows that one test appends do not show up in another.
inline std::map<std::string, std::string> ShippedTables() {
  return test_support::ReadTables(platform::AssetDir() / "tables");
}

// Everything the running game keeps, captured for comparison.
struct GameSnapshot {
  int day = 0;
  float hour = 0;
  int seasonOffset = 0;
  std::string curSeason;
  // These live on GameManager and not in PlayerData, so copying the player data alone would miss a
  // load that leaves them stale.
  int bagSize = 0, bigBoxSize = 0, trapSize = 0, cropSize = 0, alcoSize = 0;
  PlayerData data;

  static GameSnapshot Of(const GameManager& g) {
    // The values are matched to the members by position. Keep both in the same order: most of them
    // are ints, and two that changed places would still compile.
    return {g.day,        g.hour,     g.seasonOffset, g.curSeason, g.bagSize,
            g.bigBoxSize, g.trapSize, g.cropSize,     g.alcoSize,  g.playerData};
  }
};

// Uses EXPECT so that one run lists all the differing fields. Amounts are compared exactly,
// without a tolerance, so a state to be compared may carry no more decimals than its sections
// write. A field added to PlayerData goes unnoticed here until it gets a line of its own.
inline void ExpectSameGame(const GameSnapshot& a, const GameSnapshot& b) {
  EXPECT_EQ(a.day, b.day);
  EXPECT_EQ(a.hour, b.hour);
  EXPECT_EQ(a.seasonOffset, b.seasonOffset);
  EXPECT_EQ(a.curSeason, b.curSeason);
  EXPECT_EQ(a.bagSize, b.bagSize);
  EXPECT_EQ(a.bigBoxSize, b.bigBoxSize);
  EXPECT_EQ(a.trapSize, b.trapSize);
  EXPECT_EQ(a.cropSize, b.cropSize);
  EXPECT_EQ(a.alcoSize, b.alcoSize);
  const PlayerData& x = a.data;
  const PlayerData& y = b.data;
  EXPECT_EQ(x.generation, y.generation);
  EXPECT_EQ(x.dungeonDeepsetList, y.dungeonDeepsetList);
  EXPECT_EQ(x.camp, y.camp);
  EXPECT_EQ(x.trampValue, y.trampValue);
  // Here a failure prints the label instead of the two contents.
  EXPECT_TRUE(x.buildingUpdateDic == y.buildingUpdateDic) << "buildings";
  EXPECT_EQ(x.scienceList, y.scienceList);
  EXPECT_EQ(x.eventList, y.eventList);
  EXPECT_EQ(x.placeList, y.placeList);
  // Equal sizes together with the one-way lookup below mean that both games have the same set of
  // places.
  EXPECT_EQ(x.placeDataDic.size(), y.placeDataDic.size());
  for (const auto& [id, place] : x.placeDataDic) {
    auto it = y.placeDataDic.find(id);
    // ASSERT leaves this function, so the end iterator is not dereferenced in the lines below. The
    // calling test carries on.
    ASSERT_NE(it, y.placeDataDic.end()) << "place " << id;
    EXPECT_EQ(place.isNew, it->second.isNew) << id;
    EXPECT_EQ(place.resList, it->second.resList) << id;
    EXPECT_EQ(place.mstList, it->second.mstList) << id;
    EXPECT_EQ(place.thingsList, it->second.thingsList) << id;
  }
  EXPECT_EQ(x.bagItemCountList, y.bagItemCountList);
  EXPECT_EQ(x.bigBoxItemCountList, y.bigBoxItemCountList);
  EXPECT_TRUE(x.playerStateAmountDic == y.playerStateAmountDic) << "player states";
  EXPECT_TRUE(x.skillDic == y.skillDic) << "skills";
  EXPECT_TRUE(x.tradeDic == y.tradeDic) << "trades";
  EXPECT_EQ(x.trapDataList, y.trapDataList);
  EXPECT_EQ(x.cropDataList, y.cropDataList);
  EXPECT_EQ(x.alcoDataList, y.alcoDataList);
  EXPECT_TRUE(x.durableDic == y.durableDic) << "wear";
  EXPECT_TRUE(x.equipDic == y.equipDic) << "equipment";
  EXPECT_TRUE(x.coolDownDic == y.coolDownDic) << "cooldowns";
  EXPECT_EQ(x.wellWaterAmount, y.wellWaterAmount);
  EXPECT_EQ(x.toiletShitAmount, y.toiletShitAmount);
  EXPECT_EQ(x.marshGasTank.thingsList, y.marshGasTank.thingsList);
  EXPECT_EQ(x.marshGasTank.fertilizerCount, y.marshGasTank.fertilizerCount);
  EXPECT_TRUE(x.cookerData == y.cookerData) << "cooker";
  EXPECT_EQ(x.robberData.lastData, y.robberData.lastData);
  EXPECT_EQ(x.robberData.robberMstId, y.robberData.robberMstId);
  EXPECT_TRUE(x.robberData.stoledDic == y.robberData.stoledDic) << "stolen";
  EXPECT_EQ(x.weapon1, y.weapon1);
  EXPECT_EQ(x.weapon2, y.weapon2);
  EXPECT_EQ(x.thiefBoolList, y.thiefBoolList);
  EXPECT_EQ(x.itemHandbookIdList, y.itemHandbookIdList);
  EXPECT_EQ(x.mstHandbookIdList, y.mstHandbookIdList);
  EXPECT_TRUE(x.sevenDayGiftDic == y.sevenDayGiftDic) << "seven-day gift";
}

// A state after a long play: every section holds something, amounts with the decimals their
// sections keep (player states and cooldowns 1, monsters and things 2, resources any).
inline void FillLateGame(GameManager& game) {
  game.day = 87;
  game.hour = 17.3f;
  game.seasonOffset = 2;
  // Taken from GetSeason, as the season after loading a time is, so the two agree for the same
  // day.
  game.curSeason = game.GetSeason(game.day);
  PlayerData& d = game.playerData;
  // Starts from default player data, so nothing an earlier load put there mixes with the state
  // below.
  d = PlayerData{};
  d.generation = 3;
  d.camp = "2";
  d.trampValue = 45;
  d.dungeonDeepsetList = {7, 3, 1, 12, 1, 4};
  // The toilet stands at 3 because the marsh gas tank is not written below level 2, and the tank
  // filled further down would be lost in a round trip.
  for (auto [id, level] : std::initializer_list<std::pair<const char*, int>>{{"build", 0},
                                                                             {"sleepPlace", 2},
                                                                             {"makeTable", 3},
                                                                             {"cooker", 1},
                                                                             {"bigBox", 2},
                                                                             {"well", 1},
                                                                             {"scienceTable", 2},
                                                                             {"trap", 1},
                                                                             {"farm", 1},
                                                                             {"toilet", 3},
                                                                             {"alco", 1}}) {
    d.buildingUpdateDic[id] = level;
  }
  d.scienceList = {"survey", "bag1", "bag2", "farm1", "alco1", "trapSize1", "collect1"};
  // "tramp" must stay out of this list: it would mark that story as over, and the trampValue of 45
  // would no longer be written.
  d.eventList = {"campSmoke", "oldCook", "trapperMara", "stone", "stoneScroll3"};
  d.placeList = {"camp", "forest", "lake", "town"};
  d.placeDataDic["camp"] = {"old",
                            {{"campBranches", 3.14159f}, {"campStones", 0.1f}},
                            {{"rabbit", 2.25f}, {"snake", 0.5f}},
                            {{"wood", 4}, {"rope", 1.75f}}};
  // The three places from here on leave out one, two and all three of the lists, so empty fields
  // between the separators are covered too.
  d.placeDataDic["forest"] = {"old", {{"forestTrees", 17.0625f}}, {}, {{"wheat", 2}}};
  d.placeDataDic["lake"] = {"new", {}, {{"wolf", 1}}, {}};
  d.placeDataDic["town"] = {"old", {}, {}, {}};
  // Wood appears twice on purpose for the comparison: the stacks of 20 and 7 have to come back
  // separately and in this order, not as 27.
  d.bagItemCountList = {{"axe", 1}, {"wood", 20}, {"bread", 3}, {"wood", 7}, {"ironSword", 1}};
  d.bigBoxItemCountList = {{"stone", 40}, {"fur", 5}, {"fertilizer", 2}};
  // A negative temperature belongs to the state, so the sign has to survive the text.
  d.playerStateAmountDic = {{"temp", -3.5f}, {"full", 62.5f}, {"moist", 48},
                            {"hp", 99.9f},   {"ps", 12.1f},   {"san", 70}};
  d.skillDic = {{"physique", 2}, {"fighter", 1}};
  // Amounts are above zero, since a trade at zero is not written and would be missing after
  // loading.
  d.tradeDic = {{"wood", 24}, {"part", 5}};
  d.trapDataList = {{"1", 2}, {"3", 0}, {"2", 1}};
  d.cropDataList = {{"4", 30}, {"1", 0}};
  d.alcoDataList = {{"2", 12}};
  d.durableDic = {{"axe", 14}, {"ironSword", 3}};
  d.equipDic["weapon"] = {"ironSword", 1};
  d.equipDic["hat"] = {"furHat", 1};
  // Unlike a trade, a cooldown at zero is written and has to come back as an entry.
  d.coolDownDic = {{"shit", 2.5f}, {"shower", 0}, {"pray", 11.2f}};
  d.wellWaterAmount = 6;
  d.toiletShitAmount = 4;
  d.marshGasTank.fertilizerCount = 3;
  // The repeated entry checks that the tank's contents keep their order and are not summed.
  // Fertilizer has its own count and does not belong in this list.
  d.marshGasTank.thingsList = {{"shit", 2}, {"grass", 5}, {"shit", 1}};
  d.cookerData.material1KV = {"meat", 2};
  // The form of an empty cooker slot, written as "0:0".
  d.cookerData.material2KV = {"0", 0};
  d.cookerData.finishKV = {"roastMeat", 1};
  d.cookerData.learnedList = {"1", "3", "7"};
  d.robberData.lastData = 80;
  d.robberData.robberMstId = "bear";
  d.robberData.stoledDic = {{"wood", 10}, {"fur", 2}};
  d.weapon1 = "ironSword";
  d.weapon2 = PlayerData::kNoWeapon;
  d.thiefBoolList = {true, false, true};
  d.itemHandbookIdList = {"axe", "water", "bread", "wood", "ironSword", "fertilizer"};
  d.mstHandbookIdList = {"rabbit", "wolf", "bear"};
  // The text of the whole game does not carry these claims, so a test that goes through that text
  // has to clear them in its snapshot before comparing.
  d.sevenDayGiftDic.Set(1, BrelkDate(20, 12, 2026));
  d.sevenDayGiftDic.Set(2, BrelkDate(21, 12, 2026));
  // Comes last, when the player data is complete, so that the sizes on GameManager belong to this
  // state.
  game.InitAllSizes();
}

// A derived fixture that overrides SetUp must call the base version, or SetUpWith with its own
// rows, before touching the game. Without that there are no tables, and random_ and store_ are
// null.
class PersistenceTest : public ContextTest {
 protected:
  void SetUp() override { SetUpWith({}); }

  // Loads the shipped tables, with `extraRows` appended to theirs.
  void SetUpWith(const std::map<std::string, std::string>& extraRows) {
    auto tables = ShippedTables();
    for (const auto& [table, rows] : extraRows) {
      std::string& text = tables[table];
      // A table whose text does not end in a newline would otherwise have its last row run
      // together with the first extra one. A table name not yet in the map starts out empty and
      // needs no separator.
      if (!text.empty() && text.back() != '\n') text += '\n';
      text += rows;
    }
    auto loaded = DBManager::Instance().InitDateBaseFromTexts(tables);
    InstallWaitingAndGameOverHooks();
    InstallPersistenceHooks();  // the slot screen
    // When the tables do not load, this returns before the random source and the store are
    // installed, and gtest skips the test body.
    ASSERT_TRUE(loaded.ok()) << loaded.Summary();
    auto random = std::make_unique<platform::ScriptedRandom>();
    // The pointer is taken before the move, because afterwards the unique_ptr is empty and the
    // context owns the object. The store below is handled the same way.
    random_ = random.get();
    context_.SetRandom(std::move(random));
    auto store = std::make_unique<platform::MemorySaveStore>();
    store_ = store.get();
    // Registered under the interface type, while store_ keeps the concrete type for the tests.
    context_.SetService<platform::ISaveStore>(std::move(store));
    Localization::Instance().SetTexts({
        {"archive_null", "Empty slot"},
        {"game_save_tip", "Game saved"},
        {"archive_list_rebuilt", "The list of save slots was rebuilt."},
        {"save_backup_ask", "Saves were lost ({0} then, {1} now). Put the copy back?"},
        {"save_backup_done", "The copy was put back; the other file is kept as {0}."},
        {"save_backup_failed", "The copy could not be put back: {0}"},
        {"season_day", "Day {0}, {1}"},
        {"generation", "[Gen {0}]"},
        {"setting_more", "More games"},
        {"setting_rate", "Rate us"},
        {"setting_qq", "Join community"},
        {"btn_ok", "OK"},
        {"btn_cancel", "Cancel"},
    });
    // Tips are collected in the order they are raised, together with their duration.
    GlobalFunction::Instance().SetTipHandler([this](const std::string& text, float seconds) {
      tips_.push_back({text, seconds});
    });
    game().hooks.showMainScreen = [this] { ++mainScreenShown_; };
  }

  GameManager& game() { return GameManager::Instance(); }
  PlayerData& data() { return GameManager::Instance().playerData; }
  ArchiveManager& archive() { return ArchiveManager::Instance(); }
  platform::ISettingsStore& settings() { return context_.settings(); }

  // The text stored under a section key pattern of `slot`.
  std::optional<std::string> Stored(int slot, const std::string& pattern,
                                    const std::string& place = "") {
    // The slot number is used twice: in the name of the store file, such as "archive1" for slot 1,
    // and in the key built from the pattern.
    std::string s = std::to_string(slot);
    return store_->Reader("archive" + s).TryReadText(archivekeys::Format(pattern, s, place));
  }

  struct Tip {
    std::string text;
    float seconds;
  };
  // Neither pointer owns its object. They stay valid as long as the context keeps the service it
  // was given.
  platform::ScriptedRandom* random_ = nullptr;
  platform::MemorySaveStore* store_ = nullptr;
  std::vector<Tip> tips_;
  // Starts at 0 for each test, because gtest builds a new fixture object every time.
  int mainScreenShown_ = 0;
};

}  // namespace persistence_test
