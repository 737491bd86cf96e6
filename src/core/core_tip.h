#pragma once
// Floating tips raised by the core rules. Empty texts show nothing.
#include <string>

namespace core {
void ShowTip(const std::string& tip, float seconds);
}  // namespace core
