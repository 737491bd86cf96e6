#pragma once
// The compact form of the canvas that goes to the browser over the event stream.
//
// The page can work out much of what the automation form (web/snapshot.h) spells out, so the
// stream leaves it out: a node's path follows from the names and positions of its ancestors,
// defaults are not written, and a text's plain form is not sent (the page strips the tags).
// docs/automation.md lists the keys; web/wire.js turns them back into the automation form.
//
// A node: {"n": name, "s": style, "a": 0 (inactive: nothing else follows), "t"/"tc"/"tz"/"tb"
//          (a first text component: text, colour, size, bold), "c": [other components],
//          "p": [x, y], "z": [sx, sy], "k": [children]}. Whether a node is interactable follows
//          from its components (a component of another kind that takes input says "x": 1) and
//          from its ancestors being shown.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "web/snapshot.h"

namespace web {

// Appends the node and everything shown below it. The page takes the node's ancestors to be
// shown: true of UIRoot and of every node a diff replaces.
void AppendWireNode(const platform::Node& node, std::string& out);

// {"rev": rev, "root": <UIRoot>}. `rev` is the revision the page holds once it has this.
std::string WireSnapshot(platform::Scene& scene, uint64_t rev);

// {"from": since, "rev": rev, "patches": [{"at": [...], "node": <node>}, ...]}.
std::string WireDiff(const std::vector<Patch>& patches, uint64_t since, uint64_t rev);

// Writes `text` as a JSON string; broken UTF-8 (texts from damaged saves or tables) becomes
// U+FFFD instead of making the whole message unreadable.
void AppendJsonString(std::string_view text, std::string& out);

}  // namespace web
