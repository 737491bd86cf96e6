/*
 * Keeps one chosen weapon and mends it once a rewarded advert pays out, or at once when no advert
 * hook is set. The tap hooks set in RegisterItemGrid choose or clear the weapon, UpdateUI draws
 * the choice, and ActBtnPress checks it and starts the repair. A serial number ties each pending
 * reward to its button press, so hiding the screen or pressing again cancels the older one.
 */
#include "facilities/ui_blacksmith.h"

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "data/u_const.h"
#include "facilities/blacksmith_rules.h"

using namespace platform::ui;

NodeSpec UIBlacksmith::Layout() const {
  return Panel("UIBlacksmith",
               {
                   Label("Name").Style("title"),
                   Label("Dialog").Style("body"),
                   Grid("Cell", 1),
                   Btn("RepairBtn").Style("button primary"),
                   Btn("BackBtn"),
               })
      // The bag stays in view: a weapon is chosen by tapping it there.
      .Style("panel sheet");
}

void UIBlacksmith::BtnEvent() {
  OnClick("RepairBtn", [this] { ActBtnPress(); });
  OnClick("BackBtn", [this] { BackBtnPress(); });
}

// Borrows the cell on first use and keeps it for the life of the screen, so later redraws only
// fill it again.
UIItem* UIBlacksmith::Cell() {
  if (!cell_) {
    cell_ = UICtrl::Instance().GetUIItem();
    cell_->node()->SetParent(Find("Cell"));
    cell_->node()->SetLocalScale({1, 1});
  }
  cell_->node()->SetActive(true);
  return cell_;
}

void UIBlacksmith::UpdateUI() {
  auto& loc = Localization::Instance();
  const MissionData* mission = DBManager::Instance().GetMissionData(UConst::MissionId_Blacksmith);
  SetText("Name",
          loc.GetFormatString("quest_name", {mission ? mission->name.str() : std::string()}));
  const bool workbench = GameManager::Instance().HasBuilding(UConst::BuildingType_MakeTable);
  SetText("Dialog", loc.GetString(workbench ? "blacksmith_dialog_1_2" : "blacksmith_dialog_1_1") +
                        loc.GetString("blacksmith_dialog_1_ad"));
  SetText("RepairBtn", UIServices::Text("btn_repair"));
  SetText("BackBtn", UIServices::Text("back"));
  if (weaponId_.empty()) {
    Cell()->Init("", 0, ItemBelong::Blacksmith, true);
  } else {
    // The amount is only for display; the repair itself works from the id.
    Cell()->Init(weaponId_, amount_, ItemBelong::Blacksmith, false);
  }
  if (platform::Button* b = ButtonAt("RepairBtn")) b->SetInteractable(!weaponId_.empty());
}

// An unknown id clears the cell, whereas a weapon he refuses leaves the earlier choice in place.
void UIBlacksmith::UpdateWeaponItem(const std::string& weaponId, int amount) {
  if (!DBManager::Instance().GetItemData(weaponId)) {
    ResetWeaponItem();
    return;
  }
  // Only a weapon he mends is remembered: a refused one must not be repaired by the button.
  if (RuleOutcome take = BlacksmithRules::CanTake(weaponId); !take) {
    UIServices::ShowTip(take.tip, take.tipSeconds);
    return;
  }
  weaponId_ = weaponId;
  amount_ = amount;
  UpdateUI();
}

void UIBlacksmith::ResetWeaponItem() {
  weaponId_.clear();
  amount_ = 0;
  if (IsShow()) UpdateUI();
}

void UIBlacksmith::ActBtnPress() {
  if (weaponId_.empty()) return;
  // Asked at the press, separately from CanTake, which only decided whether the weapon could go on
  // the cell.
  if (RuleOutcome can = BlacksmithRules::CanRepair(weaponId_); !can) {
    UIServices::ShowTip(can.tip, can.tipSeconds);
    return;
  }
  // The reward may run much later, so it holds copies of the id and the serial. If this press
  // takes serial 1 and Hide then raises the counter to 2, the late reward sees 1 against 2 and
  // returns.
  const std::string weapon = weaponId_;
  const unsigned long serial = ++repairSerial_;
  auto reward = [this, weapon, serial] {
    // Paid out after the screen closed (a reload, a game over): nothing is mended.
    if (serial != repairSerial_ || !IsShow()) return;
    RuleOutcome done = BlacksmithRules::Repair(weapon);
    ResetWeaponItem();
    UIServices::ShowTip(done.tip, done.tipSeconds);
  };
  auto& hooks = GameManager::Instance().hooks;
  if (hooks.showRewardedAd) {
    hooks.showRewardedAd(reward);
  } else {
    reward();
  }
}

void UIBlacksmith::BackBtnPress() {
  UIServices::PlaySound("pick");
  Hide();
}

// Raising the serial here is what voids a pending reward even if the screen is opened again before
// it arrives.
void UIBlacksmith::Hide() {
  ++repairSerial_;
  weaponId_.clear();
  amount_ = 0;
  Screen::Hide();
}

void UIBlacksmith::RegisterItemGrid() {
  auto& grid = ItemGridHooks::Instance().For(ItemBelong::Blacksmith);
  // HasInstance is tested first, so asking whether the screen is open does not reach for an
  // instance that does not exist yet.
  grid.isOpen = [] { return UIBlacksmith::HasInstance() && UIBlacksmith::Instance().IsShow(); };
  grid.add = [](const std::string& id, int n) { UIBlacksmith::Instance().UpdateWeaponItem(id, n); };
  grid.remove = [](const std::string&, int) { UIBlacksmith::Instance().ResetWeaponItem(); };
}
