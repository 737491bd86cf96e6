#pragma once
// One monster's page: its name, strength, where it is found and what it drops.
#include <string>

#include "app/screen.h"
#include "app/singleton.h"

class UIMstHandbookInfo : public Singleton<UIMstHandbookInfo>, public Screen {
 public:
  using Screen::Show;
  void Show(const std::string& mstId);
  void UpdateUI() override;

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  std::string mstId_;
};
