// The place list: which places show, opening on first listing, travel times, travel, going out.
#include <any>

#include "app/event_manager.h"
#include "core/state_preview.h"
#include "world/ui_place.h"
#include "world/ui_place_list.h"
#include "world_fixture.h"

namespace {

using world_test::WorldTest;

// Checks which places can be travelled to and what travelling does to the clock and the current
// place. Showing the list also records newly listed places in the player data, so tests call
// `Listed` before they look up an entry or press its button. Travel ends only after its waits,
// which `WaitAll` runs out before arrival is checked.
class PlaceListTest : public WorldTest {
 protected:
  std::vector<std::string> Listed() {
    UIPlaceList::Instance().Show();
    std::vector<std::string> ids;
    for (UIPlaceListItem* item : UIPlaceList::Instance().ShownItems())
      ids.push_back(item->placeId());
    return ids;
  }
  UIPlaceListItem* Entry(const std::string& placeId) {
    for (UIPlaceListItem* item : UIPlaceList::Instance().ShownItems()) {
      if (item->placeId() == placeId) return item;
    }
    return nullptr;
  }
  std::string EntryText(const std::string& placeId, const std::string& label) {
    UIPlaceListItem* item = Entry(placeId);
    // An entry that is missing gives a marker text, so the comparison fails with a readable
    // message instead of using a null pointer.
    return item ? probe::TextOf(*item->node(), label) : "<not listed>";
  }
};

using Ids = std::vector<std::string>;

TEST_F(PlaceListTest, NewGameListsOpenablePlacesAndOpensThemAsNew) {
  EXPECT_EQ(Listed(), (Ids{"camp", "fire", "ice", "dunguen"}));
  EXPECT_EQ(data().placeList, (Ids{"camp", "fire", "ice", "dunguen"}));
  EXPECT_EQ(Contents("camp").isNew, "new");
  EXPECT_EQ(EntryText("camp", "Name"), "Camp");
  EXPECT_EQ(EntryText("camp", "NewMark"), "new");
  EXPECT_EQ(EntryText("camp", "Time"), "1.5 h");
  // Home is never listed; the list shows each place once however often it is built.
  EXPECT_FALSE(data().placeDataDic.contains("home"));
  EXPECT_EQ(Listed().size(), 4u);
  EXPECT_EQ(data().placeList.size(), 4u);
}

TEST_F(PlaceListTest, ResearchAndEventsUnlockPlaces) {
  Learn("lore");
  game().AddEvent("mapQuest");
  // The two unlocked places appear between `camp` and `fire`, so the order shown is not the order
  // of unlocking.
  EXPECT_EQ(Listed(), (Ids{"camp", "ruin", "cliff", "fire", "ice", "dunguen"}));
}

TEST_F(PlaceListTest, SeasonPlaceShowsOnlyInItsSeasonAndStaysOpen) {
  game().curSeason = "summer";
  EXPECT_EQ(Listed(), (Ids{"camp", "lake", "fire", "ice", "dunguen"}));
  game().curSeason = "autumn";
  EXPECT_EQ(Listed(), (Ids{"camp", "fire", "ice", "dunguen"}));
  // The season filters what is shown, while `placeList` keeps what was once opened; the lake is
  // still in it although autumn hides it.
  EXPECT_NE(std::find(data().placeList.begin(), data().placeList.end(), "lake"),
            data().placeList.end());
  game().curSeason = "summer";
  EXPECT_EQ(Listed(), (Ids{"camp", "lake", "fire", "ice", "dunguen"}));
}

TEST_F(PlaceListTest, TravelTimeFollowsWornEquipment) {
  Equip("foot", "boots");
  Equip("hand", "gloves");  // 1.5 x 0.8 x 0.8 = 0.96
  Listed();
  // The label rounds 0.96 to one decimal, while `timeNeed` keeps the exact value.
  EXPECT_EQ(EntryText("camp", "Time"), "1.0 h");
  EXPECT_FLOAT_EQ(Entry("camp")->timeNeed(), 0.96f);
}

TEST_F(PlaceListTest, GoTravelsThenArrives) {
  Listed();
  ASSERT_TRUE(probe::Press(*Entry("camp")->node(), "GoBtn"));
  WaitAll();
  // The way of 1.5 hours starts at 6, so arrival is at 7.5.
  EXPECT_FLOAT_EQ(game().hour, 7.5f);
  EXPECT_FALSE(UIPlaceList::Instance().IsShow());
  EXPECT_TRUE(UIPlace::Instance().IsShow());
  EXPECT_EQ(game().curPlaceId, "camp");
  EXPECT_EQ(Contents("camp").isNew, "old");
  EXPECT_TRUE(Played("door"));
  // The mark is gone from the list after the first visit.
  Listed();
  EXPECT_EQ(EntryText("camp", "Name"), "Camp");
}

TEST_F(PlaceListTest, DeathOnTheWayMeansNoArrival) {
  // With no hp left at departure, the traveller must not arrive: the place screen stays closed and
  // the current place stays home.
  SetState("hp", 0);
  Listed();
  ASSERT_TRUE(probe::Press(*Entry("camp")->node(), "GoBtn"));
  WaitAll();
  EXPECT_FALSE(UIPlace::Instance().IsShow());
  EXPECT_EQ(game().curPlaceId, "home");
}

// Counts the events it receives and keeps the first argument. The any_cast throws unless that
// argument holds exactly a std::string.
struct Detail {
  int count = 0;
  std::string kind;
  void On(const void*, const BrelkEvent::Event& e) {
    ++count;
    if (!e.eventArgs.args.empty()) kind = std::any_cast<std::string>(e.eventArgs.args[0]);
  }
};

TEST_F(PlaceListTest, GoOutSavesWhenTheSwitchIsOn) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    int saves = 0;
    auto& hooks = WorldHooks::Instance();
    hooks.goOutSaveOn = [on] { return on; };
    hooks.saveGame = [&saves] { ++saves; };
    Detail detail;
    auto& bus = BrelkEvent::EventManager::Instance();
    auto handler = BrelkEvent::EventHandler::Of(&detail, &Detail::On);
    bus.Register(GameEvents::kShowDetial, handler);
    ClearSounds();
    UIPlaceList::Instance().GoOut();
    // `detail` lives for one pass of the loop, so its handler has to leave the bus before the pass
    // ends.
    bus.UnRegister(GameEvents::kShowDetial, handler);
    // The switch decides only about saving; the list, the event and the sound below are expected
    // in both passes.
    EXPECT_EQ(saves, on ? 1 : 0);
    EXPECT_TRUE(UIPlaceList::Instance().IsShow());
    EXPECT_EQ(detail.count, 1);
    EXPECT_EQ(detail.kind, "tip");
    EXPECT_TRUE(Played("pick"));
    // Hidden again so that the next pass proves that `GoOut` itself shows the list.
    UIPlaceList::Instance().Hide();
  }
}

TEST_F(PlaceListTest, BackButtonHidesTheList) {
  UIPlaceList::Instance().Show();
  ASSERT_TRUE(Press("UIPlaceList/BackBtn"));
  EXPECT_FALSE(UIPlaceList::Instance().IsShow());
  EXPECT_TRUE(Played("pick"));
}

// The states as they are, in the form of a preview.
StatePreview::Result NowAsPreview() {
  StatePreview::Result r;
  r.states = GameManager::Instance().playerData.playerStateAmountDic;
  r.dies = GameManager::Instance().IsDeath();
  return r;
}

// Each entry shows the states on arrival; going there gives exactly those, and the way home
// from the place screen does the same.
TEST_F(PlaceListTest, ThePreviewIsTheStatesOnArrival) {
  game().hour = 22.5f;  // the way out runs into the night
  SetState("full", 50);
  SetState("san", 30);
  Listed();
  const std::string shown = EntryText("camp", "After");
  const StatePreview::Result preview = StatePreview::Run(Entry("camp")->timeNeed());
  EXPECT_EQ(shown, StatePreview::Text(preview));
  ASSERT_TRUE(probe::Press(*Entry("camp")->node(), "GoBtn"));
  WaitAll();
  ASSERT_EQ(game().curPlaceId, "camp");
  EXPECT_EQ(data().playerStateAmountDic, preview.states);
  EXPECT_EQ(shown, StatePreview::Text(NowAsPreview()));

  // Back home: the hours are spent away from home, at night.
  const std::string home = TextOf("UIPlace/HomeTrip");
  const StatePreview::Result back = StatePreview::Run(1.5f, {}, "camp");
  EXPECT_EQ(home, "1.5 h\n" + StatePreview::Text(back));
  ASSERT_TRUE(Press("UIPlace/GoHomeBtn"));
  WaitAll();
  ASSERT_EQ(game().curPlaceId, "home");
  EXPECT_EQ(data().playerStateAmountDic, back.states);
}

TEST_F(PlaceListTest, AJourneyThatKillsSaysSo) {
  SetState("moist", 1.2f);
  Listed();
  platform::Node* after = Entry("camp")->node()->Find("After");
  EXPECT_NE(after->GetComponent<platform::Text>()->text().find("<color=#FF0000>dies</color>"),
            std::string::npos);
  ASSERT_TRUE(probe::Press(*Entry("camp")->node(), "GoBtn"));
  WaitAll();
  EXPECT_TRUE(game().IsDeath());
}

TEST_F(PlaceListTest, DrinkingWhileTheListIsOpenRedrawsThePreviews) {
  SetState("moist", 1.2f);
  Listed();
  ASSERT_NE(EntryText("camp", "After").find("dies"), std::string::npos);
  game().PlayerStateChange("moist", 50, false);
  EXPECT_EQ(EntryText("camp", "After").find("dies"), std::string::npos);
  EXPECT_EQ(EntryText("camp", "After"), StatePreview::Line(Entry("camp")->timeNeed()));
}

// An hour passing publishes a state event for every state it changes: the previews wait for the
// step's last event and then show the states the rest of the journey leaves from there.
TEST_F(PlaceListTest, AnHourPassingRedrawsThePreviewsWhenItsStepIsOver) {
  SetState("full", 50);
  SetState("moist", 40);
  Listed();
  const std::string before = EntryText("camp", "After");
  struct Recorder {
    std::function<void()> on;
    void On() { on(); }
  };
  std::vector<std::string> seen;  // the preview at each state event inside the step
  Recorder recorder{[&] {
    if (GameManager::Instance().InTimeStep()) seen.push_back(EntryText("camp", "After"));
  }};
  auto& bus = BrelkEvent::EventManager::Instance();
  auto handler = BrelkEvent::EventHandler::Of(&recorder, &Recorder::On);
  bus.Register(GameEvents::kStateChange, handler);
  game().AddTime(1);
  bus.UnRegister(GameEvents::kStateChange, handler);

  ASSERT_FALSE(seen.empty());  // the step's own state changes were published
  for (const std::string& mid : seen) EXPECT_EQ(mid, before);
  EXPECT_NE(EntryText("camp", "After"), before);
  EXPECT_EQ(EntryText("camp", "After"), StatePreview::Line(Entry("camp")->timeNeed()));
}

}  // namespace
