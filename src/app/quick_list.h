#pragma once
// A minimal growable array: a buffer of slots and a count of the used ones. It grows to 32 slots
// the first time it needs room beyond its start size, then doubles. `Clear` keeps the buffer (and
// what it holds) for reuse; `Release` drops it.
//
// `ToArray` trims the buffer to the used slots and hands out the buffer itself (a pointer to it,
// valid until the list next changes its buffer), or nullptr when the list holds nothing.
// The indexer reads and writes any slot of the buffer, also past `Count`; an index beyond the
// buffer throws std::out_of_range rather than touching foreign memory.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

template <class T>
class QuickList {
 public:
  static constexpr size_t kDefaultSize = 8;
  static constexpr size_t kGrowMin = 32;

  QuickList() : buffer_(std::vector<T>(kDefaultSize)) {}
  explicit QuickList(size_t slots) : buffer_(std::vector<T>(slots)) {}

  void Add(T item) {
    if (!buffer_ || size_ == buffer_->size()) AllocateMore();
    (*buffer_)[size_] = std::move(item);
    ++size_;
  }

  // Removes the first element equal to `item`; nothing happens when there is none.
  void Remove(const T& item) {
    if (!buffer_) return;
    for (size_t i = 0; i < size_; ++i) {
      if ((*buffer_)[i] == item) {
        RemoveAt(i);
        return;
      }
    }
  }

  // Removes the element at `index`, moving the later ones one place left. Ignored past Count.
  void RemoveAt(size_t index) {
    if (!buffer_ || index >= size_) return;
    auto& b = *buffer_;
    std::move(b.begin() + static_cast<std::ptrdiff_t>(index) + 1,
              b.begin() + static_cast<std::ptrdiff_t>(size_),
              b.begin() + static_cast<std::ptrdiff_t>(index));
    --size_;
    b[size_] = T{};
  }

  T& operator[](size_t i) { return Slots().at(i); }
  const T& operator[](size_t i) const { return Slots().at(i); }

  size_t Count() const { return size_; }
  // Number of slots of the buffer (0 without one).
  size_t Capacity() const { return buffer_ ? buffer_->size() : 0; }
  bool HasBuffer() const { return buffer_.has_value(); }

  void Clear() { size_ = 0; }
  void Release() {
    size_ = 0;
    buffer_.reset();
  }

  // Shrinks the buffer to exactly the used slots; with none used the buffer is dropped.
  void Trim() {
    if (size_ == 0) {
      buffer_.reset();
      return;
    }
    if (buffer_ && buffer_->size() > size_) {
      std::vector<T> exact(
          std::make_move_iterator(buffer_->begin()),
          std::make_move_iterator(buffer_->begin() + static_cast<std::ptrdiff_t>(size_)));
      buffer_ = std::move(exact);
    }
  }

  std::vector<T>* ToArray() {
    Trim();
    return buffer_ ? &*buffer_ : nullptr;
  }

 private:
  // 32 slots without a buffer, else twice as many but at least 32; the old slots are copied over.
  void AllocateMore() {
    size_t capacity = buffer_ ? std::max(buffer_->size() * 2, kGrowMin) : kGrowMin;
    std::vector<T> grown(capacity);
    if (buffer_) std::move(buffer_->begin(), buffer_->end(), grown.begin());
    buffer_ = std::move(grown);
  }

  std::vector<T>& Slots() {
    static std::vector<T> none;
    return buffer_ ? *buffer_ : none;
  }
  const std::vector<T>& Slots() const {
    static const std::vector<T> none;
    return buffer_ ? *buffer_ : none;
  }

  std::optional<std::vector<T>> buffer_;
  size_t size_ = 0;
};
