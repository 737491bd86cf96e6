#include "platform/log.h"

namespace platform::log {
namespace {
bool g_debug = false;
// Off until someone asks: a release build prints nothing of its own.
const bool g_initialised = [] {
  spdlog::set_level(spdlog::level::off);
  return true;
}();
}  // namespace

void Init(bool debug) {
  (void)g_initialised;
  g_debug = debug;
  spdlog::set_level(debug ? spdlog::level::debug : spdlog::level::off);
}

bool DebugEnabled() { return g_debug; }

}  // namespace platform::log
