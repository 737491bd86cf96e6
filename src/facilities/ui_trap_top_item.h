#pragma once
// One trap slot: a waiting trap with its bait, or its catch with the collect button; an empty slot
// shows nothing.
#include <string>

#include "app/node_helpers.h"
#include "platform/scene/layout_builder.h"

class UITrapTopItem : public NodeView {
 public:
  static platform::ui::NodeSpec Template();
  explicit UITrapTopItem(platform::Node* node);

  void Init(size_t index);
  // The collect button.
  void GetBtnPress();

  size_t index = 0;
  bool canGet = false;
};
