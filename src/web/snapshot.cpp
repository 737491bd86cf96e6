/*
 * Describes the UI tree as JSON and lists which of its nodes changed after a given revision.
 * FullSnapshot and NodeJson both go through Describe, which recurses over the children and calls
 * ComponentJson for each component. DiffSince goes through Walk, which returns index paths and
 * node pointers and builds no JSON. Describe writes children in their tree order, inactive ones
 * included, so the indexes Walk records also fit the "children" arrays.
 */
#include "web/snapshot.h"

#include <cmath>
#include <unordered_map>

namespace web {
namespace {

using nlohmann::json;

// Numbers that JSON can carry: NaN and infinities would make the document unreadable.
double Finite(double v) {
  return std::isfinite(v) ? v : 0.0;
}

// Path segments of a node's children, computed in one pass ("Name" or "Name#k").
std::vector<std::string> ChildSegments(const platform::Node& node) {
  std::unordered_map<std::string_view, int> total;
  for (auto& c : node.children()) ++total[c->name()];
  std::unordered_map<std::string_view, int> seen;
  std::vector<std::string> out;
  out.reserve(node.childCount());
  for (auto& c : node.children()) {
    int index = seen[c->name()]++;
    if (total[c->name()] <= 1) {
      out.push_back(c->name());
    } else {
      out.push_back(c->name() + "#" + std::to_string(index));
    }
  }
  return out;
}

void Describe(const platform::Node& node, const std::string& path, bool shownAbove,
              const SnapshotOptions& options, json& out) {
  out["name"] = node.name();
  out["path"] = path;
  if (!node.style().empty()) out["style"] = node.style();
  out["active"] = node.activeSelf();
  if (node.modal()) out["modal"] = true;
  bool shown = shownAbove && node.activeSelf();
  // Unless inactive nodes are asked for, such a node ends here as a stub without components or
  // children. Walk relies on this when it skips changes inside inactive nodes.
  if (!node.activeSelf() && !options.includeInactive) return;

  bool interactive = false;
  json components = json::array();
  for (auto& c : node.components()) {
    components.push_back(ComponentJson(*c));
    interactive = interactive || c->interactive();
  }
  // True only when the node and all its ancestors are active and some component is interactive.
  // The "interactable" inside a component is that component's own setting and ignores visibility.
  out["interactable"] = shown && interactive;
  if (!components.empty()) out["components"] = std::move(components);
  auto pos = node.localPosition();
  // A position of (0, 0) and a scale of (1, 1) are left out, so a reader must take those values
  // when the member is absent.
  if (pos.x != 0 || pos.y != 0) out["position"] = {Finite(pos.x), Finite(pos.y)};
  auto scale = node.localScale();
  if (scale.x != 1 || scale.y != 1) out["scale"] = {Finite(scale.x), Finite(scale.y)};

  if (node.childCount() > 0) {
    json children = json::array();
    auto segments = ChildSegments(node);
    for (size_t i = 0; i < node.childCount(); ++i) {
      json child = json::object();
      Describe(*node.GetChild(i), path + "/" + segments[i], shown, options, child);
      children.push_back(std::move(child));
    }
    out["children"] = std::move(children);
  }
}

// A node without a parent counts as shown from above. This lets NodeJson start in the middle of
// the tree and still get "interactable" right.
bool AncestorsShown(const platform::Node& node) {
  return !node.parent() || node.parent()->activeInHierarchy();
}

void Walk(const platform::Node& node, uint64_t since, std::vector<int>& at,
          std::vector<Patch>& out) {
  // A changed node is reported whole, so there is no descent into it: its description already
  // covers its children. A change to the root gives a single patch with an empty path.
  if (node.revision() > since) {
    out.push_back(Patch{at, &node});
    return;
  }
  // An inactive node is a stub on the other side: what changes inside it does not show until it
  // is activated, which stamps the node itself.
  if (!node.activeSelf() || node.subtreeRevision() <= since) return;
  const auto& children = node.children();
  for (size_t i = 0; i < children.size(); ++i) {
    // The shared vector holds the child indexes from the root to the current node, and each patch
    // copies it. The first child of the third child is {2, 0}. Every push needs its pop, or later
    // siblings would get wrong paths.
    at.push_back(static_cast<int>(i));
    Walk(*children[i], since, at, out);
    at.pop_back();
  }
}

}  // namespace

// The first cast that succeeds decides the members, so a type derived from another in this chain
// must be tested before it. A component matching none of them yields just its "kind".
json ComponentJson(const platform::Component& component) {
  json j = json::object();
  j["kind"] = std::string(component.kind());
  if (auto* t = dynamic_cast<const platform::Text*>(&component)) {
    j["text"] = t->text();
    j["plain"] = t->PlainText();
    j["color"] = t->color().ToHex();
    j["size"] = t->fontSize();
    j["bold"] = t->bold();
  } else if (auto* i = dynamic_cast<const platform::Image*>(&component)) {
    j["color"] = i->color().ToHex();
    j["fill"] = Finite(i->fillAmount());
    if (!i->sprite().empty()) j["sprite"] = i->sprite();
  } else if (auto* b = dynamic_cast<const platform::Button*>(&component)) {
    j["interactable"] = b->interactable();
    // Press-and-hold buttons want pointer down and up as well as taps.
    if (b->hold()) j["hold"] = true;
  } else if (auto* tg = dynamic_cast<const platform::Toggle*>(&component)) {
    j["isOn"] = tg->isOn();
    j["interactable"] = tg->interactable();
  } else if (auto* s = dynamic_cast<const platform::Slider*>(&component)) {
    j["min"] = Finite(s->minValue());
    j["max"] = Finite(s->maxValue());
    j["value"] = Finite(s->value());
    j["wholeNumbers"] = s->wholeNumbers();
    j["interactable"] = s->interactable();
  } else if (auto* d = dynamic_cast<const platform::Dropdown*>(&component)) {
    j["options"] = d->options();
    j["value"] = d->value();
    j["interactable"] = d->interactable();
  } else if (auto* f = dynamic_cast<const platform::InputField*>(&component)) {
    j["text"] = f->text();
    j["placeholder"] = f->placeholder();
    j["characterLimit"] = f->characterLimit();
    j["interactable"] = f->interactable();
  } else if (auto* p = dynamic_cast<const platform::ProgressBar*>(&component)) {
    j["value"] = Finite(p->value());
  } else if (auto* l = dynamic_cast<const platform::Layout*>(&component)) {
    j["layout"] = std::string(platform::Layout::KindName(l->layoutKind()));
    j["columns"] = l->columns();
  }
  return j;
}

// Applies the same rule as "interactable" in Describe. A modal panel covering the node is not
// considered.
bool IsInteractable(const platform::Node& node) {
  if (!node.activeInHierarchy()) return false;
  for (auto& c : node.components()) {
    if (c->interactive()) return true;
  }
  return false;
}

json NodeJson(const platform::Node& node, const SnapshotOptions& options) {
  json j = json::object();
  Describe(node, node.Path(), AncestorsShown(node), options, j);
  return j;
}

json FullSnapshot(platform::Scene& scene, const SnapshotOptions& options) {
  platform::Scene::WalkGuard guard(scene);
  json j = json::object();
  // Given to DiffSince as `since`, this revision leaves only the nodes stamped after this
  // snapshot.
  j["rev"] = scene.revision();
  j["root"] = NodeJson(scene.uiRoot(), options);
  // What takes every input now (nothing drawn under it can be pressed).
  platform::Node* modal = scene.TopModal();
  // Written as null when no modal is open, so the member is present either way.
  j["modal"] = modal ? nlohmann::json(modal->Path()) : nlohmann::json(nullptr);
  return j;
}

// The patches point at live nodes and do not own them, so use them before the tree changes.
std::vector<Patch> DiffSince(platform::Scene& scene, uint64_t since) {
  platform::Scene::WalkGuard guard(scene);
  std::vector<Patch> out;
  std::vector<int> at;
  Walk(scene.uiRoot(), since, at, out);
  return out;
}

}  // namespace web
