// The player bot's care of the mind and the body at home, on the shipped tables, from the smith's
// developer archive with its season, states, toilet and bed set for each case: the shower taken
// only when it leaves the body no worse off and the stock whole, the bed's upgrade paid only
// beyond the winter's wood, the mind's dishes, and the hours (home before the night, to bed in
// the evening).
#include "home_care.h"

#include <gtest/gtest.h>

#include "archive_game_test.h"

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "facilities/toilet_rules.h"

namespace {

// Replaces the whole `key#...&` section of an archive text with `section`.
std::string WithSection(std::string archive, const std::string& key, const std::string& section) {
  const size_t at = archive.find(key + "#");
  if (at == std::string::npos) return archive;
  const size_t end = archive.find('&', at);
  return archive.replace(at, end - at, section);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class HomeCareTest : public ArchiveGameTest {
 protected:
  // The smith's archive (20 flasks in the bag) on `day` at `hour`, with the player states, the toilet's and the bed's
  // levels and the cool-downs given.
  void LoadAt(int day, float hour, const std::string& states, int toilet, int bed,
              const std::string& coolDown = "shit:0,shower:0,", const std::string& extraBag = "") {
    std::string text = Fixture("gear-smith.txt");
    text = WithSection(text, "time",
                       "time#" + std::to_string(day) + "," + std::to_string(hour) + ",0");
    text = WithSection(text, "playerstate", "playerstate#" + states);
    text = WithSection(text, "coolDown", "coolDown#" + coolDown);
    text = Replaced(text, "toilet:0", "toilet:" + std::to_string(toilet));
    text = Replaced(text, "sleepPlace:0", "sleepPlace:" + std::to_string(bed));
    text = Replaced(text, "water:8,", "water:20,");
    if (!extraBag.empty()) text = Replaced(text, "&bag#", "&bag#" + extraBag);
    std::string problem;
    context_ = GameBootstrap::StartHeadlessGame(7, &problem);
    ASSERT_TRUE(context_) << problem;
    const GameBootstrap::ArchiveTextLoad loaded = GameBootstrap::LoadArchiveText(text, 0);
    ASSERT_EQ(loaded.status, 200) << loaded.problem;
    Settle(1.0);
  }

  HomeCare::Hooks Hooks() {
    HomeCare::Hooks hooks;
    hooks.settle = [this](double seconds) { Settle(seconds); };
    hooks.mark = [this](const std::string& what) { marks_.push_back(what); };
    hooks.stock = [this](const std::string& id) { return id == "wood" ? woodStock_ : 0; };
    hooks.spares = [](const std::string&) { return true; };
    hooks.keep = [this](const std::string& id) { return id == kept_ ? 1000 : 0; };
    hooks.rest = [this](int hours) { rests_.push_back(hours); };
    hooks.canSleep = [] { return true; };
    hooks.goHome = [this] { ++walksHome_; };
    return hooks;
  }

  // Lets the care act until it finds nothing more to do (at most `steps` times).
  int ActAll(HomeCare& care, int steps = 12) {
    int n = 0;
    while (n < steps && care.Act()) ++n;
    return n;
  }

  int woodStock_ = 0;
  std::string kept_;
  std::vector<int> rests_;
  int walksHome_ = 0;
};

TEST(HomeCareShower, SuitsWhenTheBodyEndsNoWorseOff) {
  const struct {
    int temp, delta;
    bool suits;
  } cases[] = {
      {40, -10, true},    // the summer heat, cooled
      {5, -10, true},     // a mild body stays out of the frost
      {-15, -10, false},  // a cool body pushed into the frost
      {-33, 20, true},    // the winter's frost, warmed
      {10, 20, false},    // a body warm from the heated bed pushed into the heat
      {-25, -10, false},  // deeper into the frost
      {30, 20, false},    // deeper into the heat
  };
  for (const auto& c : cases)
    EXPECT_EQ(HomeCare::ShowerSuits(c.temp, c.delta), c.suits) << c.temp << " " << c.delta;
}

TEST_F(HomeCareTest, TakesTheShowerInTheSummerHeatWhenTheMindIsLow) {
  // Summer, sanity at 40, relief already done today.
  ASSERT_NO_FATAL_FAILURE(
      LoadAt(201, 10, "temp:40,full:90,moist:90,hp:100,ps:100,san:40,", 1, 0, "shit:10,shower:0,"));
  GameManager& gm = Gm();
  const int water = gm.GetItemCount("water", false);
  HomeCare care(Hooks());
  ActAll(care);
  EXPECT_GE(gm.GetPlayerStateAmount("san"), 68);
  EXPECT_EQ(gm.GetItemCount("water", false), water - 4);
  EXPECT_GT(ToiletRules::CoolDownLeft(ToiletRules::kShowerCoolDown), 20);
}

TEST_F(HomeCareTest, NoShowerThatWouldCoolAFreezingBody) {
  // Late autumn, the body cool: a shower would take it into the frost.
  ASSERT_NO_FATAL_FAILURE(LoadAt(220, 10, "temp:-16,full:90,moist:90,hp:100,ps:100,san:40,", 1, 0,
                                 "shit:10,shower:0,"));
  GameManager& gm = Gm();
  const int water = gm.GetItemCount("water", false);
  HomeCare care(Hooks());
  ActAll(care);
  EXPECT_EQ(gm.GetItemCount("water", false), water);
  EXPECT_EQ(ToiletRules::CoolDownLeft(ToiletRules::kShowerCoolDown), 0);
}

TEST_F(HomeCareTest, TheWinterShowerOnlyFromWoodBeyondTheStock) {
  // Winter: the shower warms, and costs two logs besides the water.
  for (const int wood : {40, 41, 60}) {
    SCOPED_TRACE(wood);
    ASSERT_NO_FATAL_FAILURE(LoadAt(226, 10, "temp:-33,full:90,moist:90,hp:100,ps:100,san:40,", 1, 0,
                                   "shit:10,shower:0,"));
    GameManager& gm = Gm();
    ASSERT_EQ(gm.curSeason, "winter");
    gm.UseItem("wood", gm.GetItemCount("wood", false) - wood, ItemUseSource::BagAndBox);
    woodStock_ = 40;
    HomeCare care(Hooks());
    ActAll(care);
    const bool showered = ToiletRules::CoolDownLeft(ToiletRules::kShowerCoolDown) > 0;
    EXPECT_EQ(showered, wood - 2 >= 40);
    EXPECT_EQ(gm.GetItemCount("wood", false), showered ? wood - 2 : wood);
  }
}

TEST_F(HomeCareTest, TheBedUpgradeLeavesTheWinterWood) {
  // The wooden bed frame asks 30 logs, 6 ropes, 6 cloth and 4 furs.
  for (const int stock : {40, 0}) {
    SCOPED_TRACE(stock);
    ASSERT_NO_FATAL_FAILURE(LoadAt(201, 10, "temp:0,full:90,moist:90,hp:100,ps:100,san:100,", 1, 1,
                                   "shit:10,shower:10,", "cloth:6,"));
    GameManager& gm = Gm();
    ASSERT_EQ(gm.GetItemCount("wood", false), 40);
    woodStock_ = stock;
    HomeCare care(Hooks());
    ActAll(care);
    EXPECT_EQ(gm.GetBuindingLevel("sleepPlace"), stock ? 1 : 2);
    EXPECT_EQ(gm.GetItemCount("wood", false), stock ? 40 : 10);
    EXPECT_EQ(Marked("upgrade sleepPlace2"), stock == 0);
  }
}

TEST_F(HomeCareTest, BuildsTheShowerOnTheToiletAndRelievesDaily) {
  ASSERT_NO_FATAL_FAILURE(LoadAt(201, 10, "temp:0,full:90,moist:90,hp:100,ps:100,san:50,", 0, 0,
                                 "shit:0,shower:0,", "iron:2,"));
  GameManager& gm = Gm();
  HomeCare care(Hooks());
  ActAll(care);
  EXPECT_EQ(gm.GetBuindingLevel("toilet"), 1);
  EXPECT_GT(ToiletRules::CoolDownLeft(ToiletRules::kShitCoolDown), 0);
  EXPECT_GT(gm.playerData.toiletShitAmount, 0);
}

TEST_F(HomeCareTest, LiftsTheMindWithWhatIsNotKept) {
  // The box holds baked wings (san 5) and berry jam is in the bag (san 8), kept for a quest.
  ASSERT_NO_FATAL_FAILURE(LoadAt(201, 10, "temp:0,full:40,moist:90,hp:100,ps:100,san:20,", 0, 0,
                                 "shit:10,shower:10,", "berryJam:3,"));
  GameManager& gm = Gm();
  kept_ = "berryJam";
  const int wings = gm.GetItemCount("bakeWing", false);
  HomeCare care(Hooks());
  ASSERT_TRUE(care.Act());
  EXPECT_EQ(gm.GetItemCount("berryJam", false), 3);
  EXPECT_EQ(gm.GetItemCount("bakeWing", false), wings - 1);
  EXPECT_EQ(gm.GetPlayerStateAmount("san"), 25);
}

TEST_F(HomeCareTest, HomeBeforeTheNightAndToBedInTheEvening) {
  ASSERT_NO_FATAL_FAILURE(LoadAt(201, 10, "temp:0,full:90,moist:90,hp:100,ps:100,san:100,", 0, 0));
  GameManager& gm = Gm();
  HomeCare care(Hooks());
  // In town (four hours out) in the morning: it stays; late in the afternoon it walks home.
  gm.curPlaceId = "town";
  EXPECT_FALSE(care.Curfew());
  gm.hour = 18.0f;
  care.Curfew();
  EXPECT_EQ(walksHome_, 1);
  gm.hour = 23.0f;
  care.Curfew();
  EXPECT_EQ(walksHome_, 2);
  // At home in the evening: to bed till the morning, not out.
  gm.curPlaceId = "home";
  gm.hour = 21.5f;
  EXPECT_TRUE(care.Evening());
  ASSERT_EQ(rests_.size(), 1u);
  EXPECT_EQ(rests_[0], 9);
  gm.hour = 15.0f;
  EXPECT_FALSE(care.Evening());
}

TEST_F(HomeCareTest, AWinterEveningIsAnHourAtHomeNotALogAnHour) {
  ASSERT_NO_FATAL_FAILURE(
      LoadAt(226, 21.25f, "temp:0,full:90,moist:90,hp:100,ps:100,san:100,", 0, 0));
  GameManager& gm = Gm();
  HomeCare care(Hooks());
  const int wood = gm.GetItemCount("wood", false);
  EXPECT_TRUE(care.Evening());
  EXPECT_TRUE(rests_.empty());
  EXPECT_EQ(gm.curPlaceId, "home");
  EXPECT_NEAR(gm.hour, 22.25f, 0.01f);
  EXPECT_EQ(gm.GetItemCount("wood", false), wood);
}

}  // namespace
