#pragma once
// One talent at the generation altar: its name and description, the price in the bag's
// "sauronHeart2", and the button that raises it and starts the next life.
#include <string>

#include "app/node_helpers.h"
#include "data/records.h"
#include "platform/scene/layout_builder.h"

class UIGenerationItem : public NodeView {
 public:
  // The entry's node tree: NameText, DescText, NeedText and GenerationBtn.
  static platform::ui::NodeSpec Layout();

  // Wraps an entry built from Layout() and wires its button.
  explicit UIGenerationItem(platform::Node* node);

  void Init(const SkillData& sd);
  // Raises the talent (when the bag can pay) or shows why not for 2 seconds.
  void GenerationBtnPress();

  const SkillData* skillData() const { return skillData_; }
  int cost() const { return cost_; }
  bool conform() const { return conform_; }
  const std::string& notConformTip() const { return notConformTip_; }

 private:
  const SkillData* skillData_ = nullptr;
  int cost_ = 0;
  bool conform_ = false;
  std::string notConformTip_;
};
