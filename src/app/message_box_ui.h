#pragma once
// The shared message box: a text and one or two buttons, each with a callback that runs before
// the box hides. There is one box; a second request while it is open replaces its text and
// callbacks. An empty button text keeps the label the button had.
#include <string>

#include "app/base_panel_ui.h"

class MessageBoxUI : public BasePanelUI {
 public:
  using BasePanelUI::Show;

  void ShowOneBtn(const std::string& content, const std::string& btnText,
                  BtnEventCallBack okCallBack);
  void ShowTwoBtn(const std::string& content, const std::string& okText,
                  const std::string& cancelText, BtnEventCallBack okCallBack,
                  BtnEventCallBack cancelCallBack);

  void OnOkBtnPress();
  void OnCancelBtnPress();
  // Releasing the box also forgets both callbacks.
  void OnRealse() override;

  std::string content();
  std::string okLabel();
  std::string cancelLabel();
  bool cancelShown();

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  void SetLabel(const std::string& button, const std::string& text);

  BtnEventCallBack OKCallBack;
  BtnEventCallBack CancelCallBack;
  // Moves on with every request, so a callback that raises a new box is not hidden right away.
  uint64_t request_ = 0;
};
