/*
 * Offers and carries out the next level of one facility. UpdateUpgrade looks up the row after the
 * current level and caches its cost and whether it can be paid; Upgrade refreshes that cache, pays
 * from it, raises the level and spends the hours. The drawn area is optional, since the cached
 * state is worked out without it.
 */
#include "facilities/facility_upgrade.h"

#include "app/localization.h"
#include "app/node_helpers.h"
#include "core/game_manager.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "facilities/facility_util.h"
#include "platform/log.h"

using namespace platform::ui;

FacilityUpgrade::FacilityUpgrade(std::string buildingId) : buildingId_(std::move(buildingId)) {}

NodeSpec FacilityUpgrade::Layout(const std::string& name) {
  return Column(name,
                {
                    Label("Name").Style("subtitle"),
                    Label("Desc"),
                    Label("Require"),
                    Btn("UpgradeBtn"),
                })
      .Style("upgrade");
}

void FacilityUpgrade::Bind(platform::Node* area) {
  area_ = area;
  if (!area_) {
    platform::log::Warn("upgrade area of {} is missing", buildingId_);
    return;
  }
  NodeView::OnClickAt(area_, "UpgradeBtn", [this] { Upgrade(); });
}

void FacilityUpgrade::UpdateUpgrade() {
  auto& game = GameManager::Instance();
  int level = game.GetBuindingLevel(buildingId_);
  // A facility at level 2 asks for the row of level 3; a null row means there is no further level.
  updateData_ = DBManager::Instance().GetBuildingUpdateData(buildingId_, level + 1);
  // Cleared before the lookup is judged, so the top level keeps no cost or tip from the row
  // before.
  requireList_.clear();
  notConformTip_.clear();
  if (!updateData_) {
    conform_ = false;
    if (area_) area_->SetActive(false);
    return;
  }
  requireList_ = FacilityUtil::ParseCounts(updateData_->require);
  auto check = FacilityUtil::DescribeRequire(requireList_, false, false);
  conform_ = check.conform;
  notConformTip_ = check.notConformTip;
  if (!area_) return;
  area_->SetActive(true);
  NodeView::SetTextAt(area_, "Name", updateData_->name);
  NodeView::SetTextAt(area_, "Desc", updateData_->desc);
  NodeView::SetTextAt(area_, "Require", check.text);
  NodeView::SetTextAt(area_, "UpgradeBtn", UIServices::TextOr("btn_upgrade", "Upgrade"));
}

bool FacilityUpgrade::Upgrade() {
  UpdateUpgrade();  // the cost is checked against what is owned now
  if (!updateData_ || !conform_) {
    UIServices::ShowTip(notConformTip_, 1);
    return false;
  }
  auto& game = GameManager::Instance();
  // Copied now because the UpdateUpgrade call below moves updateData_ to the following row, or to
  // null at the top level.
  const float hours = updateData_->timeneed;
  for (const auto& need : requireList_) {
    if (FacilityUtil::IsItem(need.bKey))
      game.UseItem(need.bKey, need.bValue, ItemUseSource::BagAndBox);
  }
  game.AddBuildingLevel(buildingId_);
  if (onLevelRaised) onLevelRaised();
  if (hours > 2) UIServices::PlaySound("build");
  // The next level's row is shown at once, so a second press while the hours pass asks for the
  // next upgrade's cost instead of paying the old one again.
  UpdateUpgrade();
  game.UseTime(hours, onUpgraded, Localization::Instance().GetString("time_upgrade"));
  return true;
}
