// The player bot's story past the gate, on the shipped tables, from the late archives: the
// talent it raises, the walk to the temple with the five stones and their laying on the altar,
// and the seal that takes one heart while the others wait in the box for the generation altar,
// which then begins the next life.
#include "late_story.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "bootstrap/game_bootstrap.h"
#include "bootstrap/headless_game.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "platform/app_context.h"
#include "story/stone_rules.h"
#include "world/place_rules.h"
#include "world/ui_place.h"

namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(SEASONS_PLAYER_FIXTURES) + "/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  std::string out = text.str();
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

class LateStoryTest : public ::testing::Test {
 protected:
  void Load(const std::string& fixture) {
    std::string problem;
    context_ = GameBootstrap::StartHeadlessGame(7, &problem);
    ASSERT_TRUE(context_) << problem;
    const std::string archive = Fixture(fixture);
    ASSERT_FALSE(archive.empty());
    const GameBootstrap::ArchiveTextLoad loaded = GameBootstrap::LoadArchiveText(archive, 0);
    ASSERT_EQ(loaded.status, 200) << loaded.problem;
    Settle(1.0);
  }

  void Settle(double seconds) {
    context_->loop().Advance(seconds);
    (void)context_->effects().Drain();
  }

  LateStory::Hooks Hooks() {
    LateStory::Hooks hooks;
    hooks.settle = [this](double seconds) { Settle(seconds); };
    hooks.mark = [this](const std::string& what) { marks_.push_back(what); };
    hooks.calm = [] { return true; };
    hooks.eat = [](const std::string& state) {
      // The bag's item that gives most of the state, as the bot's own eating picks it.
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
    };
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

  bool Marked(const std::string& what) const {
    return std::find(marks_.begin(), marks_.end(), what) != marks_.end();
  }

  std::unique_ptr<platform::AppContext> context_;
  std::vector<std::string> marks_;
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
