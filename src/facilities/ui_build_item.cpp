#include "facilities/ui_build_item.h"

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/value_text.h"
#include "facilities/facility_util.h"
#include "facilities/ui_box.h"
#include "facilities/ui_build.h"

using namespace platform::ui;

NodeSpec UIBuildItem::Template() {
  return Column("UIBuildItem",
                {
                    Row("Head", {Label("Name").Style("subtitle"), Label("Time")}),
                    Label("Require"),
                    Label("Desc").Style("small"),
                    Btn("BuildBtn"),
                })
      .Style("entry");
}

UIBuildItem::UIBuildItem(platform::Node* node) : NodeView(node) {
  OnClick("BuildBtn", [this] { OnBuildBtn(); });
}

void UIBuildItem::Init(const std::string& buildingId) {
  id = buildingId;
  buildingData = DBManager::Instance().GetBuildingData(buildingId);
  SetText("BuildBtn", UIServices::TextOr("build", "Build"));
  if (!buildingData) {
    conform = false;
    notConformTip.clear();
    return;
  }
  auto check = FacilityUtil::DescribeRequire(buildingData->require, false, false);
  conform = check.conform;
  notConformTip = check.notConformTip;
  SetText("Head/Name", buildingData->name);
  SetText("Head/Time", GlobalFunction::Instance().HoursText(buildingData->timeneed));
  SetText("Require", check.text);
  SetText("Desc", buildingData->desc);
}

void UIBuildItem::OnBuildBtn() {
  Init(id);  // the cost is checked against what is owned now
  if (!conform || !buildingData) {
    UIServices::ShowTip(notConformTip, 1);
    return;
  }
  Build();
}

void UIBuildItem::Build() {
  if (!buildingData) return;
  auto& game = GameManager::Instance();
  auto& buildings = game.playerData.buildingUpdateDic;
  // A building that exists already is never built (or paid for) twice.
  if (buildings.contains(id)) return;
  const BuildingData* data = buildingData;
  const std::string builtId = id;
  buildings.emplace(builtId, 0);
  for (const auto& need : FacilityUtil::ParseCounts(data->require)) {
    if (FacilityUtil::IsItem(need.bKey))
      game.UseItem(need.bKey, need.bValue, ItemUseSource::BagAndBox);
  }
  std::string tip = data->tip;
  game.UseTime(
      data->timeneed,
      [tip] {
        if (valuetext::IsNone(tip)) return;
        UIBox::Instance().ShowMessageOneBtn(tip, {}, Localization::Instance().GetString("btn_ok"));
      },
      Localization::Instance().GetString("time_building"));
  if (data->timeneed > 2) UIServices::PlaySound("build");
  for (const auto& mission : DBManager::Instance().GetMissionDataArray()) {
    if (valuetext::IsNone(mission.buildingtrigger)) continue;
    if (mission.buildingtrigger == builtId) game.AddEvent(mission.id);
  }
  UIBuild::Instance().Hide();
  FacilityUtil::RefreshBuildingList();
}
