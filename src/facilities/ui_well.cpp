/*
 * Shows the well's level, daily water and stored water, or only a hint while it is frozen.
 * `BtnEvent` wires the buttons and fetches the one water cell, which `UpdateWell` then refills at
 * each refresh. The shared upgrade area sits outside the hidden content and is refreshed in winter
 * too.
 */
#include "facilities/ui_well.h"

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "facilities/facility_util.h"
#include "facilities/well_rules.h"

using namespace platform::ui;

UIWell::UIWell() = default;

NodeSpec UIWell::Layout() const {
  return Panel("UIWell", {
                             Label("Title").Style("title"),
                             Column("Content",
                                    {
                                        Label("Level"),
                                        Label("DayProduction"),
                                        Group("Water"),
                                    }),
                             Label("WinterTip"),
                             FacilityUpgrade::Layout("Upgrade"),
                             Btn("BackBtn"),
                         });
}

void UIWell::BtnEvent() {
  OnClick("BackBtn", [this] {
    UIServices::PlaySound("pick");
    Hide();
  });
  upgrade.Bind(Find("Upgrade"));
  // A higher level changes the figures above as well, so both parts are redrawn, but only while
  // the screen is open.
  upgrade.onUpgraded = [this] {
    if (!IsShow()) return;
    UpdateWell();
    upgrade.UpdateUpgrade();
  };
  // This must run before `UpdateWell` draws an unfrozen well, because `water_` is null until then.
  water_ = UICtrl::Instance().GetUIItem();
  water_->node()->SetParent(Find("Content/Water"));
  water_->node()->SetLocalScale({1, 1});
}

void UIWell::Hide() {
  // Taken before closing, so that only a screen that was really open refreshes the well's title.
  const bool wasShown = IsShow();
  Screen::Hide();
  auto& hooks = GameManager::Instance().hooks;
  if (wasShown && hooks.refreshWellTitle) hooks.refreshWellTitle();
}

void UIWell::UpdateUI() {
  UpdateWell();
  upgrade.UpdateUpgrade();
}

void UIWell::UpdateWell() {
  auto& loc = Localization::Instance();
  const BuildingData* building = DBManager::Instance().GetBuildingData(WellRules::kBuilding);
  SetText("Title", building ? building->name : "");
  SetText("BackBtn", UIServices::TextOr("back", "Back"));
  platform::Node* content = Find("Content");
  platform::Node* winterTip = Find("WinterTip");
  // The title and back button are set before this return because both states need them; the water
  // cell is left alone.
  if (WellRules::IsFrozen()) {
    content->SetActive(false);
    winterTip->SetActive(true);
    SetText("WinterTip", loc.GetString("well_winter_tip"));
    return;
  }
  winterTip->SetActive(false);
  content->SetActive(true);
  SetText("Content/Level", loc.Format("well_level", WellRules::Level()));
  SetText("Content/DayProduction", loc.Format("well_day_prodection", WellRules::DailyFill()));
  const int water = GameManager::Instance().playerData.wellWaterAmount;
  // With no water the cell is reset to an empty one that does not belong to the well.
  if (water > 0) {
    water_->Init("water", water, ItemBelong::Well, false);
  } else {
    water_->Init("", 0, ItemBelong::Other, true);
  }
}
