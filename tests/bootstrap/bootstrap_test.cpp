// The start-up wiring on the shipped tables, headless: the slot screen, a new game in slot 1,
// the home screen it shows, and the building entries opening the home screens.
#include "bootstrap/game_bootstrap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "app/localization.h"
#include "core/bag.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "support/ui_probe.h"

namespace {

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
  ASSERT_TRUE(probe::Press(top(), "UIRoot/UISelectArchive/List/UISelectArchiveItem0"));
  EXPECT_FALSE(probe::IsShown(top(), "UIRoot/UISelectArchive"));
  ASSERT_TRUE(probe::IsShown(top(), "UIRoot/UIMain"));

  std::vector<std::string> bag;
  for (UIItem* cell : Bag::Instance().itemList) {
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
  GameManager::Instance().hooks.hideAllScreens();
  EXPECT_FALSE(probe::IsShown(top(), "UIRoot/UIBuild"));
  EXPECT_TRUE(Bag::Instance().itemList.empty());
}

TEST_F(BootstrapTest, GoingOutOpensThePlaceList) {
  ASSERT_TRUE(probe::Press(top(), "UIRoot/UISelectArchive/List/UISelectArchiveItem0"));
  ASSERT_TRUE(probe::Press(top(), "UIRoot/UIMain/UIBuilding/HomeButtons/GoOutBtn"));
  EXPECT_TRUE(probe::IsShown(top(), "UIRoot/UIPlaceList"));
}

// The start's way: the tables read on a thread of their own while the language file is read.
TEST_F(ContextTest, TablesLoadedOnTheirOwnThreadBringUpTheSameGame) {
  platform::log::Init(false);
  context_.settings().SetString("systemLanguage", "Spanish");
  std::string problem;
  ASSERT_TRUE(GameBootstrap::Prepare(GameBootstrap::TableLoad::Begin(), &problem)) << problem;
  GameBootstrap::StartGame();
  platform::Node& top = scene().top();
  ASSERT_TRUE(probe::Press(top, "UIRoot/UISelectArchive/List/UISelectArchiveItem0"));
  ASSERT_TRUE(probe::IsShown(top, "UIRoot/UIMain"));
  // The language read ahead is the one applied, table texts included.
  EXPECT_EQ(Localization::Instance().curLanguage(), SystemLanguage::Spanish);
  EXPECT_TRUE(Localization::Instance().HasTableTexts());
  EXPECT_EQ(probe::TextOf(top, "UIRoot/UIMain/UIBuilding/List/UIBuildingItem/Name"),
            *Localization::Instance().TableText("Building.build.name"));
}

// Damaged tables: the same refusal, word for word, whichever thread read them.
TEST(TableLoadTest, DamagedTablesAreRefusedWithTheSameMessageEitherWay) {
  TempDir dir;
  std::filesystem::copy(platform::AssetDir() / "tables", dir.path() / "tables");
  std::filesystem::copy(platform::AssetDir() / "lang", dir.path() / "lang");
  {
    std::ofstream broken(dir.path() / "tables" / "Item.tsv", std::ios::app);
    broken << "axe\tSecond axe\n" << "\tno id\n";
  }
  std::filesystem::remove(dir.path() / "tables" / "Trap.tsv");
  platform::SetAssetDir(dir.path());
  std::string inTurn, threaded;
  {
    platform::AppContext context;
    EXPECT_FALSE(GameBootstrap::Prepare(&inTurn));
  }
  {
    platform::AppContext context;
    EXPECT_FALSE(GameBootstrap::Prepare(GameBootstrap::TableLoad::Begin(), &threaded));
  }
  platform::SetAssetDir(std::nullopt);
  EXPECT_NE(inTurn.find("Trap.tsv"), std::string::npos) << inTurn;
  EXPECT_NE(inTurn.find("Item.tsv"), std::string::npos) << inTurn;
  EXPECT_EQ(threaded, inTurn);
}

// A start that stops before it needs the tables (a data folder in use) drops the load.
TEST(TableLoadTest, ALoadDroppedUntakenEndsBeforeItsOwnerGoes) {
  for (int i = 0; i < 20; ++i) {
    auto load = GameBootstrap::TableLoad::Begin();
    if (i % 2) std::this_thread::yield();
  }
  auto load = GameBootstrap::TableLoad::Begin();
  TableLoadOutput out = load.Take();
  ASSERT_TRUE(out.result.ok()) << out.result.Summary();
  EXPECT_TRUE(load.Underway());
}

}  // namespace
