/*
 * Runs a screen with three views: the choice between repair and treatment, the repair view and the
 * healing view. isWeapon_ and isHp_ tell which is open, both false meaning the choice. In the
 * repair view, bag taps arrive through the item grid hooks and set weaponId_; the action button
 * then passes the repair or the healing to WithRewardedAd, and PastorRules does the work once the
 * reward is granted. Back returns from a view to the choice, and from there closes the screen.
 */
#include "story/ui_pastor.h"

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "story/pastor_rules.h"
#include "world/ui_place.h"

using namespace platform::ui;

namespace {

std::string Text(const std::string& key) {
  return UIServices::Text(key);
}

// The rewarded advertisement; without an ads service the reward is granted at once.
void WithRewardedAd(std::function<void()> onReward) {
  // With a service present, the hook alone decides when onReward runs, so callers must not count
  // on it having run when this returns.
  auto& ad = GameManager::Instance().hooks.showRewardedAd;
  if (ad) {
    ad(std::move(onReward));
  } else {
    onReward();
  }
}

}  // namespace

void UIPastor::RegisterItemGrid() {
  auto& hook = ItemGridHooks::Instance().For(ItemBelong::Pastor);
  // Taps count only in the repair view. Adding passes on the tapped id, while removing ignores its
  // arguments, because touching the cell can only mean emptying it.
  hook.isOpen = [] { return UIPastor::HasInstance() && UIPastor::Instance().IsPastorWeapon(); };
  hook.add = [](const std::string& id, int n) { UIPastor::Instance().UpdateWeaponItem(id, n); };
  hook.remove = [](const std::string&, int) { UIPastor::Instance().UpdateWeaponItem("", 0); };
}

NodeSpec UIPastor::Layout() const {
  return Panel("UIPastor",
               {
                   Label("Title").Style("title"),
                   Label("Dialog").Style("dialog"),
                   Group("Cell"),
                   Row("Buttons",
                       {
                           Btn("RepairBtn"),
                           Btn("TreatBtn"),
                           Btn("ActBtn").Style("button primary"),
                       }),
                   Btn("BackBtn"),
               })
      .Style("panel sheet");
}

void UIPastor::BtnEvent() {
  RegisterItemGrid();
  OnClick("Buttons/RepairBtn", [this] {
    UIServices::PlaySound("pick");
    ShowWeapon();
  });
  OnClick("Buttons/TreatBtn", [this] {
    UIServices::PlaySound("pick");
    ShowHp();
  });
  OnClick("Buttons/ActBtn", [this] { ActBtnPress(); });
  OnClick("BackBtn", [this] { BackBtnPress(); });
}

void UIPastor::OnHide() {
  // The cell is borrowed from UICtrl, which may already be gone at shutdown. The pointer is
  // dropped either way, so the next Cell() call fetches a new one instead of using a recycled
  // cell.
  if (cell_ && UICtrl::HasInstance()) UICtrl::Instance().Recycle(cell_->node());
  cell_ = nullptr;
}

void UIPastor::Shown(const std::string& path, bool on) {
  if (platform::Node* n = Find(path)) n->SetActive(on);
}

UIItem* UIPastor::Cell() {
  // Borrowed on first need and kept until OnHide, so repeated Init calls reuse one cell.
  if (!cell_) {
    cell_ = UICtrl::Instance().GetUIItem();
    if (platform::Node* holder = Find("Cell")) cell_->node()->SetParent(holder);
    cell_->node()->SetLocalScale({1, 1});
    cell_->node()->SetActive(true);
  }
  return cell_;
}

void UIPastor::Show() {
  // Builds the node tree, which has to exist before the SetText calls look nodes up.
  root();
  SetText("Buttons/RepairBtn", Text("btn_repair"));
  SetText("Buttons/TreatBtn", Text("btn_treat"));
  SetText("BackBtn", Text("back"));
  Screen::Show();
  ShowNormal();
}

void UIPastor::ShowNormal() {
  // Both flags are cleared here, and both views hide the buttons that lead into them, so pressing
  // buttons never leaves the two set together.
  isWeapon_ = false;
  isHp_ = false;
  const MissionData* quest = DBManager::Instance().GetMissionData("pastor");
  SetText("Title", Localization::Instance().Format("quest_name", quest ? quest->name : "pastor"));
  SetText("Dialog", Text("pastor_dialog_1"));
  Shown("Buttons/RepairBtn", true);
  Shown("Buttons/TreatBtn", true);
  Shown("Buttons/ActBtn", false);
  Shown("Cell", false);
}

void UIPastor::ShowWeapon() {
  Shown("Buttons/ActBtn", true);
  SetText("Buttons/ActBtn", Text("btn_repair"));
  Shown("Buttons/RepairBtn", false);
  Shown("Buttons/TreatBtn", false);
  Shown("Cell", true);
  // A weapon picked in an earlier visit to this view is forgotten, so that weaponId_ agrees with
  // the empty cell.
  weaponId_.clear();
  Cell()->Init("", 0, ItemBelong::Pastor, true);
  isWeapon_ = true;
  SetText("Dialog", Text(PastorRules::HasMagicTable() ? "pastor_dialog_2_2" : "pastor_dialog_2_1") +
                        Text("pastor_dialog_2_ad"));
}

void UIPastor::ShowHp() {
  isHp_ = true;
  Shown("Buttons/ActBtn", true);
  SetText("Buttons/ActBtn", Text("btn_treat"));
  Shown("Buttons/RepairBtn", false);
  Shown("Buttons/TreatBtn", false);
  Shown("Cell", false);
  SetText("Dialog", Text(PastorRules::HasMagicTable() ? "pastor_dialog_3_2" : "pastor_dialog_3_1") +
                        Text("pastor_dialog_3_ad"));
}

void UIPastor::UpdateWeaponItem(const std::string& weaponId, int amount) {
  if (!isWeapon_) return;
  // An empty id comes from touching the cell; an id without an item record is treated the same
  // way, and the choice is cleared.
  if (weaponId.empty() || !DBManager::Instance().ItemDataDic().contains(weaponId)) {
    weaponId_.clear();
    Cell()->Init("", 0, ItemBelong::Pastor, true);
    return;
  }
  if (!PastorRules::IsMagicWeapon(weaponId)) {
    // A weapon that is not magic gets a tip only, and an earlier choice stays in the cell.
    UIServices::ShowTip(Text("pastor_weapon_tip"));
    return;
  }
  weaponId_ = weaponId;
  Cell()->Init(weaponId, amount > 0 ? amount : 1, ItemBelong::Pastor, false);
}

void UIPastor::ActBtnPress() {
  UIServices::PlaySound("pick");
  if (isWeapon_) {
    if (!PastorRules::NeedsRepair(weaponId_)) {
      UIServices::ShowTip(Text("pastor_weapon_cannot_repair"));
      return;
    }
    // The reward may come after the screen changed: it repairs the weapon chosen now.
    const std::string weaponId = weaponId_;
    WithRewardedAd([this, weaponId] {
      // The repair is done even if the player has left the view. The cell is emptied only if it
      // still shows this weapon, so a newer choice made during the advertisement is kept.
      PastorRules::Repair(weaponId);
      if (IsPastorWeapon() && weaponId_ == weaponId) {
        weaponId_.clear();
        Cell()->Init("", 0, ItemBelong::Pastor, true);
      }
      UIServices::ShowTip(Text("pastor_weapon_finish"));
    });
  } else if (isHp_) {
    WithRewardedAd([] {
      PastorRules::HealFully();
      UIServices::ShowTip(Text("pastor_hp_finish"));
    });
  }
}

void UIPastor::BackBtnPress() {
  UIServices::PlaySound("pick");
  if (isWeapon_ || isHp_) {
    ShowNormal();
  } else {
    Hide();
  }
}

void UIPastor::Hide() {
  // Read before Screen::Hide changes it: the place screen is redrawn only when this screen was
  // really open, not on a repeated Hide.
  const bool wasShown = IsShow();
  isWeapon_ = false;
  isHp_ = false;
  Screen::Hide();
  if (wasShown && UIPlace::HasInstance() && UIPlace::Instance().IsShow()) {
    UIPlace::Instance().UpdateUI();
  }
}
