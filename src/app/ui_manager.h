#pragma once
// The entry point for the application's dialogs: fly tips, the shared message box, the loading
// panel, the thank-you letter, the consent dialog and the cross-promotion panel.
//
//   UIManager::Instance().ShowFlyTip(Localization::Instance().GetString("tip_bag_full"), 1);
//   UIManager::Instance().ShowTwoBtnBox(text, "", "", [] { ... }, nullptr);
//   UIManager::Instance().loadingPanel().Show("兑换中……");
//
// Game code raises fly tips through `GlobalFunction::ShowTip`; the start-up wiring
// (src/bootstrap/game_bootstrap.cpp) connects that to `ShowFlyTip`.
//
// Fly tips are queued: a new tip starts at least 0.3 seconds after the previous one, tips that
// overlap in time are all visible at once, and finished views are kept and used again.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ads_panel.h"
#include "app/loading_panel.h"
#include "app/message_box_ui.h"
#include "app/message_tip_ui.h"
#include "app/privacy_ui.h"
#include "app/singleton.h"
#include "app/thanks_ui.h"

namespace BrelkToast {
// The phone's native toast, through the host bridge. It always shows for the short time; the
// second argument does not change that.
class Toast {
 public:
  static void ShowToast(const std::string& text, bool isLong = false);
};
}  // namespace BrelkToast

class UIManager : public Singleton<UIManager> {
 public:
  static constexpr int screenBig = 1920;
  static constexpr int screenSmall = 1080;
  static constexpr double kFlyTipInterval = 0.3;

  // What the dialogs open outside the game; the start-up code points them at its own pages. By
  // default they open the configured addresses "url.privacy", "url.userAgreement" and
  // "url.store", and the title's name is the configuration "gameName" (default "Seasons").
  struct AppLinks {
    std::function<void()> openPrivacy;
    std::function<void()> openUserAgreement;
    std::function<void()> openStorePage;
    std::function<std::string()> gameName;
  };

  UIManager();
  ~UIManager();

  // Queues a fly tip of `duration` seconds (callers use 1, 1.2 or 2). Shows whatever it gets;
  // `GlobalFunction::ShowTip` is the one that drops empty texts.
  void ShowFlyTip(const std::string& text, float duration);

  void ShowOneBtnBox(const std::string& content, const std::string& btnText,
                     BtnEventCallBack callBack);
  void ShowTwoBtnBox(const std::string& content, const std::string& okText,
                     const std::string& cancelText, BtnEventCallBack okCallBack,
                     BtnEventCallBack cancelCallBack);

  MessageBoxUI& messageBoxUI() { return messageBoxUI_; }
  LoadingPanel& loadingPanel() { return loadingPanel_; }
  ThanksUI& thanksUI() { return thanksUI_; }
  PrivacyUI& privacyUI() { return privacyUI_; }
  AdsPanel& adsPanel() { return adsPanel_; }

  void SetAppLinks(AppLinks links);
  const AppLinks& appLinks() const { return links_; }

  // The picture "UI/Art/ICON/<iconName>" when the resources hold it; logs and gives nothing
  // otherwise.
  std::optional<std::string> GetGameIcon(const std::string& iconName) const;

  // Reference resolution for a screen: 1080 x 1920 when narrower than tall, else 1920 x 1080.
  static platform::Vec2 ReferenceResolution(float width, float height);

  // --- fly-tip state (for the front-end's tests and the automation API) ---
  bool isShowFlyTip() const { return isShowFlyTip_; }
  size_t QueuedTipCount() const { return tipDataQueue.size(); }
  size_t FreeTipViewCount() const { return messageTipList.size(); }
  const std::vector<std::unique_ptr<MessageTipUI>>& tipViews() const { return tipViews_; }
  // The template the tip views are copied from (never drawn).
  platform::Node* messageTipTemplate() const { return messageTipUI_; }

 private:
  void RepeatFlyTip();
  MessageTipUI* TakeTipView();

  platform::Node* messageTipUI_ = nullptr;
  std::deque<MessageTipUI*> messageTipList;
  std::vector<std::unique_ptr<MessageTipUI>> tipViews_;
  std::deque<FlyTipData> tipDataQueue;
  bool isShowFlyTip_ = false;

  MessageBoxUI messageBoxUI_;
  LoadingPanel loadingPanel_;
  ThanksUI thanksUI_;
  PrivacyUI privacyUI_;
  AdsPanel adsPanel_;
  AppLinks links_;
};
