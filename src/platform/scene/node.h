#pragma once
// A retained scene graph in place of the phone's UI toolkit: named nodes with an active flag,
// ordered children, local placement, a style hint for the renderer, and components.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace platform {

class Scene;
class Component;

struct Vec2 {
  float x = 0;
  float y = 0;
  bool operator==(const Vec2&) const = default;
};

class Node {
 public:
  explicit Node(std::string name = "Node");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- identity and activity ---
  const std::string& name() const { return name_; }
  void SetName(std::string name);
  bool activeSelf() const { return active_; }
  // Active and every ancestor active: only such nodes are shown and take input.
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // A modal node (a message box, the waiting screen, an ad) takes every input for itself while
  // it is shown: nothing drawn under it can be pressed (see Scene::BlockingModal).
  bool modal() const { return modal_; }
  void SetModal(bool modal);

  // A free-form hint for the renderer ("panel", "cell", "title" ...); no rule reads it.
  const std::string& style() const { return style_; }
  void SetStyle(std::string style);

  // --- placement ---
  Vec2 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec2 p);
  Vec2 localScale() const { return localScale_; }
  void SetLocalScale(Vec2 s);

  // --- hierarchy ---
  Node* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  Node* GetChild(size_t index) const;
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  // Takes ownership and appends (or inserts at `index`). Returns the child.
  Node* AddChild(std::unique_ptr<Node> child, int index = -1);
  Node* CreateChild(std::string name);
  // Moves this node under `newParent` (keeping local placement); nullptr is refused.
  void SetParent(Node* newParent);
  // Takes this node out of its parent and hands ownership to the caller.
  std::unique_ptr<Node> Detach();
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Removes and frees this node (deferred to the end of the frame while the tree is walked).
  void Destroy();
  bool IsAncestorOf(const Node* other) const;

  // --- lookup ---
  // Relative path of names separated by '/'; a segment "Name#k" picks the k-th (0-based) child
  // of that name, a plain "Name" the first one. Returns nullptr when nothing matches.
  Node* Find(std::string_view path) const;
  // First descendant (depth first, self excluded) with this name.
  Node* FindDeep(std::string_view name) const;
  // Stable path from the scene's top, e.g. "UIRoot/UIPlace/Items/UIPlaceItem#3/ActBtn".
  std::string Path() const;
  // This node's own segment of the path ("Name" or "Name#k" among same-named siblings).
  std::string PathSegment() const;

  // --- components ---
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Deep copy of this node, its components (without runtime listeners) and its children.
  std::unique_ptr<Node> Clone() const;

  // --- change tracking for the front-end ---
  Scene* scene() const;
  // Records that something about this node changed; the scene's revision moves on.
  void MarkDirty();
  uint64_t revision() const { return revision_; }

 private:
  friend class Scene;
  Component* AddComponentPtr(std::unique_ptr<Component> c);
  bool TreeLocked() const;
  void RunOrDefer(std::function<void()> op);

  std::string name_;
  std::string style_;
  bool active_ = true;
  bool modal_ = false;
  Vec2 localPosition_{};
  Vec2 localScale_{1, 1};
  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on the scene's top node only
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t revision_ = 0;
};

// Base of everything attached to a node.
class Component {
 public:
  virtual ~Component() = default;
  Node* node() const { return node_; }
  // Short kind name used by snapshots and the automation API ("text", "button", ...).
  virtual std::string_view kind() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;
  // Whether a player could act on this component right now (ignores the node's activity).
  virtual bool interactive() const { return false; }
  // Called once the component sits on its node (also for the copies `Node::Clone` makes), so a
  // widget can bind itself to its node's other components.
  virtual void OnAttached() {}

 protected:
  void Changed() {
    if (node_) node_->MarkDirty();
  }

 private:
  friend class Node;
  Node* node_ = nullptr;
};

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
  return static_cast<T*>(AddComponentPtr(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* Node::GetComponent() const {
  for (auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !active_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto& child : children_) {
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

}  // namespace platform
