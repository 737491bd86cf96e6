#pragma once
// The scene: a top node holding the canvas "UIRoot" (what the player sees) and holder nodes for
// objects that are not drawn, a revision counter for change tracking, and a walk guard.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/node.h"

namespace platform {

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The invisible top of the tree; its children's paths start the scene's paths.
  Node& top() { return *top_; }
  // The canvas everything visible hangs under.
  Node& uiRoot() { return *uiRoot_; }
  // Holder for objects that exist but are never drawn (singleton holders, pool roots).
  Node& hidden() { return *hidden_; }

  // --- modal panels -------------------------------------------------------------------------
  // The topmost shown modal node of the canvas (the last one in drawing order), or nullptr.
  Node* TopModal() const;
  // The modal node that keeps `node` from taking input: the topmost shown modal when `node` is
  // drawn under it (neither inside it nor drawn after it). nullptr when `node` may take input.
  Node* BlockingModal(const Node& node) const;

  // Looks a node up by its full path from the top ("UIRoot/UIBag/...").
  Node* Find(std::string_view path) const;

  // Moves on with every change anywhere in the tree.
  uint64_t revision() const { return revision_; }
  uint64_t Touch() { return ++revision_; }

  // While a walk is under way (the renderer serialising, input being resolved) structural
  // changes are queued and applied by `EndWalk` of the outermost walk.
  void BeginWalk() { ++walkDepth_; }
  void EndWalk();
  bool walking() const { return walkDepth_ > 0; }
  void Defer(std::function<void()> op) { deferred_.push_back(std::move(op)); }

  // RAII form of BeginWalk/EndWalk.
  class WalkGuard {
   public:
    explicit WalkGuard(Scene& s) : scene_(s) { scene_.BeginWalk(); }
    ~WalkGuard() { scene_.EndWalk(); }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

   private:
    Scene& scene_;
  };

 private:
  std::unique_ptr<Node> top_;
  Node* uiRoot_ = nullptr;
  Node* hidden_ = nullptr;
  uint64_t revision_ = 0;
  int walkDepth_ = 0;
  std::vector<std::function<void()>> deferred_;
};

}  // namespace platform
