/*
 * Turns the two choices of the game-over screen into operations on the save slot. A press runs the
 * matching override callback if one is set; otherwise a two-button box asks, and its OK handler
 * goes on to the hooks of GameManager. Both confirmed routes check that their slot hook is set
 * before they hide anything, then close the screens and call it.
 */
#include "core/ui_game_over.h"

#include "app/localization.h"
#include "app/ui_manager.h"
#include "core/game_manager.h"
#include "core/ui_services.h"
#include "platform/log.h"

namespace {
void PlayPick() {
  UIServices::PlaySound("pick");
}

// Cancel gets an empty handler, so declining runs no code of this screen. `onOk` runs later, when
// the box calls it, so it must capture only things that still exist by then.
void AskFirst(const std::string& questionKey, std::function<void()> onOk) {
  auto& loc = Localization::Instance();
  UIManager::Instance().ShowTwoBtnBox(loc.GetString(questionKey), loc.GetString("btn_ok"),
                                      loc.GetString("btn_cancel"), std::move(onOk), {});
}

void HideEveryScreen() {
  auto& hooks = GameManager::Instance().hooks;
  if (hooks.hideAllScreens) hooks.hideAllScreens();
}
}  // namespace

platform::ui::NodeSpec UIGameOver::Layout() const {
  using namespace platform::ui;
  return Panel("UIGameOver",
               {
                   Label("GameOverTipText").Style("title"),
                   Label("ReasonText"),
                   Row("Buttons", {Btn("ReplayBtn"), Btn("ContinueBtn")}),
               })
      .Modal();
}

void UIGameOver::BtnEvent() {
  OnClick("Buttons/ReplayBtn", [this] { ReplayBtnPress(); });
  OnClick("Buttons/ContinueBtn", [this] { ContinueBtnPress(); });
}

void UIGameOver::Show(const std::string& reason) {
  // UpdateUI writes the label from reasonText_, so the text is stored before the screen is shown.
  // The inherited Show() without a reason leaves the previous text in place.
  reasonText_ = Localization::Instance().Format("because", reason);
  Screen::Show();
}

void UIGameOver::UpdateUI() {
  auto& loc = Localization::Instance();
  SetText("GameOverTipText", loc.GetString("gameover"));
  SetText("Buttons/ReplayBtn", loc.GetString("replay"));
  SetText("Buttons/ContinueBtn", loc.GetString("continue"));
  SetText("ReasonText", reasonText_);
}

void UIGameOver::ReplayBtnPress() {
  PlayPick();
  // An override replaces the whole flow: no question is asked and this screen is not hidden here,
  // so the callback must do that itself if wanted.
  if (onReplay) {
    onReplay();
    return;
  }
  AskFirst("tip_restart_game", [this] { RestartSlot(); });
}

void UIGameOver::ContinueBtnPress() {
  PlayPick();
  if (onContinue) {
    onContinue();
    return;
  }
  AskFirst("tip_viewads_restartgame", [this] { WatchAdThenReplay(); });
}

void UIGameOver::RestartSlot() {
  auto& hooks = GameManager::Instance().hooks;
  if (!hooks.replaySlot) {
    // Without the save slots there is no game to start over; the screen stays.
    platform::log::Warn("game over: no save slots to start over");
    return;
  }
  // The screens close before the hook runs; in the other order, a screen opened by the restart
  // would be closed again.
  Hide();
  HideEveryScreen();
  hooks.replaySlot();
}

void UIGameOver::WatchAdThenReplay() {
  auto& hooks = GameManager::Instance().hooks;
  if (hooks.showRewardedAd) {
    // With the hook set, the slot is reloaded only when the hook calls this callback. With no hook
    // the reload follows at once.
    hooks.showRewardedAd([this] { Replay(); });
  } else {
    Replay();
  }
}

void UIGameOver::Replay() {
  auto& hooks = GameManager::Instance().hooks;
  // Checked before Hide, so that a missing hook leaves the player on this screen with its buttons.
  if (!hooks.reloadSlot) {
    platform::log::Warn("game over: no save slots to go back to");
    return;
  }
  Hide();
  HideEveryScreen();
  hooks.reloadSlot();
}
