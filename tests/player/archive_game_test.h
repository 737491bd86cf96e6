#pragma once
// The set-up the player bot's module tests share: a headless game on the shipped tables that
// plays on from one of the bot's developer archives (tools/player/fixtures).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bootstrap/game_bootstrap.h"
#include "bootstrap/headless_game.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "platform/app_context.h"

class ArchiveGameTest : public ::testing::Test {
 protected:
  // The archive text of a developer fixture, without its trailing line end.
  static std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(SEASONS_PLAYER_FIXTURES) + "/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    std::string out = text.str();
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }

  // A new headless game (seed 7) that takes over the fixture's archive in slot 0.
  void Load(const std::string& fixture) {
    std::string problem;
    context_ = GameBootstrap::StartHeadlessGame(7, &problem);
    ASSERT_TRUE(context_) << problem;
    const std::string archive = Fixture(fixture);
    ASSERT_FALSE(archive.empty()) << "no fixture " << fixture;
    const GameBootstrap::ArchiveTextLoad loaded = GameBootstrap::LoadArchiveText(archive, 0);
    ASSERT_EQ(loaded.status, 200) << loaded.problem;
    Settle(1.0);
  }

  // Lets `seconds` of frames pass and drops the effects they queued.
  void Settle(double seconds) {
    context_->loop().Advance(seconds);
    (void)context_->effects().Drain();
  }

  // Eats or drinks the bag's item that gives most of `state`, as the bot's own eating picks it.
  static bool EatBest(const std::string& state) {
    GameManager& gm = GameManager::Instance();
    std::string best;
    int bestGain = 0;
    for (const auto& e : gm.playerData.bagItemCountList) {
      const ItemData* row = DBManager::Instance().GetItemData(e.bKey);
      if (!row || !row->canuse) continue;
      int gain = 0;
      for (const auto& [id, n] : GlobalFunction::Instance().SplitStringBrelkValue(row->effect))
        if (id == state) gain += n;
      if (gain > bestGain) {
        bestGain = gain;
        best = row->id;
      }
    }
    if (best.empty()) return false;
    gm.HandleClickItem(best, ItemUseSource::Bag, 1);
    return true;
  }

  bool Marked(const std::string& what) const {
    return std::find(marks_.begin(), marks_.end(), what) != marks_.end();
  }

  static GameManager& Gm() { return GameManager::Instance(); }

  std::unique_ptr<platform::AppContext> context_;
  std::vector<std::string> marks_;  // the milestones the module under test noted
};
