/*
 * Drives one row of the battle screen, either as a weapon row or as the run row. Bind attaches the
 * listeners once; InitWeapon or InitRun then sets the mode, and UpdateWeapon or UpdateRun fills in
 * the numbers from BattleManager. The selection flows from selectIndex to weaponId and on to the
 * damage, cost and actConform, which Attack refreshes before it acts.
 */
#include "combat/battle_choice.h"

#include <algorithm>
#include <cmath>

#include "app/localization.h"
#include "combat/battle_manager.h"
#include "core/game_manager.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "platform/scene/components.h"
#include "world/world_util.h"

using namespace platform::ui;

NodeSpec BattleChoice::Layout(const std::string& name) {
  return Column(name,
                {
                    Choice("Weapon"),
                    Row("Numbers",
                        {
                            Label("Advantage"),
                            Label("Damage"),
                        }),
                    Label("Cost"),
                    Btn("ActBtn").Style("button primary"),
                })
      .Style("card");
}

void BattleChoice::Bind(platform::Node* row) {
  row_ = row;
  if (auto* dd = Need<platform::Dropdown>("Weapon")) {
    dd->onValueChanged().AddListener([this](int index) {
      if (isRun_) return;
      // With an empty list the upper bound would be -1, so max lifts it to 0 and keeps the clamp
      // range valid.
      selectIndex = std::clamp(index, 0, std::max(0, static_cast<int>(weaponIdList.size()) - 1));
      UpdateWeapon();
    });
  }
  OnClick("ActBtn", [this] {
    // The mode is read at the press, so this one listener serves the row whichever Init ran last.
    if (isRun_) {
      Run();
    } else {
      Attack();
    }
  });
}

// Prepares the list and the selection but not the numbers: weaponId and the cost stay as they were
// until UpdateWeapon runs. An empty ids list becomes the single entry kNoWeapon, and a defaultId
// that is not in the list selects the first entry.
void BattleChoice::InitWeapon(const std::vector<std::string>& ids, const std::string& defaultId,
                              int position) {
  isRun_ = false;
  posId = position;
  weaponNameList.clear();
  requireList.clear();
  weaponIdList = ids;
  if (weaponIdList.empty()) weaponIdList.push_back(PlayerData::kNoWeapon);
  auto& db = DBManager::Instance();
  for (const auto& id : weaponIdList) {
    const ItemData* item = db.GetItemData(id);
    // An id without a record still gets an entry, its own id, so names and ids keep the same
    // positions.
    weaponNameList.push_back(item ? item->name.str() : id);
  }
  auto at = std::find(weaponIdList.begin(), weaponIdList.end(), defaultId);
  selectIndex = at == weaponIdList.end() ? 0 : static_cast<int>(at - weaponIdList.begin());
  SetShown("Weapon", true);
  if (auto* dd = Need<platform::Dropdown>("Weapon")) {
    dd->SetOptions(weaponNameList);
    // Set without notifying, so that the listener from Bind does not run UpdateWeapon halfway
    // through the setup.
    dd->SetValueWithoutNotify(selectIndex);
  }
}

void BattleChoice::UpdateWeapon() {
  if (isRun_ || weaponIdList.empty()) return;
  auto& bm = BattleManager::Instance();
  auto& loc = Localization::Instance();
  selectIndex = std::clamp(selectIndex, 0, static_cast<int>(weaponIdList.size()) - 1);
  weaponId = weaponIdList[static_cast<size_t>(selectIndex)];
  advantage = bm.GetChance(weaponId);
  // Rounds up after a small trim, so that float noise just above 25 still reads 25. An advantage
  // of 1/3 shows 34 and one of -1/3 shows -33.
  const int percent = static_cast<int>(std::ceil(advantage * 100.0f - 1e-4f));
  SetText("Numbers/Advantage",
          loc.GetFormatString(advantage > 0 ? "range_advantages1" : "range_advantages2",
                              {std::to_string(percent)}));
  playerDamage = bm.GetPlayerDamage(weaponId);
  mstDamage = bm.GetMstDamage();
  SetText("Numbers/Damage", Localization::FormatText("{0}vs{1}", {std::to_string(playerDamage),
                                                                  std::to_string(mstDamage)}));
  requireList = bm.GetRequire(weaponId);
  if (requireList.empty()) {
    actConform = true;
    notConformTip.clear();
    SetText("Cost", "");
  } else {
    bool conform = true;
    std::string tip;
    // conform and tip are filled in by this call; the tip is kept for Attack to show when the cost
    // cannot be met.
    std::string desc =
        GlobalFunction::Instance().GetRequireItemDesc(requireList, true, false, conform, tip, true);
    actConform = conform;
    notConformTip = conform ? std::string() : tip;
    SetText("Cost", desc);
  }
  const ItemData* item = DBManager::Instance().GetItemData(weaponId);
  SetText("ActBtn", GlobalFunction::Instance().GetWeaponAttackDesc(item ? item->weapontype : ""));
  if (platform::Node* btn = Need("ActBtn"))
    btn->SetStyle(actConform ? "button primary" : "button off");
}

// Clearing the weapon list and setting isRun_ each make UpdateWeapon return early, so a weapon
// refresh cannot overwrite the run row. The numbers come later, from UpdateRun.
void BattleChoice::InitRun() {
  isRun_ = true;
  posId = 0;
  weaponIdList.clear();
  requireList.clear();
  SetShown("Weapon", false);
  SetText("Cost", "");
  SetText("ActBtn", Localization::Instance().GetString("run"));
}

void BattleChoice::UpdateRun() {
  auto& bm = BattleManager::Instance();
  const int percent = static_cast<int>(std::ceil(bm.GetRunChance() * 100.0f - 1e-4f));
  SetText("Numbers/Advantage",
          Localization::Instance().GetFormatString("run_chance", {std::to_string(percent)}));
  mstDamage = bm.GetMstDamage();
  // The player's side is a fixed 0 because running deals no damage; the other side is what a
  // failed run costs.
  SetText("Numbers/Damage", Localization::FormatText("{0}vs{1}", {"0", std::to_string(mstDamage)}));
}

void BattleChoice::Attack() {
  UIServices::PlaySound("pick");
  auto& bm = BattleManager::Instance();
  if (!bm.inBattle) return;
  // Checked again at the press: the last refresh may be older than the bag.
  auto& gm = GameManager::Instance();
  UpdateWeapon();
  // The chosen weapon has left the bag, so the row is rebuilt from the present bag and this press
  // ends without an attack. kNoWeapon is exempt, as it is not counted in the bag.
  if (weaponId != PlayerData::kNoWeapon && gm.GetItemCount(weaponId, true) < 1) {
    InitWeapon(gm.GetAllWeaponsIdInBag(), PlayerData::kNoWeapon, posId);
    UpdateWeapon();
    return;
  }
  if (!actConform) {
    if (!notConformTip.empty()) UIServices::ShowTip(notConformTip, 1.0f);
    return;
  }
  // Copies, because the turn can call the refresh hook, and a refresh of this row rewrites
  // weaponId and requireList.
  const std::string used = weaponId;
  const BrelkCountList cost = requireList;
  // The cost is paid after the turn is accepted, so a refused attack takes nothing and does not
  // change the remembered weapon.
  if (!bm.HandleAttack(used)) return;
  if (!cost.empty()) gm.PlayerStateUse(cost, true);
  if (posId == 1) gm.playerData.weapon1 = used;
  if (posId == 2) gm.playerData.weapon2 = used;
}

void BattleChoice::Run() {
  UIServices::PlaySound("pick");
  BattleManager::Instance().HandleRun();
}
