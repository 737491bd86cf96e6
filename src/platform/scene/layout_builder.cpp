/*
 * Turns declarative specs into live node trees. Each helper returns a NodeSpec that only records a
 * name, style, children and setup callbacks; no Node or component exists until Build walks the
 * spec from the top down. The callbacks capture their values by copy or move, so a spec doesn't
 * depend on the helper's arguments still being alive. Build is const and leaves the spec intact,
 * so building one spec twice gives two separate trees.
 */
#include "platform/scene/layout_builder.h"

namespace platform::ui {

std::unique_ptr<Node> NodeSpec::Build() const {
  auto node = std::make_unique<Node>(name_);
  node->SetStyle(style_);
  // Setups run in the order of the With calls, so a later one may rely on a component that an
  // earlier one added. They run before the children are attached, so a setup can't look up child
  // nodes.
  for (auto& setup : setups_) setup(*node);
  for (auto& child : children_) node->AddChild(child.Build());
  node->SetActive(active_);
  node->SetModal(modal_);
  return node;
}

namespace {
// The column count matters to Grid alone; the other containers pass the default of 1.
NodeSpec Container(std::string name, std::vector<NodeSpec> children, Layout::Kind kind,
                   int columns = 1) {
  NodeSpec spec(std::move(name));
  spec.With([kind, columns](Node& n) { n.AddComponent<Layout>(kind, columns); });
  spec.Children(std::move(children));
  return spec;
}
}  // namespace

// Adds no Layout component, unlike Column or Row.
NodeSpec Group(std::string name, std::vector<NodeSpec> children) {
  NodeSpec spec(std::move(name));
  spec.Children(std::move(children));
  return spec;
}

NodeSpec Panel(std::string name, std::vector<NodeSpec> children) {
  auto spec = Container(std::move(name), std::move(children), Layout::Kind::Vertical);
  spec.Style("panel");
  return spec;
}

NodeSpec Column(std::string name, std::vector<NodeSpec> children) {
  return Container(std::move(name), std::move(children), Layout::Kind::Vertical);
}

NodeSpec Row(std::string name, std::vector<NodeSpec> children) {
  return Container(std::move(name), std::move(children), Layout::Kind::Horizontal);
}

NodeSpec Grid(std::string name, int columns, std::vector<NodeSpec> children) {
  return Container(std::move(name), std::move(children), Layout::Kind::Grid, columns);
}

NodeSpec ScrollList(std::string name, std::vector<NodeSpec> children) {
  return Container(std::move(name), std::move(children), Layout::Kind::Scroll);
}

NodeSpec Label(std::string name, std::string text) {
  NodeSpec spec(std::move(name));
  spec.With([text = std::move(text)](Node& n) { n.AddComponent<Text>(text); });
  return spec;
}

NodeSpec HoldBtn(std::string name, std::string label) {
  NodeSpec spec = Btn(std::move(name), std::move(label));
  // Btn has already queued the setup that adds the Button, so GetComponent finds it here. Queued
  // ahead of that one, this setup would dereference null.
  spec.With([](Node& n) { n.GetComponent<Button>()->SetHold(true); });
  return spec;
}

NodeSpec Btn(std::string name, std::string label) {
  NodeSpec spec(std::move(name));
  spec.Style("button");
  spec.With([](Node& n) { n.AddComponent<Button>(); });
  // The caption is a child node, so changing it later means going through the child "Text", not
  // the Button component.
  spec.Children({Label("Text", std::move(label))});
  return spec;
}

NodeSpec Img(std::string name, Color color) {
  NodeSpec spec(std::move(name));
  spec.With([color](Node& n) { n.AddComponent<Image>(color); });
  return spec;
}

NodeSpec ToggleBox(std::string name, std::string label, bool on) {
  NodeSpec spec(std::move(name));
  spec.Style("toggle");
  spec.With([on](Node& n) { n.AddComponent<Toggle>()->SetIsOnWithoutNotify(on); });
  spec.Children({Label("Text", std::move(label))});
  return spec;
}

NodeSpec SliderBar(std::string name, float min, float max, bool wholeNumbers) {
  NodeSpec spec(std::move(name));
  spec.With([=](Node& n) {
    auto* s = n.AddComponent<Slider>();
    s->SetWholeNumbers(wholeNumbers);
    s->SetRange(min, max);
    // The slider starts at its lower end: a range of 1 to 12 gives 1.
    s->SetValueWithoutNotify(min);
  });
  return spec;
}

NodeSpec Choice(std::string name, std::vector<std::string> options) {
  NodeSpec spec(std::move(name));
  spec.With(
      [options = std::move(options)](Node& n) { n.AddComponent<Dropdown>()->SetOptions(options); });
  return spec;
}

NodeSpec Input(std::string name, std::string placeholder, int characterLimit) {
  NodeSpec spec(std::move(name));
  spec.With([placeholder = std::move(placeholder), characterLimit](Node& n) {
    auto* f = n.AddComponent<InputField>();
    f->SetPlaceholder(placeholder);
    f->SetCharacterLimit(characterLimit);
  });
  return spec;
}

NodeSpec Bar(std::string name) {
  NodeSpec spec(std::move(name));
  spec.With([](Node& n) { n.AddComponent<ProgressBar>(); });
  return spec;
}

// The parent owns the new subtree; the returned pointer is only a borrowed handle, valid while
// that node lives.
Node* BuildUnder(Node& parent, const NodeSpec& spec) {
  return parent.AddChild(spec.Build());
}

}  // namespace platform::ui
