#pragma once
// The one logger of the game. Quiet unless debug logging is switched on; never log secrets.
//
// Only the formatter is included here: the logger itself stays in log.cpp, and a message nobody
// will see is not even formatted.
#include <fmt/core.h>

#include <string_view>
#include <utility>

namespace platform::log {

// Turns logging on (debug) or off. Off is the default, as in a release build.
void Init(bool debug);
bool DebugEnabled();

enum class Level { Debug, Info, Warn, Error };
// Whether a message at `level` goes anywhere.
bool Enabled(Level level);
void Write(Level level, std::string_view message);

template <typename... Args>
void Debug(fmt::format_string<Args...> fmt, Args&&... args) {
  if (Enabled(Level::Debug)) Write(Level::Debug, fmt::format(fmt, std::forward<Args>(args)...));
}
template <typename... Args>
void Info(fmt::format_string<Args...> fmt, Args&&... args) {
  if (Enabled(Level::Info)) Write(Level::Info, fmt::format(fmt, std::forward<Args>(args)...));
}
template <typename... Args>
void Warn(fmt::format_string<Args...> fmt, Args&&... args) {
  if (Enabled(Level::Warn)) Write(Level::Warn, fmt::format(fmt, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> fmt, Args&&... args) {
  if (Enabled(Level::Error)) Write(Level::Error, fmt::format(fmt, std::forward<Args>(args)...));
}

}  // namespace platform::log
