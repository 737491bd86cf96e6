#pragma once
// One production slot of the farm or the brewery: the batch's name and progress bar, or the
// harvest button once it is ready; an empty slot shows nothing.
#include <string>

#include "app/node_helpers.h"
#include "platform/scene/layout_builder.h"

class UIWaitMakeTopItem : public NodeView {
 public:
  static platform::ui::NodeSpec Template();
  explicit UIWaitMakeTopItem(platform::Node* node);

  // Shows slot `index` of `buildingId`: its batch, or an empty slot past the last batch.
  void Init(const std::string& buildingId, size_t index);
  // The slot's button.
  void Harvest();

  std::string buildingId;
  size_t index = 0;
  bool canHarvest = false;
};
