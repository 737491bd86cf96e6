/*
 * Builds a modal dialog and passes its button presses to the callbacks of the latest request. Both
 * show methods store the callbacks and set the labels before they call Show, and the press
 * handlers compare request_ before and after the callback to decide whether to hide. Nodes are
 * found by path, so the names in Layout must match the paths used in the other methods.
 */
#include "app/message_box_ui.h"

#include "app/localization.h"

namespace {
std::string Or(const std::string& text, const char* fallback) {
  return text.empty() ? std::string(fallback) : text;
}
}  // namespace

platform::ui::NodeSpec MessageBoxUI::Layout() const {
  using namespace platform::ui;
  auto& loc = Localization::Instance();
  return Panel("MessageBoxUI",
               {
                   Label("Content", "").Style("dialog-text"),
                   Row("Buttons",
                       {
                           Btn("OkBtn", Or(loc.GetString("btn_ok"), "OK")),
                           Btn("CancelBtn", Or(loc.GetString("btn_cancel"), "Cancel")),
                       }),
               })
      .Style("dialog")
      .Modal();
}

void MessageBoxUI::BtnEvent() {
  BasePanelUI::BtnEvent();
  OnClick("Buttons/OkBtn", [this] { OnOkBtnPress(); });
  OnClick("Buttons/CancelBtn", [this] { OnCancelBtnPress(); });
}

void MessageBoxUI::SetLabel(const std::string& button, const std::string& text) {
  // The label is a child node of the button: "OkBtn" gives the path "Buttons/OkBtn/Text".
  if (!text.empty()) SetText("Buttons/" + button + "/Text", text);
}

void MessageBoxUI::ShowOneBtn(const std::string& content, const std::string& btnText,
                              BtnEventCallBack okCallBack) {
  ++request_;
  OKCallBack = std::move(okCallBack);
  CancelCallBack = nullptr;
  SetText("Content", content);
  // The same box serves every request, so a Cancel button switched on by an earlier ShowTwoBtn
  // must be switched off here.
  Find("Buttons/CancelBtn")->SetActive(false);
  SetLabel("OkBtn", btnText);
  Show();
  SetAsLast();
}

void MessageBoxUI::ShowTwoBtn(const std::string& content, const std::string& okText,
                              const std::string& cancelText, BtnEventCallBack okCallBack,
                              BtnEventCallBack cancelCallBack) {
  ++request_;
  OKCallBack = std::move(okCallBack);
  CancelCallBack = std::move(cancelCallBack);
  Find("Buttons/CancelBtn")->SetActive(true);
  SetText("Content", content);
  SetLabel("OkBtn", okText);
  SetLabel("CancelBtn", cancelText);
  Show();
  SetAsLast();
}

void MessageBoxUI::OnOkBtnPress() {
  // If request_ is 4 here and the callback calls ShowOneBtn, it becomes 5; the values differ, Hide
  // is skipped and the new message stays up.
  uint64_t request = request_;
  // Runs a copy, because a callback that shows another box overwrites OKCallBack while it is still
  // executing.
  if (auto callback = OKCallBack) callback();
  if (request == request_) Hide();
}

void MessageBoxUI::OnCancelBtnPress() {
  uint64_t request = request_;
  if (auto callback = CancelCallBack) callback();
  if (request == request_) Hide();
}

void MessageBoxUI::OnRealse() {
  OKCallBack = nullptr;
  CancelCallBack = nullptr;
  BasePanelUI::OnRealse();
}

std::string MessageBoxUI::content() {
  return TextAt("Content")->text();
}
std::string MessageBoxUI::okLabel() {
  return TextAt("Buttons/OkBtn/Text")->text();
}
std::string MessageBoxUI::cancelLabel() {
  return TextAt("Buttons/CancelBtn/Text")->text();
}
bool MessageBoxUI::cancelShown() {
  return Find("Buttons/CancelBtn")->activeSelf();
}
