#pragma once
// The uniform random source every rule draws from, so tests can fix or script the draws.
#include <cstdint>
#include <deque>
#include <random>

namespace platform {

class IRandom {
 public:
  virtual ~IRandom() = default;
  // Uniform float in 0..1, both ends included.
  virtual float Value() = 0;
  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  virtual int Range(int minInclusive, int maxExclusive) = 0;
  // Uniform float in [min, max], both ends included.
  virtual float Range(float min, float max) { return min + (max - min) * Value(); }
};

// Mersenne twister; seeded from the device when no seed is given.
class SeededRandom : public IRandom {
 public:
  SeededRandom();
  explicit SeededRandom(uint64_t seed);
  float Value() override;
  int Range(int minInclusive, int maxExclusive) override;
  using IRandom::Range;
  uint64_t seed() const { return seed_; }

 private:
  uint64_t seed_;
  std::mt19937_64 engine_;
};

// For tests: hands out queued values first, then falls back to a seeded source.
class ScriptedRandom : public IRandom {
 public:
  explicit ScriptedRandom(uint64_t fallbackSeed = 1) : fallback_(fallbackSeed) {}
  void PushValue(float v) { values_.push_back(v); }
  void PushInt(int v) { ints_.push_back(v); }
  float Value() override;
  int Range(int minInclusive, int maxExclusive) override;
  using IRandom::Range;
  size_t pendingValues() const { return values_.size(); }
  size_t pendingInts() const { return ints_.size(); }

 private:
  std::deque<float> values_;
  std::deque<int> ints_;
  SeededRandom fallback_;
};

}  // namespace platform
