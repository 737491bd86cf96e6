/*
 * Ties a button to one language and keeps its mark in step with the current one. A press stores
 * and applies the language, then pushes the change event, whose handlers refresh the marks before
 * the push returns. `registered_` makes a repeated `OnEnable` or `OnDisable` do nothing.
 */
#include "app/language_btn.h"

#include "platform/log.h"

LanguageBtn::LanguageBtn(platform::Node& node, SystemLanguage curSystemLanguage, bool selectHide)
    : node_(&node), selectHide_(selectHide), curSystemLanguage_(curSystemLanguage) {
  languageBtn_ = node.GetComponent<platform::Button>();
  if (platform::Node* label = node.Find("Text")) {
    languageText_ = label->GetComponent<platform::Text>();
  }
  selectImage_ = node.Find("Select");
  if (languageText_) languageText_->SetText(Localization::GetLanguageShowName(curSystemLanguage_));
  if (languageBtn_) {
    // Expires with this object, so a press on a node that outlives it does not reach the captured
    // `this`.
    std::weak_ptr<bool> alive = alive_;
    languageBtn_->onClick().AddListener([this, alive] {
      if (alive.lock()) OnPress();
    });
  } else {
    platform::log::Warn("language button {} has no button", node.Path());
  }
  RefreshSelect();
}

LanguageBtn::~LanguageBtn() {
  *alive_ = false;
  // The subscription holds a raw `this` and must go before the object does; without a bus instance
  // there is nothing to leave.
  if (registered_ && BrelkEvent::EventManager::HasInstance()) OnDisable();
}

platform::ui::NodeSpec LanguageBtn::Layout(std::string name) {
  using namespace platform::ui;
  auto spec = Btn(std::move(name), "");
  spec.Style("language-button");
  spec.Children({Img("Select", platform::Color::FromHex("#2E9E4F")).Style("mark")});
  return spec;
}

void LanguageBtn::OnEnable() {
  if (registered_) return;
  BrelkEvent::EventManager::Instance().Register(
      GameEvents::kLanguageChange,
      BrelkEvent::EventHandler::Of(this, &LanguageBtn::OnLanguageChange));
  registered_ = true;
  // The language may have changed while this button was not subscribed.
  RefreshSelect();
}

void LanguageBtn::OnDisable() {
  if (!registered_) return;
  BrelkEvent::EventManager::Instance().UnRegister(
      GameEvents::kLanguageChange,
      BrelkEvent::EventHandler::Of(this, &LanguageBtn::OnLanguageChange));
  registered_ = false;
}

void LanguageBtn::OnLanguageChange(const void*, const BrelkEvent::Event&) {
  RefreshSelect();
}

void LanguageBtn::RefreshSelect() {
  if (!selectImage_) return;
  bool isCurrent = Localization::Instance().curLanguage() == curSystemLanguage_;
  // With `selectHide` true the current language yields false and its mark is hidden; another
  // language yields true.
  selectImage_->SetActive(isCurrent ? !selectHide_ : selectHide_);
}

void LanguageBtn::OnPress() {
  auto& localization = Localization::Instance();
  localization.UpdateSystemLanguage(curSystemLanguage_);
  localization.SetLanguage(curSystemLanguage_);
  // Pushed last, because `RefreshSelect` compares against the language just set.
  BrelkEvent::EventManager::Instance().PushEvent(GameEvents::kLanguageChange);
}
