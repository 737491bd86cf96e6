#pragma once
// The consent dialog: a text with two links ("《隐私政策》" the privacy policy, "《用户协议》" the
// user agreement) and agree / disagree buttons. Agreeing runs its callback and closes the dialog;
// disagreeing runs its callback and leaves the dialog open.
#include <functional>
#include <memory>
#include <string>

#include "app/base_panel_v2.h"
#include "app/privacy_hyper_text.h"

class PrivacyUI : public BasePanelV2 {
 public:
  static constexpr const char* kPrivacyPhrase = "《隐私政策》";
  static constexpr const char* kAgreementPhrase = "《用户协议》";
  // The same links in the English text.
  static constexpr const char* kPrivacyPhraseEnglish = "Privacy Policy";
  static constexpr const char* kAgreementPhraseEnglish = "User Agreement";

  struct Links {
    std::function<void()> openPrivacy;
    std::function<void()> openUserAgreement;
    std::function<std::string()> gameName;
  };

  using BasePanelV2::Show;
  void SetLinks(Links links) { links_ = std::move(links); }

  // Fills in the title's name for every "GameName" of the text, keeps the callbacks, sets each
  // label given (empty keeps the label) and shows the dialog.
  void ShowPrivacyUI(const std::string& okText, const std::string& cancelText,
                     BtnEventCallBack okCallBack, BtnEventCallBack cancelCallBack);

  void OnOkBtnPress();
  void OnCancelBtnPress();

  PrivacyHyperText* hyperText() { return hyperText_.get(); }
  platform::Color hyperColor = platform::Color::FromHex("#2F7BD9");

  // The dialog text before the title's name is filled in, by language family.
  static std::string PrivacyTextTemplate(bool chineseFamily);

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  Links links_;
  std::unique_ptr<PrivacyHyperText> hyperText_;
  BtnEventCallBack OKCallBack;
  BtnEventCallBack CancelCallBack;
};
