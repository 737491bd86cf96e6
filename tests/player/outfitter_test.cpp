// The player bot's armourer on the shipped tables, from the developer archive of the dungeon
// stage: its readiness answer leaves the game and its draws as they were, tells an easy band
// from a keeper, the gear-up puts the battle armour on whatever the weather, and the wants of
// the quests that teach gear are kept until the quest is done, the kit's pieces and potions are
// kept and stowed, a piece's materials are kept above the Player's own stock, the battle kit is
// weighed by the battle alone, and a science that opens a better piece keeps its materials.
#include "outfitter.h"

#include <gtest/gtest.h>

#include "archive_game_test.h"

#include "bootstrap/game_bootstrap.h"
#include "bootstrap/headless_game.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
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
    hooks.keepRank = [](const std::string& id) { return id == "clay" ? 10 : 300; };
    return hooks;
  }

  static int Boxed(const std::string& id) {
    return Gm().GetItemCount(id, false) - Gm().GetItemCount(id, true);
  }

  // Fills every free cell of the box with one of a material kind, clay among them.
  static void FillBox() {
    ASSERT_TRUE(Gm().AddItem("clay", 1, false));
    for (const auto& row : DBManager::Instance().GetItemDataArray()) {
      if (Gm().GetBigBoxEmptyCount() <= 0) break;
      if (row.type != UConst::ItemType_Art || Gm().GetItemCount(row.id, false) > 0) continue;
      Gm().AddItem(row.id, 1, false);
    }
    ASSERT_EQ(Gm().GetBigBoxEmptyCount(), 0);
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

// The morning's judgement of a run is made in the battle armour, and the day's clothes stay on.
TEST_F(OutfitterTest, InArmourJudgesInTheBattleArmourAndLeavesTheClothesOn) {
  Outfitter outfitter(Hooks());
  ASSERT_TRUE(Gm().AddItem("ironArmor", 1, false));  // in the box
  ASSERT_TRUE(Gm().AddItem("ironHelmet", 1, false));
  const auto worn = Gm().playerData.equipDic;
  const int hp = Gm().GetPlayerStateAmount("hp");
  std::string body, head;
  outfitter.InArmour([&] {
    body = Gm().playerData.equipDic["body"].bKey;
    head = Gm().playerData.equipDic["head"].bKey;
  });
  EXPECT_EQ(body, "ironArmor");
  EXPECT_EQ(head, "ironHelmet");
  ASSERT_EQ(Gm().playerData.equipDic.size(), worn.size());
  for (const auto& [slot, piece] : worn)
    EXPECT_EQ(Gm().playerData.equipDic[slot].bKey, piece.bKey) << slot;
  EXPECT_EQ(Gm().GetItemCount("ironArmor", false), 1);
  EXPECT_EQ(Gm().GetPlayerStateAmount("hp"), hp);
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
  ASSERT_GT(want("libraryBooks", "paper"), 0);
  EXPECT_EQ(outfitter.QuestKeep("herb"), want("doctor", "herb"));
  EXPECT_EQ(outfitter.QuestKeep("bigMeat"), want("hunterLodge", "bigMeat"));
  // The librarian's paper and candles: the sword manual, the melee skill's book.
  EXPECT_EQ(outfitter.QuestKeep("paper"), want("libraryBooks", "paper"));
  EXPECT_EQ(outfitter.QuestKeep("candle"), want("libraryBooks", "candle"));
  EXPECT_EQ(outfitter.QuestKeep("wood"), 0);
  Gm().AddEvent("doctor");
  Gm().AddEvent("libraryBooks");
  EXPECT_EQ(outfitter.QuestKeep("herb"), 0);
  EXPECT_EQ(outfitter.QuestKeep("paper"), 0);
  EXPECT_EQ(outfitter.QuestKeep("bigMeat"), want("hunterLodge", "bigMeat"));
}

// The iron armour's fourteen iron are paid only from above what the Player keeps (the runs' two
// for a rope): the armourer keeps and buys that much more, and nothing for what it does not want.
TEST_F(OutfitterTest, APiecesMaterialsAreKeptOnTopOfWhatThePlayerKeeps) {
  Gm().AddEvent("smithTrial");  // the iron pieces on the make table
  ASSERT_TRUE(Gm().HasBuilding("makeTable"));
  auto keeps = [this](int reserve) {
    Outfitter::Hooks hooks = Hooks();
    hooks.spares = [](const std::string&) { return false; };  // nothing is made
    hooks.reserve = [reserve](const std::string&) { return reserve; };
    Outfitter outfitter(hooks);
    outfitter.Act();
    return std::pair{outfitter.Keep("iron"), outfitter.Keep("honey")};
  };
  const auto [iron, honey] = keeps(0);
  EXPECT_GE(iron, 14);  // the armour at least
  EXPECT_EQ(honey, 0);
  const auto [ironKept, honeyKept] = keeps(2);
  EXPECT_EQ(ironKept, iron + 2);
  EXPECT_EQ(honeyKept, 0);
}

// In a battle the stealth boots' agility counts, on the way the leather boots' speed: the kit
// holds the stealth boots, home wears the leather ones.
TEST_F(OutfitterTest, TheBattleKitWeighsTheBattleAndHomeTheWayToo) {
  Outfitter outfitter(Hooks());
  ASSERT_TRUE(Gm().AddItem("stealthBoots", 1, true));
  ASSERT_TRUE(Gm().AddItem("leatherBoots", 1, true));
  EXPECT_TRUE(outfitter.InKit("stealthBoots"));
  EXPECT_FALSE(outfitter.InKit("leatherBoots"));
  outfitter.GearUp();
  EXPECT_EQ(Gm().playerData.equipDic["foot"].bKey, "stealthBoots");
  for (int i = 0; i < 20 && outfitter.Act(); ++i) {
  }
  EXPECT_EQ(Gm().playerData.equipDic["foot"].bKey, "leatherBoots");
}

// Storm lore waits for sky feathers and crystals: with the magic table standing they are kept
// for the science and the wind boots after it, and no longer once it is learnt.
TEST_F(OutfitterTest, TheScienceOfABetterBattlePieceKeepsItsMaterials) {
  auto science = [](const char* id, const char* item) {
    const ScienceTableData* row = DBManager::Instance().GetScienceTableData(id);
    if (!row) return -1;
    for (const auto& [want, count] : GlobalFunction::Instance().SplitStringBrelkValue(row->require))
      if (want == item) return count;
    return 0;
  };
  auto recipe = [](const char* id, const char* item) {
    const MagicTableData* row = DBManager::Instance().GetMagicTableData(id);
    if (!row) return -1;
    for (const auto& [want, count] : GlobalFunction::Instance().SplitStringBrelkValue(row->require))
      if (want == item) return count;
    return 0;
  };
  ASSERT_GT(science("stormLore", "skyFeather"), 0);
  ASSERT_GT(recipe("windBoots", "skyFeather"), 0);
  {
    Outfitter outfitter(Hooks());
    outfitter.Act();
    EXPECT_EQ(outfitter.Keep("skyFeather"), 0);  // no magic table yet
  }
  if (!Gm().HasBuilding("magicTable")) Gm().AddBuildingLevel("magicTable");
  Outfitter::Hooks hooks = Hooks();
  hooks.spares = [](const std::string&) { return false; };
  {
    Outfitter outfitter(hooks);
    outfitter.Act();
    EXPECT_EQ(outfitter.Keep("skyFeather"),
              science("stormLore", "skyFeather") + recipe("windBoots", "skyFeather"));
    EXPECT_GE(outfitter.Keep("crystal"), science("stormLore", "crystal"));
  }
  Gm().AddScience("stormLore");
  Outfitter outfitter(hooks);
  outfitter.Act();
  // Learnt: what is left is the wants of the pieces the tables now list, not the science's.
  EXPECT_LT(outfitter.Keep("skyFeather"),
            science("stormLore", "skyFeather") + recipe("windBoots", "skyFeather"));
}

TEST_F(OutfitterTest, TheKitIsTheBestOfEachKindTheirRoundsAndTheHealingPotions) {
  Outfitter outfitter(Hooks());
  ASSERT_TRUE(Gm().AddItem("ironArmor", 1, false));
  ASSERT_TRUE(Gm().AddItem("leatherArmor", 1, false));
  ASSERT_TRUE(Gm().AddItem("healPotion", 1, true));
  EXPECT_TRUE(outfitter.InKit("ironArmor"));
  EXPECT_FALSE(outfitter.InKit("leatherArmor"));  // the iron one is better
  EXPECT_TRUE(outfitter.InKit("healPotion"));
  EXPECT_TRUE(outfitter.InKit("bow"));
  EXPECT_TRUE(outfitter.InKit("arrow"));
  EXPECT_FALSE(outfitter.InKit("wood"));
  EXPECT_FALSE(outfitter.InKit("mithrilMail"));  // not held
}

TEST_F(OutfitterTest, ABattlePieceInTheBagTakesTheFullBoxsJunkCell) {
  Outfitter outfitter(Hooks());
  ASSERT_TRUE(Gm().AddItem("ironArmor", 1, true));
  FillBox();
  for (int i = 0; i < 10 && Boxed("ironArmor") == 0 && outfitter.Act(); ++i) {
  }
  EXPECT_EQ(Boxed("ironArmor"), 1);
  EXPECT_EQ(Gm().GetItemCount("ironArmor", true), 0);
  // The clay changed places with it: nothing was lost.
  EXPECT_EQ(Gm().GetItemCount("clay", true), 1);
  EXPECT_EQ(Gm().GetItemCount("clay", false), 1);
}

TEST_F(OutfitterTest, TheKitOfADeadCharacterIsWeighedAsCarried) {
  Outfitter outfitter(Hooks());
  const Outfitter::Readiness alive = outfitter.ReadyFor(0, 1);
  Outfitter fresh(Hooks());
  Gm().isDeath = true;
  const Outfitter::Readiness dead = fresh.ReadyFor(0, 1);
  EXPECT_TRUE(Gm().isDeath);
  EXPECT_EQ(dead.winRate, alive.winRate);
}

}  // namespace
