#pragma once
// One recipe entry of the workshop list: name, cost for one piece, description. Pressing it
// opens the production dialog when the cost can be paid, else tells what is missing.
#include <string>

#include "app/node_helpers.h"
#include "platform/scene/layout_builder.h"

class StudioItem : public NodeView {
 public:
  // The entry's node tree (the pooled template).
  static platform::ui::NodeSpec Template();

  // Wraps an entry node built from `Template` and wires its press.
  explicit StudioItem(platform::Node* node);

  void Init(const std::string& id, int mode);
  void OnPress();

  int studioType = 0;
  std::string id;
  bool conform = false;
  std::string notConformTip;
};
