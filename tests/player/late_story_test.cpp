// The player bot's story past the gate, on the shipped tables, from the late archives: the
// talent it raises, the walk to the temple with the five stones and their laying on the altar,
// and the seal that takes one heart while the others wait in the box for the generation altar,
// which then begins the next life.
#include "late_story.h"

#include <gtest/gtest.h>

#include "archive_game_test.h"
#include "kit_upkeep.h"

#include <algorithm>

#include "bootstrap/game_bootstrap.h"
#include "bootstrap/headless_game.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "platform/app_context.h"
#include "story/stone_rules.h"
#include "world/place_rules.h"
#include "world/ui_place.h"

namespace {

class LateStoryTest : public ArchiveGameTest {
 protected:
  LateStory::Hooks Hooks() {
    LateStory::Hooks hooks;
    hooks.settle = [this](double seconds) { Settle(seconds); };
    hooks.mark = [this](const std::string& what) { marks_.push_back(what); };
    hooks.calm = [] { return true; };
    hooks.eat = EatBest;
    hooks.quests = [] { return false; };
    return hooks;
  }

  // Home again and on to the next morning, as the bot's night does.
  void HomeByMorning() {
    GameManager& gm = GameManager::Instance();
    if (gm.curPlaceId != PlaceRules::kHome) {
      UIPlace::Instance().GoHome();
      Settle(GameManager::GetShowTime(12) + 1.0);
    }
    const float hours = gm.hour < 6 ? 6 - gm.hour : 30 - gm.hour;
    gm.UseTime(hours);
    Settle(GameManager::GetShowTime(hours) + 1.0);
  }

  // From home: fed and watered for the walk, then off to the temple.
  void WalkToTheTemple(LateStory& late) {
    GameManager& gm = GameManager::Instance();
    for (int meal = 0; meal < 8 && gm.curPlaceId == PlaceRules::kHome; ++meal)
      ASSERT_TRUE(late.Act());
    ASSERT_EQ(gm.curPlaceId, "temple");
  }
};

TEST(LateStoryTalent, TheFirstAffordableTalentOfTheBotsOrder) {
  using Offer = std::vector<std::pair<std::string, bool>>;
  const struct {
    Offer offered;
    std::string chosen;
  } cases[] = {
      {{{"fighter", true}, {"physique", true}}, "physique"},  // the order, not the altar's
      {{{"physique", false}, {"fighter", true}}, "fighter"},  // the bag cannot pay physique
      {{{"physique", false}, {"newTalent", true}}, "newTalent"},
      {{{"physique", false}, {"manage", false}}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LateStory::ChooseTalent(c.offered), c.chosen);
}

TEST_F(LateStoryTest, TheFiveStonesGoFromTheBoxToTheirPointsOnTheAltar) {
  Load("temple-stones.txt");
  GameManager& gm = GameManager::Instance();
  for (const char* stone : StoneRules::kStones) ASSERT_EQ(gm.GetItemCount(stone, true), 0);
  LateStory late(Hooks());
  WalkToTheTemple(late);  // the stones packed on the way out
  for (const char* stone : StoneRules::kStones) EXPECT_EQ(gm.GetItemCount(stone, true), 1);
  ASSERT_TRUE(late.Act());  // the scroll names them
  EXPECT_TRUE(Marked("read the stone scroll"));
  ASSERT_TRUE(late.Act());  // the altar
  EXPECT_TRUE(gm.HasEvent(StoneRules::kAltarQuest));
  EXPECT_TRUE(gm.HasEvent(StoneRules::kScrollQuest));
  for (const char* stone : StoneRules::kStones) EXPECT_EQ(gm.GetItemCount(stone, false), 0);
  EXPECT_EQ(late.Keep("stoneSky"), 0);  // laid, the stones are no longer kept
}

TEST_F(LateStoryTest, TheSealTakesOneHeartAndTheAltarBeginsTheNextLifeWithTheRest) {
  Load("temple-hearts.txt");
  GameManager& gm = GameManager::Instance();
  ASSERT_EQ(gm.GetItemCount(StoneRules::kHeart, false), 4);
  LateStory late(Hooks());
  WalkToTheTemple(late);
  EXPECT_EQ(gm.GetItemCount(StoneRules::kHeart, true), 1);  // one for the seal, three at home
  ASSERT_TRUE(late.Act());
  EXPECT_TRUE(StoneRules::IsSealed());
  EXPECT_EQ(gm.GetItemCount(StoneRules::kHeart, false), 3);
  EXPECT_EQ(late.Keep(StoneRules::kHeart), 3);

  HomeByMorning();
  LateStory next(Hooks());  // a later morning: the trip rule's pause is the first object's
  WalkToTheTemple(next);
  EXPECT_EQ(gm.GetItemCount(StoneRules::kHeart, true), 3);
  ASSERT_TRUE(next.Act());
  EXPECT_EQ(gm.playerData.generation, 1);
  EXPECT_EQ(next.altars(), 1);
  EXPECT_EQ(gm.GetSkillLevel("physique"), 1);  // the cheapest of the bot's first choice
  EXPECT_TRUE(Marked("generation altar: physique raised for 2 sauronHeart2"));
  // The new life: a new game's clock and places, no seal, the one heart left not inherited.
  EXPECT_EQ(gm.day, 1);
  EXPECT_FALSE(gm.HasEvent(StoneRules::kSealQuest));
  EXPECT_EQ(gm.GetItemCount(StoneRules::kHeart, false), 0);
}

}  // namespace

namespace {

// With bag and box both full the chain's wants may go like any stack, but the late kit's
// pieces and materials held stay kept (and guarded from the discard).
TEST_F(LateStoryTest, AFullHomeGivesUpTheChainsGoodsButNotTheLateKit) {
  Load("dark-stair.txt");
  GameManager& gm = GameManager::Instance();
  KitUpkeep upkeep({});
  LateStory::Hooks hooks = Hooks();
  hooks.kitKeep = [&upkeep](const std::string& id) { return upkeep.Keep(id); };
  hooks.kitLacks = [&upkeep](const std::string& id) { return upkeep.Lacks(id); };
  hooks.kitGuards = [&upkeep](const std::string& id) { return upkeep.Guards(id); };
  LateStory late(hooks);
  EXPECT_GT(late.Keep("darkDust"), 0);  // the monks' ten dust, none held yet
  EXPECT_GT(late.Keep("mithril"), 0);
  // Every cell of bag and box taken by a stack of something else.
  for (const ItemData& row : DBManager::Instance().GetItemDataArray()) {
    if (gm.GetBagEmptyCount() <= 0 && gm.GetBigBoxEmptyCount() <= 0) break;
    if (row.type != UConst::ItemType_Art || gm.GetItemCount(row.id, false) > 0) continue;
    if (KitUpkeep::LateMaterial(row.id)) continue;
    gm.AddItem(row.id, 1, gm.GetBagEmptyCount() > 0);
  }
  ASSERT_EQ(gm.GetBagEmptyCount(), 0);
  ASSERT_EQ(gm.GetBigBoxEmptyCount(), 0);
  gm.UseTime(1.0);  // the keeps are worked out again the next hour
  Settle(GameManager::GetShowTime(1.0) + 0.5);
  EXPECT_EQ(late.Keep("darkDust"), 0);  // a want not held is given up
  EXPECT_FALSE(late.Guards("darkDust"));
  for (const char* id : {"mithril", "mithrilSword", "dragonBow"}) {
    EXPECT_GT(late.Keep(id), 0) << id;
    EXPECT_TRUE(late.Guards(id)) << id;
  }
}

}  // namespace
