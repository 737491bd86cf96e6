/*
 * Shows the gift-code dialog and passes an acceptable code on to GiftCodeManager. Show resets the
 * input, sets the texts and enables or disables the controls according to whether a service is
 * configured. Pressing OK trims the input, checks its length in characters and either starts the
 * request with the stored callback or shows a message and clears the field.
 */
#include "services/gift_code_ui.h"

#include "app/localization.h"
#include "app/ui_manager.h"

using namespace platform::ui;

namespace {

size_t Utf8Length(const std::string& text) {
  size_t count = 0;
  for (unsigned char c : text) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a three-byte
    // character adds 1.
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::string Text(const std::string& key) {
  return Localization::Instance().GetString(key);
}

}  // namespace

NodeSpec GiftCodeUI::Layout() const {
  return Panel("GiftCodeUI",
               {
                   Label("Title").Style("title"),
                   Input("Input", "", 64),
                   Label("Tip"),
                   Row("Buttons", {Btn("OkBtn").Style("button primary"), Btn("BackBtn")}),
               })
      .Style("panel dialog");
}

void GiftCodeUI::BtnEvent() {
  OnClick("Buttons/OkBtn", [this] { OkBtnPress(); });
  OnClick("Buttons/BackBtn", [this] { BackBtnPress(); });
}

void GiftCodeUI::Show(std::function<void(const GCResponseData&)> onRedeemed) {
  if (auto* input = Get<platform::InputField>("Input")) input->SetTextWithoutNotify("");
  Screen::Show();
  callback = std::move(onRedeemed);
  SetText("Title", Text("setting_giftCode"));
  SetText("Buttons/OkBtn", Text("gift_code_ok"));
  SetText("Buttons/BackBtn", Text("back"));
  // Asked at each showing, so the hint and the controls follow the configuration the manager holds
  // at that moment.
  const bool available = GiftCodeManager::Instance().IsAvailable();
  SetText("Tip", Text(available ? "gift_code_hint" : "gift_code_unavailable"));
  if (auto* input = Get<platform::InputField>("Input")) {
    input->SetPlaceholder(Text("gift_code_hint"));
    input->SetInteractable(available);
  }
  if (auto* ok = ButtonAt("Buttons/OkBtn")) ok->SetInteractable(available);
}

void GiftCodeUI::BackBtnPress() {
  Hide();
}

std::string GiftCodeUI::Trim(const std::string& text) {
  // The three UTF-8 bytes of U+3000. It has to be compared and removed as a whole, because cutting
  // single bytes would split a character.
  static const std::string kIdeographicSpace = "\xE3\x80\x80";
  size_t begin = 0;
  size_t end = text.size();
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  while (begin < end) {
    if (space(text[begin])) {
      ++begin;
    } else if (text.compare(begin, 3, kIdeographicSpace) == 0) {
      begin += 3;
    } else {
      break;
    }
  }
  // Stops at begin, so text made up of spaces gives an empty string. The length test keeps end - 3
  // from reaching back past begin. For U+3000 followed by "AB12 ", 8 bytes in all, begin is 3 and
  // end drops from 8 to 7, leaving "AB12".
  while (end > begin) {
    if (space(text[end - 1])) {
      --end;
    } else if (end - begin >= 3 && text.compare(end - 3, 3, kIdeographicSpace) == 0) {
      end -= 3;
    } else {
      break;
    }
  }
  return text.substr(begin, end - begin);
}

bool GiftCodeUI::IsAcceptable(const std::string& trimmedCode) {
  size_t length = Utf8Length(trimmedCode);
  return length >= static_cast<size_t>(kMinLength) && length <= static_cast<size_t>(kMaxLength);
}

void GiftCodeUI::OkBtnPress() {
  auto* input = Get<platform::InputField>("Input");
  const std::string code = Trim(input ? input->text() : std::string());
  if (!IsAcceptable(code)) {
    if (UIManager::HasInstance()) UIManager::Instance().ShowFlyTip(Text("gift_code_wrong"), 2);
    if (input) input->SetTextWithoutNotify("");
    return;
  }
  // The stored callback is passed by copy, not moved, so a second press of OK still has it.
  GiftCodeManager::Instance().UseGiftCode(code, callback);
}
