/*
 * Fronts the application's dialogs: most calls pass straight to a panel the manager holds, while
 * fly tips run through a small scheduler kept here. A tip enters a queue, and a self-rescheduling
 * timer takes one out per interval and shows it on a recycled or newly copied view. Construction
 * needs a current AppContext, because it builds the hidden tip template, fills in the default
 * links and loads the promotion entries. An icon lookup and the choice of reference resolution
 * complete it.
 */
#include "app/ui_manager.h"

#include <algorithm>
#include <filesystem>

#include "app/util.h"
#include "platform/app_context.h"
#include "platform/assets.h"
#include "platform/host_bridge.h"
#include "platform/log.h"

namespace BrelkToast {
void Toast::ShowToast(const std::string& text, bool /*isLong*/) {
  platform::HostBridge().ShowToast(text);
}
}  // namespace BrelkToast

namespace {
void OpenConfigured(const char* key) {
  std::string url = platform::AppContext::Current().Config(key);
  if (url.empty()) {
    platform::log::Warn("no address configured for {}", key);
    return;
  }
  platform::HostBridge().OpenUrl(url);
}

// Accepts 1 to 128 ASCII letters, digits, '_', '-' or '.', with no leading dot. Without separators
// or "..", the joined path stays inside the icon directory.
bool PlainFileName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
  });
}
}  // namespace

UIManager::UIManager() {
  auto& context = platform::AppContext::Current();
  messageTipUI_ = platform::ui::BuildUnder(context.scene().hidden(), MessageTipUI::Layout());
  messageTipUI_->SetActive(false);

  SetAppLinks({});

  CrossPromoConfig promo = LoadCrossPromoConfig();
  for (const auto& problem : promo.problems) {
    platform::log::Warn("config/cross_promo.json: {}", problem);
  }
  adsPanel_.SetEntries(std::move(promo.entries));
}

UIManager::~UIManager() {
  // The pending tip timer captures this, so it must be cancelled here; TryCurrent covers a context
  // that is already gone.
  if (auto* context = platform::AppContext::TryCurrent()) context->loop().CancelOwner(this);
}

// Each empty member gets its default, so a later call with a partial set resets the omitted links
// instead of keeping earlier ones.
void UIManager::SetAppLinks(AppLinks links) {
  if (!links.openPrivacy) links.openPrivacy = [] { OpenConfigured("url.privacy"); };
  if (!links.openUserAgreement) {
    links.openUserAgreement = [] { OpenConfigured("url.userAgreement"); };
  }
  if (!links.openStorePage) links.openStorePage = [] { OpenConfigured("url.store"); };
  if (!links.gameName) {
    links.gameName = [] { return platform::AppContext::Current().Config("gameName", "Seasons"); };
  }
  links_ = links;
  privacyUI_.SetLinks({links_.openPrivacy, links_.openUserAgreement, links_.gameName});
  thanksUI_.SetOpenStorePage(links_.openStorePage);
}

// --- fly tips ---------------------------------------------------------------------------------

void UIManager::ShowFlyTip(const std::string& text, float duration) {
  tipDataQueue.push_back({text, duration});
  // While the flag is set a timer is pending and will pick this tip up; starting another chain
  // would break the spacing.
  if (!isShowFlyTip_) RepeatFlyTip();
}

MessageTipUI* UIManager::TakeTipView() {
  if (!messageTipList.empty()) {
    MessageTipUI* view = messageTipList.front();
    messageTipList.pop_front();
    return view;
  }
  auto& canvas = platform::AppContext::Current().scene().uiRoot();
  platform::Node* node = Util::CreateItem(messageTipUI_, &canvas);
  if (!node) return nullptr;
  // tipViews_ owns the view for good; the free list holds plain pointers, which stay valid when
  // the vector grows.
  tipViews_.push_back(std::make_unique<MessageTipUI>(*node));
  return tipViews_.back().get();
}

// The flag clears only on a tick that finds the queue empty. A tip queued 0.1 s after a lone one
// therefore waits about 0.2 s more.
void UIManager::RepeatFlyTip() {
  if (tipDataQueue.empty()) {
    isShowFlyTip_ = false;
    return;
  }
  isShowFlyTip_ = true;
  FlyTipData data = std::move(tipDataQueue.front());
  tipDataQueue.pop_front();
  if (MessageTipUI* view = TakeTipView()) {
    view->ShowTip(data.tip, data.duration, [this, view] { messageTipList.push_back(view); });
    // A reused view keeps its old place among its siblings, so the newest tip is moved to the end.
    view->node().SetAsLastSibling();
  }
  platform::AppContext::Current().loop().Schedule(
      kFlyTipInterval, [this] { RepeatFlyTip(); }, this);
}

// --- message box ------------------------------------------------------------------------------

void UIManager::ShowOneBtnBox(const std::string& content, const std::string& btnText,
                              BtnEventCallBack callBack) {
  messageBoxUI_.ShowOneBtn(content, btnText, std::move(callBack));
}

void UIManager::ShowTwoBtnBox(const std::string& content, const std::string& okText,
                              const std::string& cancelText, BtnEventCallBack okCallBack,
                              BtnEventCallBack cancelCallBack) {
  messageBoxUI_.ShowTwoBtn(content, okText, cancelText, std::move(okCallBack),
                           std::move(cancelCallBack));
}

// --- pictures and screen ----------------------------------------------------------------------

std::optional<std::string> UIManager::GetGameIcon(const std::string& iconName) const {
  if (PlainFileName(iconName)) {
    std::error_code ec;
    auto dir = platform::AssetDir() / "ui" / "icon";
    if (std::filesystem::is_regular_file(dir / iconName, ec) ||
        std::filesystem::is_regular_file(dir / (iconName + ".png"), ec)) {
      // The name returns as given: "coin" found as coin.png still yields "UI/Art/ICON/coin".
      return "UI/Art/ICON/" + iconName;
    }
  }
  platform::log::Warn("获取ICON 失败，icon名字 ： {}", iconName);
  return std::nullopt;
}

platform::Vec2 UIManager::ReferenceResolution(float width, float height) {
  // A square screen, such as 1000 x 1000, falls through to 1920 x 1080.
  if (width < height) return {static_cast<float>(screenSmall), static_cast<float>(screenBig)};
  return {static_cast<float>(screenBig), static_cast<float>(screenSmall)};
}
