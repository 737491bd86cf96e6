#pragma once
// The cooker screen: the two material cells and the dish cell (the cooker's own, kept between
// visits), the recipe the materials make with the number of dishes and the hours, the cook
// button, the formula book and the shared upgrade area. It is a sheet over the lower part of the
// home screen, so the bag above stays usable: a tapped bag stack goes into the first empty
// material cell, a tapped cooker cell back into the bag (the item cells' tap handler does both).
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/singleton.h"
#include "data/records.h"
#include "facilities/facility_upgrade.h"

class UIItem;

class UICooker : public Singleton<UICooker>, public Screen {
 public:
  UICooker();

  void Show() override;
  void UpdateUI() override;

  // Shows the recipe area when the materials make a recipe, hides it otherwise.
  void CheckCanCooker();
  // Brings the count into range and writes the dish, the count and the hours.
  void UpdateCooker();
  // The count buttons (+1, -1, +10, -10).
  void ChangeCount(int step);
  // The cook button.
  void Cooker();
  void ShowFormula();
  void HideFormula();
  bool IsFormulaShown();
  // The back button: closes the formula book when it is open, else the cooker.
  void Back();

  int level = 0;
  const CookData* curCookData = nullptr;
  int cookerCount = 1;
  int maxCookerCount = 0;
  FacilityUpgrade upgrade{"cooker"};

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnShow() override;
  void OnHide() override;

 private:
  // The states when the dishes are done; redrawn when the states change.
  void UpdatePreview();
  void OnStateChange() { UpdatePreview(); }
  UIItem* Cell(const char* slotPath);
  void FillCells();
  UIItem* material1_ = nullptr;
  UIItem* material2_ = nullptr;
  UIItem* finished_ = nullptr;
  std::vector<platform::Node*> formulaItems_;
};
