/*
 * Draws the monsters met so far and opens a monster's page when its entry is tapped. Show reloads
 * allMonsterData and then draws; UpdateUI turns it into rows, marking the ids that AddNewMstId has
 * gathered since the last drawing. PressEntry maps the tapped position back to an id through
 * list_.
 */
#include "collections/ui_mst_handbook.h"

#include <algorithm>

#include "app/localization.h"
#include "collections/handbook_rules.h"
#include "collections/ui_mst_handbook_info.h"
#include "core/game_manager.h"
#include "core/ui_services.h"
#include "data/db_manager.h"

using namespace platform::ui;

NodeSpec UIMstHandbook::Layout() const {
  return Panel("UIMstHandbook", {
                                    Label("Title").Style("title"),
                                    Grid("Items", 2),
                                    Btn("BackBtn"),
                                });
}

void UIMstHandbook::BtnEvent() {
  list_.Bind(Find("Items"), "UIMstHandbookItem", [this](size_t at) { PressEntry(at); });
  OnClick("BackBtn", [this] { BackBtnPress(); });
}

void UIMstHandbook::Show() {
  // Loaded ahead of Screen::Show so that the drawing has the current records; UpdateUI by itself
  // does not reload them.
  allMonsterData = HandbookRules::RecordedMonsters();
  Screen::Show();
  auto& hooks = GameManager::Instance().hooks;
  if (hooks.showMstHandbookRedPoint) hooks.showMstHandbookRedPoint(false);
}

void UIMstHandbook::AddNewMstId(const std::string& id) {
  // Keeps an id from being queued twice before the next drawing.
  if (std::find(newMstList.begin(), newMstList.end(), id) == newMstList.end()) {
    newMstList.push_back(id);
  }
}

void UIMstHandbook::BackBtnPress() {
  UIServices::PlaySound("pick");
  Hide();
}

void UIMstHandbook::UpdateUI() {
  SetText("BackBtn", UIServices::Text("back"));
  std::vector<HandbookList::Row> rows;
  for (const MstData* mst : allMonsterData) {
    rows.push_back({mst->id, mst->name,
                    std::find(newMstList.begin(), newMstList.end(), mst->id) != newMstList.end()});
  }
  list_.Draw(rows);
  SetText("Title", Localization::Instance().GetFormatString(
                       "mst_handbook_title", {std::to_string(list_.ShownIds().size()),
                                              std::to_string(DBManager::Instance().MstCount())}));
  // Emptied after the rows have copied their marks, so a second UpdateUI draws the same monsters
  // unmarked.
  newMstList.clear();
}

void UIMstHandbook::PressEntry(size_t index) {
  if (!list_.Press(index)) return;
  UIServices::PlaySound("pick");
  UIMstHandbookInfo::Instance().Show(list_.ShownIds()[index]);
}
