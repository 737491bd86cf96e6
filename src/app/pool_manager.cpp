/*
 * Sets up three pool groups under one scene node and tears them down; Init can be called again,
 * since it keeps a root and groups that are still there.
 */
#include "app/pool_manager.h"

#include "platform/log.h"

bool PoolManager::Init() {
  platform::Node* root = m_root.get();
  if (!root) root = platform::AppContext::Current().scene().top().FindDeep("PoolManager");
  if (!root) {
    platform::log::Error("PoolManager: no scene node named \"PoolManager\"; pools are not set up");
    return false;
  }
  m_root = tween::NodeRef::To(root);
  EnsureGroup(modelControler_, "Model");
  EnsureGroup(effectControler_, "Effect");
  EnsureGroup(uiControler_, "UI");
  return true;
}

void PoolManager::EnsureGroup(std::unique_ptr<ScenePoolGroup>& group, const char* name) {
  // A group whose root went away (its branch destroyed) is made anew.
  if (group && group->root()) return;
  group = std::make_unique<ScenePoolGroup>(name, m_root.get());
}

void PoolManager::Release() {
  for (auto* group : {&modelControler_, &effectControler_, &uiControler_}) {
    // The slot is null when Init has not made the group or Release has already run.
    if (*group) (*group)->Destroy();
    group->reset();
  }
}
