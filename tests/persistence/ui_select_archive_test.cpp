/*
 * Drives the slot screen through its scene tree: tests press nodes by path, read texts back, and
 * compare the result with the archive manager, the game and the message box. InitGame() puts the
 * screen up, so stores, channels and titles that should affect the first drawing are set before
 * it. Tests that change the archive directly redraw with Show() or UpdateUI() before they look.
 * Slots count from 0 in paths, ids and root names, but from 1 in the texts the player reads, so
 * index 3 is "slot 4". The later fixture adds fixed texts for the earlier saves and their
 * questions.
 */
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

// The helpers look nodes up from the scene's top on each call, so they see the screen as it was
// last drawn.
class UISelectArchiveTest : public PersistenceTest {
 protected:
  UISelectArchive& screen() { return UISelectArchive::Instance(); }
  // The full path of a slot's entry, with the zero-based slot number as its suffix: slot 2 ends in
  // "UISelectArchiveItem2".
  std::string Path(int slot) {
    return "UIRoot/UISelectArchive/List/UISelectArchiveItem" + std::to_string(slot);
  }
  ::testing::AssertionResult Touch(int slot) { return probe::Press(scene().top(), Path(slot)); }
  std::string TitleOf(int slot) { return probe::TextOf(scene().top(), Path(slot) + "/Text"); }
  // Takes a path relative to the screen's root, unlike Path(), which already carries that root.
  bool Shown(const std::string& path) {
    return probe::IsShown(scene().top(), "UIRoot/UISelectArchive/" + path);
  }
  // Collects the addresses from the pending effects and drops effects of other kinds. Because it
  // drains the queue, a second call reports just what was opened after the first.
  std::vector<std::string> OpenedUrls() {
    std::vector<std::string> urls;
    for (const auto& e : context_.effects().Drain()) {
      if (e.kind == "openUrl") urls.push_back(e.data.value("url", ""));
    }
    return urls;
  }
  // One more title of the studio, with pages in two stores.
  void AddOtherTitle() {
    // The Chinese and English names differ, so the name on the tile tells which was used, and the
    // two links differ so that a test can tell which store's page a press opened. Call this before
    // InitGame(), which decides about the tile.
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
  // The position in items() and the id must agree, since the other tests index items() by slot
  // number.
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
  // Three kinds of item are the new-game bag: axe, water and bread.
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
  // The save goes to whichever slot curArchiveId names, so it is set before SaveArchiveItem().
  archive().curArchiveId = 4;
  FillLateGame(game());
  ASSERT_TRUE(archive().SaveArchiveItem());
  // The title is computed from the running game, so it is taken before the player data is blanked.
  std::string title = game().GetCurArchiveTitle();
  // Blanking the data and pointing at slot 0 makes the last two checks meaningful: slot 4 and
  // generation 3 can then come only from the touch.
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
  // Clears the slot that curArchiveId names, here 1. The title outlives the game it described, and
  // the slot still counts as taken.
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
  // The root's name is "archive" plus the zero-based slot. This slot was saved once and so has no
  // earlier save to offer, which is why the touch leads straight to the question about starting
  // afresh.
  store_->Damage("archive3", "it does not authenticate");
  screen().Show();
  EXPECT_TRUE(screen().items()[3]->isDamaged);
  EXPECT_TRUE(probe::IsShown(scene().top(), Path(3) + "/Damaged"));
  auto& box = UIManager::Instance().messageBoxUI();

  ASSERT_TRUE(Touch(3));
  ASSERT_TRUE(box.IsShow());
  EXPECT_NE(box.content().find("slot 4"), std::string::npos);
  // Cancelling must leave everything alone: the screen stays, the slot stays damaged and no game
  // starts.
  box.OnCancelBtnPress();
  EXPECT_TRUE(screen().IsShow());
  EXPECT_TRUE(archive().IsArchiveDamaged(3));
  EXPECT_EQ(mainScreenShown_, 0);

  // The question has to be asked again, because the first answer was no. OK then replaces the
  // unreadable slot and starts the game in it.
  ASSERT_TRUE(Touch(3));
  box.OnOkBtnPress();
  EXPECT_FALSE(screen().IsShow());
  EXPECT_FALSE(archive().IsArchiveDamaged(3));
  EXPECT_EQ(archive().curArchiveId, 3);
  EXPECT_EQ(mainScreenShown_, 1);
}

TEST_F(UISelectArchiveTest, AStoreProblemIsShownAboveTheSlots) {
  // A memory store can be built with a problem text, which stands in for a database that would not
  // open. It is installed before InitGame() so that the first drawing already shows it.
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
  // Empties the queue so that the addresses counted below come from the three presses alone.
  context_.effects().Drain();
  for (const char* button : {"Links/MoreBtn", "Links/QQBtn", "Links/RateBtn"}) {
    ASSERT_TRUE(probe::Press(scene().top(), std::string("UIRoot/UISelectArchive/") + button));
  }
  std::vector<std::string> urls = OpenedUrls();
  ASSERT_GE(urls.size(), 2u);  // the rate page needs a configured store address
  // rfind with position 0 can match only at the start, so this is a "starts with" test. The same
  // idiom is used for titles further down.
  for (const auto& url : urls) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
}

// One channel and what its slot screen should show; url is compared only when shown is true.
struct PromoCase {
  EChannelType channel;
  bool otherTitle;
  bool shown;
  const char* url;
};

// Inherits the helpers and adds the parameter, so the plain tests above are not repeated for each
// channel.
class UISelectArchivePromoTest : public UISelectArchiveTest,
                                 public ::testing::WithParamInterface<PromoCase> {};

TEST_P(UISelectArchivePromoTest, ThePromotionTileDependsOnTheChannel) {
  const PromoCase c = GetParam();
  // Both the channel and the list of titles are in place before InitGame() draws the screen.
  Main::Instance().channelType = c.channel;
  if (c.otherTitle) AddOtherTitle();
  archive().InitGame();
  EXPECT_EQ(Shown("Promo"), c.shown);
  // With no tile there is no link to press, so the case ends once shownPromo() is known to be
  // null.
  if (!c.shown) {
    EXPECT_EQ(screen().shownPromo(), nullptr);
    return;
  }
  ASSERT_NE(screen().shownPromo(), nullptr);
  EXPECT_EQ(probe::TextOf(scene().top(), "UIRoot/UISelectArchive/Promo/Name"), "Lighthouse");
  context_.effects().Drain();
  ASSERT_TRUE(probe::Press(scene().top(), "UIRoot/UISelectArchive/Promo/LinkBtn"));
  // Comparing the whole list also proves that one press opens exactly one page.
  EXPECT_EQ(OpenedUrls(), std::vector<std::string>{c.url});
}

// The tile needs both a channel that allows it and another title to promote. TapTap without
// another title shows nothing, and neither do GooglePlay, AppleStore and CoolApk with one.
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
  // A low iteration count keeps key derivation quick, as this test opens the store several times.
  context_.config()["saveKdfIterations"] = "1000";
  // Plays one program start: install the store from the configuration, run what was posted to the
  // loop, then let the archive manager read the store. It is called for the first start, the one
  // that makes the copy, the one that finds the loss, and the one after the repair.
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
  // Takes the database store out of service before the file is edited directly.
  context_.SetService<platform::ISaveStore>(std::make_unique<platform::MemorySaveStore>());
  // Leaves a database that still opens but holds no slots, so the loss shows only in comparison
  // with the copy.
  test_support::RawSql(dir / "saves.db", "DELETE FROM roots");

  start();
  archive().InitGame();
  auto& box = UIManager::Instance().messageBoxUI();
  // The offer comes up with InitGame(), without a touch on any slot.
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
  // The context belongs to the fixture and outlives temp, so the database store is replaced before
  // its directory is removed.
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
  // FillLateGame() leaves the game on day 87 in generation 3, the two numbers looked for again in
  // Chinese below.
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

// --- earlier saves -----------------------------------------------------------------------------

class EarlierSavesScreenTest : public UISelectArchiveTest {
 protected:
  // Saves the running game into a slot as if it were that day. The season is worked out again
  // because it goes with the day in the title. curArchiveId stays on this slot afterwards.
  void SaveOnDay(int slot, int day) {
    archive().curArchiveId = slot;
    game().day = day;
    game().curSeason = game().GetSeason(day);
    ASSERT_TRUE(archive().SaveArchiveItem());
  }
  std::string Earlier(const std::string& rest = "") {
    return "UIRoot/UISelectArchive/Earlier" + rest;
  }
  // The texts are set after the base SetUp() and are fixed here so that tests can compare whole
  // sentences, with {0}, {1} and {2} filled in by the screen.
  void SetUp() override {
    UISelectArchiveTest::SetUp();
    for (auto [key, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"archive_earlier_btn", "Earlier saves ({0})"},
             {"archive_earlier_title", "Earlier saves of slot {0}"},
             {"archive_earlier_when", "saved {0}"},
             {"archive_restore_ask", "Put back into slot {0}? {1} ({2})"},
             {"archive_damaged_restore_ask", "Slot {0} cannot be read. Put back {1} ({2})?"},
             {"archive_restore_done", "Slot {0} is back at {1}."},
             {"archive_damaged_ask", "Slot {0} cannot be read. Start afresh?"},
             {"back", "Back"}}) {
      Localization::Instance().SetText(key, text);
    }
  }
};

TEST_F(EarlierSavesScreenTest, AnEarlierSaveIsListedAndPutBackAfterAQuestion) {
  archive().InitGame();
  FillLateGame(game());
  // Three saves in slot 1 leave day 30 as the current one and days 20 and 10 as earlier ones,
  // newest first. So the button says 2, Version0 is day 20 and Version1 is day 10.
  SaveOnDay(1, 10);
  SaveOnDay(1, 20);
  SaveOnDay(1, 30);
  SaveOnDay(2, 5);
  screen().Show();
  EXPECT_FALSE(Shown("List/UISelectArchiveEarlier0"));
  EXPECT_FALSE(Shown("List/UISelectArchiveEarlier2"));  // one save: nothing earlier yet
  ASSERT_TRUE(Shown("List/UISelectArchiveEarlier1"));
  EXPECT_EQ(
      probe::TextOf(scene().top(), "UIRoot/UISelectArchive/List/UISelectArchiveEarlier1/Text"),
      "Earlier saves (2)");

  ASSERT_TRUE(probe::Press(scene().top(), "UIRoot/UISelectArchive/List/UISelectArchiveEarlier1"));
  EXPECT_FALSE(Shown("List"));
  ASSERT_TRUE(Shown("Earlier"));
  EXPECT_EQ(probe::TextOf(scene().top(), Earlier("/Title")), "Earlier saves of slot 2");
  const std::string oldest = probe::TextOf(scene().top(), Earlier("/Versions/Version1/Text"));
  // Only the beginning is compared, since more text follows the day number, such as the time of
  // the save.
  EXPECT_EQ(oldest.rfind("[Gen 3][]Day 10", 0), 0u) << oldest;
  EXPECT_NE(oldest.find("saved "), std::string::npos) << oldest;
  EXPECT_EQ(
      probe::TextOf(scene().top(), Earlier("/Versions/Version0/Text")).rfind("[Gen 3][]Day 20", 0),
      0u);

  auto& box = UIManager::Instance().messageBoxUI();
  ASSERT_TRUE(probe::Press(scene().top(), Earlier("/Versions/Version1")));
  ASSERT_TRUE(box.IsShow());
  EXPECT_EQ(box.content().rfind("Put back into slot 2? [Gen 3][]Day 10", 0), 0u) << box.content();
  box.OnCancelBtnPress();  // asked, not done
  EXPECT_EQ(TitleOf(1).rfind("[Gen 3][]Day 30", 0), 0u);
  ASSERT_TRUE(probe::Press(scene().top(), Earlier("/Versions/Version1")));
  box.OnOkBtnPress();
  ASSERT_FALSE(tips_.empty());
  EXPECT_EQ(tips_.back().text.rfind("Slot 2 is back at [Gen 3][]Day 10", 0), 0u);
  EXPECT_FALSE(Shown("Earlier"));
  EXPECT_EQ(TitleOf(1).rfind("[Gen 3][]Day 10", 0), 0u) << TitleOf(1);
  // The save it replaced is listed first now.
  ASSERT_TRUE(probe::Press(scene().top(), "UIRoot/UISelectArchive/List/UISelectArchiveEarlier1"));
  // Day 30 was current until the restore, so it now heads the list, ahead of day 20.
  EXPECT_EQ(
      probe::TextOf(scene().top(), Earlier("/Versions/Version0/Text")).rfind("[Gen 3][]Day 30", 0),
      0u);
  ASSERT_TRUE(probe::Press(scene().top(), Earlier("/CloseBtn")));
  EXPECT_TRUE(Shown("List"));

  ASSERT_TRUE(Touch(1));
  // The game was last set to day 5 by the save into slot 2, so day 10 shows that the touch loaded
  // the restored save.
  EXPECT_EQ(game().day, 10);
}

TEST_F(EarlierSavesScreenTest, AnUnreadableSlotOffersItsNewestEarlierSaveBeforeStartingAfresh) {
  archive().InitGame();
  FillLateGame(game());
  SaveOnDay(3, 7);
  SaveOnDay(3, 8);
  // Damages the current save, day 8, and leaves day 7 readable as the only one to offer.
  store_->Damage("archive3", "it does not authenticate");
  // The damage was done in the store directly, not through the manager, so its remembered
  // summaries are dropped before the redraw.
  archive().ForgetSlotSummaries();
  screen().Show();
  auto& box = UIManager::Instance().messageBoxUI();
  ASSERT_TRUE(Touch(3));
  ASSERT_TRUE(box.IsShow());
  EXPECT_EQ(box.content().rfind("Slot 4 cannot be read. Put back [Gen 3][]Day 7", 0), 0u)
      << box.content();
  // Declined: then the choice to start afresh, declined too: nothing changes.
  box.OnCancelBtnPress();
  ASSERT_TRUE(box.IsShow());
  EXPECT_NE(box.content().find("Start afresh?"), std::string::npos) << box.content();
  box.OnCancelBtnPress();
  EXPECT_TRUE(archive().IsArchiveDamaged(3));

  ASSERT_TRUE(Touch(3));
  box.OnOkBtnPress();
  EXPECT_FALSE(archive().IsArchiveDamaged(3));
  // Putting a save back repairs the slot but does not enter it. The game starts at the next touch,
  // which accounts for the single main screen counted at the end.
  EXPECT_TRUE(screen().IsShow());
  EXPECT_FALSE(screen().items()[3]->isDamaged);
  ASSERT_TRUE(Touch(3));
  EXPECT_EQ(game().day, 7);
  EXPECT_EQ(mainScreenShown_, 1);
}

TEST_F(EarlierSavesScreenTest, RedrawingTheSlotsOpensNoSlotAgainUntilOneIsWritten) {
  archive().InitGame();
  FillLateGame(game());
  SaveOnDay(0, 3);
  SaveOnDay(0, 4);
  SaveOnDay(1, 9);
  screen().Show();
  // Counted after Show(), so the first reading of the slots is not included. Three redraws may
  // then add at most three loads, one for each.
  const int loads = store_->loads();
  const std::string title = TitleOf(0);
  for (int i = 0; i < 3; ++i) screen().UpdateUI();
  // Only the slot list is read again (for its problem); no slot and no earlier save.
  EXPECT_LE(store_->loads() - loads, 3);
  EXPECT_EQ(TitleOf(0), title);
  // A save, a restore and another language each show at once.
  SaveOnDay(0, 6);
  screen().UpdateUI();
  EXPECT_EQ(TitleOf(0).rfind("[Gen 3][]Day 6", 0), 0u) << TitleOf(0);
  // The earlier saves are now days 4 and 3, newest first, so back() is day 3.
  ASSERT_TRUE(archive().RestoreEarlierSave(0, archive().GetEarlierSaves(0).back().version));
  screen().UpdateUI();
  EXPECT_EQ(TitleOf(0).rfind("[Gen 3][]Day 3", 0), 0u) << TitleOf(0);
  // Changes the language without any write to the store, so the title has to be put together again
  // from what is remembered: day 3 becomes "Día 3".
  Localization::Instance().SetText("season_day", "Día {0}, {1}");
  screen().UpdateUI();
  EXPECT_NE(TitleOf(0).find("Día 3"), std::string::npos) << TitleOf(0);
}

}  // namespace
