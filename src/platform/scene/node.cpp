/*
 * Keeps the node tree: parents own their children through unique_ptr, and children point back with
 * a raw parent pointer. A change climbs to the top node to find the scene and takes a fresh
 * revision from it, which does nothing for a tree outside a scene. Adding, moving, reordering and
 * destroying wait in the scene's queue while it is being walked, so that child lists stay stable
 * under the walker. Detach acts at once, and the deferred operations build on it. Path and Find
 * use the same "Name#k" scheme.
 */
#include "platform/scene/node.h"

#include <algorithm>
#include <charconv>

#include "platform/log.h"
#include "platform/scene/scene.h"

namespace platform {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() = default;

void Node::SetName(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  MarkDirty();
}

bool Node::activeInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->active_) return false;
  }
  return true;
}

void Node::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  MarkDirty();
}

void Node::SetModal(bool modal) {
  if (modal == modal_) return;
  modal_ = modal;
  MarkDirty();
}

void Node::SetStyle(std::string style) {
  if (style == style_) return;
  style_ = std::move(style);
  MarkDirty();
}

void Node::SetLocalPosition(Vec2 p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  MarkDirty();
}

void Node::SetLocalScale(Vec2 s) {
  if (s == localScale_) return;
  localScale_ = s;
  MarkDirty();
}

Node* Node::GetChild(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

bool Node::TreeLocked() const {
  Scene* s = scene();
  return s && s->walking();
}

// A postponed operation runs from Scene::EndWalk, when the tree may look different, so the
// callers' lambdas test parent_ again.
void Node::RunOrDefer(std::function<void()> op) {
  Scene* s = scene();
  if (s && s->walking()) {
    s->Defer(std::move(op));
  } else {
    op();
  }
}

Node* Node::AddChild(std::unique_ptr<Node> child, int index) {
  if (!child) return nullptr;
  Node* raw = child.get();
  if (TreeLocked()) {
    // Hold the child until the walk is over; the caller may already configure it.
    auto holder = std::make_shared<std::unique_ptr<Node>>(std::move(child));
    // std::function needs a copyable callable, hence the shared holder around the move-only
    // pointer. If the queue is dropped unrun, the holder frees the child. The index is applied to
    // the children present when the walk ends.
    scene()->Defer([this, holder, index] { AddChild(std::move(*holder), index); });
    return raw;
  }
  raw->parent_ = this;
  // With three children, index 1 inserts before the second, while -1 or 3 appends.
  if (index < 0 || static_cast<size_t>(index) >= children_.size()) {
    children_.push_back(std::move(child));
  } else {
    children_.insert(children_.begin() + index, std::move(child));
  }
  // The stamp goes on the parent whose list changed; the child keeps its own revision.
  MarkDirty();
  return raw;
}

Node* Node::CreateChild(std::string name) {
  return AddChild(std::make_unique<Node>(std::move(name)));
}

std::unique_ptr<Node> Node::Detach() {
  if (!parent_) return nullptr;
  Node* p = parent_;
  auto it = std::find_if(p->children_.begin(), p->children_.end(),
                         [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
  if (it == p->children_.end()) return nullptr;
  // Ownership must leave the slot before the erase, or erasing would free this node while its
  // method is still running.
  std::unique_ptr<Node> self = std::move(*it);
  p->children_.erase(it);
  p->MarkDirty();
  parent_ = nullptr;
  return self;
}

void Node::SetParent(Node* newParent) {
  // Moving a node under itself or a descendant would make a cycle that owns itself and is cut off
  // from the scene.
  if (!newParent || newParent == parent_ || newParent == this || IsAncestorOf(newParent)) return;
  RunOrDefer([this, newParent] {
    if (!parent_) return;  // a detached node belongs to whoever holds it
    auto self = Detach();
    newParent->AddChild(std::move(self));
  });
}

int Node::GetSiblingIndex() const {
  if (!parent_) return 0;
  for (size_t i = 0; i < parent_->children_.size(); ++i) {
    if (parent_->children_[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  RunOrDefer([this, index] {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    int current = GetSiblingIndex();
    // The target is the final position. Moving A to 2 in A B C D first leaves B C D, then inserts
    // at 2 to give B C A D.
    int target = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (current == target) return;
    auto self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + target, std::move(self));
    parent_->MarkDirty();
  });
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

void Node::Destroy() {
  if (!parent_) return;
  // Outside a walk the node is already freed when this call returns, so pointers to it are dead.
  // During a walk it stays in the tree until the outermost walk ends.
  RunOrDefer([this] {
    // Detach and let the returned owner free the node.
    auto self = Detach();
  });
}

bool Node::IsAncestorOf(const Node* other) const {
  for (const Node* n = other ? other->parent_ : nullptr; n; n = n->parent_) {
    if (n == this) return true;
  }
  return false;
}

namespace {
// Splits "Name#3" into ("Name", 3); a plain name is index -1.
std::pair<std::string_view, int> SplitSegment(std::string_view segment) {
  // The last '#' counts, so "A#1#2" means the third child named "A#1". A suffix that isn't wholly
  // a non-negative int, as in "Row#3x" or "Row#", leaves the segment a plain name.
  auto hash = segment.rfind('#');
  if (hash == std::string_view::npos || hash + 1 >= segment.size()) return {segment, -1};
  int k = 0;
  auto digits = segment.substr(hash + 1);
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
  if (ec != std::errc() || ptr != digits.data() + digits.size() || k < 0) return {segment, -1};
  return {segment.substr(0, hash), k};
}
}  // namespace

// An empty path gives this node itself, and inactive nodes are found too.
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty() && current) {
    auto slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty segments are skipped, so "/A//B" finds the same node as "A/B".
    if (segment.empty()) continue;
    auto [name, wanted] = SplitSegment(segment);
    const Node* next = nullptr;
    int seen = 0;
    for (auto& child : current->children_) {
      if (child->name_ == name) {
        // Among children Row, Btn, Row, "Row#1" passes the first Row with seen at 0 and takes the
        // third child.
        if (wanted < 0 || seen == wanted) {
          next = child.get();
          break;
        }
        ++seen;
      }
    }
    // A node whose own name holds '#' is still found by its full name.
    if (!next && wanted >= 0) {
      for (auto& child : current->children_) {
        if (child->name_ == segment) {
          next = child.get();
          break;
        }
      }
    }
    current = next;
  }
  return const_cast<Node*>(current);
}

Node* Node::FindDeep(std::string_view name) const {
  for (auto& child : children_) {
    if (child->name_ == name) return child.get();
    // A child's whole subtree is searched before its next sibling, so a deep match under the first
    // child wins over a direct second child.
    if (Node* n = child->FindDeep(name)) return n;
  }
  return nullptr;
}

std::string Node::PathSegment() const {
  if (!parent_) return name_;
  int sameBefore = 0;
  int sameTotal = 0;
  bool passed = false;
  for (auto& sibling : parent_->children_) {
    // This is set before the name test so that the node doesn't count itself: the middle of three
    // "Item" siblings gets "Item#1". Adding or removing a namesake can change the segment.
    if (sibling.get() == this) passed = true;
    if (sibling->name_ != name_) continue;
    ++sameTotal;
    if (!passed) ++sameBefore;
  }
  if (sameTotal <= 1) return name_;
  return name_ + "#" + std::to_string(sameBefore);
}

std::string Node::Path() const {
  std::vector<const Node*> chain;
  // The top node is left out, so the result can be passed to Find on the top; the top's own path
  // is empty.
  for (const Node* n = this; n && n->parent_; n = n->parent_) chain.push_back(n);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->PathSegment();
  }
  return path;
}

Component* Node::AddComponentPtr(std::unique_ptr<Component> c) {
  c->node_ = this;
  components_.push_back(std::move(c));
  MarkDirty();
  // The pointer is taken before OnAttached, since that hook may add further components and back()
  // would then be another one.
  Component* added = components_.back().get();
  added->OnAttached();
  return added;
}

std::unique_ptr<Node> Node::Clone() const {
  auto copy = std::make_unique<Node>(name_);
  copy->style_ = style_;
  copy->active_ = active_;
  copy->modal_ = modal_;
  copy->localPosition_ = localPosition_;
  copy->localScale_ = localScale_;
  // Components are copied before children, so OnAttached on a copy sees the components ahead of it
  // but no child nodes yet.
  for (auto& c : components_) copy->AddComponentPtr(c->Clone());
  for (auto& child : children_) {
    auto childCopy = child->Clone();
    // Linking by hand is enough here, as the copy has no scene to notify or wait for.
    childCopy->parent_ = copy.get();
    copy->children_.push_back(std::move(childCopy));
  }
  return copy;
}

// Only the top node stores the scene, so moving a subtree needs no update below it, at the cost of
// a climb per lookup.
Scene* Node::scene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n->scene_;
}

void Node::MarkDirty() {
  if (Scene* s = scene()) {
    revision_ = s->Touch();
  }
  // A node outside any scene keeps its stamp: joining a scene stamps the parent it joins, and a
  // private counter here would compare wrongly with the scene's revisions.
}

}  // namespace platform
