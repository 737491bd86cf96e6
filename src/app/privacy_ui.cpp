/*
 * Builds a consent panel, fills in its text and passes button presses and link clicks to callbacks
 * supplied from outside. BtnEvent creates hyperText_ and registers the link phrases, and
 * ShowPrivacyUI later gives it the text in which they are looked up. The link actions read links_
 * at the moment of the click, so SetLinks also takes effect after the panel is built.
 */
#include "app/privacy_ui.h"

#include "app/localization.h"
#include "platform/log.h"

namespace {
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // An empty search string matches at every position, so the loop below would never end.
  if (from.empty()) return;
  size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    // Steps over the inserted text, so a replacement that contains the search string is not
    // matched again: putting "GameName 2" in place of "GameName" moves at forward by 10.
    at += to.size();
  }
}
}  // namespace

std::string PrivacyUI::PrivacyTextTemplate(bool chineseFamily) {
  if (chineseFamily) {
    return "欢迎来到GameName！\n我们非常重视您的个人信息和隐私保护。在您开始游戏前，请仔细阅读"
           "《隐私政策》和《用户协议》，了解我们如何收集、使用和保护您的信息。\n"
           "点击“同意”即表示您已阅读并同意上述条款。";
  }
  return "Welcome to GameName!\nWe care about your personal information and your privacy. Before "
         "you play, please read our Privacy Policy and User Agreement to learn how we collect, "
         "use and protect your information.\nBy tapping \"Agree\" you confirm that you have read "
         "and accept them.";
}

platform::ui::NodeSpec PrivacyUI::Layout() const {
  using namespace platform::ui;
  bool chinese = Localization::Instance().IsChineseFamily();
  return Panel("PrivacyUI",
               {
                   Group("Ani",
                         {
                             PrivacyHyperText::Layout("PrivacyText"),
                             Row("Buttons",
                                 {
                                     Btn("OkBtn", chinese ? "同意" : "Agree"),
                                     Btn("CancelBtn", chinese ? "不同意" : "Disagree"),
                                 }),
                         })
                       .Style("dialog-body"),
               })
      .Style("dialog");
}

void PrivacyUI::BtnEvent() {
  hyperText_ = std::make_unique<PrivacyHyperText>(*Find("Ani/PrivacyText"));
  auto openPrivacy = [this] {
    if (links_.openPrivacy) {
      links_.openPrivacy();
    } else {
      platform::log::Warn("no privacy policy page to open");
    }
  };
  auto openAgreement = [this] {
    if (links_.openUserAgreement) {
      links_.openUserAgreement();
    } else {
      platform::log::Warn("no user agreement page to open");
    }
  };
  // Phrases of both languages are registered whatever the current one is; a phrase that the text
  // lacks gets no link, so the English text uses the last two entries.
  hyperText_->AddHyperLink(kPrivacyPhrase, hyperColor, openPrivacy);
  hyperText_->AddHyperLink(kAgreementPhrase, hyperColor, openAgreement);
  hyperText_->AddHyperLink(kPrivacyPhraseEnglish, hyperColor, openPrivacy);
  hyperText_->AddHyperLink(kAgreementPhraseEnglish, hyperColor, openAgreement);
  OnClick("Ani/Buttons/OkBtn", [this] { OnOkBtnPress(); });
  OnClick("Ani/Buttons/CancelBtn", [this] { OnCancelBtnPress(); });
}

void PrivacyUI::ShowPrivacyUI(const std::string& okText, const std::string& cancelText,
                              BtnEventCallBack okCallBack, BtnEventCallBack cancelCallBack) {
  // Called for its side effect: the first call builds and wires the panel, which creates the
  // hyperText_ used below.
  root();
  std::string text = PrivacyTextTemplate(Localization::Instance().IsChineseFamily());
  // With no gameName function the name stays empty, and the placeholder is cut out of the text.
  std::string name = links_.gameName ? links_.gameName() : std::string();
  ReplaceAll(text, "GameName", name);
  hyperText_->SetText(text);
  OKCallBack = std::move(okCallBack);
  CancelCallBack = std::move(cancelCallBack);
  if (!okText.empty()) SetText("Ani/Buttons/OkBtn/Text", okText);
  if (!cancelText.empty()) SetText("Ani/Buttons/CancelBtn/Text", cancelText);
  Show();
}

void PrivacyUI::OnOkBtnPress() {
  // Runs a copy, so the callback may call ShowPrivacyUI and replace OKCallBack without destroying
  // the function being executed.
  if (auto callback = OKCallBack) callback();
  Hide();
}

void PrivacyUI::OnCancelBtnPress() {
  if (auto callback = CancelCallBack) callback();
}
