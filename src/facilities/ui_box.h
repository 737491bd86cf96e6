#pragma once
// The game screen's own message box: a text with an OK button and, for questions, a cancel
// button. Building tips and season notices use it.
#include <functional>
#include <string>

#include "app/base_panel_ui.h"  // BtnEventCallBack
#include "app/screen.h"
#include "app/singleton.h"

class UIBox : public Singleton<UIBox>, public Screen {
 public:
  // One button: `okLabel` replaces the OK label when not empty.
  void ShowMessageOneBtn(const std::string& content, BtnEventCallBack okCallBack = {},
                         const std::string& okLabel = "");
  // Two buttons: each label replaces the current one when not empty.
  void ShowMessageTwoBtn(const std::string& content, const std::string& okLabel,
                         const std::string& cancelLabel, BtnEventCallBack okCallBack,
                         BtnEventCallBack cancelCallBack);

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  void Press(bool ok);

  BtnEventCallBack OKCallBack;
  BtnEventCallBack CancelCallBack;
  // Counts the boxes shown, so a button whose action opened a new box leaves that one open.
  uint64_t shown_ = 0;
};
