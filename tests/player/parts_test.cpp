// The bot's home and bag parts on the shipped tables, from the developer archive of the dungeon
// gate: the cooker's finished dish is taken before the next cooking, a full bag parts with a
// thin stack before a big stack of the same dish's worth, a gift with a skill book waits for
// room in the bag, and the robbers' hideout is played once the kit beats its fights.
#include <gtest/gtest.h>

#include <algorithm>
#include "archive_game_test.h"
#include "bag_keeper.h"
#include "body_care.h"
#include "combat/battle_manager.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/u_const.h"
#include "facilities/cooker_rules.h"
#include "hideout.h"
#include "home_works.h"
#include "late_story.h"
#include "outfitter.h"
#include "story/quest_rules.h"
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
    frames_ = frames;
  }

  // Fills the bag's free cells with one each of kinds it does not hold; the kinds put in.
  static std::vector<std::string> FillBag() {
    GameManager& gm = Gm();
    std::vector<std::string> added;
    for (const auto& row : DBManager::Instance().GetItemDataArray()) {
      if (gm.GetBagEmptyCount() <= 0) break;
      if (row.type != UConst::ItemType_Art || gm.GetItemCount(row.id, false) > 0) continue;
      if (gm.AddItem(row.id, 1, true)) added.push_back(row.id);
    }
    return added;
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
  Frames frames_;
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

// The sheriff's thanks hold the defence skill's book: with the bag full the gift would leave it
// on the screen, so the quest waits until a cell is free.
TEST_F(PartsTest, AGiftWithASkillBookWaitsForRoomInTheBag) {
  GameManager& gm = Gm();
  const MissionData* thanks = QuestRules::Find("thief_3");
  ASSERT_NE(thanks, nullptr);
  ASSERT_NE(std::string(thanks->get.str()).find("shieldManual"), std::string::npos);
  gm.AddEvent("thief_1");
  gm.AddEvent("thief_2");
  gm.curPlaceId = "town";
  const std::vector<std::string> added = FillBag();
  ASSERT_EQ(gm.GetBagEmptyCount(), 0);
  for (int i = 0; i < 20 && story_->Quests(); ++i) {
  }
  EXPECT_FALSE(QuestRules::IsDone("thief_3"));
  EXPECT_EQ(gm.GetItemCount("shieldManual", false), 0);
  // Two cells free (the gold and the book) the next day: the gift is taken whole.
  ASSERT_GE(added.size(), 2u);
  for (size_t i = 0; i < 2; ++i) gm.UseItem(added[i], 1, ItemUseSource::Bag);
  ASSERT_GE(gm.GetBagEmptyCount(), 2);
  ++gm.day;
  for (int i = 0; i < 20 && !QuestRules::IsDone("thief_3") && story_->Quests(); ++i) {
  }
  EXPECT_TRUE(QuestRules::IsDone("thief_3"));
  EXPECT_EQ(gm.GetItemCount("shieldManual", true), 1);
}

// With the early kit (a stone spear and a bow) the robbers' chief is left alone; with the iron
// sword and armour the bot walks to the hideout, beats him and ends the thief's story.
TEST_F(PartsTest, TheHideoutIsPlayedOnceTheKitBeatsItsFights) {
  GameManager& gm = Gm();
  gm.AddEvent("thief_1");
  QuestRules::MarkDone("thief_1");
  if (std::find(gm.playerData.placeList.begin(), gm.playerData.placeList.end(), "hideout") ==
      gm.playerData.placeList.end())
    gm.playerData.placeList.push_back("hideout");
  ASSERT_TRUE(QuestRules::IsDone("thief_1"));
  ASSERT_FALSE(Look::Winter());
  gm.hour = 7;
  for (const char* state : {"hp", "full", "moist", "ps", "san"})
    gm.playerData.playerStateAmountDic[state] = gm.GetMaxState(state);
  Hideout::Parts parts{frames_, nullptr, bag_.get(), outfitter_.get()};
  {
    Hideout weak(parts);
    EXPECT_FALSE(outfitter_->ReadyForFight("robberHead", 0.5).ready);
    EXPECT_FALSE(weak.Act());
    EXPECT_EQ(gm.curPlaceId, PlaceRules::kHome);
    EXPECT_FALSE(gm.HasEvent("thief_2"));
  }
  EmptyBag();
  for (const char* piece : {"ironSword", "ironArmor", "ironHelmet", "ironGauntlet"})
    ASSERT_TRUE(gm.AddItem(piece, 1, true));
  EXPECT_TRUE(outfitter_->ReadyForFight("robberHead", 0.5).ready)
      << outfitter_->ReadyForFight("robberHead", 0.5).lacks;
  Hideout strong(parts);
  EXPECT_TRUE(strong.Act());
  EXPECT_EQ(gm.curPlaceId, "hideout");
  EXPECT_TRUE(gm.HasEvent("thief_2"));
  EXPECT_FALSE(gm.isDeath);
  EXPECT_FALSE(BattleManager::Instance().inBattle);
}

}  // namespace
