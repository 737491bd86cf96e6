/*
 * Steps through a fixed list of languages, one per button press. The index moves first; with
 * immediate change the new entry is stored and applied through `Localization`, then the label is
 * rewritten and the listeners are told. That order matters because the label reads the current
 * language back from `Localization`.
 */
#include "app/change_language_panel.h"

#include "platform/log.h"

ChangeLanguagePanel::ChangeLanguagePanel(platform::Node& node,
                                         std::vector<SystemLanguage> languageList, bool changeNow)
    : node_(&node), languageList_(std::move(languageList)), changeNow_(changeNow) {
  languageBtn_ = node.GetComponent<platform::Button>();
  languageNameText_ = node.GetComponent<platform::Text>();
  if (!languageNameText_) languageNameText_ = node.GetComponentInChildren<platform::Text>(true);

  SystemLanguage current = Localization::Instance().curLanguage();
  for (size_t i = 0; i < languageList_.size(); ++i) {
    if (languageList_[i] == current) curLanguageIndex_ = static_cast<int>(i);
  }
  if (languageBtn_) {
    // The click listener holds a weak pointer, so it does not keep the flag alive: once the panel
    // is destroyed `lock` yields null and the captured `this` is not touched.
    std::weak_ptr<bool> alive = alive_;
    languageBtn_->onClick().AddListener([this, alive] {
      if (alive.lock()) OnLanguageBtnPress();
    });
  } else {
    platform::log::Warn("language switch {} has no button", node.Path());
  }
  ShowLanguageName();
}

ChangeLanguagePanel::~ChangeLanguagePanel() {
  *alive_ = false;
}

platform::ui::NodeSpec ChangeLanguagePanel::Layout(std::string name) {
  return platform::ui::Btn(std::move(name), "").Style("language-switch");
}

void ChangeLanguagePanel::OnLanguageBtnPress() {
  if (languageList_.empty()) return;
  ++curLanguageIndex_;
  // With four languages, index 3 becomes 4 and wraps to 0.
  if (curLanguageIndex_ >= static_cast<int>(languageList_.size())) curLanguageIndex_ = 0;
  if (!changeNow_) return;
  SystemLanguage next = languageList_[curLanguageIndex_];
  auto& localization = Localization::Instance();
  localization.UpdateSystemLanguage(next);
  localization.SetLanguage(next);
  ShowLanguageName();
  CallLanguageChangeEvent();
}

void ChangeLanguagePanel::ShowLanguageName() {
  if (!languageNameText_) return;
  SystemLanguage shown = Localization::Instance().curLanguage();
  if (!changeNow_) {
    // An empty list has no entry at index 0, so the label is left as it is.
    if (languageList_.empty()) return;
    shown = languageList_[curLanguageIndex_];
  }
  languageNameText_->SetText(Localization::GetLanguageShowName(shown));
}

void ChangeLanguagePanel::CallLanguageChangeEvent() {
  if (languageChangeEvent_.size() > 0) languageChangeEvent_.Invoke();
}
