/*
 * Adds a home facility to the player's buildings and settles its cost. Build runs Check first, so
 * nothing changes on a refusal, and past that point the building's row is known to exist. It then
 * records the building, takes the items, spends the hours and offers the triggered quests.
 */
#include "facilities/build_rules.h"

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "data/value_text.h"
#include "facilities/facility_util.h"

namespace BuildRules {

RuleOutcome Check(const std::string& buildingId) {
  const BuildingData* data = DBManager::Instance().GetBuildingData(buildingId);
  if (!data) return RuleOutcome::No();
  // A building that exists already is never built (or paid for) twice.
  if (GameManager::Instance().HasBuilding(buildingId)) return RuleOutcome::No();
  auto check = FacilityUtil::DescribeRequire(data->require, false, false);
  if (!check.conform) return RuleOutcome::No(check.notConformTip);
  return RuleOutcome::Done();
}

RuleOutcome Build(const std::string& buildingId, std::function<void()> whenBuilt) {
  if (RuleOutcome why = Check(buildingId); !why) return why;
  const BuildingData* data = DBManager::Instance().GetBuildingData(buildingId);
  auto& game = GameManager::Instance();
  // Level 0 is the starting level, and this entry is recorded before the hours are spent.
  game.playerData.buildingUpdateDic.emplace(buildingId, 0);
  for (const auto& need : FacilityUtil::ParseCounts(data->require)) {
    // A cost may also name player states; Check demands those, but only items are taken away here.
    if (FacilityUtil::IsItem(need.bKey))
      game.UseItem(need.bKey, need.bValue, ItemUseSource::BagAndBox);
  }
  game.UseTime(
      data->timeneed,
      [whenBuilt = std::move(whenBuilt)] {
        if (whenBuilt) whenBuilt();
      },
      Localization::Instance().GetString("time_building"));
  if (data->timeneed > 2) UIServices::PlaySound("build");
  for (const auto& mission : DBManager::Instance().GetMissionDataArray()) {
    // Missions without a trigger building are passed over.
    if (valuetext::IsNone(mission.buildingtrigger)) continue;
    if (mission.buildingtrigger == buildingId) game.AddEvent(mission.id);
  }
  FacilityUtil::RefreshBuildingList();
  return RuleOutcome::Done();
}

}  // namespace BuildRules
