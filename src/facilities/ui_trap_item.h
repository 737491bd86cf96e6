#pragma once
// One trap of the list: its bait, daily catch rate and catches, and the button that sets it.
#include <string>

#include "data/records.h"
#include "platform/scene/layout_builder.h"

class UITrapItem {
 public:
  static platform::ui::NodeSpec Template();
  explicit UITrapItem(platform::Node* node);

  void Init(const TrapData& trap);
  // The set button.
  void SetBtnPress();

  platform::Node* node() const { return node_; }
  int trapId = 0;
  bool conform = false;
  std::string notConformTip;

 private:
  platform::Node* node_;
};
