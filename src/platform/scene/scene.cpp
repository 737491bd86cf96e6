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

namespace {
// Depth first in drawing order (a later child is drawn over an earlier one and its subtree).
void FindLastModal(Node& node, Node*& found) {
  if (!node.activeSelf()) return;
  if (node.modal()) found = &node;
  for (auto& child : node.children()) FindLastModal(*child, found);
}

std::vector<const Node*> Chain(const Node& node) {
  std::vector<const Node*> chain;
  for (const Node* n = &node; n; n = n->parent()) chain.push_back(n);
  return {chain.rbegin(), chain.rend()};
}
}  // namespace

Node* Scene::TopModal() const {
  Node* found = nullptr;
  FindLastModal(*uiRoot_, found);
  return found;
}

Node* Scene::BlockingModal(const Node& node) const {
  Node* modal = TopModal();
  if (!modal || modal == &node || modal->IsAncestorOf(&node)) return nullptr;
  // Where the two chains from the top part, the later sibling is drawn on top. A node that holds
  // the modal one (the canvas, a screen with a modal part) is drawn under it.
  auto a = Chain(node);
  auto b = Chain(*modal);
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  if (i == a.size()) return modal;              // `node` holds the modal node
  if (i == 0 || i == b.size()) return nullptr;  // different trees (cannot happen) or inside
  bool drawnAfter = a[i]->GetSiblingIndex() > b[i]->GetSiblingIndex();
  return drawnAfter ? nullptr : modal;
}

Node* Scene::Find(std::string_view path) const {
  return top_->Find(path);
}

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
