#pragma once
// The compact form of the canvas that goes to the browser over the event stream.
//
// The page can work out much of what the automation form (web/snapshot.h) spells out, so the
// stream leaves it out: a node's path follows from the names and positions of its ancestors,
// defaults are not written, and a text's plain form is sent only where it differs from the text.
// docs/automation.md lists the keys; web/wire.js turns them back into the automation form.
//
// A node: {"n": name, "s": style, "a": 0 (inactive: nothing else follows), "i": 1 (interactable),
//          "c": [components], "p": [x, y], "z": [sx, sy], "k": [children]}.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "web/snapshot.h"

namespace web {

// Appends the node and everything shown below it.
void AppendWireNode(const platform::Node& node, std::string& out);

// {"rev": rev, "root": <UIRoot>}. `rev` is the revision the page holds once it has this.
std::string WireSnapshot(platform::Scene& scene, uint64_t rev);

// {"from": since, "rev": rev, "patches": [{"at": [...], "node": <node>}, ...]}.
std::string WireDiff(const std::vector<Patch>& patches, uint64_t since, uint64_t rev);

// Writes `text` as a JSON string; broken UTF-8 (texts from damaged saves or tables) becomes
// U+FFFD instead of making the whole message unreadable.
void AppendJsonString(std::string_view text, std::string& out);

}  // namespace web
