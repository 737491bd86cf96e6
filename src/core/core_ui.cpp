/*
 * Routes tips, sounds and one-button notices from the rules to the app shell, asking the game's
 * hooks first for sounds and notices; tips go straight to GlobalFunction.
 */
#include "core/core_ui.h"

#include "app/sound_manager.h"
#include "app/ui_manager.h"
#include "core/game_manager.h"
#include "data/global_function.h"

namespace core {

void ShowTip(const std::string& tip, float seconds) {
  GlobalFunction::Instance().ShowTip(tip, seconds);
}

void PlaySound(const std::string& name) {
  auto& hooks = GameManager::Instance().hooks;
  // A set hook replaces the shared player, so one call never sounds twice.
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

}  // namespace core
