#pragma once
// A named group of scene pools with a root node of its own ("Model", "Effect", "UI" under the
// pool manager). Pools are made on first request and hang under the group's root.
#include <map>
#include <memory>
#include <string>

#include "app/scene_pool.h"

class ScenePoolGroup {
 public:
  // Makes the group's root, named after the group, under `parent` at local position 0.
  ScenePoolGroup(std::string name, platform::Node* parent);
  ~ScenePoolGroup();
  ScenePoolGroup(const ScenePoolGroup&) = delete;
  ScenePoolGroup& operator=(const ScenePoolGroup&) = delete;

  // The pool of that name, made when new; nullptr for an empty name.
  ScenePool* GetPool(const std::string& name);
  // Releases the pool (it stays in the group and can be used again).
  void ReleasePool(ScenePool* pool);
  // Releases the named pool and removes it from the group.
  void ReleasePool(const std::string& name);
  // Releases every pool and forgets them.
  void ReleaseAll();
  // ReleaseAll, then destroys the group's root.
  void Destroy();

  const std::string& name() const { return m_name; }
  platform::Node* root() const { return m_root.get(); }
  size_t PoolCount() const { return m_poolDic.size(); }

 private:
  std::string m_name;
  tween::NodeRef m_root;
  std::map<std::string, std::unique_ptr<ScenePool>> m_poolDic;
};
