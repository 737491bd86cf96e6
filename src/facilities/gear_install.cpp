/*
 * Registers callbacks with the screen controller and the world hooks, so that those can open and
 * close the gear screens by name without depending on their classes.
 */
#include "facilities/gear_install.h"

#include "core/ui_ctrl.h"
#include "facilities/ui_blacksmith.h"
#include "facilities/ui_equip.h"
#include "facilities/ui_skill.h"
#include "world/world_hooks.h"

void InstallGearScreens() {
  auto& ctrl = UICtrl::Instance();
  ctrl.SetOpener("equip", [](const std::string&) { UIEquip::Instance().Show(); });
  ctrl.SetOpener("skill", [](const std::string&) { UISkill::Instance().Show(); });
  ctrl.SetOpener("blacksmith", [](const std::string&) { UIBlacksmith::Instance().Show(); });
  WorldHooks::Instance().openBlacksmith = [] { UIBlacksmith::Instance().Show(); };
  ctrl.AddHideable("equip", [] {
    // Closing asks HasInstance first, so a screen that does not exist yet is left alone instead of
    // being fetched through Instance.
    if (UIEquip::HasInstance()) UIEquip::Instance().Hide();
  });
  ctrl.AddHideable("skill", [] {
    if (UISkill::HasInstance()) UISkill::Instance().Hide();
  });
  ctrl.AddHideable("blacksmith", [] {
    if (UIBlacksmith::HasInstance()) UIBlacksmith::Instance().Hide();
  });
  UIEquip::RegisterItemGrid();
  UIBlacksmith::RegisterItemGrid();
}
