// The bot's home and bag parts on the shipped tables, from the developer archive of the dungeon
// gate: the cooker's finished dish is taken before the next cooking, and a full bag parts with a
// thin stack before a big stack of the same dish's worth.
#include <gtest/gtest.h>

#include "archive_game_test.h"
#include "bag_keeper.h"
#include "body_care.h"
#include "core/game_manager.h"
#include "facilities/cooker_rules.h"
#include "home_works.h"
#include "late_story.h"
#include "outfitter.h"
#include "town_story.h"
#include "world/place_rules.h"

namespace {

class PartsTest : public ArchiveGameTest {
 protected:
  void SetUp() override {
    Load("dungeon-gate.txt");
    Frames frames;
    frames.settle = [this](double s) { Settle(s); };
    frames.mark = frames.markOnce = frames.markKit = [](const std::string&) {};
    late_ = std::make_unique<LateStory>(LateStory::Hooks{});
    outfitter_ = std::make_unique<Outfitter>(Outfitter::Hooks{});
    story_ = std::make_unique<TownStory>(
        TownStory::Parts{frames, nullptr, nullptr, late_.get(), outfitter_.get()});
    works_ = std::make_unique<HomeWorks>(HomeWorks::Parts{frames, story_.get(), late_.get()});
    bag_ = std::make_unique<BagKeeper>(
        BagKeeper::Parts{frames, story_.get(), works_.get(), late_.get(), outfitter_.get()});
  }

  // Empties the bag into nothing: only what the test puts there stays.
  static void EmptyBag() {
    GameManager& gm = Gm();
    std::vector<std::pair<std::string, int>> held;
    for (const auto& e : gm.playerData.bagItemCountList) held.push_back({e.bKey, e.bValue});
    for (const auto& [id, n] : held) gm.UseItem(id, n, ItemUseSource::Bag);
  }

  std::unique_ptr<LateStory> late_;
  std::unique_ptr<Outfitter> outfitter_;
  std::unique_ptr<TownStory> story_;
  std::unique_ptr<HomeWorks> works_;
  std::unique_ptr<BagKeeper> bag_;
};

TEST_F(PartsTest, ADishLeftInTheCookerIsTakenBeforeTheNextCooking) {
  GameManager& gm = Gm();
  ASSERT_TRUE(gm.HasBuilding(CookerRules::kBuilding));
  CookerData& cooker = gm.playerData.cookerData;
  cooker.material1KV = {"0", 0};
  cooker.material2KV = {"0", 0};
  cooker.finishKV = {"bakeWing", 3};
  const int before = gm.GetItemCount("bakeWing", false);
  EXPECT_TRUE(works_->Cook());
  EXPECT_EQ(cooker.finishKV.bKey, "0");
  EXPECT_EQ(gm.GetItemCount("bakeWing", false), before + 3);
}

TEST_F(PartsTest, AFullBagAwayLeavesTheThinStackNotTheBigOne) {
  GameManager& gm = Gm();
  // Out at the camp with a bag of two dishes only: a big stack of peppers and one roast.
  gm.curPlaceId = "camp";
  ASSERT_NE(PlaceRules::Contents("camp"), nullptr);
  EmptyBag();
  ASSERT_TRUE(gm.AddItem("chili", 60, true));
  ASSERT_TRUE(gm.AddItem("bakeWing", 1, true));
  ASSERT_TRUE(bag_->Discard());
  EXPECT_EQ(gm.GetItemCount("chili", true), 60) << "sixty peppers feed more than one wing";
  EXPECT_EQ(gm.GetItemCount("bakeWing", true), 0);
}

}  // namespace
