#pragma once
// One entry of the build menu and the construction it starts.
#include <string>

#include "app/node_helpers.h"
#include "data/records.h"
#include "platform/scene/layout_builder.h"

class UIBuildItem : public NodeView {
 public:
  // The entry's node tree (the pooled template).
  static platform::ui::NodeSpec Template();

  // Wraps an entry node built from `Template` and wires its build button.
  explicit UIBuildItem(platform::Node* node);

  void Init(const std::string& buildingId);
  // The build button: refuses with the missing thing's name, or builds.
  void OnBuildBtn();
  // Builds through BuildRules (which adds the building, pays and spends its hours), closes the
  // menu, and shows the building's message once the hours have passed.
  void Build();

  std::string id;
  const BuildingData* buildingData = nullptr;
  bool conform = false;
  std::string notConformTip;
};
