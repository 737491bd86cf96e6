/*
 * Fills one menu entry from a building's record and starts the construction when its button is
 * pressed. Init works out the requirement text and whether it is met, OnBuildBtn runs Init again
 * before trusting that result, and Build hands over to BuildRules and closes the menu on success.
 */
#include "facilities/ui_build_item.h"

#include "app/localization.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/value_text.h"
#include "facilities/build_rules.h"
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
  // An unknown building leaves the entry marked as not met, so the button refuses it.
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
  // The building's own message, once its hours have passed.
  const std::string tip = buildingData->tip;
  // The callback captures a copy of the message, not the entry: by the time the hours have passed,
  // this entry may have been filled with another building.
  const RuleOutcome built = BuildRules::Build(id, [tip] {
    if (valuetext::IsNone(tip)) return;
    UIBox::Instance().ShowMessageOneBtn(tip, {}, Localization::Instance().GetString("btn_ok"));
  });
  // A refused build leaves the menu open.
  if (!built) return;
  UIBuild::Instance().Hide();
}
