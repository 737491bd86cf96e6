// Every screen and dialog of the game, built on the shipped tables and wired as the start-up
// wires them: building a layout and binding its handlers (BtnEvent) must find every node the
// code names, and so must opening the screens on a running game. A path that names no node
// fails the test through the missing-node handler of the test main.
//
// A new screen class must be added to the list below (the last test reads the headers under src/
// and names any screen the list does not know).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/localization.h"
#include "app/logo_panel.h"
#include "app/ui_manager.h"
#include "collections/ui_item_handbook.h"
#include "collections/ui_item_handbook_info.h"
#include "collections/ui_mst_handbook.h"
#include "collections/ui_mst_handbook_info.h"
#include "collections/ui_seven_day_gift.h"
#include "combat/ui_battle.h"
#include "combat/ui_dungeon.h"
#include "core/bag.h"
#include "core/detial.h"
#include "core/player_state.h"
#include "core/season.h"
#include "core/ui_ctrl.h"
#include "core/ui_game_over.h"
#include "core/ui_generation.h"
#include "core/ui_journal.h"
#include "core/ui_time.h"
#include "facilities/studio.h"
#include "facilities/studio_handle.h"
#include "facilities/ui_bed.h"
#include "facilities/ui_big_box.h"
#include "facilities/ui_blacksmith.h"
#include "facilities/ui_box.h"
#include "facilities/ui_build.h"
#include "facilities/ui_building.h"
#include "facilities/ui_cooker.h"
#include "facilities/ui_equip.h"
#include "facilities/ui_skill.h"
#include "facilities/ui_toilet.h"
#include "facilities/ui_trap.h"
#include "facilities/ui_wait_make.h"
#include "facilities/ui_well.h"
#include "persistence/ui_select_archive.h"
#include "persistence/ui_setting.h"
#include "services/gift_code_ui.h"
#include "story/ui_pastor.h"
#include "story/ui_quest.h"
#include "story/ui_robber.h"
#include "story/ui_seal_heart.h"
#include "story/ui_stone.h"
#include "story/ui_stone_scroll.h"
#include "story/ui_town_event.h"
#include "story/ui_tramp.h"
#include "support/fixture_dir.h"
#include "support/shipped_game.h"
#include "support/ui_probe.h"
#include "world/ui_place.h"
#include "world/ui_place_list.h"
#include "world/ui_place_resource.h"
#include "world/ui_trade.h"
#include "world/ui_trade_list.h"

namespace fs = std::filesystem;

namespace {

// Keeps a list that pairs each screen's class name with a function returning its root node, and
// uses it in two ways. One test calls the functions to build the layouts; another compares the
// names with the class lines found in the headers under src, as read by ScreenClassOf. A third
// test opens screens on a running game whose data has been filled in. Building is put off until
// the function is called, so the list can be made without a game context.
struct ScreenEntry {
  const char* name;  // the class name
  std::function<platform::Node*()> build;
};

template <class S>
ScreenEntry Singleton(const char* name) {
  // S needs a static Instance() and a root(). The instance is first asked for when the lambda
  // runs, not when the entry is made.
  return {name, [] { return S::Instance().root(); }};
}

// Every screen class and the dialogs of the app shell.
std::vector<ScreenEntry> AllScreens() {
  // The names are compared as text with those in the headers, so each must be spelled exactly like
  // its class. The panels reached through UIManager have no Instance() call here and so bring
  // their own lambda.
  return {
      Singleton<LogoPanel>("LogoPanel"),
      {"LoadingPanel", [] { return UIManager::Instance().loadingPanel().root(); }},
      {"AdsPanel", [] { return UIManager::Instance().adsPanel().root(); }},
      {"PrivacyUI", [] { return UIManager::Instance().privacyUI().root(); }},
      {"ThanksUI", [] { return UIManager::Instance().thanksUI().root(); }},
      {"MessageBoxUI", [] { return UIManager::Instance().messageBoxUI().root(); }},
      Singleton<UICtrl>("UICtrl"),
      Singleton<PlayerState>("PlayerState"),
      Singleton<Season>("Season"),
      Singleton<Bag>("Bag"),
      Singleton<Detial>("Detial"),
      Singleton<UITime>("UITime"),
      Singleton<UIGameOver>("UIGameOver"),
      Singleton<UIGeneration>("UIGeneration"),
      Singleton<UIJournal>("UIJournal"),
      Singleton<UIBuilding>("UIBuilding"),
      Singleton<UIBuild>("UIBuild"),
      Singleton<Studio>("Studio"),
      Singleton<StudioHandle>("StudioHandle"),
      Singleton<UIBed>("UIBed"),
      Singleton<UIBigBox>("UIBigBox"),
      Singleton<UIBox>("UIBox"),
      Singleton<UIBlacksmith>("UIBlacksmith"),
      Singleton<UICooker>("UICooker"),
      Singleton<UIEquip>("UIEquip"),
      Singleton<UISkill>("UISkill"),
      Singleton<UIToilet>("UIToilet"),
      Singleton<UITrap>("UITrap"),
      Singleton<UIWaitMake>("UIWaitMake"),
      Singleton<UIWell>("UIWell"),
      Singleton<UISelectArchive>("UISelectArchive"),
      Singleton<UISetting>("UISetting"),
      Singleton<GiftCodeUI>("GiftCodeUI"),
      Singleton<UIPlace>("UIPlace"),
      Singleton<UIPlaceList>("UIPlaceList"),
      Singleton<UIPlaceResource>("UIPlaceResource"),
      Singleton<UITrade>("UITrade"),
      Singleton<UITradeList>("UITradeList"),
      Singleton<UIQuest>("UIQuest"),
      Singleton<UIPastor>("UIPastor"),
      Singleton<UIRobber>("UIRobber"),
      Singleton<UISealHeart>("UISealHeart"),
      Singleton<UIStone>("UIStone"),
      Singleton<UIStoneScroll>("UIStoneScroll"),
      Singleton<UITownEvent>("UITownEvent"),
      Singleton<UITramp>("UITramp"),
      Singleton<UIBattle>("UIBattle"),
      Singleton<UIDungeon>("UIDungeon"),
      Singleton<UIItemHandbook>("UIItemHandbook"),
      Singleton<UIItemHandbookInfo>("UIItemHandbookInfo"),
      Singleton<UIMstHandbook>("UIMstHandbook"),
      Singleton<UIMstHandbookInfo>("UIMstHandbookInfo"),
      Singleton<UISevenDayGift>("UISevenDayGift"),
  };
}

using EveryScreenTest = ShippedGameTest;

TEST_F(EveryScreenTest, EveryLayoutBuildsAndEveryHandlerFindsItsNode) {
  for (const ScreenEntry& screen : AllScreens()) {
    // Failures raised from deep inside a build, such as a missing node, carry this name; without
    // it the report would not say which screen was being built.
    SCOPED_TRACE(screen.name);
    EXPECT_NE(screen.build(), nullptr);
  }
}

// Almost nothing is asserted here: the test passes when no opening reports a missing node. Screens
// are not closed between steps, so later ones open over earlier ones.
TEST_F(EveryScreenTest, EveryScreenOpensOnARunningGame) {
  StartGame();
  auto& ctrl = UICtrl::Instance();
  // A reference, so the changes below reach the live game and not a copy.
  auto& data = GameManager::Instance().playerData;
  // A home with every building, something in bag and box, so the lists have entries.
  for (const std::string& id : UICtrl::BuildingOrder()) data.buildingUpdateDic[id] = 1;
  // Done once the building levels are in place and before the box gets its contents.
  GameManager::Instance().InitBigBoxSize();
  // Replaces the whole map, leaving three wood as the box's one entry.
  data.bigBoxItemCountList = {{"wood", 3}};
  for (const std::string& id : UICtrl::BuildingOrder()) {
    SCOPED_TRACE(id);
    ctrl.OpenBuilding(id);
  }
  // Everything the controller opens by name without an argument.
  for (const char* name : {"equip", "skill", "placeList", "tradeList", "itemHandbook",
                           "mstHandbook", "sevenDayGift", "setting", "journal", "blacksmith"}) {
    SCOPED_TRACE(name);
    ctrl.Open(name);
  }
  // Runs modes 0 to 3 on the same instance, so switching from one mode to the next is covered as
  // well.
  for (int mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(mode);
    Studio::Instance().Show(mode);
  }
  // These are shown through their own instances, since they are not among the names opened above;
  // UIPlace also needs to be told which place.
  UIPlace::Instance().Show("camp");
  UIGeneration::Instance().Show();
  UIStone::Instance().Show();
  UIPastor::Instance().Show();
  UIRobber::Instance().Show();
  UISealHeart::Instance().Show();
  UIStoneScroll::Instance().Show();
  // Hiding comes last, with the screens above already opened, so the closing code runs on them
  // too.
  ctrl.HideAllUI();
}

// The name of the class a header line declares when it derives from a screen base, else "".
std::string ScreenClassOf(const std::string& line) {
  // Works on a single line, so the class name and its screen base must stand on the same line to
  // be recognized.
  const size_t start = line.find_first_not_of(" \t");
  // The first word must be "class", which rules out blank lines, comments, structs and enum
  // classes.
  if (start == std::string::npos || line.compare(start, 6, "class ") != 0) return "";
  const size_t colon = line.find(':', start);
  // No colon means no base list, as in a forward declaration.
  if (colon == std::string::npos) return "";
  // The search is limited to the part from the colon on, so the class's own name cannot count as a
  // base.
  const std::string bases = line.substr(colon);
  bool derives = false;
  for (const char* base : {"Screen", "MainPanel", "BasePanelUI", "BasePanelV2"}) {
    const std::string wanted = std::string("public ") + base;
    // Looks at each occurrence, as the first may be the start of a longer name. In "public
    // ScreenShot, public Screen" the first hit fails the check on the next character and the
    // second one passes.
    for (size_t at = bases.find(wanted); at != std::string::npos; at = bases.find(wanted, at + 1)) {
      const size_t end = at + wanted.size();
      // A base counts when the line ends right after it or the next character cannot continue the
      // name. "public ScreenShot" is rejected for the S after Screen, and a template of the same
      // name for its "<". The cast is needed because isalnum is undefined for negative char
      // values.
      if (end >= bases.size() || !(std::isalnum(static_cast<unsigned char>(bases[end])) ||
                                   bases[end] == '_' || bases[end] == '<'))
        derives = true;
    }
  }
  if (!derives) return "";
  // The 6 is the length of "class ". For "class UIBed : ..." start is 0 and colon is 12, so six
  // characters are taken, "UIBed " with its space, and the next line trims that to "UIBed".
  std::string name = line.substr(start + 6, colon - start - 6);
  name.erase(name.find_last_not_of(" \t") + 1);
  // Drops the specifier so "Foo final" is reported as "Foo". The size check comes first because
  // the subtraction would wrap around on a shorter name.
  if (name.size() > 6 && name.compare(name.size() - 6, 6, " final") == 0)
    name.resize(name.size() - 6);
  return name;
}

// The accepted lines cover a base after a comma and one standing first. The rejected ones cover an
// unrelated base, a name that merely begins like a screen base, and a commented-out class.
TEST(EveryScreen, ClassLinesAreRead) {
  EXPECT_EQ(ScreenClassOf("class UIBed : public Singleton<UIBed>, public Screen {"), "UIBed");
  EXPECT_EQ(ScreenClassOf("class LoadingPanel : public BasePanelUI {"), "LoadingPanel");
  EXPECT_EQ(ScreenClassOf("class Bag : public Singleton<Bag>, public MainPanel {"), "Bag");
  EXPECT_EQ(ScreenClassOf("class UIItem : public platform::Component {"), "");
  EXPECT_EQ(ScreenClassOf("class Foo : public ScreenShot {"), "");
  EXPECT_EQ(ScreenClassOf("//   class UIBed : public Singleton<UIBed>, public Screen {"), "");
}

// The screen classes under src/: every one must be in the list above.
TEST(EveryScreen, TheListKnowsEveryScreenClass) {
  // The src folder is found relative to the fixture folder, two levels up, so the result does not
  // depend on the working directory.
  const fs::path src = fs::path(SEASONS_TEST_FIXTURES) / ".." / ".." / "src";
  std::set<std::string> known;
  // Reads the names alone and never calls build, which is why this test needs no fixture.
  for (const ScreenEntry& e : AllScreens()) known.insert(e.name);
  // Bases, not screens.
  const std::set<std::string> bases = {"MainPanel"};
  std::vector<std::string> missing;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    // Headers alone are read, so a screen class declared inside a .cpp file is not noticed.
    if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      const std::string name = ScreenClassOf(line);
      // Names are gathered instead of failing at the first, so one run reports all that have to be
      // added.
      if (!name.empty() && !known.contains(name) && !bases.contains(name)) missing.push_back(name);
    }
  }
  EXPECT_TRUE(missing.empty()) << "screens not in the list: " << ::testing::PrintToString(missing);
}

}  // namespace
