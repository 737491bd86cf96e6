/*
 * Pools are looked up by name in a map that owns them, and one missing from it is made on the spot
 * under the group's root. Nodes and pools have separate lifetimes: Release destroys nodes, while
 * erasing the map entry frees the pool object itself.
 */
#include "app/scene_pool_group.h"

#include "platform/log.h"

ScenePoolGroup::ScenePoolGroup(std::string name, platform::Node* parent) : m_name(std::move(name)) {
  if (!parent) {
    platform::log::Error("scene pool group {} has no parent to live under", m_name);
    return;
  }
  platform::Node* root = parent->CreateChild(m_name);
  root->SetLocalPosition({0, 0});
  m_root = tween::NodeRef::To(root);
}

// The nodes belong to the scene; a group going away leaves them to it.
ScenePoolGroup::~ScenePoolGroup() = default;

ScenePool* ScenePoolGroup::GetPool(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = m_poolDic.find(name);
  if (it != m_poolDic.end()) return it->second.get();
  auto pool = std::make_unique<ScenePool>(name, m_root.get(), this);
  ScenePool* raw = pool.get();
  m_poolDic.emplace(name, std::move(pool));
  return raw;
}

void ScenePoolGroup::ReleasePool(ScenePool* pool) {
  if (pool) pool->Release();
}

void ScenePoolGroup::ReleasePool(const std::string& name) {
  auto it = m_poolDic.find(name);
  if (it == m_poolDic.end()) return;
  it->second->Release();
  // Erasing frees the pool, so a pointer from an earlier GetPool dangles from here on; the
  // overload above keeps it valid.
  m_poolDic.erase(it);
}

void ScenePoolGroup::ReleaseAll() {
  for (auto& [name, pool] : m_poolDic) pool->Release();
  m_poolDic.clear();
}

void ScenePoolGroup::Destroy() {
  ReleaseAll();
  if (platform::Node* root = m_root.get()) root->Destroy();
  m_root.Reset();
}
