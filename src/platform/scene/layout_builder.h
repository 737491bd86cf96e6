#pragma once
// Screens declare their node tree once, as data, with these helpers:
//
//   using namespace platform::ui;
//   auto tree = Build(Panel("UIBed", {
//       Label("Title", "").Style("title"),
//       Row("Buttons", {Btn("OkBtn", "OK"), Btn("BackBtn", "Back")}),
//       Slider("HourSlider", 1, 12, true),
//   }));
//
// The screen class then finds nodes by name and binds its handlers; no rule code places or
// styles anything.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/components.h"

namespace platform::ui {

class NodeSpec {
 public:
  explicit NodeSpec(std::string name) : name_(std::move(name)) {}
  NodeSpec& Style(std::string style) {
    style_ = std::move(style);
    return *this;
  }
  NodeSpec& Inactive() {
    active_ = false;
    return *this;
  }
  // The built node is modal: while shown, nothing under it takes input.
  NodeSpec& Modal() {
    modal_ = true;
    return *this;
  }
  NodeSpec& Children(std::vector<NodeSpec> children) {
    for (auto& c : children) children_.push_back(std::move(c));
    return *this;
  }
  // Any further setting of the built node (components, values).
  NodeSpec& With(std::function<void(Node&)> fn) {
    setups_.push_back(std::move(fn));
    return *this;
  }
  std::unique_ptr<Node> Build() const;

 private:
  std::string name_;
  std::string style_;
  bool active_ = true;
  bool modal_ = false;
  std::vector<std::function<void(Node&)>> setups_;
  std::vector<NodeSpec> children_;
};

// A plain container.
NodeSpec Group(std::string name, std::vector<NodeSpec> children = {});
// A screen's top node: a container styled as a panel.
NodeSpec Panel(std::string name, std::vector<NodeSpec> children = {});
NodeSpec Column(std::string name, std::vector<NodeSpec> children = {});
NodeSpec Row(std::string name, std::vector<NodeSpec> children = {});
NodeSpec Grid(std::string name, int columns, std::vector<NodeSpec> children = {});
NodeSpec ScrollList(std::string name, std::vector<NodeSpec> children = {});
NodeSpec Label(std::string name, std::string text = "");
// A button with a child "Text" holding its label.
NodeSpec Btn(std::string name, std::string label = "");
// A button of the "hold" kind: taps as usual, and the front-end reports press and release so a
// screen can repeat its action while the button is held.
NodeSpec HoldBtn(std::string name, std::string label = "");
NodeSpec Img(std::string name, Color color = Color{});
NodeSpec ToggleBox(std::string name, std::string label = "", bool on = false);
NodeSpec SliderBar(std::string name, float min, float max, bool wholeNumbers);
NodeSpec Choice(std::string name, std::vector<std::string> options = {});
NodeSpec Input(std::string name, std::string placeholder = "", int characterLimit = 0);
NodeSpec Bar(std::string name);

inline std::unique_ptr<Node> Build(const NodeSpec& spec) {
  return spec.Build();
}
// Builds the tree and appends it under `parent`; returns the new node.
Node* BuildUnder(Node& parent, const NodeSpec& spec);

}  // namespace platform::ui
