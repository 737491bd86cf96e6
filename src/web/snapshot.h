#pragma once
// Serialises the visible canvas (the "UIRoot" subtree) for the browser and the automation API.
//
// A node becomes {"name", "path", "style", "active", "interactable", "components", "children"},
// plus "modal": true on a modal node (while it is shown, nothing drawn under it takes input).
// Inactive nodes are sent as stubs (name, path, style, active:false) without their contents: the
// renderer never draws them, and leaving them out keeps a screen with pooled widgets small.
//
// Diffs rely on the scene's change tracking: every change stamps the node with the scene revision,
// and every structural change stamps the parent. A diff lists the topmost nodes changed since a
// revision, each replaced whole and addressed by child indices from UIRoot. Ancestors of a
// replaced node did not change, so their child lists (and the indices) are the same on both ends.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/components.h"
#include "platform/scene/scene.h"

namespace web {

struct SnapshotOptions {
  // Also describe the contents of inactive nodes (the automation API asks for it when debugging).
  bool includeInactive = false;
};

// One component as JSON: {"kind": "text", "text": rich, "plain": ..., "color": ..., ...}.
nlohmann::json ComponentJson(const platform::Component& component);

// Whether a player could act on the node now: shown, and carrying an interactive component.
bool IsInteractable(const platform::Node& node);

// The node and everything below it (stubs for inactive nodes unless asked otherwise).
nlohmann::json NodeJson(const platform::Node& node, const SnapshotOptions& options = {});

// {"rev": R, "root": <UIRoot>, "modal": path of the topmost shown modal node or null}.
nlohmann::json FullSnapshot(platform::Scene& scene, const SnapshotOptions& options = {});

struct Patch {
  std::vector<int> at;  // child indices from UIRoot; empty = UIRoot itself
  nlohmann::json node;
};

// The topmost shown-or-stub nodes of the canvas changed after revision `since`.
std::vector<Patch> DiffSince(platform::Scene& scene, uint64_t since);

// {"from": since, "rev": R, "patches": [{"at": [...], "node": {...}}, ...]}.
nlohmann::json DiffJson(const std::vector<Patch>& patches, uint64_t since, uint64_t rev);

}  // namespace web
