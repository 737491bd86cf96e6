#pragma once
// Short forms the world screens share: localized texts, sounds, fly tips, the two-button
// question, and building a pooled entry from its layout.
#include <functional>
#include <string>

#include "platform/scene/layout_builder.h"

namespace WorldUtil {

std::string Text(const std::string& key);
void PlaySound(const std::string& name);
// A fly tip; an empty text shows nothing.
void ShowTip(const std::string& tip, float seconds = 1.0f);
// The shared two-button message box.
void Ask(const std::string& content, const std::string& okKey, const std::string& cancelKey,
         std::function<void()> onOk, std::function<void()> onCancel);
// A number with one decimal ("1.5", "0.6", "2.0").
std::string OneDecimal(float v);

}  // namespace WorldUtil
