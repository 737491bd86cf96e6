#pragma once
// One item's page: name, type (and slot), description and where it comes from.
#include <string>

#include "app/screen.h"
#include "app/singleton.h"

class UIItemHandbookInfo : public Singleton<UIItemHandbookInfo>, public Screen {
 public:
  using Screen::Show;
  void Show(const std::string& itemId);
  void UpdateUI() override;

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  std::string itemId_;
};
