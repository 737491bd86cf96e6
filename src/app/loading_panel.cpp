/*
 * Builds a modal panel around one label; `Show` with a text opens it, moves it last and fills that
 * label.
 */
#include "app/loading_panel.h"

platform::ui::NodeSpec LoadingPanel::Layout() const {
  using namespace platform::ui;
  return Panel("LoadingPanel", {Label("LoadingTip", "").Style("loading-text")})
      .Style("loading")
      .Modal();
}

void LoadingPanel::Show(const std::string& text) {
  Show();
  SetAsLast();
  SetText("LoadingTip", text);
}

std::string LoadingPanel::loadingTip() {
  return TextAt("LoadingTip")->text();
}
