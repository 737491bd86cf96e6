/*
 * Numbers each pushed effect and puts it in two lists under one mutex: one emptied by the drain,
 * one kept for late readers.
 */
#include "platform/effects.h"

namespace platform {

uint64_t EffectQueue::Push(std::string kind, nlohmann::json data) {
  std::lock_guard<std::mutex> lock(mutex_);
  Effect e{nextId_++, std::move(kind), std::move(data)};
  pending_.push_back(e);
  history_.push_back(std::move(e));
  // The 257th push drops the oldest entry here; the pending list has no such bound.
  if (history_.size() > kHistory) history_.erase(history_.begin());
  return nextId_ - 1;
}

std::vector<Effect> EffectQueue::Drain() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Effect> out;
  out.swap(pending_);
  return out;
}

std::vector<Effect> EffectQueue::Since(uint64_t afterId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Effect> out;
  for (auto& e : history_) {
    if (e.id > afterId) out.push_back(e);
  }
  return out;
}

uint64_t EffectQueue::lastId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return nextId_ - 1;
}

}  // namespace platform
