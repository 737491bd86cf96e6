/*
 * Draws the item handbook and opens an item's page when an entry is tapped. Show takes a snapshot
 * of the recorded items and resets the class, then each drawing filters that snapshot by
 * curSelectType into list_. AddNewItemId gathers ids between drawings, and UpdateUI turns them
 * into marks and empties the list. Taps come back as row positions, which PressEntry resolves
 * through the ids of the last drawing.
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

// Layout, BtnEvent and UpdateUI all find a class button by this name, so it must stay the same for
// all three; Weapon, with value 2, gives "Class2".
std::string ClassBtnName(HandBookType t) {
  return "Class" + std::to_string(static_cast<int>(t));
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
  list_.Bind(Find("Items"), "UIItemHandbookItem", [this](size_t at) { PressEntry(at); });
  for (HandBookType t : HandbookRules::Classes()) {
    OnClick("Classes/" + ClassBtnName(t), [this, t] {
      UIServices::PlaySound("pick");
      SelectClass(t);
    });
  }
  OnClick("BackBtn", [this] { BackBtnPress(); });
}

void UIItemHandbook::Show() {
  // Filled before Screen::Show, which draws from it. An item recorded while the book is open is
  // not listed until the next Show.
  allItemData = HandbookRules::RecordedItems();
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

void UIItemHandbook::UpdateUI() {
  auto& gf = GlobalFunction::Instance();
  SetText("BackBtn", UIServices::Text("back"));
  for (HandBookType t : HandbookRules::Classes()) {
    const std::string path = "Classes/" + ClassBtnName(t);
    SetText(path, HandbookRules::ClassName(t));
    if (platform::Node* n = Find(path))
      n->SetStyle(t == curSelectType ? "button primary" : "button");
  }
  std::vector<HandbookList::Row> rows;
  for (const ItemData* item : allItemData) {
    if (!HandbookRules::InClass(*item, curSelectType)) continue;
    rows.push_back(
        {item->id,
         Localization::FormatText(UConst::ColorStr, {gf.GetItemColor(item->type), item->name}),
         std::find(newItemList.begin(), newItemList.end(), item->id) != newItemList.end()});
  }
  list_.Draw(rows);
  // Counts the rows just drawn, so it has to come after list_.Draw; both numbers follow the chosen
  // class.
  SetText("Title",
          Localization::Instance().GetFormatString(
              "item_handbook_title", {std::to_string(list_.ShownIds().size()),
                                      std::to_string(HandbookRules::ClassCount(curSelectType))}));
  // A highlight lasts until the next drawing.
  newItemList.clear();
}

void UIItemHandbook::PressEntry(size_t index) {
  // A refused press opens nothing, and it is tested before index is used on ShownIds.
  if (!list_.Press(index)) return;
  UIServices::PlaySound("pick");
  UIItemHandbookInfo::Instance().Show(list_.ShownIds()[index]);
}
