/*
 * Draws the toilet's relief, shower and tank areas from ToiletRules and the player's data, and
 * hands button presses to those rules. UpdateUI redraws the areas one by one; the shower and the
 * tank are hidden while the rules say the toilet has none. Between OnShow and OnHide the screen
 * listens for time changes and redraws on them, so the cool-down labels keep up. BtnEvent has to
 * run before the first redraw, because it borrows the item cells that the redraw fills.
 */
#include "facilities/ui_toilet.h"

#include "app/event_manager.h"
#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "facilities/facility_util.h"
#include "facilities/toilet_rules.h"

using namespace platform::ui;

UIToilet::UIToilet() = default;

NodeSpec UIToilet::Layout() const {
  return Panel("UIToilet",
               {
                   Label("Title").Style("title"),
                   Column("Relief",
                          {
                              Row("Titles", {Label("GetTitle").Style("caption"),
                                             Label("TimeTitle").Style("caption")}),
                              Row("Values", {Label("Gain"), Label("Time")}),
                              Row("Actions", {Btn("ShitBtn").Style("primary"), Group("Shit")}),
                          }),
                   Column("Shower",
                          {
                              Label("Hint").Style("caption"),
                              Row("Titles", {Label("RequireTitle").Style("caption"),
                                             Label("GetTitle").Style("caption"),
                                             Label("TimeTitle").Style("caption")}),
                              Row("Values", {Label("Cost"), Label("Gain"), Label("Time")}),
                              Btn("ShowerBtn").Style("primary"),
                          }),
                   Column("Tank",
                          {
                              Row("FertilizerRow", {Group("Fertilizer")}),
                              Grid("Things", 5),
                          }),
                   FacilityUpgrade::Layout("Upgrade"),
                   Btn("BackBtn"),
               })
      // A sheet: the bag above stays in view and its stacks can be tapped into the tank.
      .Style("panel sheet");
}

UIItem* UIToilet::NewCell(const char* parentPath) {
  UIItem* cell = UICtrl::Instance().GetUIItem();
  cell->node()->SetParent(Find(parentPath));
  cell->node()->SetLocalScale({1, 1});
  return cell;
}

void UIToilet::BtnEvent() {
  OnClick("BackBtn", [this] {
    UIServices::PlaySound("pick");
    Hide();
  });
  OnClick("Relief/Actions/ShitBtn", [this] { ShitBtnPress(); });
  OnClick("Shower/ShowerBtn", [this] { ShowerBtnPress(); });
  upgrade.Bind(Find("Upgrade"));
  upgrade.onUpgraded = [this] {
    // A new level can add the shower or the tank, so the whole sheet is redrawn after an upgrade.
    if (IsShow()) UpdateUI();
  };
  shit_ = NewCell("Relief/Actions/Shit");
  fertilizer_ = NewCell("Tank/FertilizerRow/Fertilizer");
  for (int i = 0; i < UConst::Toilet_MarshGasThingsCount; ++i)
    tank_.push_back(NewCell("Tank/Things"));
}

void UIToilet::OnShow() {
  auto& bus = BrelkEvent::EventManager::Instance();
  auto handler = BrelkEvent::EventHandler::Of(this, &UIToilet::OnTimeChange);
  // Taking the handler off first leaves a single registration even if OnShow runs twice with no
  // OnHide between, which could otherwise redraw the screen twice per time change.
  bus.UnRegister(GameEvents::kTimeChange, handler);
  bus.Register(GameEvents::kTimeChange, handler);
}

// The handler is built again from the same object and method, which is how the bus can match it to
// the one OnShow registered.
void UIToilet::OnHide() {
  BrelkEvent::EventManager::Instance().UnRegister(
      GameEvents::kTimeChange, BrelkEvent::EventHandler::Of(this, &UIToilet::OnTimeChange));
}

void UIToilet::OnTimeChange() {
  if (IsShow()) UpdateUI();
}

void UIToilet::UpdateUI() {
  level = ToiletRules::Level();
  const BuildingData* building = DBManager::Instance().GetBuildingData(ToiletRules::kBuilding);
  SetText("Title", building ? building->name : "");
  SetText("BackBtn", UIServices::TextOr("back", "Back"));
  UpdateToiletUI();
  UpdateShowerUI();
  UpdateMarshGasUI();
  upgrade.UpdateUpgrade();
}

void UIToilet::UpdateToiletUI() {
  auto& loc = Localization::Instance();
  SetText("Relief/Titles/GetTitle", loc.GetString("get"));
  SetText("Relief/Titles/TimeTitle", loc.GetString("requiretime"));
  SetText("Relief/Values/Gain", GlobalFunction::Instance().GetGetDesc(ToiletRules::kShitCanGet));
  SetText("Relief/Values/Time", FacilityUtil::PlainNumber(ToiletRules::kShitNeedTime));
  // During the cool-down the button shows the remaining time in place of its name and can't be
  // pressed; a later redraw brings it back once nothing is left.
  const bool cooling = ToiletRules::CoolDownLeft(ToiletRules::kShitCoolDown) > 0;
  SetText("Relief/Actions/ShitBtn",
          cooling ? std::to_string(ToiletRules::CoolDownLabel(ToiletRules::kShitCoolDown))
                  : loc.GetString("shit_btn"));
  if (auto* b = ButtonAt("Relief/Actions/ShitBtn")) b->SetInteractable(!cooling);
  const int pile = GameManager::Instance().playerData.toiletShitAmount;
  if (pile > 0) {
    shit_->Init(UConst::Toilet_Shit, pile, ItemBelong::Toilet_Shit, false);
  } else {
    // With no pile the cell is cleared and tagged Other, so it no longer counts as the dung cell.
    shit_->Init("", 0, ItemBelong::Other, true);
  }
}

void UIToilet::UpdateShowerUI() {
  platform::Node* area = Find("Shower");
  if (!ToiletRules::HasShower()) {
    area->SetActive(false);
    // Without a shower the flag must not keep the answer from an earlier redraw.
    showerConform = false;
    return;
  }
  area->SetActive(true);
  auto& loc = Localization::Instance();
  SetText("Shower/Titles/RequireTitle", loc.GetString("require"));
  SetText("Shower/Titles/GetTitle", loc.GetString("get"));
  SetText("Shower/Titles/TimeTitle", loc.GetString("requiretime"));
  SetText("Shower/Values/Time", FacilityUtil::PlainNumber(ToiletRules::kShowerNeedTime));
  SetText("Shower/Hint", ToiletRules::InWinter() ? loc.GetString("toilet_winter_tip") : "");
  auto check = FacilityUtil::DescribeRequire(ToiletRules::ShowerRequire(), false, false);
  // The flag records whether the cost can be met but doesn't block the button, which goes by the
  // cool-down alone; whether a press succeeds is up to ToiletRules::Shower.
  showerConform = check.conform;
  SetText("Shower/Values/Cost", check.text);
  SetText("Shower/Values/Gain", GlobalFunction::Instance().GetGetDesc(ToiletRules::ShowerGain()));
  const bool cooling = ToiletRules::CoolDownLeft(ToiletRules::kShowerCoolDown) > 0;
  SetText("Shower/ShowerBtn",
          cooling ? std::to_string(ToiletRules::CoolDownLabel(ToiletRules::kShowerCoolDown))
                  : loc.GetString("shower_btn"));
  if (auto* b = ButtonAt("Shower/ShowerBtn")) b->SetInteractable(!cooling);
}

void UIToilet::UpdateMarshGasUI() {
  platform::Node* area = Find("Tank");
  if (!ToiletRules::HasTank()) {
    area->SetActive(false);
    return;
  }
  area->SetActive(true);
  const auto& tank = GameManager::Instance().playerData.marshGasTank;
  if (tank.fertilizerCount > 0) {
    fertilizer_->Init("fertilizer", tank.fertilizerCount, ItemBelong::Toilet_MarshGas, false);
  } else {
    fertilizer_->Init("", 0, ItemBelong::Other, true);
  }
  // Positions past the end of thingsList and things with an amount of zero are drawn as empty
  // cells. With five cells and two things in amounts 3 and 0, the first cell shows 3 and the other
  // four are empty. Empty cells keep the tank's tag, unlike the empty fertilizer cell above.
  for (size_t i = 0; i < tank_.size(); ++i) {
    if (i < tank.thingsList.size() && tank.thingsList[i].bValue > 0) {
      tank_[i]->Init(tank.thingsList[i].bKey, tank.thingsList[i].bValue,
                     ItemBelong::Toilet_MarshGas, false);
    } else {
      tank_[i]->Init("", 0, ItemBelong::Toilet_MarshGas, true);
    }
  }
}

void UIToilet::ShitBtnPress() {
  UIServices::PlaySound("pick");
  RuleOutcome done = ToiletRules::Relieve();
  // A refusal is a RuleOutcome that tests false and carries the tip and how long to show it;
  // nothing is redrawn then.
  if (!done) {
    UIServices::ShowTip(done.tip, done.tipSeconds);
    return;
  }
  if (IsShow()) UpdateUI();
}

void UIToilet::ShowerBtnPress() {
  RuleOutcome done = ToiletRules::Shower();
  if (!done) {
    UIServices::ShowTip(done.tip, done.tipSeconds);
    return;
  }
  // Unlike the relief button, the sound is kept for a shower that went through; a refused press
  // gives just the tip.
  UIServices::PlaySound("pick");
  if (IsShow()) UpdateUI();
}
