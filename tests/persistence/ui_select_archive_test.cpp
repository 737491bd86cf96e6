#include "persistence/ui_select_archive.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/main_app.h"
#include "app/ui_manager.h"
#include "persistence_fixture.h"
#include "platform/save_backup.h"
#include "support/save_store_helpers.h"
#include "support/temp_dir.h"
#include "support/ui_probe.h"

namespace {

using persistence_test::FillLateGame;
using persistence_test::PersistenceTest;

class UISelectArchiveTest : public PersistenceTest {
 protected:
  UISelectArchive& screen() { return UISelectArchive::Instance(); }
  std::string Path(int slot) {
    return "UIRoot/UISelectArchive/List/UISelectArchiveItem" + std::to_string(slot);
  }
  ::testing::AssertionResult Touch(int slot) { return probe::Press(scene().top(), Path(slot)); }
  std::string TitleOf(int slot) { return probe::TextOf(scene().top(), Path(slot) + "/Text"); }
  bool Shown(const std::string& path) {
    return probe::IsShown(scene().top(), "UIRoot/UISelectArchive/" + path);
  }
  std::vector<std::string> OpenedUrls() {
    std::vector<std::string> urls;
    for (const auto& e : context_.effects().Drain()) {
      if (e.kind == "openUrl") urls.push_back(e.data.value("url", ""));
    }
    return urls;
  }
  // One more title of the studio, with pages in two stores.
  void AddOtherTitle() {
    GameTitleData other;
    other.id = 7;
    other.nameEn = "Lighthouse";
    other.nameCn = "灯塔";
    other.iconFile = "lighthouse.png";
    other.tapTapLink = "https://example.org/taptap/lighthouse";
    other.hykbLink = "https://example.org/hykb/lighthouse";
    Main::Instance().gameList.push_back(other);
  }
};

TEST_F(UISelectArchiveTest, AFirstRunShowsFiveEmptySlotsTheNameAndTheVersion) {
  archive().InitGame();
  ASSERT_TRUE(screen().IsShow());
  ASSERT_EQ(screen().items().size(), 5u);
  for (int id = 0; id < 5; ++id) {
    EXPECT_EQ(TitleOf(id), "Empty slot");
    EXPECT_TRUE(screen().items()[id]->isEmpty);
    EXPECT_EQ(screen().items()[id]->id, id);
  }
  auto* version = probe::Find(scene().top(), "UIRoot/UISelectArchive/NameVersion")
                      ->GetComponent<platform::Text>();
  EXPECT_EQ(version->text(), "Seasons\n <size=20>" + Main::Instance().showVersion + "</size>");
  EXPECT_EQ(probe::TextOf(scene().top(), "UIRoot/UISelectArchive/Links/RateBtn"), "Rate us");
  EXPECT_FALSE(Shown("StoreProblem"));
  EXPECT_FALSE(Shown("Promo"));
}

TEST_F(UISelectArchiveTest, TouchingAnEmptySlotCreatesItAndStartsANewGameThere) {
  archive().InitGame();
  ASSERT_TRUE(Touch(2));
  EXPECT_FALSE(screen().IsShow());
  EXPECT_EQ(archive().curArchiveId, 2);
  EXPECT_EQ(mainScreenShown_, 1);
  EXPECT_EQ(data().bagItemCountList.size(), 3u);
  EXPECT_FALSE(archive().IsArchiveIsEmpty(2));  // taken, even though nothing was saved
  // Showing again reuses the five entries.
  screen().Show();
  EXPECT_EQ(screen().items().size(), 5u);
  EXPECT_FALSE(screen().items()[2]->isEmpty);
  EXPECT_TRUE(screen().items()[3]->isEmpty);
}

TEST_F(UISelectArchiveTest, TouchingASavedSlotContinuesItsGame) {
  archive().InitGame();
  archive().curArchiveId = 4;
  FillLateGame(game());
  ASSERT_TRUE(archive().SaveArchiveItem());
  std::string title = game().GetCurArchiveTitle();
  game().playerData = PlayerData{};
  archive().curArchiveId = 0;
  screen().Show();
  EXPECT_EQ(TitleOf(4), title);
  ASSERT_TRUE(Touch(4));
  EXPECT_EQ(archive().curArchiveId, 4);
  EXPECT_EQ(data().generation, 3);
}

TEST_F(UISelectArchiveTest, ARestartedSlotShowsItsOldTitleAndIsNotEmpty) {
  archive().InitGame();
  archive().curArchiveId = 1;
  FillLateGame(game());
  ASSERT_TRUE(archive().SaveArchiveItem());
  std::string title = archive().GetArchiveItemTitle(1);
  ASSERT_TRUE(archive().ClearArchiveItem());
  screen().Show();
  EXPECT_EQ(TitleOf(1), title);
  EXPECT_FALSE(screen().items()[1]->isEmpty);
}

TEST_F(UISelectArchiveTest, AnUnreadableSlotAsksBeforeItIsStartedAfresh) {
  archive().InitGame();
  archive().curArchiveId = 3;
  FillLateGame(game());
  ASSERT_TRUE(archive().SaveArchiveItem());
  store_->Damage("archive3", "it does not authenticate");
  screen().Show();
  EXPECT_TRUE(screen().items()[3]->isDamaged);
  EXPECT_TRUE(probe::IsShown(scene().top(), Path(3) + "/Damaged"));
  auto& box = UIManager::Instance().messageBoxUI();

  ASSERT_TRUE(Touch(3));
  ASSERT_TRUE(box.IsShow());
  EXPECT_NE(box.content().find("slot 4"), std::string::npos);
  box.OnCancelBtnPress();
  EXPECT_TRUE(screen().IsShow());
  EXPECT_TRUE(archive().IsArchiveDamaged(3));
  EXPECT_EQ(mainScreenShown_, 0);

  ASSERT_TRUE(Touch(3));
  box.OnOkBtnPress();
  EXPECT_FALSE(screen().IsShow());
  EXPECT_FALSE(archive().IsArchiveDamaged(3));
  EXPECT_EQ(archive().curArchiveId, 3);
  EXPECT_EQ(mainScreenShown_, 1);
}

TEST_F(UISelectArchiveTest, AStoreProblemIsShownAboveTheSlots) {
  context_.SetService<platform::ISaveStore>(std::make_unique<platform::MemorySaveStore>(
      "The save password does not match the save file."));
  archive().InitGame();
  EXPECT_TRUE(Shown("StoreProblem"));
  EXPECT_EQ(probe::TextOf(scene().top(), "UIRoot/UISelectArchive/StoreProblem"),
            "The save password does not match the save file.");
}

TEST_F(UISelectArchiveTest, TheThreeLinksOpenTheirPages) {
  Main::Instance().Awake();
  archive().InitGame();
  context_.effects().Drain();
  for (const char* button : {"Links/MoreBtn", "Links/QQBtn", "Links/RateBtn"}) {
    ASSERT_TRUE(probe::Press(scene().top(), std::string("UIRoot/UISelectArchive/") + button));
  }
  std::vector<std::string> urls = OpenedUrls();
  ASSERT_GE(urls.size(), 2u);  // the rate page needs a configured store address
  for (const auto& url : urls) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
}

struct PromoCase {
  EChannelType channel;
  bool otherTitle;
  bool shown;
  const char* url;
};

class UISelectArchivePromoTest : public UISelectArchiveTest,
                                 public ::testing::WithParamInterface<PromoCase> {};

TEST_P(UISelectArchivePromoTest, ThePromotionTileDependsOnTheChannel) {
  const PromoCase c = GetParam();
  Main::Instance().channelType = c.channel;
  if (c.otherTitle) AddOtherTitle();
  archive().InitGame();
  EXPECT_EQ(Shown("Promo"), c.shown);
  if (!c.shown) {
    EXPECT_EQ(screen().shownPromo(), nullptr);
    return;
  }
  ASSERT_NE(screen().shownPromo(), nullptr);
  EXPECT_EQ(probe::TextOf(scene().top(), "UIRoot/UISelectArchive/Promo/Name"), "Lighthouse");
  context_.effects().Drain();
  ASSERT_TRUE(probe::Press(scene().top(), "UIRoot/UISelectArchive/Promo/LinkBtn"));
  EXPECT_EQ(OpenedUrls(), std::vector<std::string>{c.url});
}

INSTANTIATE_TEST_SUITE_P(Channels, UISelectArchivePromoTest,
                         ::testing::Values(PromoCase{EChannelType::TapTap, true, true,
                                                     "https://example.org/taptap/lighthouse"},
                                           PromoCase{EChannelType::HYKB, true, true,
                                                     "https://example.org/hykb/lighthouse"},
                                           PromoCase{EChannelType::TapTap, false, false, ""},
                                           PromoCase{EChannelType::GooglePlay, true, false, ""},
                                           PromoCase{EChannelType::AppleStore, true, false, ""},
                                           PromoCase{EChannelType::CoolApk, true, false, ""}));

// The save file lost its slots since the last start: the slot screen offers the copy kept then.
TEST_F(UISelectArchiveTest, ASaveFileThatLostItsSlotsOffersTheLastGoodCopy) {
  TempDir temp("seasons-backup");
  const std::filesystem::path& dir = temp.path();
  context_.config()["dataDir"] = dir.string();
  context_.config()["saveKdfIterations"] = "1000";
  auto start = [&] {
    platform::InstallSaveStore(context_);
    loop().DrainPosted();
    archive().Init();
  };
  start();
  archive().InitGame();
  ASSERT_TRUE(Touch(1));
  FillLateGame(game());
  ASSERT_TRUE(archive().SaveArchiveItem());
  const std::string title = archive().GetArchiveItemTitle(1);
  start();  // the next start keeps a copy with the slot in it
  context_.SetService<platform::ISaveStore>(std::make_unique<platform::MemorySaveStore>());
  test_support::RawSql(dir / "saves.db", "DELETE FROM roots");

  start();
  archive().InitGame();
  auto& box = UIManager::Instance().messageBoxUI();
  ASSERT_TRUE(box.IsShow());
  EXPECT_NE(box.content().find("Put the copy back"), std::string::npos) << box.content();
  box.OnOkBtnPress();
  EXPECT_FALSE(archive().IsArchiveIsEmpty(1));
  EXPECT_EQ(TitleOf(1), title);
  ASSERT_FALSE(tips_.empty());
  EXPECT_NE(tips_.back().text.find("kept as"), std::string::npos) << tips_.back().text;
  // Nothing more to offer at the next start.
  start();
  screen().Show();
  EXPECT_FALSE(context_.Service<platform::SaveBackup>()->offer());
  context_.SetService<platform::ISaveStore>(std::make_unique<platform::MemorySaveStore>());
}

}  // namespace

namespace {

TEST_F(UISelectArchiveTest, ASavedTitleIsShownInTheLanguageOfNow) {
  archive().InitGame();
  archive().curArchiveId = 1;
  FillLateGame(game());
  ASSERT_TRUE(archive().SaveArchiveItem());
  screen().Show();
  EXPECT_NE(TitleOf(1).find("Day 87"), std::string::npos) << TitleOf(1);

  // The player switches to Chinese: the slot screen speaks it, whatever the save was made in.
  Localization::Instance().SetTexts(
      {{"season_day", "第{0}天 {1}"}, {"generation", "【第{0}代】"}, {"archive_null", "空存档"}});
  screen().Show();
  EXPECT_NE(TitleOf(1).find("第87天"), std::string::npos) << TitleOf(1);
  EXPECT_NE(TitleOf(1).find("【第3代】"), std::string::npos) << TitleOf(1);
  // A slot started over has no time of its own yet: it keeps the title it had.
  const std::string stored = archive().GetArchiveItemTitle(1);
  ASSERT_TRUE(archive().ClearArchiveItem());
  screen().Show();
  EXPECT_EQ(TitleOf(1), stored);
}

}  // namespace
