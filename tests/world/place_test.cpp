// The place screen: the town rule, event entries by date, resources, the pick-up, the hunt, the
// dungeon entrance and going home.
#include <ostream>

#include "world/place_rules.h"
#include "world/ui_place.h"
#include "world/ui_place_resource.h"
#include "world_fixture.h"

// Readable entry kinds in failure messages.
inline void PrintTo(UIPlaceItem::Kind kind, std::ostream* os) {
  // Indexed by the number of the kind, so the names must stand in the order of the enum. A new
  // kind needs its name at the same position, or the lookup reads a wrong name or runs past the
  // end.
  static const char* const kNames[] = {"None", "Resource", "Things", "Mst", "Event", "Dungeon"};
  *os << kNames[static_cast<int>(kind)];
}

namespace {

using world_test::WorldTest;
using Kind = UIPlaceItem::Kind;

// Reads the screen through its shown entries, in the order they appear. UpdateUI and Show rebuild
// that list, so the tests look an entry up again after either instead of keeping its pointer.
class PlaceTest : public WorldTest {
 protected:
  void Arrive(const std::string& placeId) {
    // Adds the place only on the first arrival, so contents a test has set beforehand survive. A
    // second Arrive just shows the place again and builds its entries anew.
    if (!data().placeDataDic.contains(placeId)) game().AddNewPlace(placeId);
    UIPlace::Instance().Show(placeId);
  }
  std::vector<Kind> Kinds() {
    std::vector<Kind> kinds;
    for (UIPlaceItem* item : UIPlace::Instance().ShownItems()) kinds.push_back(item->kind());
    return kinds;
  }
  std::vector<std::string> EventIds() {
    std::vector<std::string> ids;
    for (UIPlaceItem* item : UIPlace::Instance().ShownItems()) {
      if (item->kind() == Kind::Event) ids.push_back(item->curId());
    }
    return ids;
  }
  // Without an id the first entry of the kind is returned, and nullptr when none is shown, which
  // some tests expect.
  UIPlaceItem* Item(Kind kind, const std::string& id = "") {
    for (UIPlaceItem* item : UIPlace::Instance().ShownItems()) {
      if (item->kind() == kind && (id.empty() || item->curId() == id)) return item;
    }
    return nullptr;
  }
  std::string ItemText(UIPlaceItem* item, const std::string& label) {
    // A missing entry gives a readable text, so the comparison fails with a clear message instead
    // of following a null pointer.
    return item ? probe::TextOf(*item->node(), label) : "<no entry>";
  }
};

// --- the two towns ------------------------------------------------------------------------------

struct CampCase {
  // The joined town as the game data stores it: with "0" both towns show only their event.
  std::string camp;
  std::string place;
  std::vector<Kind> kinds;
};

// With "1" the fire town opens fully and the ice town offers only the hunt; "2" turns this round.
// The last case shows that a place outside the two towns keeps its full list. The order of the
// kinds is compared too.
TEST_F(PlaceTest, TownsShowWhatTheJoinedTownAllows) {
  const std::vector<CampCase> cases = {
      {"0", "fire", {Kind::Event}},
      {"0", "ice", {Kind::Event}},
      {"1", "fire", {Kind::Event, Kind::Resource, Kind::Things}},
      {"1", "ice", {Kind::Mst}},
      {"2", "fire", {Kind::Mst}},
      {"2", "ice", {Kind::Event, Kind::Things}},
      {"1",
       "camp",
       {Kind::Event, Kind::Event, Kind::Resource, Kind::Resource, Kind::Resource, Kind::Things,
        Kind::Mst}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.camp + " at " + c.place);
    // Set before arriving, because the entries are chosen when the place is shown. All cases share
    // one game.
    data().camp = c.camp;
    Arrive(c.place);
    EXPECT_EQ(Kinds(), c.kinds);
  }
}

// --- event entries ------------------------------------------------------------------------------

struct DateCase {
  int year, month, day;
  std::vector<std::string> events;
};

// Two entries have no date and stay throughout, with the dated one between them. The same event
// comes on 3/24 and on 12/25, so one id can have several days.
TEST_F(PlaceTest, DatedEventsFollowTheDeviceDate) {
  const std::vector<DateCase> cases = {
      {2026, 3, 10, {"campTalk", "mapQuest"}},
      {2026, 3, 24, {"campTalk", "santa", "mapQuest"}},
      {2026, 12, 25, {"campTalk", "santa", "mapQuest"}},
      {2027, 1, 1, {"campTalk", "newYear", "mapQuest"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day));
    SetDate(c.year, c.month, c.day);
    Arrive("camp");
    EXPECT_EQ(EventIds(), c.events);
  }
}

// Separates being listed from being done: the mark hides the entry on its day, and the first
// arrival on another day removes the mark.
TEST_F(PlaceTest, DatedEventOutsideItsDateLeavesTheEventList) {
  game().AddEvent("santa");
  SetDate(2026, 3, 24);
  Arrive("camp");
  // Done on its day and not repeatable: no entry, but it stays done for the day.
  EXPECT_EQ(EventIds(), (std::vector<std::string>{"campTalk", "mapQuest"}));
  EXPECT_TRUE(game().HasEvent("santa"));
  SetDate(2026, 3, 25);
  // The mark is dropped while arriving, not by the change of date alone, so the check has to come
  // after this.
  Arrive("camp");
  EXPECT_FALSE(game().HasEvent("santa"));
}

// Both events are marked as done, but only the quest disappears; the town event stays on the list.
TEST_F(PlaceTest, DoneQuestsLeaveForeverOnesStay) {
  game().AddEvent("campTalk");
  Arrive("camp");
  EXPECT_EQ(EventIds(), (std::vector<std::string>{"mapQuest"}));
  game().AddEvent("fireTownEvent");
  Arrive("fire");
  EXPECT_EQ(EventIds(), (std::vector<std::string>{"fireTownEvent"}));
}

TEST_F(PlaceTest, EventEntriesOpenTheirScreens) {
  std::vector<std::string> opened;
  auto& hooks = WorldHooks::Instance();
  // The hooks write to a local vector by reference, so they may only run while this test does.
  hooks.openQuest = [&](const std::string& id) { opened.push_back("quest:" + id); };
  hooks.openTownEvent = [&](const std::string& id) { opened.push_back("town:" + id); };
  Arrive("camp");
  ASSERT_TRUE(probe::Press(*Item(Kind::Event, "campTalk")->node(), "ActBtn"));
  Arrive("fire");
  UIPlaceItem* town = Item(Kind::Event, "fireTownEvent");
  EXPECT_EQ(ItemText(town, "Name"), "Fire_town");
  EXPECT_EQ(ItemText(town, "ActBtn"), "Join");
  ASSERT_TRUE(probe::Press(*town->node(), "ActBtn"));
  // Entries of the same kind go to different screens depending on their event. Comparing the whole
  // list also shows that each press opened just one.
  EXPECT_EQ(opened, (std::vector<std::string>{"quest:campTalk", "town:fireTownEvent"}));
}

// --- dungeons
// -------------------------------------------------------------------------------------

TEST_F(PlaceTest, DungeonGateListsFiveDungeonsAndDarkFirstAfterTheStones) {
  Arrive("dunguen");
  std::vector<int> types;
  // Collected in screen order, since the position of the dark dungeon (type 5) is what the test is
  // about.
  for (UIPlaceItem* item : UIPlace::Instance().ShownItems()) types.push_back(item->dungeonType());
  EXPECT_EQ(types, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(ItemText(Item(Kind::Dungeon), "DungeonBtn"), "Sky(1/50)");
  // Dungeon entries are entered through their own button, which carries the name and progress, so
  // the usual action button is hidden.
  EXPECT_FALSE(probe::IsShown(*Item(Kind::Dungeon)->node(), "ActBtn"));

  game().AddEvent("stone");
  // Adding the event does not by itself refresh the list read here; the rebuild brings in the
  // sixth entry, at the front.
  UIPlace::Instance().UpdateUI();
  // The loop below appends, so the first five types have to go.
  types.clear();
  for (UIPlaceItem* item : UIPlace::Instance().ShownItems()) types.push_back(item->dungeonType());
  EXPECT_EQ(types, (std::vector<int>{5, 0, 1, 2, 3, 4}));
  // A rebuild keeps that order.
  UIPlace::Instance().UpdateUI();
  EXPECT_EQ(UIPlace::Instance().ShownItems().front()->dungeonType(), 5);
}

TEST_F(PlaceTest, DungeonButtonEntersThroughTheHook) {
  // Starts at -1 because 0 is a valid type and could not be told from a hook that was never
  // called.
  int entered = -1;
  WorldHooks::Instance().enterDungeon = [&](int type) { entered = type; };
  Arrive("dunguen");
  // Position 2 holds type 2 only while the dark dungeon is absent; with it in front, every entry
  // would move down by one.
  ASSERT_TRUE(probe::Press(*UIPlace::Instance().ShownItems()[2]->node(), "DungeonBtn"));
  EXPECT_EQ(entered, 2);
  EXPECT_FALSE(UIPlace::Instance().IsShow());
}

// --- resources
// ------------------------------------------------------------------------------------

TEST_F(PlaceTest, ResourceEntryScalesTheCostByResearch) {
  Bag("axe", 1);
  Learn("cd1");
  Learn("cd2");  // 0.8^2: ps 5 -> 3.2 -> 3; axe 1 -> 0.64 -> 1
  // The research and the axe come first because the entry works out its cost and check when it is
  // built.
  Arrive("camp");
  UIPlaceItem* tree = Item(Kind::Resource, "tree");
  EXPECT_EQ(ItemText(tree, "RequireRow/Require"), "Axe1 · Stamina3");
  EXPECT_EQ(ItemText(tree, "Numbers/Total"), "10");
  EXPECT_EQ(ItemText(tree, "Numbers/Grow"), "Full stand");  // at its balance, not "None"
  EXPECT_TRUE(tree->actConform());
}

// Walks one entry through its states: no tool, tool but too little left, everything met, and too
// little again. Each change is followed by a rebuild and a new lookup.
TEST_F(PlaceTest, ResourceEntryRefusesWithoutToolsOrAmount) {
  Arrive("camp");
  UIPlaceItem* tree = Item(Kind::Resource, "tree");
  EXPECT_FALSE(tree->actConform());
  EXPECT_EQ(tree->notConformString(), "Not enough Axe");
  // The button looks off, yet a tap still says why.
  EXPECT_EQ(tree->node()->Find("ActBtn")->style(), "button unmet");
  ASSERT_TRUE(probe::Press(*tree->node(), "ActBtn"));
  EXPECT_EQ(LastTip(), "Not enough Axe");
  EXPECT_FALSE(UIPlaceResource::Instance().IsShow());

  // Index 0 is the tree. Half a unit shows as 0 and is refused, although the list still holds it.
  Contents("camp").resList[0].bValue = 0.5f;
  // With the axe in the bag the tool is no longer the reason, so the refusal that remains must
  // come from the amount.
  Bag("axe", 1);
  UIPlace::Instance().UpdateUI();
  tree = Item(Kind::Resource, "tree");
  EXPECT_EQ(tree->notConformString(), "Nothing left here");
  EXPECT_EQ(ItemText(tree, "Numbers/Total"), "0");
  EXPECT_EQ(tree->node()->Find("ActBtn")->style(), "button unmet");
  Contents("camp").resList[0].bValue = 4;
  UIPlace::Instance().UpdateUI();
  tree = Item(Kind::Resource, "tree");
  EXPECT_TRUE(tree->actConform());
  EXPECT_EQ(tree->node()->Find("ActBtn")->style(), "button primary");
  Contents("camp").resList[0].bValue = 0.5f;
  UIPlace::Instance().UpdateUI();
  tree = Item(Kind::Resource, "tree");
  // Spring: (1 x 0.5 / 10 + 0.1) x 5 = 0.75 a day.
  EXPECT_EQ(ItemText(tree, "Numbers/Grow"), "Fast");
}

TEST_F(PlaceTest, GrowTextMatchesTheNightlyRegrowth) {
  struct Case {
    float amount;
    const char* text;
    float next;  // after one end of day in spring (factor 5)
  };
  const std::vector<Case> cases = {
      {0, "Fairly fast", 0.5f},  // 0.1 x 5
      {4, "Very fast", 6.5f},    // (4 / 10 + 0.1) x 5 = 2.5
      {12, "Full stand", 12},    // above its balance: full, not "never regrows"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    Arrive("camp");
    // Written anew for each case, so the growth of the case before does not carry over.
    Contents("camp").resList[0].bValue = c.amount;  // tree, balanced at 10
    UIPlace::Instance().UpdateUI();
    EXPECT_EQ(ItemText(Item(Kind::Resource, "tree"), "Numbers/Grow"), c.text);
    // The text is read first, because this call changes the amount it describes.
    game().HandleDayOver(game().day);
    EXPECT_FLOAT_EQ(Contents("camp").resList[0].bValue, c.next);
  }
}

TEST_F(PlaceTest, ResourceBehindAnEventAppearsAfterIt) {
  Arrive("camp");
  EXPECT_EQ(Item(Kind::Resource, "herbs"), nullptr);
  // The entry depends on this event being done; the same place then lists the herbs after a
  // rebuild, with no new arrival.
  game().AddEvent("mapQuest");
  UIPlace::Instance().UpdateUI();
  EXPECT_NE(Item(Kind::Resource, "herbs"), nullptr);
}

// --- the pick-up --------------------------------------------------------------------------------

TEST_F(PlaceTest, PickUpOfTotal25DrawsFourAndEachUnitCostsTwo) {
  game().AddNewPlace("camp");  // wood 5, stone 20
  // One value for each of the four draws: the two low ones give wood, the other two stone. Two
  // units of each at a cost of two leave 5 - 4 = 1 wood and 20 - 4 = 16 stone.
  for (float v : {0.1f, 0.1f, 0.9f, 0.5f}) random_->PushValue(v);
  BrelkWeightList take = PlaceRules::TakeRandomThings("camp");
  // Nothing left in the queue confirms that the pick-up made at least the four scripted draws.
  EXPECT_EQ(random_->pendingValues(), 0u);
  EXPECT_FLOAT_EQ(Amount(take, "wood"), 2);
  EXPECT_FLOAT_EQ(Amount(take, "stone"), 2);
  EXPECT_FLOAT_EQ(Amount(Contents("camp").thingsList, "wood"), 1);
  EXPECT_FLOAT_EQ(Amount(Contents("camp").thingsList, "stone"), 16);
}

// A thing at exactly 1 stays where it is and the result is empty. Stone at 2 is taken whole and
// leaves the list, so here a unit costs one and not two as in the larger pick-up.
TEST_F(PlaceTest, SmallPickUpTakesOnlyThingsAboveOne) {
  game().AddNewPlace("camp");
  Contents("camp").thingsList = {{"wood", 1}, {"stone", 1}};
  EXPECT_TRUE(PlaceRules::TakeRandomThings("camp").empty());
  EXPECT_EQ(Contents("camp").thingsList.size(), 2u);
  Contents("camp").thingsList = {{"stone", 2}};
  BrelkWeightList take = PlaceRules::TakeRandomThings("camp");
  EXPECT_FLOAT_EQ(Amount(take, "stone"), 2);
  EXPECT_TRUE(Contents("camp").thingsList.empty());
}

TEST_F(PlaceTest, GreedyMultipliesThePickUpShownAsLoot) {
  data().skillDic["greedy"] = 2;
  Arrive("camp");
  // The same draws as in the pick-up test, so the plain result of 2 and 2 is known. Level 2
  // multiplies by three and gives 6 and 6.
  for (float v : {0.1f, 0.1f, 0.9f, 0.5f}) random_->PushValue(v);
  const float ps = State("ps");
  UIPlaceItem* things = Item(Kind::Things);
  EXPECT_EQ(ItemText(things, "ActBtn"), "Search");
  ASSERT_TRUE(probe::Press(*things->node(), "ActBtn"));
  WaitAll();
  auto& loot = UIPlaceResource::Instance();
  ASSERT_TRUE(loot.IsShow());
  EXPECT_TRUE(loot.isShowThings());
  // Loot is shown in the gathering screen, but there is no action to repeat, so its button is
  // hidden.
  EXPECT_FALSE(IsShown("UIPlaceResource/Buttons/ActBtn"));
  EXPECT_EQ(loot.itemDic(), (OrderedDic<std::string, int>{{"wood", 6}, {"stone", 6}}));
  EXPECT_FLOAT_EQ(game().hour, 9);
  // Only a bound: the search takes at least 3 points, and the test leaves room for more.
  EXPECT_LE(State("ps"), ps - 3);
}

// --- the hunt
// -------------------------------------------------------------------------------------

TEST_F(PlaceTest, HuntListFollowsTheTableAndKeepsStoredNumbers) {
  // The place is added by hand first, so that Arrive keeps the list written next instead of
  // filling a fresh one.
  game().AddNewPlace("camp");
  Contents("camp").mstList = {{"wolf", 3}};
  Arrive("camp");
  // The stored wolf number 3 wins over the starting 2, while the missing boar is added with its
  // starting 1. The second rebuild must not add anything again.
  EXPECT_EQ(Contents("camp").mstList, (BrelkWeightList{{"wolf", 3}, {"boar", 1}}));
  UIPlace::Instance().UpdateUI();
  EXPECT_EQ(Contents("camp").mstList, (BrelkWeightList{{"wolf", 3}, {"boar", 1}}));
}

TEST_F(PlaceTest, NothingToHuntShowsTheTip) {
  game().AddNewPlace("camp");
  // Less than one whole animal does not count, so 0.5 boar is as good as none. The entry remains,
  // with a text in place of the animals.
  Contents("camp").mstList = {{"wolf", 0}, {"boar", 0.5f}};
  Arrive("camp");
  UIPlaceItem* hunt = Item(Kind::Mst);
  EXPECT_EQ(ItemText(hunt, "Desc"), "Nothing to hunt");
  ASSERT_TRUE(probe::Press(*hunt->node(), "ActBtn"));
  EXPECT_EQ(LastTip(), "Nothing to hunt");
  EXPECT_TRUE(UIPlace::Instance().IsShow());
}

TEST_F(PlaceTest, WonHuntRemovesTheMonsterAndComesBack) {
  // Keeps the callback the hunt hands to the battle, so the test itself decides when and how the
  // fight ends.
  std::function<void(bool)> end;
  std::string fought;
  WorldHooks::Instance().startBattle = [&](const MstData& mst, std::function<void(bool)> onEnd) {
    fought = mst.id;
    end = std::move(onEnd);
  };
  Arrive("camp");  // wolf 2, boar 1
  // A draw of 0.1 lands on the wolf, first in the list with 2 of 3 animals. It still does so in
  // the second hunt, when wolf and boar are at 1 each.
  random_->PushValue(0.1f);
  ASSERT_TRUE(probe::Press(*Item(Kind::Mst)->node(), "ActBtn"));
  EXPECT_EQ(fought, "wolf");
  EXPECT_FALSE(UIPlace::Instance().IsShow());
  // The place stays hidden until the battle reports its end; only then does it return, with the
  // wolf down from 2 to 1.
  end(true);
  EXPECT_TRUE(UIPlace::Instance().IsShow());
  EXPECT_FLOAT_EQ(Amount(Contents("camp").mstList, "wolf"), 1);

  random_->PushValue(0.1f);
  ASSERT_TRUE(probe::Press(*Item(Kind::Mst)->node(), "ActBtn"));
  // A lost or broken-off fight takes nothing from the list, so the wolf can be hunted again.
  end(false);  // ran away
  EXPECT_FLOAT_EQ(Amount(Contents("camp").mstList, "wolf"), 1);
}

// --- arrival and going home
// -----------------------------------------------------------------------

TEST_F(PlaceTest, StateChangesRebuildTheShownPlace) {
  Bag("axe", 1);
  Arrive("camp");
  EXPECT_TRUE(Item(Kind::Resource, "tree")->actConform());
  // This write alone is silent and the entry would keep its old check. The announced change of 0
  // below makes the open screen rebuild, and 2 points no longer pay for the chop.
  SetState("ps", 2);
  game().PlayerStateChange("ps", 0, true);  // any state change is announced
  EXPECT_FALSE(Item(Kind::Resource, "tree")->actConform());
}

TEST_F(PlaceTest, GoHomeHidesAtOnceAndArrivesAfterTheWay) {
  Arrive("camp");
  // Forgets the sounds of the arrival, so those checked below belong to the way home.
  ClearSounds();
  ASSERT_TRUE(Press("UIPlace/GoHomeBtn"));
  // Checked before any loop time passes: the screen closes with the press, while the place and the
  // hour change after the wait. The way takes 1.5 hours, 6 to 7.5.
  EXPECT_FALSE(UIPlace::Instance().IsShow());
  WaitAll();
  EXPECT_EQ(game().curPlaceId, "home");
  EXPECT_FLOAT_EQ(game().hour, 7.5f);
  EXPECT_TRUE(Played("pick"));
  EXPECT_TRUE(Played("door_closed"));
}

}  // namespace
