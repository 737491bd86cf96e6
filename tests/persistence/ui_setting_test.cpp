// The settings screen through the scene toolkit: saving, starting over, the game as text both
// ways, the switches, the links, and the gift-code rewards with their give-up question.
#include "persistence/ui_setting.h"

#include <gtest/gtest.h>

#include "app/main_app.h"
#include "app/sound_manager.h"
#include "app/ui_manager.h"
#include "core/ui_ctrl.h"
#include "persistence_fixture.h"
#include "services/gift_code_ui.h"
#include "support/ui_probe.h"

namespace {

using persistence_test::FillLateGame;
using persistence_test::PersistenceTest;

// Each test begins with the settings screen open over a late game in slot 2. That game is only in
// memory at first, so a test that needs a stored copy or a stored title saves it before going on.
class UISettingTest : public PersistenceTest {
 protected:
  void SetUp() override {
    PersistenceTest::SetUp();
    // The UI manager takes the tips over when it is made; record them again after it.
    UIManager::Instance();
    // The handler writes to the fixture's own list, which lets the tests check both the wording of
    // the tips and how many there were.
    GlobalFunction::Instance().SetTipHandler([this](const std::string& text, float seconds) {
      tips_.push_back({text, seconds});
    });
    archive().InitGame();
    // The slot is chosen before the game is filled in, so every later save or restart from the
    // screen acts on slot 2.
    archive().curArchiveId = 2;
    FillLateGame(game());
    InstallSettingScreen();
    screen().Show();
  }

  UISetting& screen() { return UISetting::Instance(); }
  ::testing::AssertionResult Press(const std::string& path) {
    return probe::Press(scene().top(), "UIRoot/UISetting/" + path);
  }
  bool Shown(const std::string& path) {
    return probe::IsShown(scene().top(), "UIRoot/UISetting/" + path);
  }
  // The whole queue is drained whatever kind is asked for. A test that needs two kinds from the
  // same step cannot call this twice.
  std::vector<std::string> Effects(const std::string& kind, const char* field) {
    std::vector<std::string> out;
    for (const auto& e : context_.effects().Drain()) {
      if (e.kind == kind) out.push_back(e.data.value(field, ""));
    }
    return out;
  }
  int SavedTips() {
    int n = 0;
    // The comparison counts as 1 or 0, so the sum is the number of tips with exactly this text.
    for (const auto& t : tips_) n += t.text == "Game saved";
    return n;
  }
  MessageBoxUI& box() { return UIManager::Instance().messageBoxUI(); }
};

TEST_F(UISettingTest, SavingTwiceWritesTwiceAndTellsTwice) {
  const int before = store_->commits();
  ASSERT_TRUE(Press("Commands/SaveBtn"));
  // Kept to show that the second save, made with the game unchanged, stores the same bag text.
  auto first = Stored(2, archivekeys::kBag);
  ASSERT_TRUE(Press("Commands/SaveBtn"));
  // Two presses must add at least two commits: from a count of 1, the result has to be 3 or more.
  // A save skipped because nothing changed would fail here.
  EXPECT_GT(store_->commits(), before + 1);
  EXPECT_EQ(Stored(2, archivekeys::kBag), first);
  EXPECT_EQ(SavedTips(), 2);
}

TEST_F(UISettingTest, StartingOverAsksThenBeginsANewGameInTheSameSlotUnderItsOldTitle) {
  // Saving first gives the slot a title, which the restart then has to keep.
  ASSERT_TRUE(archive().SaveArchiveItem());
  const std::string title = archive().GetArchiveItemTitle(2);
  ASSERT_TRUE(Press("Commands/RestartBtn"));
  ASSERT_TRUE(box().IsShow());
  box().OnCancelBtnPress();
  EXPECT_EQ(data().generation, 3);  // cancel changes nothing

  ASSERT_TRUE(Press("Commands/RestartBtn"));
  box().OnOkBtnPress();
  EXPECT_FALSE(screen().IsShow());
  EXPECT_EQ(archive().curArchiveId, 2);
  // The late game is generation 3 and a new one is generation 0, so this tells a real restart from
  // a screen that merely closed.
  EXPECT_EQ(data().generation, 0);
  EXPECT_EQ(archive().GetArchiveItemTitle(2), title);
}

TEST_F(UISettingTest, TheGameGoesToTheClipboardAsTextAndComesBackFromIt) {
  ASSERT_TRUE(Press("Commands/CopyBtn"));
  auto copied = Effects("clipboard", "text");
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_EQ(copied[0], archive().GetGameArchiveString());
  // The snapshot is taken while the copied game is still running; after the new game begins there
  // would be nothing left to compare with.
  auto late = persistence_test::GameSnapshot::Of(game());
  late.data.sevenDayGiftDic.clear();  // the claims are not part of the text

  // A new game, then the copied one pasted back in.
  game().BringUpGame({});
  ASSERT_TRUE(Press("Commands/ImportBtn"));
  EXPECT_FALSE(Shown("Commands"));
  auto* input = probe::Find(scene().top(), "UIRoot/UISetting/ImportArea/ImportInput")
                    ->GetComponent<platform::InputField>();
  // The pasted text is exactly what the copy button produced, so the test covers writing and
  // reading together.
  input->SetText(copied[0]);
  ASSERT_TRUE(Press("ImportArea/ImportOkBtn"));
  ASSERT_TRUE(box().IsShow());
  // A readable text still replaces the running game only after the player agrees.
  box().OnOkBtnPress();
  persistence_test::ExpectSameGame(persistence_test::GameSnapshot::Of(game()), late);
  // And it is the slot's game now, as saved.
  game().playerData = PlayerData{};
  // The game in memory was just wiped, so generation 3 can come back only from the slot. This
  // shows that the import also saved what it loaded.
  archive().RestoeGameDataV2();
  EXPECT_EQ(data().generation, 3);
}

TEST_F(UISettingTest, ATextThatIsNoGameChangesNothingAndSaysSo) {
  // The save gives the slot a stored bag, so that each failed import can be checked against the
  // stored data as well as the running game.
  ASSERT_TRUE(archive().SaveArchiveItem());
  const auto before = persistence_test::GameSnapshot::Of(game());
  const auto saved = Stored(2, archivekeys::kBag);
  Localization::Instance().SetTexts(
      {{"setting_import_bad", "Cannot load: {0}"}, {"archive_text_not_game", "not a game"}});
  // The texts fail in different ways: nothing at all, no section, a good section followed by a
  // broken one, and a count that is no number. The third shows that a readable beginning is not
  // applied when the rest fails.
  for (const std::string& text :
       {std::string(""), std::string("hello world"),
        std::string("bag#axe:1,&this is not a section"), std::string("bag#axe:notanumber,&")}) {
    // Cleared in each round, so that the tip found below belongs to this text and not to the one
    // before.
    tips_.clear();
    ASSERT_TRUE(Press("Commands/ImportBtn"));
    probe::Find(scene().top(), "UIRoot/UISetting/ImportArea/ImportInput")
        ->GetComponent<platform::InputField>()
        ->SetText(text);
    ASSERT_TRUE(Press("ImportArea/ImportOkBtn"));
    EXPECT_FALSE(box().IsShow()) << "no question for \"" << text << "\"";
    ASSERT_FALSE(tips_.empty()) << text;
    // Only the beginning is compared, because the reason put in for {0} depends on the text.
    EXPECT_EQ(tips_.back().text.rfind("Cannot load: ", 0), 0u) << tips_.back().text;
    persistence_test::ExpectSameGame(persistence_test::GameSnapshot::Of(game()), before);
    EXPECT_EQ(Stored(2, archivekeys::kBag), saved);
    // The area has to be closed before the next round, which starts from the import button among
    // the commands.
    ASSERT_TRUE(Press("BackBtn"));  // back closes the import area first
    EXPECT_TRUE(Shown("Commands"));
  }
}

TEST_F(UISettingTest, TheSwitchesShowAndChangeTheStoredChoices) {
  auto* goOut = probe::Find(scene().top(), "UIRoot/UISetting/Switches/GoOutSaveToggle")
                    ->GetComponent<platform::Toggle>();
  auto* sound = probe::Find(scene().top(), "UIRoot/UISetting/Switches/SoundToggle")
                    ->GetComponent<platform::Toggle>();
  EXPECT_TRUE(goOut->isOn());
  EXPECT_TRUE(sound->isOn());
  // Setting the toggle goes through its change handler, so the stored choice follows at once, with
  // no save button in between.
  goOut->SetIsOn(false);
  EXPECT_FALSE(archive().GoOutSave());
  sound->SetIsOn(false);
  EXPECT_FALSE(SoundManager::Instance().SoundOpen());
  screen().Hide();
  // The same toggle pointers are read after hiding and showing, so the screen keeps its nodes and
  // has to set them from the stored choices.
  screen().Show();
  EXPECT_FALSE(goOut->isOn());
  EXPECT_FALSE(sound->isOn());
}

TEST_F(UISettingTest, TheLinksOpenTheirPagesAndGooglePlayHidesTheAgreement) {
  Main::Instance().Awake();  // the title list the store link comes from
  context_.effects().Drain();
  for (const char* link : {"MoreBtn", "RateBtn", "CommunityBtn", "PrivacyBtn", "AgreementBtn"}) {
    ASSERT_TRUE(Press(std::string("Links/") + link));
  }
  auto urls = Effects("openUrl", "url");
  // The effects keep the order of the presses, so index 0 is MoreBtn, 2 is CommunityBtn and 4 is
  // AgreementBtn.
  ASSERT_EQ(urls.size(), 5u);
  EXPECT_EQ(urls[0], MainSettings::DefaultUrl(MainSettings::kMoreGamesUrl));
  EXPECT_EQ(urls[2], MainSettings::DefaultUrl(MainSettings::kCommunityUrl));
  EXPECT_EQ(urls[4], MainSettings::DefaultUrl(MainSettings::kUserAgreementUrl));
  Main::Instance().channelType = EChannelType::GooglePlay;
  // The channel is looked at when the screen is shown, so the change needs another Show() to hide
  // the button.
  screen().Show();
  EXPECT_FALSE(Shown("Links/AgreementBtn"));
}

TEST_F(UISettingTest, TheThanksPanelReplacesTheCommandsUntilBack) {
  ASSERT_TRUE(Press("Commands/ThanksBtn"));
  EXPECT_TRUE(Shown("ThanksPanel"));
  EXPECT_FALSE(Shown("Commands"));
  EXPECT_FALSE(Shown("Switches"));
  ASSERT_TRUE(Press("BackBtn"));
  // Back leaves the panel first; the settings screen itself stays open.
  EXPECT_TRUE(screen().IsShow());
  EXPECT_FALSE(Shown("ThanksPanel"));
  EXPECT_TRUE(Shown("Commands"));
}

TEST_F(UISettingTest, RedeemedRewardsWaitInTheGridAndLeavingWithThemAsksFirst) {
  // Starting from an empty bag makes the count of 5 wood at the end come from the rewards alone.
  data().bagItemCountList.clear();
  GCResponseData answer;
  // The answer carries display names while the grid is keyed by item id: "Wood" becomes "wood",
  // and a name with no matching item is skipped without losing the others.
  answer.content_obj = {{"Wood", 5}, {"No such thing", 3}, {"Water", 2}};
  screen().OnGiftCodeRedeemed(answer);
  EXPECT_TRUE(Shown("GiftArea"));
  EXPECT_FALSE(Shown("Commands"));
  EXPECT_TRUE(screen().isGiftCodeItem);
  // A reference to the grid's own dictionary, so these checks see the live contents and not a
  // copy.
  const auto& pending = screen().rewardGrid().itemDic;
  ASSERT_EQ(pending.size(), 2u);  // the unknown name adds nothing
  EXPECT_EQ(pending.at("wood"), 5);
  EXPECT_EQ(pending.at("water"), 2);

  // Back with rewards left asks; cancel keeps them.
  ASSERT_TRUE(Press("BackBtn"));
  ASSERT_TRUE(box().IsShow());
  box().OnCancelBtnPress();
  EXPECT_EQ(screen().rewardGrid().itemDic.size(), 2u);
  EXPECT_TRUE(Shown("GiftArea"));

  // Take all moves them into the bag; back then closes the area without asking.
  ASSERT_TRUE(Press("GiftArea/GetAllBtn"));
  EXPECT_TRUE(screen().rewardGrid().itemDic.empty());
  EXPECT_EQ(game().GetItemCount("wood", true), 5);
  ASSERT_TRUE(Press("BackBtn"));
  // The question depends on what is left in the grid: the same button that asked before now closes
  // the area directly.
  EXPECT_FALSE(box().IsShow());
  EXPECT_FALSE(Shown("GiftArea"));
  EXPECT_TRUE(Shown("Commands"));
  EXPECT_FALSE(screen().isGiftCodeItem);
}

TEST_F(UISettingTest, GivingUpRewardsEmptiesTheGrid) {
  GCResponseData answer;
  answer.content_obj = {{"Wood", 5}};
  screen().OnGiftCodeRedeemed(answer);
  ASSERT_TRUE(Press("BackBtn"));
  // OK drops the rewards and closes the gift area in one step, yet leaves the settings screen
  // open.
  box().OnOkBtnPress();
  EXPECT_TRUE(screen().rewardGrid().itemDic.empty());
  EXPECT_TRUE(Shown("Commands"));
  EXPECT_TRUE(screen().IsShow());
}

}  // namespace
