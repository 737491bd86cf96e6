#pragma once
// The thank-you letter shown instead of a rewarded ad: it grants the reward directly. Its texts
// are chosen in code by language family (Chinese family, Spanish, everything else English).
#include <string>

#include "app/base_panel_ui.h"

class ThanksUI : public BasePanelUI {
 public:
  using BasePanelUI::Show;
  // Shows the letter and keeps `rewardCallBack` for the get-reward button. `inEditor` marks the
  // letter as a development build's ("【编辑器内非跳过】").
  void Show(BtnEventCallBack rewardCallBack, bool inEditor);

  void OnGetRewardBtnPress();
  void OnQQBtnPress();
  void OnGameInfoBtnPress();

  // What the forum button opens (this title's store page); set by the start-up code.
  void SetOpenStorePage(BtnEventCallBack open) { openStorePage_ = std::move(open); }

  static const char* ContentChinese();
  static const char* ContentSpanish();
  static const char* ContentEnglish();

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  void GrantAndHide();
  void SetTexts();

  BtnEventCallBack rewardCB;
  BtnEventCallBack openStorePage_;
};
