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
#include "facilities/ui_cooker.h"
#include "facilities/ui_toilet.h"
#include "facilities/ui_trap.h"
#include "facilities/ui_wait_make.h"
#include "facilities/ui_well.h"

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
  // The cooker's three cells: a bag stack goes into its first empty material cell.
  auto& cooker = ItemGridHooks::Instance().For(ItemBelong::Cooker_Material1);
  cooker.isOpen = [] { return UICooker::HasInstance() && UICooker::Instance().IsShow(); };
  cooker.refresh = [] {
    if (UICooker::HasInstance() && UICooker::Instance().IsShow()) UICooker::Instance().UpdateUI();
  };
  // The toilet: the dung cell, and the gas tank (which takes bag stacks from its second level).
  auto toiletShown = [] { return UIToilet::HasInstance() && UIToilet::Instance().IsShow(); };
  auto toiletRefresh = [toiletShown] {
    if (toiletShown()) UIToilet::Instance().UpdateUI();
  };
  auto& tank = ItemGridHooks::Instance().For(ItemBelong::Toilet_MarshGas);
  tank.isOpen = toiletShown;
  tank.refresh = toiletRefresh;
  ItemGridHooks::Instance().For(ItemBelong::Toilet_Shit).refresh = toiletRefresh;
  // The well's water cell: drawing the water redraws the well and its entry on the home screen.
  ItemGridHooks::Instance().For(ItemBelong::Well).refresh = [] {
    if (UIWell::HasInstance() && UIWell::Instance().IsShow()) UIWell::Instance().UpdateWell();
    auto& gameHooks = GameManager::Instance().hooks;
    if (gameHooks.refreshWellTitle) gameHooks.refreshWellTitle();
  };

  // The production screens open from the building list and close with every other screen.
  auto& ctrl = UICtrl::Instance();
  for (const char* id : {"trap", "farm", "alco", "cooker", "well", "toilet"}) {
    std::string building = id;
    ctrl.SetBuildingOpener(building, [building] { OpenHomeFacility(building); });
  }
  auto hideable = [&ctrl](const char* name, auto hide) { ctrl.AddHideable(name, hide); };
  hideable("cooker", [] {
    if (UICooker::HasInstance()) UICooker::Instance().Hide();
  });
  hideable("waitMake", [] {
    if (UIWaitMake::HasInstance()) UIWaitMake::Instance().Hide();
  });
  hideable("trap", [] {
    if (UITrap::HasInstance()) UITrap::Instance().Hide();
  });
  hideable("well", [] {
    if (UIWell::HasInstance()) UIWell::Instance().Hide();
  });
  hideable("toilet", [] {
    if (UIToilet::HasInstance()) UIToilet::Instance().Hide();
  });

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
  } else if (buildingId == "farm" || buildingId == "alco") {
    UIWaitMake::Instance().Show(buildingId);
  } else if (buildingId == "trap") {
    UITrap::Instance().Show();
  } else if (buildingId == "cooker") {
    UICooker::Instance().Show();
  } else if (buildingId == "well") {
    UIWell::Instance().Show();
  } else if (buildingId == "toilet") {
    UIToilet::Instance().Show();
  } else {
    return false;
  }
  return true;
}
