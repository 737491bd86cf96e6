/*
 * Recycled nodes wait here, inactive, until they are asked for again. Recycle puts them at the
 * back of a queue and Get takes from the front; both first drop references whose node has died, so
 * the count and the front entry can be relied on. Objects handed out are not tracked and come back
 * only if a caller recycles them.
 */
#include "app/scene_pool.h"

#include <algorithm>

#include "platform/log.h"

ScenePool::ScenePool(std::string name, platform::Node* rootParent, ScenePoolGroup* owner)
    : m_name(std::move(name)), m_rootParent(tween::NodeRef::To(rootParent)), m_poolCtrl(owner) {}

void ScenePool::DropDeadSpares() {
  std::erase_if(spares_, [](const tween::NodeRef& ref) { return !ref; });
}

size_t ScenePool::SpareCount() const {
  return static_cast<size_t>(
      std::count_if(spares_.begin(), spares_.end(), [](const tween::NodeRef& r) { return !!r; }));
}

platform::Node* ScenePool::Root() {
  // A root destroyed elsewhere reads as null here, so the next call makes a fresh one.
  if (platform::Node* root = m_root.get()) return root;
  platform::Node* parent = m_rootParent.get();
  if (!parent) {
    platform::log::Error("scene pool {}: its group's root is gone", m_name);
    return nullptr;
  }
  platform::Node* root = parent->CreateChild(m_name);
  root->SetLocalPosition({0, 0});
  m_root = tween::NodeRef::To(root);
  return root;
}

platform::Node* ScenePool::Get() {
  DropDeadSpares();
  if (spares_.empty()) return nullptr;
  platform::Node* object = spares_.front().get();
  spares_.pop_front();
  object->SetActive(true);
  return object;
}

void ScenePool::Recycle(platform::Node* object) {
  if (!object) return;
  DropDeadSpares();
  // Keeping one object twice would hand it out twice.
  for (auto& spare : spares_) {
    if (spare.Refers(object)) return;
  }
  // With m_size 10, an object arriving at 10 spares is still kept as the 11th, and one arriving at
  // 11 is destroyed. A negative size counts as 0, which keeps one spare.
  if (spares_.size() > static_cast<size_t>(std::max(m_size, 0))) {
    object->Destroy();
    return;
  }
  platform::Node* root = Root();
  if (!root) {
    object->Destroy();
    return;
  }
  object->SetActive(false);
  object->SetParent(root);
  spares_.push_back(tween::NodeRef::To(object));
}

void ScenePool::Release() {
  for (auto& spare : spares_) {
    if (platform::Node* node = spare.get()) node->Destroy();
  }
  spares_.clear();
  if (platform::Node* root = m_root.get()) root->Destroy();
  m_root.Reset();
}
