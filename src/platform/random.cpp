/*
 * Draws uniform numbers from a seeded engine, or from queues filled beforehand until they run out.
 */
#include "platform/random.h"

namespace platform {

SeededRandom::SeededRandom() : SeededRandom(std::random_device{}()) {}

SeededRandom::SeededRandom(uint64_t seed) : seed_(seed), engine_(seed) {}

float SeededRandom::Value() {
  // 2^24 + 1 equally likely steps so that both 0 and 1 can come out.
  constexpr uint64_t kSteps = (1u << 24);
  // Both bounds are included: 0 gives 0, 8388608 gives 0.5 and 16777216 gives 1, all exact in a
  // float.
  uint64_t n = std::uniform_int_distribution<uint64_t>(0, kSteps)(engine_);
  return static_cast<float>(static_cast<double>(n) / static_cast<double>(kSteps));
}

int SeededRandom::Range(int minInclusive, int maxExclusive) {
  // The distribution needs an ordered range; this exit also consumes no draw.
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
}

float ScriptedRandom::Value() {
  if (values_.empty()) return fallback_.Value();
  float v = values_.front();
  values_.pop_front();
  return v;
}

// A queued number is returned as it is, without being fitted to the bounds.
int ScriptedRandom::Range(int minInclusive, int maxExclusive) {
  if (ints_.empty()) return fallback_.Range(minInclusive, maxExclusive);
  int v = ints_.front();
  ints_.pop_front();
  return v;
}

}  // namespace platform
