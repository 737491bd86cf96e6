// The player bot's upkeep of the late kit, on the shipped tables, from the late archives: which
// pieces and materials count as late, what is kept (and nothing before a late piece is held),
// the worn weapons mended at the blacksmith and the pastor, and the dungeon rope made again.
#include "kit_upkeep.h"

#include <gtest/gtest.h>

#include "archive_game_test.h"
#include "core/game_manager.h"
#include "data/global_function.h"
#include "world/place_rules.h"
#include "world/ui_place.h"

namespace {

class KitUpkeepTest : public ArchiveGameTest {
 protected:
  KitUpkeep::Hooks Hooks() {
    KitUpkeep::Hooks hooks;
    hooks.settle = [this](double seconds) { Settle(seconds); };
    hooks.mark = [this](const std::string& what) { marks_.push_back(what); };
    hooks.calm = [] { return true; };
    hooks.eat = EatBest;
    hooks.inKit = [](const std::string&) { return false; };
    return hooks;
  }

  // Wears `id` down to `share` of its uses, as the fights do.
  static void Wear(const std::string& id, double share) {
    GameManager& gm = Gm();
    gm.playerData.durableDic[id] = static_cast<int>(share * gm.GetMaxDurable(id));
  }
};

TEST_F(KitUpkeepTest, LatePiecesAreTheOnesMadeOfTheDeepMaterials) {
  Load("dungeon-gate.txt");  // the tables
  const struct {
    const char* id;
    bool late;
  } cases[] = {
      {"mithrilSword", true}, {"dragonBow", true},   {"mithrilMail", true}, {"fearlessHat", true},
      {"windBoots", false},   {"stormStaff", false}, {"darkBlade", true},   {"ironSword", false},
      {"bow", false},         {"ironArmor", false},  {"arrow", false},      {"mithril", false},
  };
  for (const auto& c : cases) EXPECT_EQ(KitUpkeep::LatePiece(c.id), c.late) << c.id;
  for (const char* material : {"mithril", "deepOre", "dragonBone", "dragonScale", "darkGold"})
    EXPECT_TRUE(KitUpkeep::LateMaterial(material)) << material;
  for (const char* other : {"iron", "wood", "feather", "mithrilSword"})
    EXPECT_FALSE(KitUpkeep::LateMaterial(other)) << other;
}

TEST_F(KitUpkeepTest, BeforeALatePieceNothingIsKeptOrDone) {
  Load("dungeon-gate.txt");
  KitUpkeep upkeep(Hooks());
  ASSERT_FALSE(KitUpkeep::LateKit());
  for (const char* id : {"arrow", "healPotion", "mithril", "dungeonRope", "iron", "rope"}) {
    EXPECT_EQ(upkeep.Keep(id), 0) << id;
    EXPECT_FALSE(upkeep.Guards(id)) << id;
  }
  const int hour = static_cast<int>(Gm().hour);
  EXPECT_FALSE(upkeep.Act());
  EXPECT_EQ(static_cast<int>(Gm().hour), hour);
}

TEST_F(KitUpkeepTest, TheLateKitAndItsMaterialsAreKeptAndGuarded) {
  Load("dark-stair.txt");
  KitUpkeep upkeep(Hooks());
  ASSERT_TRUE(KitUpkeep::LateKit());
  GameManager& gm = Gm();
  for (const char* piece : {"mithrilSword", "dragonBow"}) {
    EXPECT_GE(upkeep.Keep(piece), 1) << piece;
    EXPECT_TRUE(upkeep.Guards(piece)) << piece;
  }
  // The storm staff by the armourer's word once the stones are laid.
  EXPECT_FALSE(upkeep.Guards("stormStaff"));
  KitUpkeep::Hooks hooks = Hooks();
  hooks.inKit = [](const std::string& id) { return id == "stormStaff"; };
  EXPECT_TRUE(KitUpkeep(hooks).Guards("stormStaff"));
  // The box's mithril is kept and never left behind; a second sword wants more of it.
  EXPECT_TRUE(upkeep.Guards("mithril"));
  EXPECT_GT(upkeep.Lacks("mithril"), 0);
  // The run's supply: arrows for the dragon bow and potions, but not guarded from a full bag.
  EXPECT_GE(upkeep.Keep("arrow"), 100);
  EXPECT_GE(upkeep.Keep("healPotion"), 10);
  EXPECT_FALSE(upkeep.Guards("wax"));
  // Without the dungeon rope: the rope and the iron it is made of.
  gm.UseItem("dungeonRope", gm.GetItemCount("dungeonRope", true), ItemUseSource::Bag);
  EXPECT_EQ(upkeep.Keep("dungeonRope"), 1);
  EXPECT_EQ(upkeep.Keep("iron"), 3);  // the rope's two, the repair kit's three
}

TEST_F(KitUpkeepTest, TheRepairKitsOilIsPressedFromTheForestsResin) {
  Load("dark-stair.txt");  // no oil, no resin, an alchemy table
  GameManager& gm = Gm();
  KitUpkeep upkeep(Hooks());
  // Kept ahead of the wear, and never left behind: the kit, its oil and the resin for it.
  EXPECT_EQ(upkeep.Keep("durableBall"), 1);
  EXPECT_EQ(upkeep.Keep("oil"), 4);
  EXPECT_GT(upkeep.Lacks("resin"), 0);
  ASSERT_TRUE(gm.AddItem("resin", 6, false));
  ASSERT_TRUE(gm.AddItem("iron", 3, false));
  EXPECT_TRUE(upkeep.Guards("resin"));
  Wear("mithrilSword", 0.6);
  // A cell for the oil (the bag keeper keeps one free in play).
  gm.UseItem("torch", gm.GetItemCount("torch", true), ItemUseSource::Bag);
  for (int step = 0; step < 8 && gm.playerData.durableDic.contains("mithrilSword"); ++step)
    upkeep.Act();
  EXPECT_TRUE(Marked("made oil for the late kit"));
  EXPECT_TRUE(Marked("mended mithrilSword with a durableBall"));
  EXPECT_FALSE(gm.playerData.durableDic.contains("mithrilSword"));
  EXPECT_EQ(gm.curPlaceId, PlaceRules::kHome);
}

TEST_F(KitUpkeepTest, ALostOrUnmendableSwordSendsRunsToTheDeepForMithril) {
  const int deep = 3, dark = 5;
  const struct {
    const char* name;
    bool lose;        // the sword broken
    double wear;      // the sword's wear otherwise
    int deepOre;      // added to the box's four mithril
    const char* oil;  // a kit's input at hand ("" none)
    bool wanted;      // a run to the Deep's last floor above its keeper
  } cases[] = {
      {"held and sound", false, 0, 0, "", false},
      {"lost, four mithril of eight", true, 0, 0, "", true},
      {"lost, the rest in deep ore", true, 0, 12, "", false},
      {"lost, too little deep ore", true, 0, 9, "", true},
      {"worn, no repair kit", false, 0.6, 0, "", true},
      {"worn, oil for a kit", false, 0.6, 0, "oil", false},
      {"worn, a kit at hand", false, 0.6, 0, "durableBall", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load("dark-stair.txt");
    GameManager& gm = Gm();
    KitUpkeep upkeep(Hooks());
    upkeep.Act();  // notes the late weapons held
    if (c.lose) gm.UseItem("mithrilSword", 1, ItemUseSource::Bag);
    if (c.wear > 0) Wear("mithrilSword", c.wear);
    if (c.deepOre > 0) {
      ASSERT_TRUE(gm.AddItem("deepOre", c.deepOre, false));
    }
    if (*c.oil) {
      ASSERT_TRUE(gm.AddItem(c.oil, 2, false));
    }
    const int guardians = GlobalFunction::Instance().GetDungeonLayer(deep) - 1;
    EXPECT_EQ(upkeep.LootFloor(deep), c.wanted ? guardians : 0);
    EXPECT_EQ(upkeep.LootFloor(dark), 0);
  }
  // Before the late kit: never.
  Load("dungeon-gate.txt");
  EXPECT_EQ(KitUpkeep(Hooks()).LootFloor(deep), 0);
}

TEST_F(KitUpkeepTest, ALostDungeonRopeIsMadeAgainAtHome) {
  Load("dark-stair.txt");
  GameManager& gm = Gm();
  gm.UseItem("dungeonRope", gm.GetItemCount("dungeonRope", true), ItemUseSource::Bag);
  ASSERT_TRUE(gm.AddItem("iron", 2, false));
  KitUpkeep upkeep(Hooks());
  for (int step = 0; step < 4 && gm.GetItemCount("dungeonRope", false) == 0; ++step) upkeep.Act();
  EXPECT_EQ(gm.GetItemCount("dungeonRope", false), 1);
  EXPECT_TRUE(Marked("made dungeonRope for the late kit"));
}

TEST_F(KitUpkeepTest, WornWeaponsAreMendedWithAKitMadeAtHome) {
  const struct {
    const char* weapon;
    const char* material;  // the kit's input the archive lacks
    const char* mended;
  } cases[] = {
      {"mithrilSword", "iron", "mended mithrilSword with a durableBall"},
      {"stormStaff", "gem", "mended stormStaff with a energyBall"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weapon);
    Load("dark-stair.txt");
    marks_.clear();
    GameManager& gm = Gm();
    ASSERT_TRUE(gm.AddItem("iron", 3, false));
    ASSERT_TRUE(gm.AddItem("oil", 2, false));
    ASSERT_TRUE(gm.AddItem("gem", 1, false));
    Wear(c.weapon, 0.3);
    KitUpkeep::Hooks hooks = Hooks();
    hooks.inKit = [&c](const std::string& id) { return id == c.weapon; };  // the armourer's kit
    KitUpkeep upkeep(hooks);
    EXPECT_TRUE(upkeep.Worn(false).empty());  // a third worn: not yet worth a kit
    EXPECT_TRUE(upkeep.Worn(true).empty());
    Wear(c.weapon, 0.6);
    EXPECT_GT(upkeep.Lacks(c.material) + gm.GetItemCount(c.material, false), 0);
    for (int step = 0; step < 4 && gm.playerData.durableDic.contains(c.weapon); ++step)
      upkeep.Act();
    EXPECT_FALSE(gm.playerData.durableDic.contains(c.weapon));
    EXPECT_TRUE(Marked(c.mended));
    EXPECT_EQ(gm.curPlaceId, PlaceRules::kHome);     // no walk for it
    EXPECT_EQ(gm.GetItemCount(c.weapon, false), 1);  // mended, not spent
  }
}

TEST_F(KitUpkeepTest, WithoutAKitTheMenderIsTriedAndNotPaidNoTripFollows) {
  Load("dark-stair.txt");
  GameManager& gm = Gm();
  Wear("mithrilSword", 0.6);  // no iron nor oil for a kit
  KitUpkeep upkeep(Hooks());
  for (int step = 0; step < 8 && gm.curPlaceId == PlaceRules::kHome; ++step) upkeep.Act();
  ASSERT_EQ(gm.curPlaceId, "fire");  // the blacksmith of Ember town
  EXPECT_TRUE(Marked("walks to the blacksmith at fire"));
  EXPECT_TRUE(upkeep.Act());
  // The headless game plays no advert: the sword stays worn and, the walk having paid nothing,
  // no second walk follows.
  EXPECT_TRUE(gm.playerData.durableDic.contains("mithrilSword"));
  UIPlace::Instance().GoHome();
  Settle(GameManager::GetShowTime(12) + 1.0);
  const float hours = gm.hour < 6 ? 6 - gm.hour : 30 - gm.hour;
  gm.UseTime(hours + 48);
  Settle(GameManager::GetShowTime(hours + 48) + 1.0);
  ASSERT_EQ(gm.curPlaceId, PlaceRules::kHome);
  marks_.clear();
  for (int step = 0; step < 20; ++step) upkeep.Act();
  EXPECT_FALSE(Marked("walks to the blacksmith at fire"));
}

}  // namespace
