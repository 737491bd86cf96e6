/*
 * Lays out two labels and, once shown, starts a timer that hides the panel before calling
 * nextScene, which may be left unset.
 */
#include "app/logo_panel.h"

platform::ui::NodeSpec LogoPanel::Layout() const {
  using namespace platform::ui;
  return Panel("LogoPanel",
               {
                   Label("Title", "Seasons").Style("title"),
                   Label("Studio", "Brelk Games").Style("caption"),
               })
      .Style("panel logo");
}

void LogoPanel::Show() {
  Screen::Show();
}

void LogoPanel::OnShow() {
  After(logoDurTime, [this] {
    Hide();
    if (nextScene) nextScene();
  });
}
