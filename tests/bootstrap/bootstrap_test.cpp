// The start-up wiring on the shipped tables, headless: the slot screen, a new game in slot 1,
// the home screen it shows, and the building entries opening the home screens.
#include "bootstrap/game_bootstrap.h"

#include <gtest/gtest.h>

#include "app/localization.h"
#include "core/bag.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "platform/log.h"
#include "support/test_context.h"
#include "support/ui_probe.h"

namespace {

// Runs the real start-up without a window and then plays it through the node tree: buttons are
// pressed by path and the shown screens and texts are checked. Prepare has to succeed before
// StartGame, which leaves the slot screen up; pressing a slot there leads to the home screen. The
// last test uses ContextTest directly, because it must set the language and reserve the heap
// before Prepare runs.
class BootstrapTest : public ContextTest {
 protected:
  void SetUp() override {
    platform::log::Init(false);
    std::string problem;
    ASSERT_TRUE(GameBootstrap::Prepare(&problem)) << problem;
    GameBootstrap::StartGame();
  }
  platform::Node& top() { return scene().top(); }
};

TEST_F(BootstrapTest, ANewGameInTheFirstSlotShowsTheHomeScreen) {
  ASSERT_TRUE(probe::IsShown(top(), "UIRoot/UISelectArchive"));
  // Slot items are numbered from 0, so Item0 is the first slot.
  ASSERT_TRUE(probe::Press(top(), "UIRoot/UISelectArchive/List/UISelectArchiveItem0"));
  EXPECT_FALSE(probe::IsShown(top(), "UIRoot/UISelectArchive"));
  ASSERT_TRUE(probe::IsShown(top(), "UIRoot/UIMain"));

  std::vector<std::string> bag;
  for (UIItem* cell : Bag::Instance().itemList) {
    // Cells without an item have an empty id and are left out. The comparison below then checks
    // the filled cells alone, in cell order: axe, water, bread.
    if (!cell->id.empty()) bag.push_back(cell->id);
  }
  EXPECT_EQ(bag, (std::vector<std::string>{"axe", "water", "bread"}));
  EXPECT_EQ(probe::TextOf(top(), "UIRoot/UIMain/UIBuilding/List/UIBuildingItem/Name"), "Build");
  EXPECT_EQ(probe::TextOf(top(), "UIRoot/UIMain/PlayerState/Full/Amount"), "100");
}

TEST_F(BootstrapTest, BuildingEntriesOpenTheirScreensAndAResetClosesThem) {
  ASSERT_TRUE(probe::Press(top(), "UIRoot/UISelectArchive/List/UISelectArchiveItem0"));
  ASSERT_TRUE(probe::Press(top(), "UIRoot/UIMain/UIBuilding/List/UIBuildingItem"));
  EXPECT_TRUE(probe::IsShown(top(), "UIRoot/UIBuild"));
  // Called through the hook and not on a screen, so the test also fails if the start-up has left
  // the hook unbound.
  GameManager::Instance().hooks.hideAllScreens();
  EXPECT_FALSE(probe::IsShown(top(), "UIRoot/UIBuild"));
  // The reset reaches past the building screens: the bag's cell list is emptied too.
  EXPECT_TRUE(Bag::Instance().itemList.empty());
}

TEST_F(BootstrapTest, GoingOutOpensThePlaceList) {
  ASSERT_TRUE(probe::Press(top(), "UIRoot/UISelectArchive/List/UISelectArchiveItem0"));
  ASSERT_TRUE(probe::Press(top(), "UIRoot/UIMain/UIBuilding/HomeButtons/GoOutBtn"));
  EXPECT_TRUE(probe::IsShown(top(), "UIRoot/UIPlaceList"));
}

// The start's way: the heap made ready on a thread beside it while the tables fill it.
TEST_F(ContextTest, TheHeapMadeReadyBesideTheStartBringsUpTheSameGame) {
  platform::log::Init(false);
  // Must be set before Prepare, so that the whole start runs in a language other than the English
  // the first test sees.
  context_.settings().SetString("systemLanguage", "Spanish");
  // Comes before Prepare because the heap is made ready while the tables are being read.
  GameBootstrap::ReserveStartHeap();
  std::string problem;
  ASSERT_TRUE(GameBootstrap::Prepare(&problem)) << problem;
  GameBootstrap::StartGame();
  platform::Node& top = scene().top();
  ASSERT_TRUE(probe::Press(top, "UIRoot/UISelectArchive/List/UISelectArchiveItem0"));
  ASSERT_TRUE(probe::IsShown(top, "UIRoot/UIMain"));
  // An assertion and not an expectation, since the next check dereferences this pointer. The
  // expected name is read from the loaded table, so the test does not depend on the wording of the
  // translation.
  ASSERT_NE(Localization::Instance().TableText("Building.build.name"), nullptr);
  EXPECT_EQ(probe::TextOf(top, "UIRoot/UIMain/UIBuilding/List/UIBuildingItem/Name"),
            *Localization::Instance().TableText("Building.build.name"));
}

}  // namespace
