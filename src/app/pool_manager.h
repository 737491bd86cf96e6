#pragma once
// The three groups of scene pools: models, effects and UI widgets. `Init` hangs them under the
// scene node named "PoolManager", which the scene must provide.
#include <memory>

#include "app/scene_pool_group.h"
#include "app/singleton.h"

class PoolManager : public Singleton<PoolManager> {
 public:
  // Finds the node "PoolManager" and makes the groups "Model", "Effect" and "UI" under it, each
  // only when not there yet. Without that node it logs an error and does nothing. Returns whether
  // the groups exist afterwards.
  bool Init();
  // Destroys the three groups (their pools and nodes) and forgets them.
  void Release();

  ScenePoolGroup* ModelControler() const { return modelControler_.get(); }
  ScenePoolGroup* EffectControler() const { return effectControler_.get(); }
  ScenePoolGroup* UIControler() const { return uiControler_.get(); }
  platform::Node* root() const { return m_root.get(); }

 private:
  void EnsureGroup(std::unique_ptr<ScenePoolGroup>& group, const char* name);

  tween::NodeRef m_root;
  std::unique_ptr<ScenePoolGroup> modelControler_;
  std::unique_ptr<ScenePoolGroup> effectControler_;
  std::unique_ptr<ScenePoolGroup> uiControler_;
};
