/*
 * Draws a sheet with one button per altar point and turns a touch on a point into a request for
 * that stone's details. Layout builds the nodes, BtnEvent binds them by path, and Show fills in
 * the texts when the screen opens. Points count from 1 in node names and handlers while
 * StoneRules::kStones counts from 0, so the lookups subtract one.
 */
#include "story/ui_stone_scroll.h"

#include <any>

#include "app/event_manager.h"
#include "app/localization.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "story/stone_rules.h"

using namespace platform::ui;

namespace {

std::string PointPath(int point) {
  return "Points/Point" + std::to_string(point);
}

}  // namespace

NodeSpec UIStoneScroll::Layout() const {
  std::vector<NodeSpec> points;
  for (int i = 1; i <= StoneRules::kPoints; ++i) points.push_back(Btn("Point" + std::to_string(i)));
  return Panel("UIStoneScroll",
               {
                   Label("Title").Style("title"),
                   Column("Points", std::move(points)),
                   Btn("BackBtn"),
               })
      .Style("panel sheet");
}

void UIStoneScroll::BtnEvent() {
  for (int i = 1; i <= StoneRules::kPoints; ++i) {
    // The number is captured by value, so the handler keeps its own point after the loop has moved
    // on.
    OnClick(PointPath(i), [this, i] { PointBtnPress(i); });
  }
  OnClick("BackBtn", [this] { BackBtnPress(); });
}

void UIStoneScroll::Show() {
  root();
  auto& db = DBManager::Instance();
  const MissionData* quest = db.GetMissionData(StoneRules::kScrollQuest);
  SetText("Title", Localization::Instance().Format("quest_name",
                                                   quest ? quest->name : StoneRules::kScrollQuest));
  for (int i = 1; i <= StoneRules::kPoints; ++i) {
    const std::string id = StoneRules::kStones[static_cast<size_t>(i - 1)];
    const ItemData* stone = db.GetItemData(id);
    SetText(PointPath(i), stone ? stone->name.str() : id);
  }
  SetText("BackBtn", UIServices::Text("back"));
  Screen::Show();
}

void UIStoneScroll::PointBtnPress(int point) {
  // Must come before the lookup: point 0 would become -1 and then a huge index once cast to
  // size_t.
  if (point < 1 || point > StoneRules::kPoints) return;
  UIServices::PlaySound("pick");
  const std::string id = StoneRules::kStones[static_cast<size_t>(point - 1)];
  BrelkEvent::EventManager::Instance().PushEvent(
      GameEvents::kShowDetial, nullptr, {std::any(std::string("item")), std::any(id), std::any(0)});
}

void UIStoneScroll::BackBtnPress() {
  UIServices::PlaySound("pick");
  Hide();
}
