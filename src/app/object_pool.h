#pragma once
// A per-type recycler for plain objects and lists: `Take` hands out the most recently returned
// spare (last in, first out) or a new object, `Return` keeps an object for the next `Take`.
//
//   auto list = Core::ObjectPool::TakeListInt();   // empty
//   ...
//   Core::ObjectPool::Return(std::move(list));
//
// The spare lists belong to the current AppContext, so every test starts with empty pools.
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Core {

class ObjectPool {
 public:
  // The last spare T (removed from the spares), or a new T when there is none.
  template <class T>
  static std::unique_ptr<T> Take() {
    auto& spares = Spares<T>();
    if (spares.empty()) return CreateInstance<T>();
    std::unique_ptr<T> object = std::move(spares.back());
    spares.pop_back();
    return object;
  }

  // Keeps `object` as a spare T; an empty pointer is ignored.
  template <class T>
  static void Return(std::unique_ptr<T> object) {
    if (!object) return;
    Spares<T>().push_back(std::move(object));
  }

  // Frees every spare T.
  template <class T>
  static void ReleaseAll() {
    Spares<T>().clear();
  }

  // A list taken from the pool, emptied before it is handed out.
  static std::unique_ptr<std::vector<int>> TakeListInt();
  static std::unique_ptr<std::vector<int64_t>> TakeListLong();

  // A new T made by its parameterless constructor.
  template <class T>
  static std::unique_ptr<T> CreateInstance() {
    return std::make_unique<T>();
  }

  template <class T>
  static size_t SpareCount() {
    return Spares<T>().size();
  }

 private:
  struct SpareListBase {
    virtual ~SpareListBase() = default;
  };
  template <class T>
  struct SpareList : SpareListBase {
    std::vector<std::unique_ptr<T>> spares;
  };
  // The type-to-spares dictionary of the current context.
  struct Store {
    std::unordered_map<std::type_index, std::unique_ptr<SpareListBase>> lists;
  };
  static Store& CurrentStore();

  template <class T>
  static std::vector<std::unique_ptr<T>>& Spares() {
    auto& slot = CurrentStore().lists[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<SpareList<T>>();
    return static_cast<SpareList<T>&>(*slot).spares;
  }
};

}  // namespace Core
