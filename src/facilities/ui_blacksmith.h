#pragma once
// The blacksmith's screen: his name and words, one cell for the weapon to mend and the repair
// button (paid by watching a rewarded advert). A bag stack tapped while the screen is open is
// offered to the cell (it stays in the bag); tapping the cell empties it. The screen is a sheet so
// the bag stays usable beside it.
#include <string>

#include "app/screen.h"
#include "app/singleton.h"

class UIItem;

class UIBlacksmith : public Singleton<UIBlacksmith>, public Screen {
 public:
  void UpdateUI() override;
  void Hide() override;

  // A bag stack was tapped: an ordinary weapon goes on the cell, anything else is refused.
  void UpdateWeaponItem(const std::string& weaponId, int amount);
  void ResetWeaponItem();
  // The repair button.
  void ActBtnPress();
  void BackBtnPress();

  const std::string& weaponId() const { return weaponId_; }

  // Registers the weapon cell with the item cells' tap handler. Start-up calls it once.
  static void RegisterItemGrid();

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  UIItem* Cell();
  std::string weaponId_;
  int amount_ = 0;
  UIItem* cell_ = nullptr;
  unsigned long repairSerial_ = 0;
};
