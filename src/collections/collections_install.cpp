/*
 * Plugs the handbook and seven-day gift screens into the UI controller, the world hooks and the
 * game manager's hooks. The callbacks look up their screen when they run, so installing them does
 * not create the screens.
 */
#include "collections/collections_install.h"

#include "collections/ui_item_handbook.h"
#include "collections/ui_item_handbook_info.h"
#include "collections/ui_mst_handbook.h"
#include "collections/ui_mst_handbook_info.h"
#include "collections/ui_seven_day_gift.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "world/world_hooks.h"

void InstallCollections() {
  auto& ctrl = UICtrl::Instance();
  ctrl.SetOpener("itemHandbook", [](const std::string&) { UIItemHandbook::Instance().Show(); });
  ctrl.SetOpener("mstHandbook", [](const std::string&) { UIMstHandbook::Instance().Show(); });
  ctrl.SetOpener("sevenDayGift", [](const std::string&) { UISevenDayGift::Instance().Show(); });
  WorldHooks::Instance().openSevenDayGift = [] { UISevenDayGift::Instance().Show(); };

  auto& hooks = GameManager::Instance().hooks;
  // Instance is used without a HasInstance check: a new id has to be recorded even if the handbook
  // was never opened.
  hooks.itemHandbookAddNew = [](const std::string& id) {
    UIItemHandbook::Instance().AddNewItemId(id);
  };
  hooks.mstHandbookAddNew = [](const std::string& id) {
    UIMstHandbook::Instance().AddNewMstId(id);
  };
  // A game brought up (a load, a restart, a new generation) has nothing new to highlight.
  hooks.showMainScreen = [previous = hooks.showMainScreen] {
    // The earlier hook was captured before this one replaced it and runs last; calling
    // hooks.showMainScreen here instead would recurse. A later installer that assigns the hook
    // without chaining would drop this clearing.
    if (UIItemHandbook::HasInstance()) UIItemHandbook::Instance().ClearNew();
    if (UIMstHandbook::HasInstance()) UIMstHandbook::Instance().ClearNew();
    if (previous) previous();
  };

  // The hide callbacks ask HasInstance first, so closing everything leaves screens that do not
  // exist yet alone.
  ctrl.AddHideable("itemHandbook", [] {
    if (UIItemHandbook::HasInstance()) UIItemHandbook::Instance().Hide();
  });
  ctrl.AddHideable("itemHandbookInfo", [] {
    if (UIItemHandbookInfo::HasInstance()) UIItemHandbookInfo::Instance().Hide();
  });
  ctrl.AddHideable("mstHandbook", [] {
    if (UIMstHandbook::HasInstance()) UIMstHandbook::Instance().Hide();
  });
  ctrl.AddHideable("mstHandbookInfo", [] {
    if (UIMstHandbookInfo::HasInstance()) UIMstHandbookInfo::Instance().Hide();
  });
  ctrl.AddHideable("sevenDayGift", [] {
    if (UISevenDayGift::HasInstance()) UISevenDayGift::Instance().Hide();
  });
}
