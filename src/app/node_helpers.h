#pragma once
// The node lookups and bindings every screen and dialog uses, relative to its own top node:
// `Screen`, `BasePanelUI` and `BasePanelV2` share them.
//
// A path that names no node (or no text or button there) is a fault of the screen's code, not
// of the player: it goes to the missing-node handler, which logs a warning in the game and fails
// the test in the unit tests (tests/support/test_main.cpp sets it).
#include <functional>
#include <string>

#include "platform/scene/components.h"
#include "platform/scene/node.h"

class NodeHelpers {
 public:
  virtual ~NodeHelpers() = default;

  // Where a missing node is reported; nullptr restores the default (a logged warning).
  using MissingNodeHandler = std::function<void(const std::string& problem)>;
  static void SetMissingNodeHandler(MissingNodeHandler handler);
  static void ReportMissingNode(const std::string& problem);

  // The top node, built (and wired) on first use.
  virtual platform::Node* root() = 0;

 protected:
  // Lookups relative to the top node; nullptr when missing (no report: callers may ask whether
  // an optional part is there).
  platform::Node* Find(const std::string& path);
  // A part the layout always has: reported as missing when it is not there.
  platform::Node* Need(const std::string& path);
  // The component `C` of a part the layout always has: reported when the node or its `C` is
  // not there.
  template <class C>
  C* Need(const std::string& path) {
    platform::Node* n = Need(path);
    C* c = n ? n->GetComponent<C>() : nullptr;
    if (n && !c) ReportMissingNode("no such component at " + path + " of " + OwnerName());
    return c;
  }
  platform::Text* TextAt(const std::string& path);
  platform::Button* ButtonAt(const std::string& path);
  template <class C>
  C* Get(const std::string& path) {
    platform::Node* n = Find(path);
    return n ? n->GetComponent<C>() : nullptr;
  }
  // Sets the plain or rich text at `path` (a button's label when `path` is a button).
  void SetText(const std::string& path, const std::string& text);
  // Shows or hides the part at `path` (one the layout always has).
  void SetShown(const std::string& path, bool shown);
  // Adds a click handler to the button at `path` ("" for the top node itself).
  void OnClick(const std::string& path, std::function<void()> fn);

 private:
  std::string OwnerName();
};

// The same lookups for a part of a screen that is a clone of a template (a list entry, a pooled
// cell), relative to the clone's own node:
//
//   class UIBuildItem : public NodeView {
//    public:
//     explicit UIBuildItem(platform::Node* node) : NodeView(node) {
//       OnClick("BuildBtn", [this] { OnBuildBtn(); });
//     }
//     void Init(...) { SetText("Head/Name", buildingData->name); }
//   };
class NodeView : public NodeHelpers {
 public:
  explicit NodeView(platform::Node* node) : node_(node) {}
  platform::Node* root() override { return node_; }
  platform::Node* node() const { return node_; }

  // The same for code that holds a node but no view of it (a shared part of several screens).
  static void SetTextAt(platform::Node* node, const std::string& path, const std::string& text);
  static void OnClickAt(platform::Node* node, const std::string& path, std::function<void()> fn);
  static platform::Node* NeedAt(platform::Node* node, const std::string& path);

 private:
  platform::Node* node_;
};
