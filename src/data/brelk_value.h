#pragma once
// The key/value pair that holds parsed value lists, bag and box contents, production slots and
// place contents. A list of pairs is a std::vector; reach an entry by reference
// (`for (auto& p : list) p.bValue += n;`) to change it in place.
#include <string>
#include <utility>
#include <vector>

template <class K, class V>
class BrelkValue {
 public:
  K bKey{};
  V bValue{};

  BrelkValue() = default;
  BrelkValue(K key, V value) : bKey(std::move(key)), bValue(std::move(value)) {}
  bool operator==(const BrelkValue&) const = default;
};

// The two list shapes the game uses: counts (integers) and weights (numbers with fractions).
using BrelkCountList = std::vector<BrelkValue<std::string, int>>;
using BrelkWeightList = std::vector<BrelkValue<std::string, float>>;
