/*
 * Shows a text with one or two buttons and runs the action stored for the button pressed. The two
 * ShowMessage methods store the actions, set the text and count the box before showing it; Press
 * then takes an action out, runs it and closes the box unless the action opened another.
 */
#include "facilities/ui_box.h"
#include "core/ui_services.h"

#include "app/localization.h"
#include "facilities/facility_util.h"

using namespace platform::ui;

NodeSpec UIBox::Layout() const {
  return Panel("UIBox",
               {
                   Label("Content").Style("body"),
                   Row("Buttons", {Btn("OkBtn"), Btn("CancelBtn")}),
               })
      .Style("dialog");
}

void UIBox::BtnEvent() {
  auto& loc = Localization::Instance();
  SetText("Buttons/OkBtn", loc.GetString("btn_ok"));
  SetText("Buttons/CancelBtn", loc.GetString("btn_cancel"));
  OnClick("Buttons/OkBtn", [this] { Press(true); });
  OnClick("Buttons/CancelBtn", [this] { Press(false); });
}

void UIBox::ShowMessageOneBtn(const std::string& content, BtnEventCallBack okCallBack,
                              const std::string& okLabel) {
  OKCallBack = std::move(okCallBack);
  // Drops the cancel action a previous question may have left behind.
  CancelCallBack = nullptr;
  SetText("Content", content);
  Find("Buttons/CancelBtn")->SetActive(false);
  if (!okLabel.empty()) SetText("Buttons/OkBtn", okLabel);
  ++shown_;
  Show();
}

void UIBox::ShowMessageTwoBtn(const std::string& content, const std::string& okLabel,
                              const std::string& cancelLabel, BtnEventCallBack okCallBack,
                              BtnEventCallBack cancelCallBack) {
  OKCallBack = std::move(okCallBack);
  CancelCallBack = std::move(cancelCallBack);
  // An earlier one-button box may have hidden this button.
  Find("Buttons/CancelBtn")->SetActive(true);
  SetText("Content", content);
  if (!okLabel.empty()) SetText("Buttons/OkBtn", okLabel);
  if (!cancelLabel.empty()) SetText("Buttons/CancelBtn", cancelLabel);
  ++shown_;
  Show();
}

void UIBox::Press(bool ok) {
  UIServices::PlaySound("pick");
  // Take the action out first: it may show another box, which stores its own actions.
  BtnEventCallBack action = ok ? std::move(OKCallBack) : std::move(CancelCallBack);
  // Both are cleared, which also drops the action of the button not pressed; a moved-from
  // std::function is not guaranteed to be empty.
  OKCallBack = nullptr;
  CancelCallBack = nullptr;
  // If the count is 3 here and the action shows another box, it becomes 4 and Hide is skipped.
  uint64_t before = shown_;
  if (action) action();
  if (shown_ == before) Hide();
}
