// The player bot's armourer on the shipped tables, from the developer archive of the dungeon
// stage: its readiness answer leaves the game and its draws as they were, tells an easy band
// from a keeper, the gear-up puts the battle armour on whatever the weather, and the wants of
// the quests that teach gear are kept until the quest is done.
#include "outfitter.h"

#include <gtest/gtest.h>

#include "archive_game_test.h"

#include "bootstrap/game_bootstrap.h"
#include "bootstrap/headless_game.h"
#include "core/game_manager.h"
#include "platform/app_context.h"
#include "story/quest_rules.h"

namespace {

class OutfitterTest : public ArchiveGameTest {
 protected:
  void SetUp() override { Load("dungeon-gate.txt"); }

  Outfitter::Hooks Hooks() {
    Outfitter::Hooks hooks;
    hooks.settle = [this](double seconds) { context_->loop().Advance(seconds); };
    hooks.mark = [this](const std::string& what) { marks_.push_back(what); };
    hooks.spares = [](const std::string&) { return true; };
    hooks.settled = [] { return true; };
    hooks.weather = [this] { return weather_; };
    return hooks;
  }

  int weather_ = 0;
};

TEST_F(OutfitterTest, ReadinessLeavesTheGameAndItsDrawsAsTheyWere) {
  Outfitter outfitter(Hooks());
  const PlayerData before = Gm().playerData;
  const std::string mode = Gm().mode;
  // The draws the game would make next, from a copy of its source.
  auto* seeded = dynamic_cast<platform::SeededRandom*>(&context_->random());
  ASSERT_NE(seeded, nullptr);
  platform::SeededRandom copy(*seeded);

  for (int band = 0; band <= Outfitter::Bands(0); ++band) outfitter.ReadyFor(0, band);

  const PlayerData& after = Gm().playerData;
  EXPECT_EQ(after.bagItemCountList, before.bagItemCountList);
  EXPECT_EQ(after.bigBoxItemCountList, before.bigBoxItemCountList);
  EXPECT_EQ(after.playerStateAmountDic, before.playerStateAmountDic);
  EXPECT_EQ(after.durableDic, before.durableDic);
  EXPECT_EQ(after.skillDic, before.skillDic);
  EXPECT_EQ(after.mstHandbookIdList, before.mstHandbookIdList);
  EXPECT_EQ(Gm().mode, mode);
  EXPECT_FALSE(Gm().isDeath);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(context_->random().Value(), copy.Value());
}

TEST_F(OutfitterTest, TheEarlyKitIsReadyForTheFirstSkyBandAndNotForItsKeeper) {
  Outfitter outfitter(Hooks());
  const Outfitter::Readiness first = outfitter.ReadyFor(0, 1);
  EXPECT_TRUE(first.ready) << first.lacks;
  EXPECT_GT(first.winRate, 0.95);
  const Outfitter::Readiness keeper = outfitter.ReadyFor(0, 0);
  EXPECT_FALSE(keeper.ready);
  EXPECT_FALSE(keeper.lacks.empty());
  // The same kit gives the same answer.
  EXPECT_EQ(outfitter.ReadyFor(0, 1).winRate, first.winRate);
  EXPECT_FALSE(outfitter.ReadyFor(9, 1).ready);  // no such dungeon
}

TEST_F(OutfitterTest, GearUpWearsTheBattleArmourWhateverTheWeather) {
  Outfitter outfitter(Hooks());
  weather_ = Outfitter::kCold;
  ASSERT_TRUE(Gm().AddItem("ironArmor", 1, true));
  ASSERT_TRUE(Gm().AddItem("ironHelmet", 1, false));  // in the box
  outfitter.GearUp();
  EXPECT_EQ(Gm().playerData.equipDic["body"].bKey, "ironArmor");
  EXPECT_EQ(Gm().playerData.equipDic["head"].bKey, "ironHelmet");
  // Back home in the cold, the armourer gives the body back to the warm clothes the bag holds:
  // the cooling helmet comes to no harm, the armour comes off for the fur coat.
  ASSERT_TRUE(Gm().AddItem("furCoat", 1, true));
  for (int i = 0; i < 20 && outfitter.Act(); ++i) {
  }
  EXPECT_NE(Gm().playerData.equipDic["body"].bKey, "ironArmor");
}

TEST_F(OutfitterTest, TheTeachersWantsAreKeptUntilTheirQuestIsDone) {
  Outfitter outfitter(Hooks());
  auto want = [](const char* questId, const std::string& id) {
    const MissionData* quest = QuestRules::Find(questId);
    if (!quest) return -1;
    for (const auto& [item, count] : QuestRules::Want(*quest, 1))
      if (item == id) return count;
    return 0;
  };
  // The gate is open, the town and the forest are, the alchemy table stands.
  ASSERT_GT(want("doctor", "herb"), 0);
  ASSERT_GT(want("hunterLodge", "bigMeat"), 0);
  EXPECT_EQ(outfitter.QuestKeep("herb"), want("doctor", "herb"));
  EXPECT_EQ(outfitter.QuestKeep("bigMeat"), want("hunterLodge", "bigMeat"));
  EXPECT_EQ(outfitter.QuestKeep("wood"), 0);
  Gm().AddEvent("doctor");
  EXPECT_EQ(outfitter.QuestKeep("herb"), 0);
  EXPECT_EQ(outfitter.QuestKeep("bigMeat"), want("hunterLodge", "bigMeat"));
}

}  // namespace
