/*
 * Resolves paths below a top node and turns failed bindings into reports. The setters run a lookup
 * first, then act on the result or pass a message to one handler shared by all helpers. Lookups
 * start from root(), so the first one on a screen may build its node tree.
 */
#include "app/node_helpers.h"

#include "platform/log.h"

namespace {
NodeHelpers::MissingNodeHandler& Handler() {
  static NodeHelpers::MissingNodeHandler handler;
  return handler;
}
}  // namespace

void NodeHelpers::SetMissingNodeHandler(MissingNodeHandler handler) {
  Handler() = std::move(handler);
}

void NodeHelpers::ReportMissingNode(const std::string& problem) {
  // An empty std::function tests false, so setting nullptr brings back the log line.
  if (auto& handler = Handler()) {
    handler(problem);
  } else {
    platform::log::Warn("{}", problem);
  }
}

std::string NodeHelpers::OwnerName() {
  platform::Node* r = root();
  return r ? r->name() : "?";
}

platform::Node* NodeHelpers::Find(const std::string& path) {
  platform::Node* r = root();
  if (!r) return nullptr;
  // An empty path means the top node itself, which lets a view bind a button on its own node.
  return path.empty() ? r : r->Find(path);
}

platform::Node* NodeHelpers::Need(const std::string& path) {
  platform::Node* n = Find(path);
  if (!n) ReportMissingNode("no node at " + path + " of " + OwnerName());
  return n;
}

platform::Text* NodeHelpers::TextAt(const std::string& path) {
  platform::Node* n = Find(path);
  if (!n) return nullptr;
  // A Text on the node itself wins over one in its children.
  if (auto* t = n->GetComponent<platform::Text>()) return t;
  return n->GetComponentInChildren<platform::Text>(true);
}

platform::Button* NodeHelpers::ButtonAt(const std::string& path) {
  platform::Node* n = Find(path);
  return n ? n->GetComponent<platform::Button>() : nullptr;
}

void NodeHelpers::SetText(const std::string& path, const std::string& text) {
  if (auto* t = TextAt(path)) {
    t->SetText(text);
  } else {
    ReportMissingNode("no text at " + path + " of " + OwnerName());
  }
}

void NodeHelpers::SetShown(const std::string& path, bool shown) {
  if (platform::Node* n = Need(path)) n->SetActive(shown);
}

void NodeHelpers::OnClick(const std::string& path, std::function<void()> fn) {
  if (auto* b = ButtonAt(path)) {
    b->onClick().AddListener(std::move(fn));
  } else {
    ReportMissingNode("no button at " + path + " of " + OwnerName());
  }
}

void NodeView::SetTextAt(platform::Node* node, const std::string& path, const std::string& text) {
  NodeView view(node);
  view.SetText(path, text);
}

platform::Node* NodeView::NeedAt(platform::Node* node, const std::string& path) {
  NodeView view(node);
  return view.Need(path);
}

void NodeView::OnClickAt(platform::Node* node, const std::string& path, std::function<void()> fn) {
  // The view lives only for this call while the button keeps fn, so fn must not rely on the view.
  NodeView view(node);
  view.OnClick(path, std::move(fn));
}
