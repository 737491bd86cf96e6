/*
 * Forwards texts, tips, sounds and message boxes to the singletons that handle them. Sounds and
 * one-button notices first look for a hook in GameManager and return after calling it, so a set
 * hook replaces the shared service and nothing plays or shows twice.
 */
#include "core/ui_services.h"

#include "app/localization.h"
#include "app/sound_manager.h"
#include "app/ui_manager.h"
#include "core/game_manager.h"
#include "data/global_function.h"

namespace UIServices {

std::string Text(const std::string& key) {
  return Localization::Instance().GetString(key);
}

std::string TextOr(const std::string& key, const std::string& fallback) {
  std::string text = Localization::Instance().GetString(key);
  return text.empty() ? fallback : text;
}

void ShowTip(const std::string& tip, float seconds) {
  GlobalFunction::Instance().ShowTip(tip, seconds);
}

void PlaySound(const std::string& name) {
  auto& hooks = GameManager::Instance().hooks;
  if (hooks.playSound) {
    hooks.playSound(name);
    return;
  }
  SoundManager::Instance().PlayAudio(name);
}

void ShowMessageOneBtn(const std::string& content, const std::string& buttonText) {
  auto& hooks = GameManager::Instance().hooks;
  if (hooks.showMessageOneBtn) {
    hooks.showMessageOneBtn(content, buttonText);
    return;
  }
  UIManager::Instance().ShowOneBtnBox(content, buttonText, {});
}

// `content` is shown as given, while the two button arguments are language keys looked up here.
// ShowMessageOneBtn differs: its button argument is the finished label.
void Ask(const std::string& content, const std::string& okKey, const std::string& cancelKey,
         std::function<void()> onOk, std::function<void()> onCancel) {
  UIManager::Instance().ShowTwoBtnBox(content, Text(okKey), Text(cancelKey), std::move(onOk),
                                      std::move(onCancel));
}

}  // namespace UIServices
