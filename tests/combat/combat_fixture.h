#pragma once
// A small world for the dungeon and battle tests: the tables of tests/fixtures/combat (weapons
// with every special field, a few monsters, two dungeon types with rows and one without), the
// game's English texts, a new game at the dungeon gate with full states, scripted random draws,
// and recorders for fly tips and sounds. The combat screens are installed as in the game.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/localization.h"
#include "app/ui_manager.h"
#include "combat/battle_manager.h"
#include "combat/combat_hooks.h"
#include "combat/combat_install.h"
#include "combat/dungeon_manager.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "support/fixture_dir.h"
#include "support/game_fixture_parts.h"
#include "support/game_test.h"
#include "world/world_hooks.h"

namespace combat_test {

class CombatTest : public GameTest {
 protected:
  void SetUp() override {
    auto audio = std::make_unique<test_support::RecordingAudio>();
    audio_ = audio.get();
    context_.SetService<platform::IAudio>(std::move(audio));
    auto scripted = std::make_unique<platform::ScriptedRandom>(7);
    random_ = scripted.get();
    context_.SetRandom(std::move(scripted));
    auto clock = std::make_unique<platform::FixedClock>();
    clock->SetLocal(platform::LocalDateTime{2026, 3, 10, 12, 0, 0});
    context_.SetClock(std::move(clock));
    const auto loaded = LoadFixtureTables("combat");
    InstallWaitingAndGameOverHooks();
    ASSERT_TRUE(loaded);
    std::ifstream in(std::filesystem::path(SEASONS_TEST_FIXTURES) / ".." / ".." / "assets" /
                     "lang" / "English.txt");
    std::stringstream text;
    text << in.rdbuf();
    Localization::Instance().SetTexts(ParseLanguageFile(text.str()).entries);
    UIManager::Instance();
    GlobalFunction::Instance().SetTipHandler(
        [this](const std::string& t, float) { tips_.push_back(t); });
    InstallWorldHooks();
    InstallCombat();
    StartGame();
  }

  void StartGame() {
    auto& gm = GameManager::Instance();
    gm.day = 1;
    gm.hour = 6;
    BringUpNewGame();
    gm.curPlaceId = "dunguen";
  }

  BattleManager& battle() { return BattleManager::Instance(); }
  DungeonManager& dungeon() { return DungeonManager::Instance(); }

  void Bag(const std::string& id, int count) { game().AddItem(id, count, true); }
  float State(const std::string& id) { return data().playerStateAmountDic[id]; }
  void SetState(const std::string& id, float v) { data().playerStateAmountDic[id] = v; }
  void Equip(const std::string& slot, const std::string& id) {
    data().equipDic[slot] = BrelkValue<std::string, int>(id, 1);
  }
  void Skill(const std::string& id, int level) { data().skillDic[id] = level; }
  void Draws(std::initializer_list<float> values) {
    for (float v : values) random_->PushValue(v);
  }

  // A monster of the fixture, with prefixes, ready to fight.
  MonsterData Monster(const std::string& id, std::vector<std::string> prefixes = {}) {
    const MstData* mst = DBManager::Instance().GetMstData(id);
    // EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value. An
    // unknown id fails the test and yields a default monster, so no null pointer is read.
    EXPECT_NE(mst, nullptr) << id;
    MonsterData m = mst ? MonsterData(*mst) : MonsterData{};
    m.prefixList = std::move(prefixes);
    return m;
  }
  void Fight(MonsterData m, BattleManager::EndAction onEnd = {}) {
    battle().StartBattle(std::move(m), std::move(onEnd));
  }

  void WaitAll() { loop().Advance(60); }
  std::string LastTip() const { return tips_.empty() ? std::string() : tips_.back(); }

  // Both pointers are borrowed: the context received the objects in SetUp. After a test calls
  // SetRandom itself, random_ no longer points to the generator in use.
  test_support::RecordingAudio* audio_ = nullptr;
  platform::ScriptedRandom* random_ = nullptr;
  std::vector<std::string> tips_;
};

}  // namespace combat_test
