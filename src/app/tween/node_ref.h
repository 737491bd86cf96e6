#pragma once
// A reference to a scene node that knows when the node is gone.
//
// Tweens, widgets and pools keep pointers to nodes that other code may destroy at any time (a
// pooled cell freed, a screen rebuilt). `NodeRef::To(node)` attaches a small `NodeLife` marker to
// the node; the marker is freed with the node and flips a shared flag, so `get()` answers nullptr
// from then on instead of leaving a dangling pointer.
#include <memory>
#include <string_view>

#include "platform/scene/node.h"

namespace tween {

// Marker component: lives and dies with its node. Nothing reads it but `NodeRef`.
class NodeLife : public platform::Component {
 public:
  NodeLife() : alive_(std::make_shared<bool>(true)) {}
  ~NodeLife() override { *alive_ = false; }
  NodeLife(const NodeLife&) = delete;
  NodeLife& operator=(const NodeLife&) = delete;

  std::string_view kind() const override { return "nodeLife"; }
  // A copy belongs to another node, so it gets a flag of its own.
  std::unique_ptr<platform::Component> Clone() const override {
    return std::make_unique<NodeLife>();
  }
  const std::shared_ptr<bool>& flag() const { return alive_; }

 private:
  std::shared_ptr<bool> alive_;
};

class NodeRef {
 public:
  NodeRef() = default;
  // Watches `node` (attaching its marker the first time); a null node gives an empty reference.
  static NodeRef To(platform::Node* node) {
    NodeRef ref;
    if (!node) return ref;
    auto* life = node->GetComponent<NodeLife>();
    if (!life) life = node->AddComponent<NodeLife>();
    ref.node_ = node;
    ref.alive_ = life->flag();
    return ref;
  }

  // The node while it exists, nullptr once it was freed (or for an empty reference).
  platform::Node* get() const { return alive_ && *alive_ ? node_ : nullptr; }
  platform::Node* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Same node, whether or not it still exists (for finding an entry in a list).
  bool Refers(const platform::Node* node) const { return node && node_ == node && get(); }
  void Reset() {
    node_ = nullptr;
    alive_.reset();
  }

 private:
  platform::Node* node_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace tween
