#pragma once
// The build menu: every building that is not built yet and whose prerequisite exists, with its
// time, cost and description, and a build button each.
#include <memory>
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/singleton.h"

class UIBuildItem;

class UIBuild : public Singleton<UIBuild>, public Screen {
 public:
  UIBuild();
  ~UIBuild();

  void Hide() override;
  void UpdateUI() override;

  // The entries shown, in order.
  std::vector<UIBuildItem*> ShownItems() const;

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  UIBuildItem& NextItem();

  std::vector<std::unique_ptr<UIBuildItem>> items_;
  size_t used_ = 0;
};
