#pragma once
// The skill screen: every skill the character has, in the order it was learnt, with its level
// and what that level does; a hint when there is none yet. Opening it clears the home button's
// attention mark.
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/singleton.h"

class UISkill : public Singleton<UISkill>, public Screen {
 public:
  void Show() override;
  void UpdateUI() override;
  // The skill ids of the entries on show, in order.
  const std::vector<std::string>& ShownSkills() const { return shown_; }

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  platform::Node* Entry(size_t index);
  std::vector<platform::Node*> entries_;
  std::vector<std::string> shown_;
};
