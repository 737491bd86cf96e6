#pragma once
// One entry of the farm's or the brewery's list: a kind of batch with its inputs, growth time and
// harvest, and the button that starts it.
#include <string>

#include "app/node_helpers.h"
#include "platform/scene/layout_builder.h"

class UIWaitMakeItem : public NodeView {
 public:
  static platform::ui::NodeSpec Template();
  explicit UIWaitMakeItem(platform::Node* node);

  void Init(const std::string& buildingId, int kindId);
  // The start button.
  void SetItem();

  std::string buildingId;
  int kindId = 0;
  bool conform = false;
  std::string notConformTip;
};
