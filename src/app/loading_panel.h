#pragma once
// A blocking wait message in front of everything ("兑换中……" while a gift code is checked). It
// stays until `Hide`.
#include <string>

#include "app/base_panel_ui.h"

class LoadingPanel : public BasePanelUI {
 public:
  using BasePanelUI::Show;
  void Show(const std::string& text);
  std::string loadingTip();

 protected:
  platform::ui::NodeSpec Layout() const override;
};
