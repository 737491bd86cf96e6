#include "facilities/home_hooks.h"

#include "core/game_manager.h"
#include "facilities/ui_bed.h"
#include "facilities/ui_box.h"

void InstallHomeHooks() {
  auto& hooks = GameManager::Instance().hooks;
  hooks.isBedShown = [] { return UIBed::HasInstance() && UIBed::Instance().IsShow(); };
  hooks.showMessageOneBtn = [](const std::string& content, const std::string& buttonText) {
    UIBox::Instance().ShowMessageOneBtn(content, {}, buttonText);
  };
}
