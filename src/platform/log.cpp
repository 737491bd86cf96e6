/*
 * Puts the game's log calls through spdlog's default logger. The level set there decides what
 * Enabled lets through, so Init changes it together with the debug flag.
 */
#include "platform/log.h"

#include <spdlog/spdlog.h>

namespace platform::log {
namespace {
bool g_debug = false;
// Off until someone asks: a release build prints nothing of its own.
const bool g_initialised = [] {
  spdlog::set_level(spdlog::level::off);
  return true;
}();

spdlog::level::level_enum ToSpdlog(Level level) {
  switch (level) {
    case Level::Debug:
      return spdlog::level::debug;
    case Level::Info:
      return spdlog::level::info;
    case Level::Warn:
      return spdlog::level::warn;
    case Level::Error:
      return spdlog::level::err;
  }
  // Reached only by a value outside the enum, which is then treated as an error.
  return spdlog::level::err;
}
}  // namespace

void Init(bool debug) {
  (void)g_initialised;
  g_debug = debug;
  spdlog::set_level(debug ? spdlog::level::debug : spdlog::level::off);
}

bool DebugEnabled() {
  return g_debug;
}

bool Enabled(Level level) {
  return spdlog::should_log(ToSpdlog(level));
}

void Write(Level level, std::string_view message) {
  // Passed as an argument, so braces in the message are not parsed as a format.
  spdlog::log(ToSpdlog(level), "{}", message);
}

}  // namespace platform::log
