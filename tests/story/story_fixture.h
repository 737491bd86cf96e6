/*
 * Sets up the services, texts and hooks a story test needs, then starts a new game on top of them.
 * A battle or an advertisement does not run: its hook stores the callback it was given, and the
 * test later releases it with EndBattle or GrantAd. Tests act on items through Tap and read the
 * outcome from the recorded tips, sounds, battles and ad count. The order in SetUp matters,
 * because the game starts last and finds everything else in place.
 */
#pragma once
// A small world for the story screens: the tables of tests/fixtures/story, plain English texts
// for the keys the screens use, a game at home on day 1 (states at half, so gains show), scripted
// random draws, recorders for fly tips and sounds, and fakes of the battle and the rewarded
// advertisement that tests drive by hand.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/localization.h"
#include "app/ui_manager.h"
#include "combat/combat_hooks.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "platform/random.h"
#include "story/story_hooks.h"
#include "support/fixture_dir.h"
#include "support/game_fixture_parts.h"
#include "support/game_test.h"
#include "world/world_hooks.h"

namespace story_test {

using Items = OrderedDic<std::string, int>;

// Base for the story tests. Everything it records builds up over one test and begins empty in the
// next, since a fresh fixture object is made for each test.
class StoryTest : public GameTest {
 protected:
  void SetUp() override {
    auto audio = std::make_unique<test_support::RecordingAudio>();
    // Taken before the move, which empties the unique_ptr; the same is done for the scripted
    // random below.
    audio_ = audio.get();
    context_.SetService<platform::IAudio>(std::move(audio));
    auto scripted = std::make_unique<platform::ScriptedRandom>();
    random_ = scripted.get();
    context_.SetRandom(std::move(scripted));
    // A failure returns from SetUp at once, and the test body is then skipped rather than run
    // without tables.
    ASSERT_TRUE(LoadFixtureTables("story"));
    // Fixed wording lets tests compare whole texts. {0} and {1} mark where values go: "Join {0}"
    // with Ann would read "Join Ann".
    Localization::Instance().SetTexts({
        {"back", "Back"},
        {"getall", "Take all"},
        {"gohome", "Go home"},
        {"btn_ok", "OK"},
        {"btn_cancel", "Cancel"},
        {"tip_give_up_things", "Leave the items behind?"},
        {"tip_bag_full", "Bag full"},
        {"tip_not_conform_2", "Not enough {0}"},
        {"tip_max_action_count", "Max count reached"},
        {"quest_name", "[{0}]"},
        {"give", "Give {0}"},
        {"camp", "Let's go"},
        {"formula_get_tip", "Recipes:"},
        {"place_open", " New place: {0}"},
        {"learn_open", " Learned: {0}"},
        {"trade_action_count", "Count: {0}"},
        {"quest_count_one", "x1"},
        {"quest_count_x2", "x2"},
        {"quest_count_x10", "x10"},
        {"setting_qq", "Community"},
        {"setting_rate", "Rate"},
        {"town_event_ready", "Ready"},
        {"town_event_later", "Later"},
        {"town_join", "Join {0}"},
        {"town_fire_promote", "{0} fights {1}"},
        {"town_ice_promote", "{0} guards against {1}"},
        {"town_give", "You learned {0}"},
        {"town_fight_tip", "Face {0}"},
        {"robber_tip", "Stolen: {0}"},
        {"take_it", "Oh well"},
        {"battle_btn", "Fight"},
        {"thief_event_find_us", "Robbers!"},
        {"thief_event_precious", "Spare me!"},
        {"thief_event_give", "Spare him"},
        {"thief_event_mine", "All mine"},
        {"thief_event_after_give", "He gives you a jacket"},
        {"thief_event_battle", "He attacks"},
        {"tramp_name", "Tramp"},
        {"tramp_give", "Give"},
        {"tramp_dialog_pleas", "Food, please"},
        {"tramp_dialog_nofood", "Not food"},
        {"tramp_dialog_more", "A little more"},
        {"tramp_dialog_thanks", "Thank you so much"},
        {"tramp_return_1", "Let me show you the way"},
        {"tramp_return_2", "Thanks ({0} +{1})"},
        {"san_name", "Sanity"},
        {"hp_name", "Health"},
        {"ps_name", "Stamina"},
        {"pastor_dialog_1", "Peace"},
        {"btn_repair", "Repair"},
        {"btn_treat", "Heal"},
        {"pastor_dialog_2_1", "Give me the weapon."},
        {"pastor_dialog_2_2", "You know magic."},
        {"pastor_dialog_2_ad", " (ad)"},
        {"pastor_dialog_3_1", "Let me pray."},
        {"pastor_dialog_3_2", "Even magic fails."},
        {"pastor_dialog_3_ad", " (ad)"},
        {"pastor_weapon_tip", "Magic weapons only"},
        {"pastor_weapon_cannot_repair", "Nothing to repair"},
        {"pastor_weapon_finish", "Repaired"},
        {"pastor_hp_finish", "Healed"},
        {"btn_stone_action", "Activate"},
        {"btn_put_in", "Place"},
        {"btn_take_out", "Remove"},
        {"stone_action_fail", "Wrong stones"},
        {"stone_success_tip", "The way opens"},
        {"seal_need_heart2", "Only {0}"},
        {"btn_seal_heart", "Seal"},
    });
    // Called for its effect of creating the manager; the result is not needed here.
    UIManager::Instance();
    GlobalFunction::Instance().SetTipHandler([this](const std::string& text, float seconds) {
      tips_.push_back({text, seconds});
    });
    // The battle and the advertisement are other subsystems: the tests play them.
    auto& world = WorldHooks::Instance();
    // Nothing is fought here. The id is recorded and the end callback waits for EndBattle; a
    // second battle started before that would replace the waiting callback.
    world.startBattle = [this](const MstData& mst, std::function<void(bool)> onEnd) {
      battles_.push_back(mst.id);
      battleEnd_ = std::move(onEnd);
    };
    // Counts the request and holds the reward back, so a test can check that nothing is granted
    // before GrantAd.
    GameManager::Instance().hooks.showRewardedAd = [this](std::function<void()> onReward) {
      ++adsShown_;
      adReward_ = std::move(onReward);
    };
    InstallStoryHooks();
    StartGame();
  }

  // The amounts are fixed so that a gain is not hidden by a full state, and the place list holds
  // exactly two entries, so a newly opened place stands out.
  void StartGame() {
    auto& gm = GameManager::Instance();
    gm.day = 1;
    gm.hour = 6;
    BringUpNewGame([](PlayerData& data) {
      data.playerStateAmountDic["hp"] = 40;
      data.playerStateAmountDic["san"] = 50;
      data.placeList = {"home", "camp"};
    });
  }

  // Ends the battle under way as the battle does: its end runs, then a win asks the thief story
  // whether the rewards are due.
  void EndBattle(bool won) {
    ASSERT_TRUE(battleEnd_) << "no battle is under way";
    // Moved out and cleared before the call, because the end may start another battle, which
    // stores a new callback. Clearing afterwards would wipe that one. The explicit null is needed
    // since a moved-from function is not guaranteed to be empty.
    auto end = std::move(battleEnd_);
    battleEnd_ = nullptr;
    end(won);
    // Reset first, so that a lost battle leaves None and not the outcome of an earlier win.
    lastOutcome_ = ThiefEventOutcome::None;
    // The hook may be unset, and is asked after the end has run, so it sees the state the battle's
    // end left behind.
    if (won && CombatHooks::Instance().thiefEventWon)
      lastOutcome_ = CombatHooks::Instance().thiefEventWon();
  }
  // Pays the advertisement that is waiting. The callback is taken out first, as in EndBattle, so a
  // reward that asks for another ad keeps its new callback, and a second call without a new ad
  // fails.
  void GrantAd() {
    ASSERT_TRUE(adReward_) << "no advertisement is showing";
    auto reward = std::move(adReward_);
    adReward_ = nullptr;
    reward();
  }

  // Touches an item cell of `belong` showing `count` of `id` (for a bag cell: what the bag holds).
  void Tap(const std::string& id, ItemBelong belong = ItemBelong::Bag, int count = -1) {
    UIItem* cell = UICtrl::Instance().GetUIItem();
    // A negative count means "use what the bag holds", while 0 is passed on as a real zero. The
    // bag is consulted whatever `belong` is, so for a cell elsewhere give the count explicitly.
    cell->Init(id, count >= 0 ? count : BagCount(id), belong, false);
    cell->OnTap();
    // The cell is borrowed from UICtrl and goes back after the tap, so no test cell stays behind.
    UICtrl::Instance().Recycle(cell->node());
  }

  bool HasEvent(const std::string& id) { return game().HasEvent(id); }
  // Counts entries instead of testing for presence, so a place added twice shows as 2.
  int PlaceEntries(const std::string& id) {
    const auto& list = data().placeList;
    return static_cast<int>(std::count(list.begin(), list.end(), id));
  }

  MessageBoxUI& box() { return UIManager::Instance().messageBoxUI(); }

  // Gives an empty string when there has been no tip yet, so a test may call it at any time.
  std::string LastTip() const { return tips_.empty() ? std::string() : tips_.back().first; }
  // Searches all sounds since the start of the test, not just the latest.
  bool Played(const std::string& name) const {
    return std::find(audio_->played.begin(), audio_->played.end(), name) != audio_->played.end();
  }

  // This pointer and the next are not owned; the context received the objects in SetUp.
  test_support::RecordingAudio* audio_ = nullptr;
  platform::ScriptedRandom* random_ = nullptr;
  std::vector<std::pair<std::string, float>> tips_;
  std::vector<std::string> battles_;
  // Empty means no battle is waiting to be ended, which EndBattle checks.
  std::function<void(bool)> battleEnd_;
  ThiefEventOutcome lastOutcome_ = ThiefEventOutcome::None;
  // Counts ads asked for, whether or not their reward was granted.
  int adsShown_ = 0;
  std::function<void()> adReward_;
};

}  // namespace story_test
