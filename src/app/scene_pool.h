#pragma once
// A named pool of scene objects (widget nodes). `Get` hands out the oldest spare (first in, first
// out), active; `Recycle` takes an object back, inactive, under the pool's own root node. The
// pool keeps at most `m_size` + 1 spares; objects recycled beyond that are destroyed.
//
// The pool root is created on first use under the group's root. Spares destroyed by someone else
// (their branch freed) are skipped, never handed out.
#include <deque>
#include <string>

#include "app/tween/node_ref.h"

class ScenePoolGroup;

class ScenePool {
 public:
  static constexpr int kDefaultSize = 10;

  ScenePool(std::string name, platform::Node* rootParent, ScenePoolGroup* owner = nullptr);

  // The oldest spare, made active; nullptr when the pool is empty (the caller makes a new one).
  platform::Node* Get();
  // Keeps `object` for later (inactive, under the pool root, local placement kept), or destroys
  // it when the pool is full. A missing object, or one already kept, is ignored.
  void Recycle(platform::Node* object);
  // Destroys every spare and the pool root. The pool can be used again afterwards.
  void Release();

  const std::string& name() const { return m_name; }
  size_t SpareCount() const;
  // The pool's root node, created when missing.
  platform::Node* Root();
  ScenePoolGroup* group() const { return m_poolCtrl; }

  int m_size = kDefaultSize;

 private:
  void DropDeadSpares();

  std::string m_name;
  std::deque<tween::NodeRef> spares_;  // oldest first
  tween::NodeRef m_root;
  tween::NodeRef m_rootParent;
  ScenePoolGroup* m_poolCtrl = nullptr;
};
