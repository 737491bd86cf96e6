#pragma once
// A button that stands for one language: its label names the language, a mark picture shows
// which buttons are (or, with `selectHide` off, which one is) not the current language, and a
// press stores and applies its language and pushes "language_change" so every visible language
// button refreshes its mark.
//
// The hosting screen calls `OnEnable` when it shows and `OnDisable` when it hides: the button
// listens to the bus only while it is visible.
#include <memory>
#include <string>

#include "app/event_manager.h"
#include "app/localization.h"
#include "platform/scene/components.h"
#include "platform/scene/layout_builder.h"

class LanguageBtn {
 public:
  // Binds to `node` (a button with a label child "Text" and a mark picture child "Select") and
  // starts: label, press handler, mark.
  LanguageBtn(platform::Node& node, SystemLanguage curSystemLanguage, bool selectHide = true);
  ~LanguageBtn();
  LanguageBtn(const LanguageBtn&) = delete;
  LanguageBtn& operator=(const LanguageBtn&) = delete;

  static platform::ui::NodeSpec Layout(std::string name);

  void OnEnable();
  void OnDisable();
  // Shows the mark exactly when (this is the current language) != selectHide.
  void RefreshSelect();
  void OnPress();

  SystemLanguage curSystemLanguage() const { return curSystemLanguage_; }
  bool selectHide() const { return selectHide_; }
  platform::Node& node() const { return *node_; }

 private:
  void OnLanguageChange(const void* sender, const BrelkEvent::Event& e);

  platform::Node* node_;
  platform::Button* languageBtn_ = nullptr;
  platform::Text* languageText_ = nullptr;
  platform::Node* selectImage_ = nullptr;
  bool selectHide_;
  SystemLanguage curSystemLanguage_;
  bool registered_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
