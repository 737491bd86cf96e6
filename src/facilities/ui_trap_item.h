#pragma once
// One trap of the list: its bait, daily catch rate and catches, and the button that sets it.
#include <string>

#include "app/node_helpers.h"
#include "data/records.h"
#include "platform/scene/layout_builder.h"

class UITrapItem : public NodeView {
 public:
  static platform::ui::NodeSpec Template();
  explicit UITrapItem(platform::Node* node);

  void Init(const TrapData& trap);
  // The set button.
  void SetBtnPress();

  int trapId = 0;
  bool conform = false;
  std::string notConformTip;
};
