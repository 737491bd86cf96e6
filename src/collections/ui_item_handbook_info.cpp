/*
 * Shows one item's page: Show stores the id and has the screen drawn, and UpdateUI looks the item
 * up by that id and takes both texts from HandbookRules.
 */
#include "collections/ui_item_handbook_info.h"

#include "collections/handbook_rules.h"
#include "core/ui_services.h"
#include "data/db_manager.h"

using namespace platform::ui;

NodeSpec UIItemHandbookInfo::Layout() const {
  return Panel("UIItemHandbookInfo", {
                                         Label("Name").Style("title"),
                                         Label("Content").Style("body"),
                                         Btn("BackBtn"),
                                     });
}

void UIItemHandbookInfo::BtnEvent() {
  OnClick("BackBtn", [this] {
    UIServices::PlaySound("pick");
    Hide();
  });
}

void UIItemHandbookInfo::Show(const std::string& itemId) {
  // Set before Screen::Show, since the drawing reads it.
  itemId_ = itemId;
  Screen::Show();
}

void UIItemHandbookInfo::UpdateUI() {
  SetText("BackBtn", UIServices::Text("back"));
  // An id without a row blanks both labels, so the previous item's text does not stay.
  const ItemData* item = DBManager::Instance().GetItemData(itemId_);
  SetText("Name", item ? HandbookRules::ItemInfoName(*item) : std::string());
  SetText("Content", item ? HandbookRules::ItemInfoContent(*item) : std::string());
}
