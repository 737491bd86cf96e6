#pragma once
// The cycling language switch: one button whose label names a language; each press moves to the
// next language of its list. With `changeNow` set a press also stores and applies that language
// and tells `languageChangeEvent`, so a screen can write its texts again.
//
//   // in a screen's Layout(): ChangeLanguagePanel::Layout("LanguageSwitch")
//   // in its BtnEvent():
//   languageSwitch_ = std::make_unique<ChangeLanguagePanel>(
//       *Find("LanguageSwitch"), std::vector{SystemLanguage::Chinese, SystemLanguage::English,
//                                            SystemLanguage::ChineseTraditional,
//                                            SystemLanguage::Spanish});
//   languageSwitch_->languageChangeEvent().AddListener([this] { UpdateUI(); });
#include <memory>
#include <string>
#include <vector>

#include "app/localization.h"
#include "platform/scene/components.h"
#include "platform/scene/layout_builder.h"

class ChangeLanguagePanel {
 public:
  // Binds to `node` (a button whose label is its child "Text") and starts: the index becomes the
  // position of the current language in the list (the last one when it occurs more than once,
  // 0 when absent), the button is wired and the name shown.
  ChangeLanguagePanel(platform::Node& node, std::vector<SystemLanguage> languageList,
                      bool changeNow = true);
  ~ChangeLanguagePanel();
  ChangeLanguagePanel(const ChangeLanguagePanel&) = delete;
  ChangeLanguagePanel& operator=(const ChangeLanguagePanel&) = delete;

  // The node tree this control binds to: a button with a label.
  static platform::ui::NodeSpec Layout(std::string name = "ChangeLanguagePanel");

  // A press: the next language of the list (wrapping), applied at once when `changeNow` is set.
  void OnLanguageBtnPress();
  // Writes the label: the current language with `changeNow`, else the entry at the index.
  void ShowLanguageName();
  // Fires `languageChangeEvent` on demand.
  void CallLanguageChangeEvent();

  platform::Listeners<>& languageChangeEvent() { return languageChangeEvent_; }
  int curLanguageIndex() const { return curLanguageIndex_; }
  bool changeNow() const { return changeNow_; }
  platform::Node& node() const { return *node_; }

 private:
  platform::Node* node_;
  platform::Button* languageBtn_ = nullptr;
  platform::Text* languageNameText_ = nullptr;
  std::vector<SystemLanguage> languageList_;
  int curLanguageIndex_ = 0;
  bool changeNow_;
  platform::Listeners<> languageChangeEvent_;
  // The button's listener outlives this object when the node does; it checks this first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
