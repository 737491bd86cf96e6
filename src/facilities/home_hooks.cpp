#include "facilities/home_hooks.h"

#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "data/u_const.h"
#include "facilities/studio.h"
#include "facilities/ui_bed.h"
#include "facilities/ui_big_box.h"
#include "facilities/ui_box.h"
#include "facilities/ui_build.h"

void InstallHomeHooks() {
  auto& hooks = GameManager::Instance().hooks;
  hooks.isBedShown = [] { return UIBed::HasInstance() && UIBed::Instance().IsShow(); };
  hooks.showMessageOneBtn = [](const std::string& content, const std::string& buttonText) {
    UIBox::Instance().ShowMessageOneBtn(content, {}, buttonText);
  };

  // The item cells' tap handler moves whole stacks between bag and box while the box is open.
  auto& box = ItemGridHooks::Instance().For(ItemBelong::Box);
  box.isOpen = [] { return UIBigBox::HasInstance() && UIBigBox::Instance().IsShow(); };
  box.refresh = [] {
    if (UIBigBox::HasInstance() && UIBigBox::Instance().IsShow())
      UIBigBox::Instance().UpdateBigBox();
  };
  // A reset of the interface takes the box's cells back into the pool.
  UICtrl::Instance().SetOpener("releaseBigBoxItems", [](const std::string&) {
    if (UIBigBox::HasInstance()) UIBigBox::Instance().ReleaseUIItem();
  });
}

bool OpenHomeFacility(const std::string& buildingId) {
  if (buildingId == "build") {
    UIBuild::Instance().Show();
  } else if (buildingId == "sleepPlace") {
    UIBed::Instance().Show();
  } else if (buildingId == "bigBox") {
    UIBigBox::Instance().Show();
  } else if (buildingId == "makeTable") {
    Studio::Instance().Show(UConst::StudioType_Make);
  } else if (buildingId == "magicTable") {
    Studio::Instance().Show(UConst::StudioType_Magic);
  } else if (buildingId == "alchemyTable") {
    Studio::Instance().Show(UConst::StudioType_Alchemy);
  } else if (buildingId == "scienceTable") {
    Studio::Instance().Show(UConst::StudioType_Science);
  } else {
    return false;
  }
  return true;
}
