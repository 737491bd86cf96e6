// The bot's home and bag parts on the shipped tables, from the developer archive of the dungeon
// gate: the cooker's finished dish is taken before the next cooking, a full bag parts with a
// thin stack before a big stack of the same dish's worth, a starving hot body's warming food, and
// the winter's wood when a full bag meets the last log; a kind the bag keeps does not hold a box
// cell too; a quest's find once handed in for good is junk; the runs' potions are bought at the
// market with room beside their stack; a gift with a skill book waits for room in the bag, and
// the robbers' hideout is played once the kit beats its fights.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "archive_game_test.h"
#include "bag_keeper.h"
#include "body_care.h"
#include "combat/battle_manager.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/u_const.h"
#include "dungeon_run.h"
#include "facilities/cooker_rules.h"
#include "forager.h"
#include "hideout.h"
#include "home_care.h"
#include "home_works.h"
#include "late_story.h"
#include "market.h"
#include "outfitter.h"
#include "stock.h"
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

  static DBManager& db() { return DBManager::Instance(); }

  // Sets a player state to `value`.
  static void SetState(const char* id, int value) {
    GameManager& gm = Gm();
    gm.PlayerStateChange(id, static_cast<float>(value - gm.GetPlayerStateAmount(id)), false);
  }

  // Moves the calendar to the first day of `season` after the fixture's day (the season fields
  // follow), at `hour`.
  static void ToSeason(const std::string& season, float hour = 9.0f) {
    GameManager& gm = Gm();
    int day = gm.day + 1;
    while (gm.GetSeason(day) != season) ++day;
    gm.day = day;
    gm.hour = hour;
    gm.curSeason = gm.GetSeason(gm.day);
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

TEST_F(PartsTest, AKindTheBagKeepsLeavesNoStackInTheBox) {
  GameManager& gm = Gm();
  ASSERT_EQ(gm.curPlaceId, PlaceRules::kHome);
  ASSERT_TRUE(gm.HasBuilding("bigBox"));
  EmptyBag();
  // Each kind lies in the bag and in the box; the bag keeps its water, its rounds, its potions
  // and its two most filling dishes, and boxes the rest.
  struct Case {
    const char* id;
    bool bagKeeps;
  };
  const Case cases[] = {{"water", true},          {"arrow", true},    {"healPotion", true},
                        {"mushroomSkewer", true}, {"bakeWing", true}, {"berry", false},
                        {"stone", false}};
  std::map<std::string, int> held;
  for (const Case& c : cases) {
    ASSERT_TRUE(gm.AddItem(c.id, 3, true)) << c.id;
    ASSERT_TRUE(gm.AddItem(c.id, 5, false)) << c.id;
    held[c.id] = gm.GetItemCount(c.id, false);
  }
  const int boxFree = gm.GetBigBoxEmptyCount();
  while (bag_->Store()) {
  }
  int boxed = 0;
  for (const Case& c : cases) {
    const int inBag = gm.GetItemCount(c.id, true);
    EXPECT_EQ(gm.GetItemCount(c.id, false), held[c.id]) << c.id << ": nothing lost";
    EXPECT_EQ(inBag, c.bagKeeps ? held[c.id] : 0) << c.id;
    boxed += c.bagKeeps ? 1 : 0;
  }
  EXPECT_EQ(gm.GetBigBoxEmptyCount(), boxFree + boxed) << "each kept kind freed its box cell";
}

TEST_F(PartsTest, AQuestFindIsJunkOnceEveryQuestForItIsHandedIn) {
  GameManager& gm = Gm();
  auto& db = DBManager::Instance();
  const ItemData* traces = db.GetItemData("traces");
  ASSERT_NE(traces, nullptr);
  // The sheriff's notice still open: a trace is what it asks for.
  auto& events = gm.playerData.eventList;
  events.erase(std::remove(events.begin(), events.end(), "thief_1"), events.end());
  ASSERT_FALSE(QuestRules::IsDone("thief_1"));
  EXPECT_FALSE(BagKeeper::HandedIn(*traces)) << "the sheriff still asks for a trace";
  EXPECT_GE(bag_->KeepRank("traces"), 1000);
  QuestRules::MarkDone("thief_1");
  EXPECT_TRUE(BagKeeper::HandedIn(*traces));
  EXPECT_LT(bag_->KeepRank("traces"), 100);
  EXPECT_EQ(bag_->Cap(*traces), 0) << "not picked up again";
  // The dark heart is laid in the seal and then paid at the generation altar: never junk.
  const ItemData* heart = db.GetItemData("sauronHeart2");
  ASSERT_NE(heart, nullptr);
  EXPECT_FALSE(BagKeeper::HandedIn(*heart));
}

TEST_F(PartsTest, TheRunsPotionsAreBoughtWithRoomBesideTheirStack) {
  GameManager& gm = Gm();
  const auto& places = gm.playerData.placeList;
  ASSERT_NE(std::find(places.begin(), places.end(), PlaceRules::kDungeonGate), places.end());
  ASSERT_FALSE(Stock::LarderShort());
  EmptyBag();
  gm.UseItem("healPotion", gm.GetItemCount("healPotion", false), ItemUseSource::Box);
  const int room = gm.GetBagEmptyCount();
  ASSERT_GE(room, Market::kPotionRoom);
  EXPECT_EQ(Market::PotionWant("healPotion"), Market::kPotions);
  EXPECT_EQ(Market::PotionWant("psPotion"), 0);
  // A bag short of room starts no stack; with one potion in the bag the stack is topped up.
  std::vector<std::string> filler;
  for (const auto& row : db().GetItemDataArray()) {
    if (gm.GetBagEmptyCount() < Market::kPotionRoom) break;
    if (row.type == UConst::ItemType_Art && gm.GetItemCount(row.id, false) == 0) {
      ASSERT_TRUE(gm.AddItem(row.id, 1, true));
      filler.push_back(row.id);
    }
  }
  ASSERT_EQ(gm.GetBagEmptyCount(), Market::kPotionRoom - 1);
  EXPECT_EQ(Market::PotionWant("healPotion"), 0);
  gm.UseItem(filler.back(), 1, ItemUseSource::Bag);
  ASSERT_TRUE(gm.AddItem("healPotion", 1, true));
  EXPECT_EQ(Market::PotionWant("healPotion"), Market::kPotions - 1);
  // Held in full: nothing more.
  ASSERT_TRUE(gm.AddItem("healPotion", Market::kPotions - 1, true));
  EXPECT_EQ(Market::PotionWant("healPotion"), 0);
}

TEST_F(PartsTest, AStarvingHotBodyEatsAWarmingFoodWhileTheFlasksLast) {
  GameManager& gm = Gm();
  struct Case {
    int temp, full, water;
    bool eats;
    const char* why;
  } cases[] = {
      {26, 10, 20, true, "starving, flasks full: the heat only drinks water"},
      {32, 10, 20, false, "one more pepper would pass the heat it allows"},
      {26, 60, 20, false, "not starving: no pepper for a hot body"},
      {26, 10, 2, false, "the flasks run out: the heat would drink the last"},
  };
  BodyCare body({Frames{[this](double s) { Settle(s); }, [](const std::string&) {},
                        [](const std::string&) {}, [](const std::string&) {}},
                 story_.get(), nullptr});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    gm.curPlaceId = "camp";
    EmptyBag();
    ASSERT_TRUE(gm.AddItem("chili", 30, true));
    if (c.water > 0) {
      ASSERT_TRUE(gm.AddItem("water", c.water, true));
    }
    SetState("moist", 90);
    SetState("full", c.full);
    SetState("temp", c.temp);
    ASSERT_TRUE(gm.GetTempDesc() == "hot" || gm.GetTempDesc() == "veryHot");
    EXPECT_EQ(body.Eat("full"), c.eats);
    EXPECT_EQ(gm.GetItemCount("chili", true), c.eats ? 29 : 30);
  }
}

TEST_F(PartsTest, AWinterNightShortOfLogsLeavesAFullBagsStackForTheWood) {
  HomeCare care(HomeCare::Hooks{});
  Forager forager({Frames{[this](double s) { Settle(s); }, [](const std::string&) {},
                          [](const std::string&) {}, [](const std::string&) {}},
                   false, false, nullptr, bag_.get(), story_.get(), works_.get(), late_.get(),
                   &care});
  struct Case {
    int wood;
    bool stays;
    const char* why;
  } cases[] = {
      {0, true, "no log for tonight's bed: a dish stays here, the wood comes home"},
      {12, false, "logs for tonight: home with the bag, nothing left behind"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Load("dungeon-gate.txt");
    GameManager& gm = Gm();
    ToSeason("winter", 8.0f);
    gm.UseItem("wood", gm.GetItemCount("wood", false), ItemUseSource::BagAndBox);
    EmptyBag();
    // Bag and box full, the bag of food worth keeping (big stacks, every one a meal or more).
    for (const auto& row : DBManager::Instance().GetItemDataArray())
      if (gm.GetBigBoxEmptyCount() > 0 && row.type == UConst::ItemType_Art && row.id != "wood" &&
          gm.GetItemCount(row.id, false) == 0)
        gm.AddItem(row.id, 1, false);
    ASSERT_EQ(gm.GetBigBoxEmptyCount(), 0) << "the box has more cells than the test fills";
    if (c.wood > 0) {
      ASSERT_TRUE(gm.AddItem("wood", c.wood, true));
    }
    ASSERT_TRUE(gm.AddItem("water", 20, true));
    for (const auto& row : DBManager::Instance().GetItemDataArray())
      if (gm.GetBagEmptyCount() > 0 && row.type == UConst::ItemType_Cooked &&
          Stock::FoodValue(row) >= 18 && gm.GetItemCount(row.id, false) == 0)
        gm.AddItem(row.id, 10, true);
    ASSERT_EQ(gm.GetBagEmptyCount(), 0) << "the bag has more cells than the test fills";
    gm.curPlaceId = "forest";
    ASSERT_GT(Stock::StockNeeds("wood"), 0);
    EXPECT_TRUE(forager.Gather());
    EXPECT_EQ(gm.curPlaceId == "forest", c.stays);
    EXPECT_EQ(gm.GetBagEmptyCount() > 0, c.stays);
  }
}

}  // namespace
