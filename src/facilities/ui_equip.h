#pragma once
// The equipment screen: the five slots (body, neck, head, feet, hands), each with its title, the
// item worn there and what that item does. Equipment goes on from the bag through the details
// panel while this screen is open; tapping a worn item shows it there with the take-off button.
// The screen is a sheet so the bag stays usable beside it.
#include <map>
#include <string>

#include "app/screen.h"
#include "app/singleton.h"

class UIItem;

class UIEquip : public Singleton<UIEquip>, public Screen {
 public:
  void UpdateUI() override;
  void Hide() override;

  // Registers the slots with the item cells' tap handler and the details panel. Start-up calls
  // it once.
  static void RegisterItemGrid();

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  std::map<std::string, UIItem*> cells_;
};
