#include "world/world_util.h"

#include <cstdio>

#include "app/localization.h"
#include "app/sound_manager.h"
#include "app/ui_manager.h"
#include "data/global_function.h"

namespace WorldUtil {

std::string Text(const std::string& key) {
  return Localization::Instance().GetString(key);
}

void PlaySound(const std::string& name) {
  SoundManager::Instance().PlayAudio(name);
}

void ShowTip(const std::string& tip, float seconds) {
  GlobalFunction::Instance().ShowTip(tip, seconds);
}

void Ask(const std::string& content, const std::string& okKey, const std::string& cancelKey,
         std::function<void()> onOk, std::function<void()> onCancel) {
  UIManager::Instance().ShowTwoBtnBox(content, Text(okKey), Text(cancelKey), std::move(onOk),
                                      std::move(onCancel));
}

std::string OneDecimal(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

}  // namespace WorldUtil
