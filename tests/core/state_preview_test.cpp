// The state preview: the states an action of some hours leaves, worked out on a copy with the
// very steps the clock runs, and nothing of the game touched while doing it.
#include "core/state_preview.h"

#include "core/core_fixture.h"

namespace {

class StatePreviewTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Localization::Instance().SetTexts({
        {"preview_after", "After: {0}"},
        {"preview_state", "{0} {1}"},
        {"preview_dies", "dies"},
        {"full_name", "Satiety"},
        {"moist_name", "Hydration"},
        {"hp_name", "Health"},
        {"ps_name", "Stamina"},
        {"san_name", "Sanity"},
        {"temp_name", "Temp"},
    });
  }
  // The preview, then the real step: every state must come out bit for bit the same.
  void ExpectPreviewIsWhatHappens(float hours, const BrelkCountList& gains = {}) {
    const StatePreview::Result preview = StatePreview::Run(hours, gains);
    for (const auto& g : gains)
      game().PlayerStateChange(g.bKey, static_cast<float>(g.bValue), false);
    game().AddTime(hours);
    ASSERT_EQ(preview.states.size(), data().playerStateAmountDic.size());
    for (const auto& [key, value] : data().playerStateAmountDic) {
      EXPECT_EQ(preview.states.at(key), value) << key;
    }
    EXPECT_EQ(preview.dies, game().IsDeath());
  }
};

struct StepCase {
  const char* what;
  const char* place;
  int day;
  float hour;
  float hours;
  std::vector<const char*> worn;  // equipment slots are named after the item
  float temp, full, moist, hp, ps, san;
};

class StatePreviewStepTest : public StatePreviewTest,
                             public ::testing::WithParamInterface<StepCase> {};

TEST_P(StatePreviewStepTest, ThePreviewIsWhatTheHoursDo) {
  const StepCase c = GetParam();
  SCOPED_TRACE(c.what);
  game().curPlaceId = c.place;
  game().day = c.day;
  game().hour = c.hour;
  game().curSeason = game().GetSeason(c.day);
  for (const char* item : c.worn) data().equipDic[item] = {item, 1};
  SetState("temp", c.temp);
  SetState("full", c.full);
  SetState("moist", c.moist);
  SetState("hp", c.hp);
  SetState("ps", c.ps);
  SetState("san", c.san);
  ExpectPreviewIsWhatHappens(c.hours);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatePreviewStepTest,
    ::testing::Values(
        StepCase{"an afternoon at home", "home", 3, 13, 3, {}, 0, 80, 70, 90, 60, 50},
        StepCase{"a night away", "forest", 3, 23, 5.5f, {}, 4, 80, 70, 90, 60, 50},
        StepCase{
            "into the next season, two midnights", "forest", 14, 20, 30, {}, 0, 90, 90, 90, 90, 40},
        StepCase{"frost in the cave eats stamina, then health",
                 "cave",
                 50,
                 10,
                 6,
                 {},
                 -28,
                 90,
                 90,
                 50,
                 3,
                 30},
        StepCase{"heat in the desert dries", "desert", 22, 12, 4, {}, 35, 90, 90, 90, 90, 90},
        StepCase{"worn items warm and restore",
                 "cave",
                 50,
                 8,
                 7,
                 {"coat", "ring", "furHat"},
                 -5,
                 60,
                 60,
                 60,
                 60,
                 60},
        StepCase{"a fraction of an hour",
                 "forest",
                 5,
                 1.5f,
                 0.4f,
                 {"ring"},
                 2.5f,
                 33.3f,
                 12.1f,
                 9.9f,
                 0.2f,
                 0.7f}));

TEST_F(StatePreviewTest, BedGainsComeFirstAndAreCapped) {
  SetState("ps", 95);
  SetState("hp", 40);
  ExpectPreviewIsWhatHappens(8, {{"ps", 80}, {"hp", 4}, {"san", 4}});
}

TEST_F(StatePreviewTest, PreviewingChangesNothing) {
  game().curPlaceId = "forest";
  game().day = 14;
  game().hour = 22;
  game().curSeason = game().GetSeason(14);
  data().robberData.lastData = 0;  // a day-over would draw and maybe rob
  EventCounter states;
  Listen(GameEvents::kStateChange, states);
  const PlayerData before = data();
  const std::string season = game().curSeason;
  const int seasonNumber = game().seasonNumber;
  for (int i = 0; i < 8; ++i) random_->PushValue(0.5f);

  const StatePreview::Result r = StatePreview::Run(30);
  EXPECT_LT(r.Amount("full"), 100);

  EXPECT_EQ(game().day, 14);
  EXPECT_FLOAT_EQ(game().hour, 22);
  EXPECT_EQ(game().curSeason, season);
  EXPECT_EQ(game().seasonNumber, seasonNumber);
  EXPECT_EQ(random_->pendingValues(), 8u);  // not one draw
  EXPECT_EQ(states.count, 0);
  EXPECT_EQ(data().playerStateAmountDic, before.playerStateAmountDic);
  EXPECT_EQ(data().robberData.lastData, 0);
}

TEST_F(StatePreviewTest, APreviewThatKillsSaysSo) {
  SetState("full", 4);
  const StatePreview::Result r = StatePreview::Run(5);
  EXPECT_TRUE(r.dies);
  EXPECT_EQ(r.reason, "hunger");
  const std::string line = StatePreview::Line(5);
  EXPECT_NE(line.find("<color=#FF0000>dies</color>"), std::string::npos) << line;
  EXPECT_NE(line.find("Satiety -1"), std::string::npos) << line;

  // One hour less and the character lives: no red word.
  EXPECT_FALSE(StatePreview::Run(3).dies);
  EXPECT_EQ(StatePreview::Line(3).find("dies"), std::string::npos);

  // The game does not kill in its debug mode, and neither does the preview.
  game().mode = "DEBUG";
  EXPECT_FALSE(StatePreview::Run(5).dies);
}

TEST_F(StatePreviewTest, TheLineListsTheStatesOfTheBarForLongActionsOnly) {
  EXPECT_EQ(StatePreview::Line(1), "");
  EXPECT_EQ(StatePreview::Line(0.5f), "");
  SetState("san", 40);
  // Two hours at home from a new game: satiety and hydration lose 2, the temperature drifts 4
  // towards the weather, sanity gains the drift once.
  const StatePreview::Result r = StatePreview::Run(2);
  EXPECT_EQ(StatePreview::Line(2),
            "After: Satiety 98 · Hydration 98 · Health 100 · Stamina 100 · Sanity " +
                std::to_string(r.Amount("san")) + " · Temp " + std::to_string(r.Amount("temp")));
}

}  // namespace
