#pragma once
// Test helpers for screens: find a node by path, press it, read it. Failures name the path.
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/components.h"
#include "platform/scene/scene.h"

namespace probe {

// The node at `path` below `root` (a full scene path when `root` is the scene top).
inline platform::Node* Find(platform::Node& root, const std::string& path) {
  return root.Find(path);
}

// Presses the button at `path`; fails the test when it is missing, hidden, not interactable or
// under a shown modal panel (as a player's tap would).
inline ::testing::AssertionResult Press(platform::Node& root, const std::string& path) {
  platform::Node* n = root.Find(path);
  if (!n) return ::testing::AssertionFailure() << "no node at " << path;
  auto* b = n->GetComponent<platform::Button>();
  if (!b) return ::testing::AssertionFailure() << "no button at " << path;
  if (!n->activeInHierarchy()) return ::testing::AssertionFailure() << path << " is not shown";
  if (!b->interactable()) return ::testing::AssertionFailure() << path << " is not interactable";
  if (platform::Scene* scene = n->scene()) {
    if (platform::Node* modal = scene->BlockingModal(*n)) {
      return ::testing::AssertionFailure() << path << " is under the modal panel " << modal->Path();
    }
  }
  b->Press();
  return ::testing::AssertionSuccess();
}

// The plain text at `path`, or of the first Text below it (a button's label); "<missing>" else.
inline std::string TextOf(platform::Node& root, const std::string& path) {
  platform::Node* n = root.Find(path);
  if (!n) return "<missing " + path + ">";
  auto* t = n->GetComponent<platform::Text>();
  if (!t) t = n->GetComponentInChildren<platform::Text>(true);
  return t ? t->PlainText() : "<no text at " + path + ">";
}

inline bool IsShown(platform::Node& root, const std::string& path) {
  platform::Node* n = root.Find(path);
  return n && n->activeInHierarchy();
}

}  // namespace probe
