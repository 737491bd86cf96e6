#pragma once
// One-shot things the game asks the front-end to do: play a sound, copy to the clipboard, open
// an address, share, show a toast, quit. The game pushes; the front-end drains.
#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform {

struct Effect {
  uint64_t id = 0;
  std::string kind;  // "sound", "music", "clipboard", "openUrl", "share", "toast", "quit", ...
  nlohmann::json data;
};

class EffectQueue {
 public:
  uint64_t Push(std::string kind, nlohmann::json data = nlohmann::json::object());
  // Everything pushed since the last drain, oldest first.
  std::vector<Effect> Drain();
  // Effects with an id above `afterId` (kept for late readers, up to a bounded history).
  std::vector<Effect> Since(uint64_t afterId) const;
  uint64_t lastId() const;

 private:
  static constexpr size_t kHistory = 256;
  mutable std::mutex mutex_;
  uint64_t nextId_ = 1;
  std::vector<Effect> pending_;
  std::vector<Effect> history_;
};

}  // namespace platform
