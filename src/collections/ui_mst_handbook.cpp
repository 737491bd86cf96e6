/*
 * Draws the monsters recorded in playerData as a grid of name buttons, without a class filter.
 * Show fetches the list before the screen is drawn, UpdateUI fills a row per monster and notes its
 * id at the same index in shownIds_, and PressEntry uses that index to open the info panel.
 * newMstList holds the ids to mark and is emptied at the end of a drawing.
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

namespace {

NodeSpec EntryLayout() {
  return Row("UIMstHandbookItem",
             {
                 Btn("NameBtn"),
                 Label("NewMark").Style("badge"),
             })
      .Style("entry");
}

}  // namespace

NodeSpec UIMstHandbook::Layout() const {
  return Panel("UIMstHandbook", {
                                    Label("Title").Style("title"),
                                    Grid("Items", 2),
                                    Btn("BackBtn"),
                                });
}

void UIMstHandbook::BtnEvent() {
  OnClick("BackBtn", [this] { BackBtnPress(); });
}

void UIMstHandbook::Show() {
  // The list is fetched here and not in UpdateUI, so a monster recorded while the book is open
  // appears at the next Show; a plain redraw uses the old list.
  allMonsterData = HandbookRules::RecordedMonsters();
  Screen::Show();
  auto& hooks = GameManager::Instance().hooks;
  if (hooks.showMstHandbookRedPoint) hooks.showMstHandbookRedPoint(false);
}

void UIMstHandbook::AddNewMstId(const std::string& id) {
  if (std::find(newMstList.begin(), newMstList.end(), id) == newMstList.end()) {
    newMstList.push_back(id);
  }
}

void UIMstHandbook::BackBtnPress() {
  UIServices::PlaySound("pick");
  Hide();
}

platform::Node* UIMstHandbook::Entry(size_t index) {
  // Rows are made until the index exists, then reused. Each listener captures its own position,
  // which PressEntry resolves to the monster shown there at that time.
  while (entries_.size() <= index) {
    platform::Node* node = BuildUnder(*Find("Items"), EntryLayout());
    const size_t at = entries_.size();
    node->Find("NameBtn")->GetComponent<platform::Button>()->onClick().AddListener(
        [this, at] { PressEntry(at); });
    entries_.push_back(node);
  }
  return entries_[index];
}

bool UIMstHandbook::IsHighlighted(size_t index) const {
  if (index >= shownIds_.size() || index >= entries_.size()) return false;
  platform::Node* mark = entries_[index]->Find("NewMark");
  return mark && mark->activeSelf();
}

void UIMstHandbook::UpdateUI() {
  SetText("BackBtn", UIServices::Text("back"));
  shownIds_.clear();
  for (const MstData* mst : allMonsterData) {
    platform::Node* entry = Entry(shownIds_.size());
    entry->Find("NameBtn/Text")->GetComponent<platform::Text>()->SetText(mst->name);
    const bool isNew = std::find(newMstList.begin(), newMstList.end(), mst->id) != newMstList.end();
    platform::Node* mark = entry->Find("NewMark");
    mark->GetComponent<platform::Text>()->SetText(isNew ? UIServices::Text("place_new") : "");
    mark->SetActive(isNew);
    entry->SetActive(true);
    shownIds_.push_back(mst->id);
  }
  // Reused rows past the current count keep their old name, so they must be hidden.
  for (size_t i = shownIds_.size(); i < entries_.size(); ++i) entries_[i]->SetActive(false);
  SetText("Title", Localization::Instance().GetFormatString(
                       "mst_handbook_title", {std::to_string(shownIds_.size()),
                                              std::to_string(DBManager::Instance().MstCount())}));
  // Cleared after the loop has read it; the marks already set stay until the next drawing or a
  // press.
  newMstList.clear();
}

void UIMstHandbook::PressEntry(size_t index) {
  if (index >= shownIds_.size()) return;
  UIServices::PlaySound("pick");
  if (platform::Node* mark = entries_[index]->Find("NewMark")) mark->SetActive(false);
  UIMstHandbookInfo::Instance().Show(shownIds_[index]);
}
