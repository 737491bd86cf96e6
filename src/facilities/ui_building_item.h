#pragma once
// One entry of the home screen's building list: the building's name (with its attention mark when
// it needs the player) and a short tip; tapping it opens the building's screen.
#include <string>

#include "app/node_helpers.h"
#include "data/records.h"
#include "platform/scene/layout_builder.h"

class UIBuildingItem : public NodeView {
 public:
  static constexpr const char* kTemplateName = "UIBuildingItem";
  static platform::ui::NodeSpec Template();

  // Wraps an entry node made from `Template` and wires its tap.
  explicit UIBuildingItem(platform::Node* node);

  void Init(const std::string& buildingId, bool redPoint);
  // The name with or without the attention mark.
  void ShowRedPoint(bool show);
  void SetTip(const std::string& tip);

  std::string id;
  const BuildingData* buildingData = nullptr;
  bool redPoint = false;
};
