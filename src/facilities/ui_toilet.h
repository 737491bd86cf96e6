#pragma once
// The toilet by level: relief with its dung cell (always), the shower (level 1 and up) and the
// marsh-gas tank with its fertilizer cell and five tank cells (level 2 and up), and the shared
// upgrade area. It is a sheet over the lower part of the home screen, so the bag above stays
// usable: a tapped bag stack goes into the tank, a tapped tank or fertilizer cell into the bag.
// While it is open it redraws whenever time passes (the cool-downs run down).
#include <vector>

#include "app/screen.h"
#include "app/singleton.h"
#include "facilities/facility_upgrade.h"

class UIItem;

class UIToilet : public Singleton<UIToilet>, public Screen {
 public:
  UIToilet();

  void UpdateUI() override;
  void UpdateToiletUI();
  void UpdateShowerUI();
  void UpdateMarshGasUI();
  void ShitBtnPress();
  void ShowerBtnPress();

  int level = 0;
  bool showerConform = false;
  FacilityUpgrade upgrade{"toilet"};

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnShow() override;
  void OnHide() override;

 private:
  void OnTimeChange();
  UIItem* NewCell(const char* parentPath);
  UIItem* shit_ = nullptr;
  UIItem* fertilizer_ = nullptr;
  std::vector<UIItem*> tank_;
};
