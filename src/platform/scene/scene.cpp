#include "platform/scene/scene.h"

namespace platform {

Scene::Scene() : top_(std::make_unique<Node>("")) {
  top_->scene_ = this;
  uiRoot_ = top_->CreateChild("UIRoot");
  hidden_ = top_->CreateChild("Hidden");
  hidden_->SetActive(false);
}

Scene::~Scene() {
  deferred_.clear();
  walkDepth_ = 0;
  // Children are freed before the top forgets its scene, so nothing marks a dead scene dirty.
  while (top_->childCount() > 0) top_->children_.pop_back();
  top_->scene_ = nullptr;
}

Node* Scene::Find(std::string_view path) const { return top_->Find(path); }

void Scene::EndWalk() {
  if (walkDepth_ > 0) --walkDepth_;
  if (walkDepth_ > 0) return;
  // Operations may queue more operations; run until none are left.
  while (!deferred_.empty()) {
    auto ops = std::move(deferred_);
    deferred_.clear();
    for (auto& op : ops) op();
  }
}

}  // namespace platform
