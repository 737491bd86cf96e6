#pragma once
// A small dictionary that keeps its entries in insertion order.
//
// The saved dictionaries of a character (buildings, skills, trade offers, wear, cooldowns, places,
// player states) are shown and written in the order their entries were first added: the skill
// screen lists skills in the order they were learnt, the trade list shows offers as they arrived,
// and a save written twice in a row is byte for byte the same. Entries are few (tens at most), so
// a vector with a linear search is both the simplest and the fastest choice here.
//
// The interface follows std::map where it can: `find`, `contains`, `count`, `operator[]`, `at`,
// `emplace`, `erase(key)`, `erase(iterator)` (returns the next iterator, so entries can be removed
// while walking), iteration over `std::pair<K, V>` with `.first` and `.second`.
#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

template <class K, class V>
class OrderedDic {
 public:
  using value_type = std::pair<K, V>;
  using Storage = std::vector<value_type>;
  using iterator = typename Storage::iterator;
  using const_iterator = typename Storage::const_iterator;

  OrderedDic() = default;
  OrderedDic(std::initializer_list<value_type> init) {
    for (const auto& kv : init) (*this)[kv.first] = kv.second;
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }
  void reserve(size_t n) { entries_.reserve(n); }

  template <class Q>
  iterator find(const Q& key) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [&](const value_type& e) { return e.first == key; });
  }
  template <class Q>
  const_iterator find(const Q& key) const {
    return std::find_if(entries_.begin(), entries_.end(),
                        [&](const value_type& e) { return e.first == key; });
  }
  template <class Q>
  bool contains(const Q& key) const {
    return find(key) != end();
  }
  template <class Q>
  size_t count(const Q& key) const {
    return contains(key) ? 1 : 0;
  }

  // The value of `key`, appended with a default value when absent.
  V& operator[](const K& key) {
    auto it = find(key);
    if (it != end()) return it->second;
    entries_.emplace_back(key, V{});
    return entries_.back().second;
  }
  V& at(const K& key) {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("OrderedDic::at: no such key");
    return it->second;
  }
  const V& at(const K& key) const {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("OrderedDic::at: no such key");
    return it->second;
  }
  // Adds (key, value) unless the key is present; returns the entry and whether it was added.
  std::pair<iterator, bool> emplace(K key, V value) {
    auto it = find(key);
    if (it != end()) return {it, false};
    entries_.emplace_back(std::move(key), std::move(value));
    return {entries_.end() - 1, true};
  }
  // Sets the value of `key`, keeping its place when it is already present.
  void Set(const K& key, V value) { (*this)[key] = std::move(value); }

  template <class Q>
  size_t erase(const Q& key) {
    auto it = find(key);
    if (it == end()) return 0;
    entries_.erase(it);
    return 1;
  }
  iterator erase(iterator it) { return entries_.erase(it); }
  iterator erase(const_iterator it) { return entries_.erase(it); }

  bool operator==(const OrderedDic&) const = default;

 private:
  Storage entries_;
};
