/*
 * Keeps one store of spare lists in the current context's singleton registry, creating it on first
 * use.
 */
#include "app/object_pool.h"

#include "platform/app_context.h"

namespace Core {

ObjectPool::Store& ObjectPool::CurrentStore() {
  auto& registry = platform::AppContext::Current().singletons();
  if (Store* store = registry.Find<Store>()) return *store;
  return *registry.Adopt(std::make_unique<Store>());
}

std::unique_ptr<std::vector<int>> ObjectPool::TakeListInt() {
  auto list = Take<std::vector<int>>();
  // Return keeps a list's contents, so a recycled one may still hold old numbers.
  list->clear();
  return list;
}

std::unique_ptr<std::vector<int64_t>> ObjectPool::TakeListLong() {
  auto list = Take<std::vector<int64_t>>();
  list->clear();
  return list;
}

}  // namespace Core
