/*
 * Drives the game's shared dialogs and tips through a scene tree and a frame loop moved by hand.
 * UIManager hands out the views, probes press buttons and read labels by path, and Advance lets
 * queued tips, timers and animations run. What leaves the game, such as toasts and opened
 * addresses, is read back from the context's effects. Much of it pins down order: callbacks run
 * before a box hides, a new request replaces an old one, and later views come in front.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/base_panel_ui.h"
#include "app/base_panel_v2.h"
#include "app/localization.h"
#include "app/privacy_hyper_text.h"
#include "app/ui_manager.h"
#include "bootstrap/game_bootstrap.h"
#include "data/global_function.h"
#include "platform/random.h"
#include "support/test_context.h"
#include "support/ui_probe.h"

namespace {

using L = SystemLanguage;

class PanelsTest : public ContextTest {
 protected:
  // Stored before the localization is created, so default labels are the English ones unless a
  // test changes the language.
  PanelsTest() { context_.settings().SetString("systemLanguage", "English"); }
  UIManager& ui() { return UIManager::Instance(); }
  platform::Node& canvas() { return scene().uiRoot(); }

  // Texts of the fly-tip views on screen, oldest view first.
  std::vector<std::string> VisibleTips() {
    std::vector<std::string> out;
    // Views stay in this list after hiding, to be used again, so those not on screen have to be
    // skipped.
    for (auto& view : ui().tipViews()) {
      if (view->IsShow()) out.push_back(view->text());
    }
    return out;
  }
  std::vector<std::string> EffectsOf(const std::string& kind, const std::string& field) {
    std::vector<std::string> out;
    // Drain empties the record for every kind, not just the one asked for, so a second call sees
    // only what happened since the first. An effect without the field adds an empty string.
    for (auto& e : context_.effects().Drain()) {
      if (e.kind == kind) out.push_back(e.data.value(field, ""));
    }
    return out;
  }
};

// ---------------------------------------------------------------------------------------------
// Fly tips

TEST_F(PanelsTest, FiveTipsInOneFrameStartAThirdOfASecondApartInCallOrder) {
  // All five calls come at the same moment: the first tip shows at once and the others wait in the
  // queue.
  for (int i = 0; i < 5; ++i) ui().ShowFlyTip("tip " + std::to_string(i), 2);
  EXPECT_EQ(VisibleTips(), std::vector<std::string>{"tip 0"});
  loop().Advance(0.29);
  EXPECT_EQ(VisibleTips().size(), 1u);
  loop().Advance(0.01);
  EXPECT_EQ(VisibleTips(), (std::vector<std::string>{"tip 0", "tip 1"}));
  loop().Advance(0.3);
  loop().Advance(0.3);
  loop().Advance(0.3);
  // The tips start at 0, 0.3, 0.6, 0.9 and 1.2 seconds. The first lasts 2 seconds, so at 1.2 all
  // five are still visible.
  EXPECT_EQ(VisibleTips(), (std::vector<std::string>{"tip 0", "tip 1", "tip 2", "tip 3", "tip 4"}));
  // The newest tip is in front of everything else on the canvas.
  EXPECT_EQ(canvas().GetChild(canvas().childCount() - 1), &ui().tipViews()[4]->node());
  EXPECT_EQ(ui().QueuedTipCount(), 0u);
  // The flag outlasts the queue. It drops at the next step, which finds nothing left to show, so a
  // tip raised in between still keeps its distance.
  EXPECT_TRUE(ui().isShowFlyTip());
  loop().Advance(0.3);  // the repeat step finds the queue empty
  EXPECT_FALSE(ui().isShowFlyTip());
}

TEST_F(PanelsTest, TipsHideAfterTheirDurationAndTheirViewsAreReused) {
  ui().ShowFlyTip("short", 1);
  ui().ShowFlyTip("long", 2);
  // "long" starts 0.3 seconds late and so ends at 2.3. The checks fall at 0.99, at 1.01 with
  // "short" gone, and at 2.51 with both gone.
  loop().Advance(0.99);
  EXPECT_EQ(VisibleTips(), (std::vector<std::string>{"short", "long"}));
  loop().Advance(0.02);
  EXPECT_EQ(VisibleTips(), std::vector<std::string>{"long"});
  loop().Advance(1.5);
  EXPECT_TRUE(VisibleTips().empty());
  ASSERT_EQ(ui().tipViews().size(), 2u);
  EXPECT_EQ(ui().FreeTipViewCount(), 2u);

  // The first view back on the free list is the first one used again; no new view is made.
  MessageTipUI* first = ui().tipViews()[0].get();
  ui().ShowFlyTip("again", 1.2f);
  EXPECT_EQ(ui().tipViews().size(), 2u);
  EXPECT_TRUE(first->IsShow());
  EXPECT_EQ(first->text(), "again");
}

TEST_F(PanelsTest, TipViewsAreOnTheCanvasAndTheTemplateIsNot) {
  ui().ShowFlyTip("hello", 1);
  auto& view = ui().tipViews().at(0)->node();
  EXPECT_EQ(view.parent(), &canvas());
  EXPECT_EQ(probe::TextOf(canvas(), "MessageTipUI/Text"), "hello");
  EXPECT_FALSE(ui().messageTipTemplate()->activeInHierarchy());
  // Kept off the canvas, the template can neither be drawn nor be found there in place of a real
  // tip.
  EXPECT_NE(ui().messageTipTemplate()->parent(), &canvas());
}

TEST_F(PanelsTest, TipMovesFromItsStartToItsEndPosition) {
  ui().ShowFlyTip("up", 1);
  auto& view = ui().tipViews().at(0)->node();
  EXPECT_EQ(view.localPosition(), MessageTipUI::kStartPosition);
  loop().Advance(0.5);
  EXPECT_GT(view.localPosition().y, MessageTipUI::kStartPosition.y);
  loop().Advance(0.5);
  // The move is complete when the tip's one second is over, and it ends exactly on the end
  // position.
  EXPECT_EQ(view.localPosition(), MessageTipUI::kEndPosition);
}

TEST_F(PanelsTest, ViewShownAgainWhilePendingAHideRestartsItsTimer) {
  // This view is made by hand, without the manager, because the manager would give the second tip
  // a view of its own.
  auto* node = platform::ui::BuildUnder(canvas(), MessageTipUI::Layout());
  MessageTipUI view(*node);
  int firstHides = 0;
  int secondHides = 0;
  view.ShowTip("first", 1, [&] { ++firstHides; });
  loop().Advance(0.8);
  // At 0.8 seconds the new tip takes over and ends at 1.8 instead of 1.0. The checks fall at 1.3,
  // still shown, and at 1.9, hidden.
  view.ShowTip("second", 1, [&] { ++secondHides; });
  loop().Advance(0.5);  // past the first tip's end
  EXPECT_TRUE(view.IsShow());
  EXPECT_EQ(view.text(), "second");
  loop().Advance(0.6);
  EXPECT_FALSE(view.IsShow());
  // The callback of the replaced tip is dropped, not run early or late.
  EXPECT_EQ(firstHides, 0);
  EXPECT_EQ(secondHides, 1);
}

TEST_F(PanelsTest, GameTipsGoThroughTheSharedFunctionWhichDropsEmptyTexts) {
  ui();
  GameBootstrap::InstallShellHooks();  // the start-up connects the shared tip function
  GlobalFunction::Instance().ShowTip("", 1);
  EXPECT_TRUE(ui().tipViews().empty());
  // Passing through the shared function makes no difference to a text that is not empty; the empty
  // one above did not even create a view.
  GlobalFunction::Instance().ShowTip("game_save_tip text", 1.2f);
  EXPECT_EQ(VisibleTips(), std::vector<std::string>{"game_save_tip text"});
  // The UI manager itself shows whatever it gets.
  ui().ShowFlyTip("", 1);
  // The empty tip waits its 0.3 seconds like any other, while the first lasts 1.2, so both are on
  // screen.
  loop().Advance(0.3);
  EXPECT_EQ(VisibleTips().size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Message box

TEST_F(PanelsTest, OneButtonBoxWithEmptyLabelKeepsThePreviousLabel) {
  ui().ShowOneBtnBox("first", "Fine", nullptr);
  // Without a callback the button still hides the box, and the label "Fine" stays on it for the
  // next request.
  ASSERT_TRUE(probe::Press(canvas(), "MessageBoxUI/Buttons/OkBtn"));
  ui().ShowOneBtnBox("second", "", nullptr);
  EXPECT_EQ(probe::TextOf(canvas(), "MessageBoxUI/Content"), "second");
  EXPECT_EQ(probe::TextOf(canvas(), "MessageBoxUI/Buttons/OkBtn"), "Fine");
  EXPECT_FALSE(probe::IsShown(canvas(), "MessageBoxUI/Buttons/CancelBtn"));
}

TEST_F(PanelsTest, OkOfATwoButtonBoxFiresOnlyOkBeforeTheBoxHides) {
  std::vector<std::string> calls;
  bool shownDuringCallback = false;
  ui().ShowTwoBtnBox(
      "Leave?", "Yes", "No",
      [&] {
        calls.push_back("ok");
        // Recorded inside the callback, since after the press the box is hidden and the order
        // could no longer be seen.
        shownDuringCallback = ui().messageBoxUI().IsShow();
      },
      [&] { calls.push_back("cancel"); });
  EXPECT_EQ(probe::TextOf(canvas(), "MessageBoxUI/Buttons/CancelBtn"), "No");
  ASSERT_TRUE(probe::Press(canvas(), "MessageBoxUI/Buttons/OkBtn"));
  EXPECT_EQ(calls, std::vector<std::string>{"ok"});
  EXPECT_TRUE(shownDuringCallback);
  EXPECT_FALSE(ui().messageBoxUI().IsShow());
}

TEST_F(PanelsTest, CancelFiresOnlyCancelAndHides) {
  std::vector<std::string> calls;
  ui().ShowTwoBtnBox(
      "Leave?", "", "", [&] { calls.push_back("ok"); }, [&] { calls.push_back("cancel"); });
  // Empty labels keep what the buttons had: the language's OK and Cancel.
  EXPECT_EQ(probe::TextOf(canvas(), "MessageBoxUI/Buttons/OkBtn"),
            Localization::Instance().GetString("btn_ok"));
  ASSERT_TRUE(probe::Press(canvas(), "MessageBoxUI/Buttons/CancelBtn"));
  EXPECT_EQ(calls, std::vector<std::string>{"cancel"});
  EXPECT_FALSE(ui().messageBoxUI().IsShow());
}

TEST_F(PanelsTest, SecondRequestReplacesTextAndCallbacks) {
  std::vector<std::string> calls;
  ui().ShowTwoBtnBox(
      "one", "", "", [&] { calls.push_back("one"); }, nullptr);
  // There is one box for all requests. This one comes while the first is still open and takes over
  // its text, buttons and callbacks, so "one" is never called.
  ui().ShowOneBtnBox("two", "", [&] { calls.push_back("two"); });
  EXPECT_EQ(probe::TextOf(canvas(), "MessageBoxUI/Content"), "two");
  ASSERT_TRUE(probe::Press(canvas(), "MessageBoxUI/Buttons/OkBtn"));
  EXPECT_EQ(calls, std::vector<std::string>{"two"});
}

TEST_F(PanelsTest, BoxRaisedByACallbackStaysOpen) {
  // OK runs the callback and then hides the box. When the callback has asked for a new box, that
  // hide must not happen, or the follow-up would vanish at once.
  ui().ShowOneBtnBox("first", "", [&] { ui().ShowOneBtnBox("follow-up", "", nullptr); });
  ASSERT_TRUE(probe::Press(canvas(), "MessageBoxUI/Buttons/OkBtn"));
  EXPECT_TRUE(ui().messageBoxUI().IsShow());
  EXPECT_EQ(probe::TextOf(canvas(), "MessageBoxUI/Content"), "follow-up");
  ASSERT_TRUE(probe::Press(canvas(), "MessageBoxUI/Buttons/OkBtn"));
  EXPECT_FALSE(ui().messageBoxUI().IsShow());
}

TEST_F(PanelsTest, ReleasingTheBoxForgetsItsCallbacks) {
  int fired = 0;
  ui().ShowOneBtnBox("x", "", [&] { ++fired; });
  ui().messageBoxUI().OnClose();
  EXPECT_EQ(canvas().Find("MessageBoxUI"), nullptr);
  // The button went with the released tree, so the handler is called directly; it has to cope with
  // having neither a view nor a callback.
  ui().messageBoxUI().OnOkBtnPress();
  EXPECT_EQ(fired, 0);
}

TEST_F(PanelsTest, BoxComesInFrontOfScreensShownEarlier) {
  platform::ui::BuildUnder(canvas(), platform::ui::Panel("SomeScreen"));
  ui().ShowOneBtnBox("x", "", nullptr);
  platform::ui::BuildUnder(canvas(), platform::ui::Panel("LaterScreen"));
  // Showing moves the box to the end of the canvas again. Without that, LaterScreen, which was
  // added after the box, would cover it.
  ui().ShowOneBtnBox("y", "", nullptr);
  EXPECT_EQ(canvas().GetChild(canvas().childCount() - 1)->name(), "MessageBoxUI");
}

// ---------------------------------------------------------------------------------------------
// Panel bases

class TestPanel : public BasePanelUI {
 protected:
  platform::ui::NodeSpec Layout() const override {
    using namespace platform::ui;
    // The panel wires nothing up itself; the base class finds "CloseBtn" by its name.
    return Panel("TestPanel", {Label("Body", "body"), Btn("CloseBtn", "x")});
  }
};

TEST_F(PanelsTest, HideFiresTheHideCallbackAndOnCloseDoesNot) {
  TestPanel panel;
  int hides = 0;
  panel.Show([&] { ++hides; });
  EXPECT_TRUE(panel.IsShow());
  panel.Hide();
  EXPECT_FALSE(panel.IsShow());
  EXPECT_EQ(hides, 1);

  panel.Show([&] { ++hides; });
  // OnClose releases the tree without counting as a hide, so the callback given just above is not
  // run and the count stays at 1.
  panel.OnClose();
  EXPECT_FALSE(panel.IsShow());
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(canvas().Find("TestPanel"), nullptr);  // released
  panel.Show();                                    // built again on the next use
  EXPECT_TRUE(probe::IsShown(canvas(), "TestPanel/Body"));
}

TEST_F(PanelsTest, CloseControlHidesThroughHide) {
  TestPanel panel;
  int hides = 0;
  panel.Show([&] { ++hides; });
  // The press takes the same way as a call to Hide, so the hide callback runs here too.
  ASSERT_TRUE(probe::Press(canvas(), "TestPanel/CloseBtn"));
  EXPECT_FALSE(panel.IsShow());
  EXPECT_EQ(hides, 1);
}

// The base class relies on these two names: a press on "BgClose" starts the hiding, and "Ani" is
// the part whose scale is animated.
class TestPanelV2 : public BasePanelV2 {
 protected:
  platform::ui::NodeSpec Layout() const override {
    using namespace platform::ui;
    return Panel("TestPanelV2", {Btn("BgClose"), Group("Ani", {Label("Body", "body")})});
  }
};

TEST_F(PanelsTest, AnimatedPanelGrowsWithOvershootAndHidesWhenShrunk) {
  TestPanelV2 panel;
  int hides = 0;
  panel.Show([&] { ++hides; });
  auto* ani = canvas().Find("TestPanelV2/Ani");
  ASSERT_NE(ani, nullptr);
  // The panel starts at scale zero and grows from there as the loop advances.
  EXPECT_EQ(ani->localScale().x, 0.0f);
  float peak = 0;
  // The scale is sampled on each frame because the overshoot exists only on the way; after these
  // nine frames it has settled at 1 again.
  for (int i = 0; i < 9; ++i) {
    loop().Advance(platform::FrameLoop::kFrameSeconds);
    peak = std::max(peak, ani->localScale().x);
  }
  EXPECT_GT(peak, 1.0f);  // out-back goes past the end before settling
  EXPECT_FLOAT_EQ(ani->localScale().x, 1.0f);

  ASSERT_TRUE(probe::Press(canvas(), "TestPanelV2/BgClose"));
  EXPECT_TRUE(panel.IsShow());  // still shrinking
  // The background button is switched off while the panel shrinks, so another press cannot start a
  // second hide.
  EXPECT_FALSE(
      canvas().Find("TestPanelV2/BgClose")->GetComponent<platform::Button>()->interactable());
  // At 0.15 seconds the panel still counts as shown and the callback has not run; at 0.35 both
  // have changed. Code that waits for the hide must therefore use the callback, not the return
  // from Hide.
  loop().Advance(0.15);
  EXPECT_TRUE(panel.IsShow());
  EXPECT_EQ(hides, 0);
  loop().Advance(0.2);
  EXPECT_FALSE(panel.IsShow());
  EXPECT_FLOAT_EQ(ani->localScale().x, 0.0f);
  EXPECT_EQ(hides, 1);
}

TEST_F(PanelsTest, ShowingAgainWhileShrinkingKeepsThePanelOpen) {
  TestPanelV2 panel;
  int hides = 0;
  panel.Show([&] { ++hides; });
  loop().Advance(0.3);
  panel.Hide();
  loop().Advance(0.1);
  // This comes 0.1 seconds into the shrinking and must call off the pending hide. The half second
  // that follows is longer than the whole shrink, so a leftover hide would show up.
  panel.Show();
  loop().Advance(0.5);
  EXPECT_TRUE(panel.IsShow());
  EXPECT_FLOAT_EQ(canvas().Find("TestPanelV2/Ani")->localScale().x, 1.0f);
  // The hide was called off, so the callback from the first Show has had no reason to run.
  EXPECT_EQ(hides, 0);
}

// ---------------------------------------------------------------------------------------------
// Loading panel, toast, icons

TEST_F(PanelsTest, LoadingPanelStaysInFrontUntilHidden) {
  platform::ui::BuildUnder(canvas(), platform::ui::Panel("SomeScreen"));
  ui().loadingPanel().Show("兑换中……");
  EXPECT_EQ(probe::TextOf(canvas(), "LoadingPanel/LoadingTip"), "兑换中……");
  EXPECT_EQ(canvas().GetChild(canvas().childCount() - 1)->name(), "LoadingPanel");
  // The panel has no time limit of its own; whoever shows it also has to hide it, on failure too.
  loop().Advance(30);
  EXPECT_TRUE(ui().loadingPanel().IsShow());
  ui().loadingPanel().Hide();
  EXPECT_FALSE(ui().loadingPanel().IsShow());
}

TEST_F(PanelsTest, ToastGoesToTheHostBridge) {
  BrelkToast::Toast::ShowToast("copied", true);
  // A toast is handed to the host as an effect and is unrelated to the fly tips drawn on the
  // canvas.
  EXPECT_EQ(EffectsOf("toast", "text"), std::vector<std::string>{"copied"});
}

TEST_F(PanelsTest, MissingIconGivesNothing) {
  EXPECT_EQ(ui().GetGameIcon("no_such_icon.png"), std::nullopt);
  // A name that steps out through ".." gives nothing either, just like one that does not exist.
  EXPECT_EQ(ui().GetGameIcon("../lang/English.txt"), std::nullopt);
}

TEST(ReferenceResolutionTest, FollowsTheScreenOrientation) {
  // The result is one of two fixed sizes and does not follow the screen's own proportions: 2400
  // high still gives 1920. A square screen counts as landscape.
  EXPECT_EQ(UIManager::ReferenceResolution(1080, 2400), (platform::Vec2{1080, 1920}));
  EXPECT_EQ(UIManager::ReferenceResolution(2400, 1080), (platform::Vec2{1920, 1080}));
  EXPECT_EQ(UIManager::ReferenceResolution(1000, 1000), (platform::Vec2{1920, 1080}));
}

// ---------------------------------------------------------------------------------------------
// Thank-you letter

struct LetterCase {
  L language;
  const char* content;
  // Expected text of the reward button, which changes with the language just as the letter does.
  std::string rewardLabel;
};

class ThanksLetterTest : public PanelsTest, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(ThanksLetterTest, TextsFollowTheLanguageFamily) {
  // Set before Show, because the letter picks its texts when it is shown.
  Localization::Instance().SetLanguage(GetParam().language);
  ui().thanksUI().Show(nullptr, false);
  EXPECT_EQ(canvas().Find("ThanksUI/Content")->GetComponent<platform::Text>()->text(),
            GetParam().content);
  EXPECT_EQ(probe::TextOf(canvas(), "ThanksUI/Buttons/GetRewardBtn"), GetParam().rewardLabel);
  EXPECT_FALSE(probe::IsShown(canvas(), "ThanksUI/Buttons/QQBtn"));
  EXPECT_FALSE(probe::IsShown(canvas(), "ThanksUI/Buttons/GameInfoBtn"));
}

// The letter brings its own texts instead of using the language table. That is why
// ChineseSimplified, which has no language file, still gets the Chinese letter, and French gets
// the English one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThanksLetterTest,
    ::testing::Values(LetterCase{L::ChineseTraditional, ThanksUI::ContentChinese(), "获得奖励"},
                      LetterCase{L::Chinese, ThanksUI::ContentChinese(), "获得奖励"},
                      LetterCase{L::ChineseSimplified, ThanksUI::ContentChinese(), "获得奖励"},
                      LetterCase{L::French, ThanksUI::ContentEnglish(), "Get Reward"},
                      LetterCase{L::Spanish, ThanksUI::ContentSpanish(), "Recoger"}));

TEST_F(PanelsTest, SpanishLetterKeepsTheGroupLabels) {
  Localization::Instance().SetLanguage(L::Chinese);
  ui().thanksUI().Show(nullptr, false);
  ui().thanksUI().Hide();
  Localization::Instance().SetLanguage(L::Spanish);
  ui().thanksUI().Show(nullptr, false);
  // Both buttons are hidden, but their labels can still be read. The Spanish letter leaves these
  // two in Chinese while it changes its content and reward button.
  EXPECT_EQ(probe::TextOf(canvas(), "ThanksUI/Buttons/QQBtn"), "QQ群");
  EXPECT_EQ(probe::TextOf(canvas(), "ThanksUI/Buttons/GameInfoBtn"), "游戏论坛");
}

TEST_F(PanelsTest, LetterGrantsTheRewardOnceAndHides) {
  int rewards = 0;
  // The editor flag adds a note to the end of the letter, which the check below looks for.
  ui().thanksUI().Show([&] { ++rewards; }, /*inEditor=*/true);
  std::string content = canvas().Find("ThanksUI/Content")->GetComponent<platform::Text>()->text();
  EXPECT_TRUE(content.ends_with("【编辑器内非跳过】"));
  ASSERT_TRUE(probe::Press(canvas(), "ThanksUI/Buttons/GetRewardBtn"));
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(ui().thanksUI().IsShow());
  // Called directly because the letter is hidden. The first press used up the callback, so a
  // reward cannot be granted twice from one Show.
  ui().thanksUI().OnGetRewardBtnPress();  // a stray second press grants nothing more
  EXPECT_EQ(rewards, 1);
}

TEST_F(PanelsTest, ForumButtonGrantsThenOpensTheStorePage) {
  std::vector<std::string> calls;
  UIManager::AppLinks links;
  links.openStorePage = [&] { calls.push_back("store"); };
  ui().SetAppLinks(links);
  ui().thanksUI().Show([&] { calls.push_back("reward"); }, false);
  // The letter keeps this button hidden, so its handler is called directly. The reward has to come
  // first, before the store page takes the player away.
  ui().thanksUI().OnGameInfoBtnPress();
  EXPECT_EQ(calls, (std::vector<std::string>{"reward", "store"}));
}

// ---------------------------------------------------------------------------------------------
// Consent dialog and its links

TEST_F(PanelsTest, ConsentDialogNamesTheTitleAndOpensItsLinks) {
  // The link phrases are looked up in the dialog's text, so the language has to be the one in
  // which they are written.
  Localization::Instance().SetLanguage(L::Chinese);
  std::vector<std::string> opened;
  UIManager::AppLinks links;
  links.openPrivacy = [&] { opened.push_back("privacy"); };
  links.openUserAgreement = [&] { opened.push_back("agreement"); };
  // The name is supplied by a function and takes the place of the word "GameName" in the text; the
  // checks below look for both.
  links.gameName = [] { return std::string("四季"); };
  ui().SetAppLinks(links);
  ui().privacyUI().ShowPrivacyUI("", "", nullptr, nullptr);

  std::string text = ui().privacyUI().hyperText()->text();
  EXPECT_EQ(text.find("GameName"), std::string::npos);
  EXPECT_NE(text.find("四季"), std::string::npos);
  EXPECT_EQ(ui().privacyUI().hyperText()->AttachedPhrases(),
            (std::vector<std::string>{"《隐私政策》", "《用户协议》"}));
  EXPECT_EQ(probe::TextOf(canvas(), "PrivacyUI/Ani/PrivacyText/Links/Link#1"), "《用户协议》");
  // Links are numbered in the order of their phrases, privacy first and agreement second, and each
  // has to run its own action.
  ASSERT_TRUE(probe::Press(canvas(), "PrivacyUI/Ani/PrivacyText/Links/Link#0"));
  ASSERT_TRUE(probe::Press(canvas(), "PrivacyUI/Ani/PrivacyText/Links/Link#1"));
  EXPECT_EQ(opened, (std::vector<std::string>{"privacy", "agreement"}));
}

TEST_F(PanelsTest, ConsentCancelStaysOpenAndOkCloses) {
  std::vector<std::string> calls;
  ui().privacyUI().ShowPrivacyUI(
      "Accept", "", [&] { calls.push_back("ok"); }, [&] { calls.push_back("cancel"); });
  // Lets the opening animation finish before the buttons are pressed.
  loop().Advance(0.3);
  EXPECT_EQ(probe::TextOf(canvas(), "PrivacyUI/Ani/Buttons/OkBtn"), "Accept");
  EXPECT_EQ(probe::TextOf(canvas(), "PrivacyUI/Ani/Buttons/CancelBtn"), "Disagree");
  ASSERT_TRUE(probe::Press(canvas(), "PrivacyUI/Ani/Buttons/CancelBtn"));
  // Longer than the shrink takes, so a hide started by Cancel would be over by now. The dialog
  // stays until the player agrees, and Cancel merely reports the refusal.
  loop().Advance(0.5);
  EXPECT_TRUE(ui().privacyUI().IsShow());
  ASSERT_TRUE(probe::Press(canvas(), "PrivacyUI/Ani/Buttons/OkBtn"));
  loop().Advance(0.5);
  EXPECT_FALSE(ui().privacyUI().IsShow());
  EXPECT_EQ(calls, (std::vector<std::string>{"cancel", "ok"}));
}

TEST_F(PanelsTest, ConsentLinksOpenTheConfiguredAddressesByDefault) {
  // SetAppLinks is not called here, so the dialog falls back to its default action, which opens
  // the address from the config.
  context_.config()["url.privacy"] = "https://example.com/privacy";
  ui().privacyUI().ShowPrivacyUI("", "", nullptr, nullptr);
  ASSERT_TRUE(probe::Press(canvas(), "PrivacyUI/Ani/PrivacyText/Links/Link#0"));
  EXPECT_EQ(EffectsOf("openUrl", "url"), std::vector<std::string>{"https://example.com/privacy"});
}

class HyperTextTest : public ContextTest {
 protected:
  HyperTextTest()
      : node_(platform::ui::BuildUnder(scene().uiRoot(), PrivacyHyperText::Layout("Text"))),
        text_(*node_) {}
  // Has to stay above text_: members are initialised in the order they are declared, and text_ is
  // built from this node.
  platform::Node* node_;
  PrivacyHyperText text_;
};

TEST_F(HyperTextTest, EntriesNeedAPhraseAndAnAction) {
  text_.AddHyperLink("", platform::Color{}, [] {});
  // An entry without an action is refused as well, so no click area can exist that does nothing.
  text_.AddHyperLink("link", platform::Color{}, nullptr);
  EXPECT_EQ(text_.EntryCount(), 0u);
}

TEST_F(HyperTextTest, AttachesToTheFirstOccurrenceAndColoursIt) {
  int clicks = 0;
  text_.AddHyperLink("《隐私政策》", platform::Color::FromHex("#FF0000"), [&] { ++clicks; });
  // The link was added before there was any text; setting the text attaches it. The second
  // occurrence stays plain and gets no click area.
  text_.SetText("读《隐私政策》再读《隐私政策》");
  EXPECT_EQ(node_->GetComponent<platform::Text>()->text(),
            "读<color=#FF0000>《隐私政策》</color>再读《隐私政策》");
  EXPECT_EQ(node_->Find("Links")->childCount(), 1u);
  ASSERT_TRUE(probe::Press(*node_, "Links/Link"));
  EXPECT_EQ(clicks, 1);
  // A text without the phrase has no click area for it.
  text_.SetText("nothing here");
  EXPECT_EQ(node_->Find("Links")->childCount(), 0u);
  // The entry itself stays in the list although this text gives it nothing to attach to.
  EXPECT_EQ(text_.EntryCount(), 1u);
}

TEST_F(HyperTextTest, ClearingTheListenersEmptiesTheList) {
  text_.SetText("see terms");
  // This time the text comes first, so adding the link must attach it straight away; both orders
  // work.
  text_.AddHyperLink("terms", platform::Color{}, [] {});
  EXPECT_EQ(text_.AttachedPhrases(), std::vector<std::string>{"terms"});
  text_.RemoveAllListeners();
  EXPECT_EQ(text_.EntryCount(), 0u);
  EXPECT_EQ(node_->Find("Links")->childCount(), 0u);
  // Removing the links also takes their colour tags out again and leaves the plain text.
  EXPECT_EQ(node_->GetComponent<platform::Text>()->text(), "see terms");
}

// ---------------------------------------------------------------------------------------------
// Cross-promotion panel

TEST(CrossPromoConfigTest, BrokenEntriesAreReportedAndTheRestKept) {
  // Counting from 0, entry 1 has an unknown kind, 2 an empty id, 3 a link that is not a web
  // address, 4 a picture path with "..", and 6 is not an object. Those five are dropped. Entry 5
  // is kept, but its extra field is reported, which makes six problems.
  auto config = ParseCrossPromoConfig(R"json({"entries": [
      {"kind": "link", "link": "https://example.com/a", "image": "a.png"},
      {"kind": "game", "link": "https://example.com/b", "image": "b.png"},
      {"kind": "appId", "appId": "", "image": "c.png"},
      {"kind": "group", "link": "javascript:alert(1)", "image": "d.png"},
      {"kind": "appId", "appId": "com.example.e", "image": "../e.png"},
      {"kind": "appId", "appId": "com.example.f", "image": "f.png", "extra": 1},
      42
  ]})json");
  ASSERT_EQ(config.entries.size(), 2u);
  EXPECT_EQ(config.entries[0].link, "https://example.com/a");
  EXPECT_EQ(config.entries[1].appId, "com.example.f");
  EXPECT_EQ(config.entries[1].Picture(), "UI/Art/AdsImage/f.png");
  EXPECT_EQ(config.problems.size(), 6u);
  EXPECT_NE(config.problems[0].find("entry 1"), std::string::npos);
  // Text that is not JSON, or whose top level is not an object, ends up in the problems as well,
  // so a caller has one place to look.
  EXPECT_FALSE(ParseCrossPromoConfig("{not json").problems.empty());
  EXPECT_FALSE(ParseCrossPromoConfig("[]").problems.empty());
}

TEST(CrossPromoConfigTest, ShippedConfigurationIsClean) {
  auto config = LoadCrossPromoConfig();
  // front() is evaluated only if the check fails, and then the list has at least one element.
  EXPECT_TRUE(config.problems.empty()) << config.problems.front();
  EXPECT_FALSE(config.entries.empty());
}

class AdsPanelTest : public PanelsTest {
 protected:
  AdsPanelTest() {
    auto random = std::make_unique<platform::ScriptedRandom>();
    // The context takes ownership of the generator in the next line. This pointer stays behind so
    // that the tests can push the numbers to be drawn.
    random_ = random.get();
    context_.SetRandom(std::move(random));
    // The order matters, since a pushed number is used as an index: 0 is the link, 1 the app id
    // and 2 the group.
    ui().adsPanel().SetEntries({
        {CrossPromoEntry::Kind::Link, "https://example.com/one", "", "one.png", "", ""},
        {CrossPromoEntry::Kind::AppId, "", "com.example.two", "two.png", "", ""},
        {CrossPromoEntry::Kind::Group, "https://example.com/group", "", "three.png", "", ""},
    });
  }
  std::string Picture() {
    // Call this only while the panel is open; once the panel is released, Find returns nullptr.
    return canvas().Find("AdsPanel/Picture")->GetComponent<platform::Image>()->sprite();
  }
  platform::ScriptedRandom* random_;
};

TEST_F(AdsPanelTest, OpensOnARandomEntryAndStepsAround) {
  // The number must be pushed before Open, which draws the first entry. From 2 a step right wraps
  // to 0, then two steps left go back over 2 to 1.
  random_->PushInt(2);
  ui().adsPanel().Open();
  EXPECT_EQ(Picture(), "UI/Art/AdsImage/three.png");
  EXPECT_EQ(probe::TextOf(canvas(), "AdsPanel/Buttons/MainBtn"),
            Localization::Instance().GetString("ads_join_group"));
  ASSERT_TRUE(probe::Press(canvas(), "AdsPanel/Buttons/RightBtn"));
  EXPECT_EQ(Picture(), "UI/Art/AdsImage/one.png");
  // The label follows the kind of entry: a group asks the player to join, a link offers free play.
  EXPECT_EQ(probe::TextOf(canvas(), "AdsPanel/Buttons/MainBtn"),
            Localization::Instance().GetString("ads_free_play"));
  ASSERT_TRUE(probe::Press(canvas(), "AdsPanel/Buttons/LeftBtn"));
  ASSERT_TRUE(probe::Press(canvas(), "AdsPanel/Buttons/LeftBtn"));
  EXPECT_EQ(Picture(), "UI/Art/AdsImage/two.png");
}

TEST_F(AdsPanelTest, ChineseLabelsAreTheStudioWords) {
  Localization::Instance().SetLanguage(L::Chinese);
  random_->PushInt(2);
  ui().adsPanel().Open();
  EXPECT_EQ(probe::TextOf(canvas(), "AdsPanel/Buttons/MainBtn"), "加群");
  ASSERT_TRUE(probe::Press(canvas(), "AdsPanel/Buttons/RightBtn"));
  EXPECT_EQ(probe::TextOf(canvas(), "AdsPanel/Buttons/MainBtn"), "免费玩");
}

TEST_F(AdsPanelTest, MainButtonOpensTheEntryAndDestroysThePanel) {
  random_->PushInt(0);
  ui().adsPanel().Open();
  ASSERT_TRUE(probe::Press(canvas(), "AdsPanel/Buttons/MainBtn"));
  EXPECT_EQ(EffectsOf("openUrl", "url"), std::vector<std::string>{"https://example.com/one"});
  EXPECT_EQ(canvas().Find("AdsPanel"), nullptr);
  loop().Advance(platform::FrameLoop::kFrameSeconds);  // the released tree is freed

  random_->PushInt(1);
  ui().adsPanel().Open();  // built anew
  // The same press now follows an app id instead of a link.
  ASSERT_TRUE(probe::Press(canvas(), "AdsPanel/Buttons/MainBtn"));
  auto urls = EffectsOf("openUrl", "url");
  // The earlier address was drained with the first check, so exactly one is left, the one from
  // this press.
  ASSERT_EQ(urls.size(), 1u);
  // The entry gives an id and no address. The panel builds the address from it, so just the id is
  // looked for.
  EXPECT_NE(urls[0].find("com.example.two"), std::string::npos);
}

TEST_F(AdsPanelTest, WithoutEntriesNothingOpens) {
  // Replaces the three entries of the fixture. With nothing to choose from, Open leaves the panel
  // closed instead of showing an empty one.
  ui().adsPanel().SetEntries({});
  ui().adsPanel().Open();
  EXPECT_FALSE(ui().adsPanel().IsShow());
}

}  // namespace
