/*
 * Passes the text and its duration in seconds to GlobalFunction unchanged.
 */
#include "core/core_tip.h"

#include "data/global_function.h"

namespace core {

void ShowTip(const std::string& tip, float seconds) {
  GlobalFunction::Instance().ShowTip(tip, seconds);
}

}  // namespace core
