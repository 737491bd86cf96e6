#include "core/ui_game_over.h"

#include "app/localization.h"
#include "core/core_ui.h"

namespace {
void PlayPick() { core::PlaySound("pick"); }
}  // namespace

platform::ui::NodeSpec UIGameOver::Layout() const {
  using namespace platform::ui;
  return Panel("UIGameOver", {
                                 Label("GameOverTipText").Style("title"),
                                 Label("ReasonText"),
                                 Row("Buttons", {Btn("ReplayBtn"), Btn("ContinueBtn")}),
                             });
}

void UIGameOver::BtnEvent() {
  OnClick("Buttons/ReplayBtn", [this] { ReplayBtnPress(); });
  OnClick("Buttons/ContinueBtn", [this] { ContinueBtnPress(); });
}

void UIGameOver::Show(const std::string& reason) {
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
  if (onReplay) onReplay();
}

void UIGameOver::ContinueBtnPress() {
  PlayPick();
  if (onContinue) onContinue();
}
