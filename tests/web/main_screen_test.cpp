// The main screen: the controller, the state bar, the season panel, the details panel with item
// use, and the home building list.
#include <gtest/gtest.h>

#include <any>

#include "app/event_manager.h"
#include "app/main_app.h"
#include "core/player_state.h"
#include "core/season.h"
#include "main_screen_fixture.h"

namespace {

using web_test::MainScreenTest;

// Ends in a slash so that a child's path can be appended directly.
const std::string kDetial = "UIRoot/UIMain/Detial/";

// Comparing colours as #RRGGBBAA text checks them at eight bits a channel, which hides float
// rounding and makes a failure readable.
std::string Hex(platform::Color c) {
  return c.ToHex();
}

// The child names are compared as a sequence, so moving a panel within UIMain fails here just as a
// missing panel does.
TEST_F(MainScreenTest, BringingAGameUpShowsTheMainScreenInItsOrderAndOpensTheGuide) {
  platform::Node* main = scene().Find("UIRoot/UIMain");
  ASSERT_TRUE(main && main->activeInHierarchy());
  std::vector<std::string> names;
  for (auto& c : main->children()) names.push_back(c->name());
  EXPECT_EQ(names,
            (std::vector<std::string>{"PlayerState", "Season", "Detial", "Bag", "UIBuilding"}));
  EXPECT_EQ(opened, (std::vector<std::string>{"quest:guide"}));
  EXPECT_EQ(Line(1), "Temp ");  // the details start on the temperature
  // Without this the entry from the bring-up in SetUp would still be in the record and hide what
  // the second one does.
  opened.clear();
  NewGame({"guide"});
  EXPECT_TRUE(opened.empty());
}

// The colours run in a straight line from #2B0E0B at empty to #A2B8A8 at full. For moist at 8 of
// 100 the red channel is 43 + 0.08 * 119 = 52.5, cut to 52, which is 34 in hex. The hp case of -50
// out of 200 lands a quarter of the way up, so a negative amount is not clamped to the empty
// colour. Temperature has colours of its own.
TEST_F(MainScreenTest, StateColoursFollowTheAmountAndLowStatesBlinkOnce) {
  struct Case {
    std::string state;
    int amount, max;
    std::string hex;
  };
  for (const Case& c : std::vector<Case>{{"moist", 8, 100, "#341B17FF"},
                                         {"full", 0, 100, "#2B0E0BFF"},
                                         {"full", 100, 100, "#A2B8A8FF"},
                                         {"hp", -50, 200, "#483832FF"},
                                         {"temp", 0, 100, "#B1B1FFFF"},
                                         {"temp", 50, 100, "#FFB1FFFF"}}) {
    EXPECT_EQ(Hex(PlayerStateItem::StateColor(c.state, c.amount, c.max)), c.hex)
        << c.state << " " << c.amount;
  }

  // The amount is written straight into the dictionary, and UpdateAll then carries it to the tile.
  data().playerStateAmountDic["moist"] = 8;
  PlayerState::Instance().UpdateAll();
  const std::string tile = "UIRoot/UIMain/PlayerState/Moist";
  EXPECT_EQ(probe::TextOf(top(), tile + "/Amount"), "8");
  EXPECT_EQ(Hex(top().Find(tile)->GetComponent<platform::Image>()->color()), "#341B17FF");
  std::vector<bool> seen;
  double now = 0;
  // The times are counted from the start while Advance takes a step, so the loop moves by 0.1,
  // 0.15, 0.15 and 0.2. The tip is seen on, off, on and off again at those moments.
  for (double t : {0.1, 0.25, 0.4, 0.6}) {
    loop().Advance(t - now);
    now = t;
    seen.push_back(probe::IsShown(top(), tile + "/Tip"));
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

// The explanation uses the same details panel as the items, so the use button has to be hidden
// when a state is shown.
TEST_F(MainScreenTest, TappingAStateExplainsIt) {
  ASSERT_TRUE(probe::Press(top(), "UIRoot/UIMain/PlayerState/Full"));
  EXPECT_EQ(Line(1), "Satiety");
  EXPECT_FALSE(probe::IsShown(top(), kDetial + "Buttons/UseBtn"));
}

// Day 1 has 15 of 15 parts left and day 15 has 1 of 15. Day 16 is full again, because the count
// restarts with the next season.
TEST_F(MainScreenTest, TheSeasonMaskEmptiesOverFifteenDaysAndTheClockNamesTheDay) {
  EXPECT_FLOAT_EQ(Season::SeasonLeft(1), 1.0f);
  EXPECT_FLOAT_EQ(Season::SeasonLeft(15), 1.0f / 15);
  EXPECT_FLOAT_EQ(Season::SeasonLeft(16), 1.0f);
  EXPECT_EQ(probe::TextOf(top(), "UIRoot/UIMain/Season/TimeRow/TimeText"), "Day 1, morning");
  // A new game shows no generation prefix. With the generation at 2 the "[Gen {0}] " text is put
  // in front of the day.
  data().generation = 2;
  Season::Instance().UpdateSeason();
  EXPECT_EQ(probe::TextOf(top(), "UIRoot/UIMain/Season/TimeRow/TimeText"),
            "[Gen 2] Day 1, morning");
  EXPECT_EQ(probe::TextOf(top(), "UIRoot/UIMain/Season/PlaceText"), "Home");
}

// 1080 by 2400 has a width to height ratio of 0.45, so the width is matched and stays 1080 units.
// 1536 by 2048 has 0.75, so the height is matched and becomes 1920 units. SetCanvasScaler has to
// run after each size change, since it makes the choice from the size set before it.
TEST_F(MainScreenTest, TheCanvasMatchesWidthOnTallScreensAndHeightOnWideOnes) {
  Main& app = Main::Instance();
  app.SetScreenSize(1080, 2400);
  UICtrl::Instance().SetCanvasScaler();
  EXPECT_EQ(UICtrl::Instance().matchWidthOrHeight, 0);
  EXPECT_FLOAT_EQ(UICtrl::Instance().CanvasWidth(), 1080);
  app.SetScreenSize(1536, 2048);
  UICtrl::Instance().SetCanvasScaler();
  EXPECT_EQ(UICtrl::Instance().matchWidthOrHeight, 1);
  EXPECT_FLOAT_EQ(UICtrl::Instance().CanvasHeight(), 1920);
}

// An empty label in a case means that the use button must be hidden, not that it shows without
// text.
TEST_F(MainScreenTest, TheUseButtonIsLabelledByWhatTheItemIs) {
  struct Case {
    std::string id, label;
    bool useAll;
  };
  // Bread and water differ by the isdrink column. The coat gets a button although its canuse is
  // false, because it is equipment, while the stone has neither and gets none. Of these items just
  // the book, which raises a skill, offers use-all.
  for (const Case& c : std::vector<Case>{{"bread", "Eat", false},
                                         {"water", "Drink", false},
                                         {"scroll", "Use", false},
                                         {"coat", "Equip", false},
                                         {"book", "Use", true},
                                         {"stone", "", false}}) {
    data().bagItemCountList.emplace_back(c.id, 1);
    // std::any keeps the exact type it was given, so the literal is wrapped in std::string; a bare
    // literal would be stored as a const char* and a cast to std::string would fail. The arguments
    // are the kind, the id and the count.
    BrelkEvent::EventManager::Instance().PushEvent(
        GameEvents::kShowDetial, nullptr,
        {std::any(std::string("item")), std::any(c.id), std::any(1)});
    EXPECT_EQ(probe::IsShown(top(), kDetial + "Buttons/UseBtn"), !c.label.empty()) << c.id;
    if (!c.label.empty()) {
      EXPECT_EQ(probe::TextOf(top(), kDetial + "Buttons/UseBtn"), c.label) << c.id;
    }
    EXPECT_EQ(probe::IsShown(top(), kDetial + "Buttons/Use10Btn"), c.useAll) << c.id;
  }
  // ShowItem is called directly here, without the event. The line joins the name, the text for the
  // type and the text for the body slot.
  Detial::Instance().ShowItem("coat");
  EXPECT_EQ(Line(1), "Coat Equipment  Body");
  // The effect column "hp:-20,san:5" becomes "Health-20 · Sanity+5": names come from the texts,
  // and a positive amount gets a plus sign.
  Detial::Instance().ShowItem("poison");
  EXPECT_EQ(Line(2), "Bitter.\nHealth-20 · Sanity+5");
}

// Walks one stack of two loaves through refusal, a capped gain and the last use, and checks the
// state, the bag and the panel after each step.
TEST_F(MainScreenTest, BreadIsRefusedWhenFullAndEatenWhenHungry) {
  Bag::Instance().UpdateBag();
  const std::string used = "UIRoot/UIMain/Bag/Head/Used";
  const std::string all = "/" + std::to_string(game().bagSize);
  EXPECT_EQ(probe::TextOf(top(), used), std::to_string(data().bagItemCountList.size()) + all);
  // Taps the cell itself, so the route from the bag to the details panel is covered too.
  for (UIItem* cell : Bag::Instance().itemList) {
    if (cell->id == "bread") cell->OnTap();
  }
  ASSERT_EQ(Line(1), "Bread Dish ");
  // Press reports that the button could be pressed, not that the item was used; the count on the
  // next line shows the refusal.
  ASSERT_TRUE(probe::Press(top(), kDetial + "Buttons/UseBtn"));
  EXPECT_EQ(BagCount("bread"), 2);  // satiety is full: refused

  // Bread gives 30, so 90 would become 120 and is held at 100. A state just short of full is
  // enough for the loaf to be eaten.
  data().playerStateAmountDic["full"] = 90;
  ASSERT_TRUE(probe::Press(top(), kDetial + "Buttons/UseBtn"));
  EXPECT_FLOAT_EQ(data().playerStateAmountDic.at("full"), 100);
  EXPECT_EQ(BagCount("bread"), 1);
  EXPECT_EQ(probe::TextOf(top(), "UIRoot/UIMain/PlayerState/Full/Amount"), "100");
  EXPECT_TRUE(Played("eat"));

  // This is the last loaf, so besides the gain the panel has to change over to the used-up message
  // and drop its button.
  data().playerStateAmountDic["full"] = 50;
  ASSERT_TRUE(probe::Press(top(), kDetial + "Buttons/UseBtn"));
  EXPECT_EQ(BagCount("bread"), 0);
  EXPECT_EQ(Line(2), "No Bread left.");
  EXPECT_FALSE(probe::IsShown(top(), kDetial + "Buttons/UseBtn"));
  // The stack is gone: one cell more is free.
  size_t held = 0;
  // Counts entries above zero, so the check holds whether a used-up stack is removed from the list
  // or stays in it at 0.
  for (const auto& kv : data().bagItemCountList) held += kv.bValue > 0 ? 1 : 0;
  EXPECT_EQ(probe::TextOf(top(), used), std::to_string(held) + all);
}

// Calls HandleClickItem with a source and a count, so most of these rules are checked without
// going through the details panel.
TEST_F(MainScreenTest, ItemUseRulesForPoisonBooksRepairsAndScrolls) {
  // Sanity starts below full so that the poison's +5 has something to raise. Health goes from 100
  // to 80. The sound is the drinking one because isdrink is true, although the type is not food.
  data().playerStateAmountDic["san"] = 90;
  data().bagItemCountList.emplace_back("poison", 1);
  HandleClickItem("poison", ItemUseSource::Bag, 1);
  EXPECT_FLOAT_EQ(data().playerStateAmountDic.at("hp"), 80);
  EXPECT_EQ(BagCount("poison"), 0);
  EXPECT_TRUE(Played("drink"));

  // The stack holds four books, and use-all spends all four in one press. The skill named in the
  // upgrade column ends at level 4.
  data().bagItemCountList.emplace_back("book", 4);
  Detial::Instance().ShowItem("book");
  ASSERT_TRUE(probe::Press(top(), kDetial + "Buttons/Use10Btn"));
  EXPECT_EQ(game().GetSkillLevel("read"), 4);
  EXPECT_EQ(BagCount("book"), 0);
  EXPECT_EQ(Line(2), "No Book left.");

  // A non-magic repair kit with only a magic weapon worn is kept.
  data().durableDic["staff"] = 3;
  data().bagItemCountList.emplace_back("durableBall", 1);
  HandleClickItem("durableBall", ItemUseSource::Bag, 1);
  EXPECT_EQ(BagCount("durableBall"), 1);
  EXPECT_EQ(data().durableDic.at("staff"), 3);
  // The axe is worn to 4 of its 10. Mending it removes its entry from durableDic, so the check is
  // for absence, not for a value of 10. The staff's entry must survive the same use.
  data().durableDic["axe"] = 4;
  HandleClickItem("durableBall", ItemUseSource::Bag, 1);
  EXPECT_EQ(BagCount("durableBall"), 0);
  EXPECT_FALSE(data().durableDic.contains("axe"));
  EXPECT_TRUE(data().durableDic.contains("staff"));

  // A scroll outside a dungeon does nothing; inside one it takes the character home.
  data().bagItemCountList.emplace_back("scroll", 2);
  HandleClickItem("scroll", ItemUseSource::Bag, 1);
  EXPECT_EQ(BagCount("scroll"), 2);
  bool left = false;
  // Taken by reference so that the assignments below reach the game manager's own hooks and not a
  // copy.
  auto& hooks = GameManager::Instance().hooks;
  hooks.inDungeon = [] { return true; };
  // Captures a local by reference, so this hook may be called only while this test runs.
  hooks.leaveDungeon = [&] { left = true; };
  // The place has to differ from home beforehand, or the check that the scroll brings the
  // character home would prove nothing.
  game().curPlaceId = "dunguen";
  HandleClickItem("scroll", ItemUseSource::Bag, 1);
  EXPECT_TRUE(left);
  EXPECT_EQ(game().curPlaceId, "home");
  EXPECT_EQ(BagCount("scroll"), 1);
}

TEST_F(MainScreenTest, EquipmentIsWornThroughItsScreenAndStaysWornWhenTheBagIsFull) {
  // The kind tells the panel where the item was tapped: "item" offers to wear the coat, "equip"
  // offers to take it off.
  auto push = [](const char* kind, const std::string& id, int n) {
    BrelkEvent::EventManager::Instance().PushEvent(
        GameEvents::kShowDetial, nullptr, {std::any(std::string(kind)), std::any(id), std::any(n)});
  };
  std::vector<std::string> opens;
  // Replaces the real screen with a record, so opening it can be told apart from wearing the coat.
  UICtrl::Instance().SetOpener("equip", [&](const std::string&) { opens.push_back("equip"); });
  data().bagItemCountList.emplace_back("coat", 1);
  push("item", "coat", 1);
  ASSERT_TRUE(probe::Press(top(), kDetial + "Buttons/UseBtn"));  // the equipment screen is closed
  EXPECT_EQ(opens, (std::vector<std::string>{"equip"}));
  EXPECT_FALSE(data().equipDic.contains("body"));

  int refreshed = 0;
  // The hooks are bound by reference, so setting isOpen changes what the next press sees. With the
  // screen reported open the same button puts the coat on, takes it out of the bag and refreshes
  // the equipment grid once.
  auto& equip = ItemGridHooks::Instance().For(ItemBelong::Equip);
  equip.isOpen = [] { return true; };
  equip.refresh = [&] { ++refreshed; };
  ASSERT_TRUE(probe::Press(top(), kDetial + "Buttons/UseBtn"));
  ASSERT_TRUE(data().equipDic.contains("body"));
  EXPECT_EQ(data().equipDic.at("body").bKey, "coat");
  EXPECT_EQ(BagCount("coat"), 0);
  EXPECT_EQ(refreshed, 1);
  EXPECT_TRUE(Played("wear"));
  EXPECT_EQ(Line(2), "Rest well.");  // a tip follows

  // Wearing the coat freed its place, so three stacks fill a bag of three.
  game().bagSize = 3;  // axe, water, bread: no room to take the coat off
  push("equip", "coat", 1);
  EXPECT_EQ(probe::TextOf(top(), kDetial + "Buttons/UseBtn"), "Take off");
  // The press goes through but the coat stays on, as there is no cell to put it in. With a fourth
  // cell the same press takes it off and returns it to the bag.
  ASSERT_TRUE(probe::Press(top(), kDetial + "Buttons/UseBtn"));
  EXPECT_TRUE(data().equipDic.contains("body"));
  game().bagSize = 4;
  ASSERT_TRUE(probe::Press(top(), kDetial + "Buttons/UseBtn"));
  EXPECT_FALSE(data().equipDic.contains("body"));
  EXPECT_EQ(BagCount("coat"), 1);
}

TEST_F(MainScreenTest, TheBuildingListShowsBuildingsInOrderWithMarksAndTheWell) {
  // Reads the list afresh at each call, because UpdateBuildingUI changes which items are shown.
  auto ids = [] {
    std::vector<std::string> out;
    for (auto* item : UIBuilding::Instance().ShownItems()) out.push_back(item->id);
    return out;
  };
  EXPECT_EQ(ids(), (std::vector<std::string>{"build"}));

  // An entry in this dictionary is enough for a building to be listed, even at level 0.
  data().buildingUpdateDic["well"] = 0;
  data().buildingUpdateDic["sleepPlace"] = 0;
  data().wellWaterAmount = 12;
  UIBuilding::Instance().UpdateBuildingUI();
  // The bed comes before the well although the table lists the well first, so the order on screen
  // is not the order of the rows.
  EXPECT_EQ(ids(), (std::vector<std::string>{"build", "sleepPlace", "well"}));
  const std::string list = "UIRoot/UIMain/UIBuilding/List/";
  // Siblings of one name are told apart by a zero-based suffix, so #1 is the second entry. The bed
  // is at #1 and the well at #2.
  EXPECT_EQ(probe::TextOf(top(), list + "UIBuildingItem#1/Name"), "Bed");
  EXPECT_EQ(probe::TextOf(top(), list + "UIBuildingItem#2/Tip"), "12");
  // In winter the water amount disappears from the well even though wellWaterAmount is still 12.
  game().curSeason = "winter";
  UIBuilding::Instance().UpdateWellName();
  EXPECT_FALSE(probe::IsShown(top(), list + "UIBuildingItem#2/Tip"));

  // The mark is shown as an exclamation mark after the building's name.
  game().hooks.showBuildingRedPoint("well", true);
  EXPECT_EQ(probe::TextOf(top(), list + "UIBuildingItem#2/Name"), "Well!");

  // Everything built: the build menu's entry goes.
  data().buildingUpdateDic["farm"] = 0;
  UIBuilding::Instance().UpdateBuildingUI();
  EXPECT_EQ(ids(), (std::vector<std::string>{"sleepPlace", "farm", "well"}));
}

TEST_F(MainScreenTest, EntriesAndButtonsOpenWhatIsRegisteredAndLogTheRest) {
  std::vector<std::string> calls;
  // Buildings and screens have separate registrations: a building's opener takes no argument, a
  // screen's takes an id string.
  UICtrl::Instance().SetBuildingOpener("build", [&] { calls.push_back("build menu"); });
  UICtrl::Instance().SetOpener("goOut", [&](const std::string&) { calls.push_back("go out"); });
  ASSERT_TRUE(probe::Press(top(), "UIRoot/UIMain/UIBuilding/List/UIBuildingItem"));
  ASSERT_TRUE(probe::Press(top(), "UIRoot/UIMain/UIBuilding/HomeButtons/GoOutBtn"));
  // A button without an opener can still be pressed, and the press must leave the record as it
  // was.
  ASSERT_TRUE(probe::Press(top(), "UIRoot/UIMain/UIBuilding/HomeButtons/SkillBtn"));  // nothing yet
  UICtrl::Instance().OpenBuilding("nowhere");
  EXPECT_EQ(calls, (std::vector<std::string>{"build menu", "go out"}));
  EXPECT_FALSE(probe::IsShown(top(), "UIRoot/UIMain/UIBuilding/HomeButtons/TradeBtn"));
  // A new game hides the trade button. It shows once UpdateTrade runs with the trade event and an
  // offer in place.
  data().eventList.push_back("trade");
  data().tradeDic["offer"] = 5;
  UIBuilding::Instance().UpdateTrade();
  EXPECT_TRUE(probe::IsShown(top(), "UIRoot/UIMain/UIBuilding/HomeButtons/TradeBtn"));
}

TEST_F(MainScreenTest, HidingEverythingGivesTheBagCellsBackAndABringUpDrawsThemAgain) {
  // The order matters as well: the hideables are called in the order they were added.
  std::vector<std::string> hidden;
  UICtrl::Instance().AddHideable("a", [&] { hidden.push_back("a"); });
  UICtrl::Instance().AddHideable("b", [&] { hidden.push_back("b"); });
  // Taken before hiding, since the list is empty afterwards.
  size_t cells = Bag::Instance().itemList.size();
  game().hooks.hideAllScreens();
  EXPECT_EQ(hidden, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(Bag::Instance().itemList.empty());
  // At least, not exactly: the pool may already hold spare cells besides those the bag gives back.
  EXPECT_GE(UICtrl::Instance().PooledCount(UIItem::kTemplateName), cells);
  NewGame();
  // The same number of cells must come back, with the first item in front, so cells taken from the
  // pool are filled anew.
  EXPECT_EQ(Bag::Instance().itemList.size(), cells);
  EXPECT_EQ(Bag::Instance().itemList[0]->id, "axe");
}

}  // namespace
