/*
 * Draws the recorded items as a grid of name buttons filtered by class. Show takes the items from
 * HandbookRules, resets the class and has the screen drawn; UpdateUI then fills entries_ and
 * shownIds_ in step, so an index means the same item in both. A press goes from an entry's index
 * through shownIds_ to the info panel. Ids reach newItemList through AddNewItemId and are dropped
 * after one drawing.
 */
#include "collections/ui_item_handbook.h"

#include <algorithm>

#include "app/localization.h"
#include "collections/ui_item_handbook_info.h"
#include "core/game_manager.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"

using namespace platform::ui;

namespace {

// Layout, BtnEvent and UpdateUI all reach a class button by this name, so they must keep sharing
// it; Weapon, for one, is "Class2".
std::string ClassBtnName(HandBookType t) {
  return "Class" + std::to_string(static_cast<int>(t));
}

NodeSpec EntryLayout() {
  return Row("UIItemHandbookItem",
             {
                 Btn("NameBtn"),
                 Label("NewMark").Style("badge"),
             })
      .Style("entry");
}

}  // namespace

NodeSpec UIItemHandbook::Layout() const {
  std::vector<NodeSpec> classes;
  for (HandBookType t : HandbookRules::Classes()) classes.push_back(Btn(ClassBtnName(t)));
  return Panel("UIItemHandbook", {
                                     Label("Title").Style("title"),
                                     Row("Classes", std::move(classes)).Style("tabs"),
                                     Grid("Items", 2),
                                     Btn("BackBtn"),
                                 });
}

void UIItemHandbook::BtnEvent() {
  for (HandBookType t : HandbookRules::Classes()) {
    OnClick("Classes/" + ClassBtnName(t), [this, t] {
      UIServices::PlaySound("pick");
      SelectClass(t);
    });
  }
  OnClick("BackBtn", [this] { BackBtnPress(); });
}

void UIItemHandbook::Show() {
  allItemData = HandbookRules::RecordedItems();
  // Starting from All puts the new items in the first drawing. Under a narrower class, a new item
  // outside it would lose its mark unseen, as the list is cleared after drawing.
  curSelectType = HandBookType::All;
  Screen::Show();  // draws the class All
  auto& hooks = GameManager::Instance().hooks;
  if (hooks.showItemHandbookRedPoint) hooks.showItemHandbookRedPoint(false);
}

void UIItemHandbook::SelectClass(HandBookType type) {
  curSelectType = type;
  UpdateUI();
}

void UIItemHandbook::AddNewItemId(const std::string& id) {
  if (std::find(newItemList.begin(), newItemList.end(), id) == newItemList.end()) {
    newItemList.push_back(id);
  }
}

void UIItemHandbook::BackBtnPress() {
  UIServices::PlaySound("pick");
  Hide();
}

platform::Node* UIItemHandbook::Entry(size_t index) {
  // Entries are built on demand and kept for later drawings, so each gets its listener once. The
  // listener holds the position by value, not an item id, because the same row can show another
  // item after a change of class.
  while (entries_.size() <= index) {
    platform::Node* node = BuildUnder(*Find("Items"), EntryLayout());
    const size_t at = entries_.size();
    node->Find("NameBtn")->GetComponent<platform::Button>()->onClick().AddListener(
        [this, at] { PressEntry(at); });
    entries_.push_back(node);
  }
  return entries_[index];
}

bool UIItemHandbook::IsHighlighted(size_t index) const {
  if (index >= shownIds_.size() || index >= entries_.size()) return false;
  platform::Node* mark = entries_[index]->Find("NewMark");
  return mark && mark->activeSelf();
}

void UIItemHandbook::UpdateUI() {
  auto& gf = GlobalFunction::Instance();
  SetText("BackBtn", UIServices::Text("back"));
  for (HandBookType t : HandbookRules::Classes()) {
    const std::string path = "Classes/" + ClassBtnName(t);
    SetText(path, HandbookRules::ClassName(t));
    if (platform::Node* n = Find(path))
      n->SetStyle(t == curSelectType ? "button primary" : "button");
  }
  shownIds_.clear();
  for (const ItemData* item : allItemData) {
    if (!HandbookRules::InClass(*item, curSelectType)) continue;
    // The count of ids so far is also the next free row, so skipped items leave no gap.
    platform::Node* entry = Entry(shownIds_.size());
    entry->Find("NameBtn/Text")
        ->GetComponent<platform::Text>()
        ->SetText(
            Localization::FormatText(UConst::ColorStr, {gf.GetItemColor(item->type), item->name}));
    const bool isNew =
        std::find(newItemList.begin(), newItemList.end(), item->id) != newItemList.end();
    platform::Node* mark = entry->Find("NewMark");
    mark->GetComponent<platform::Text>()->SetText(isNew ? UIServices::Text("place_new") : "");
    mark->SetActive(isNew);
    entry->SetActive(true);
    shownIds_.push_back(item->id);
  }
  // Rows left over from a longer list are hidden, not destroyed: after 8 items, a class with 5
  // hides rows 5 to 7.
  for (size_t i = shownIds_.size(); i < entries_.size(); ++i) entries_[i]->SetActive(false);
  SetText("Title",
          Localization::Instance().GetFormatString(
              "item_handbook_title", {std::to_string(shownIds_.size()),
                                      std::to_string(HandbookRules::ClassCount(curSelectType))}));
  // A highlight lasts until the next drawing.
  newItemList.clear();
}

void UIItemHandbook::PressEntry(size_t index) {
  // UpdateUI makes the row before it adds the id, so entries_ is never shorter than shownIds_ and
  // this check covers both lookups below.
  if (index >= shownIds_.size()) return;
  UIServices::PlaySound("pick");
  if (platform::Node* mark = entries_[index]->Find("NewMark")) mark->SetActive(false);
  UIItemHandbookInfo::Instance().Show(shownIds_[index]);
}
