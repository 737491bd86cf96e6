/*
 * Shows one monster's page from the id kept in mstId_; the record is looked up again at each
 * drawing, and the text comes from HandbookRules.
 */
#include "collections/ui_mst_handbook_info.h"

#include "collections/handbook_rules.h"
#include "core/ui_services.h"
#include "data/db_manager.h"

using namespace platform::ui;

NodeSpec UIMstHandbookInfo::Layout() const {
  return Panel("UIMstHandbookInfo", {
                                        Label("Name").Style("title"),
                                        Label("Content").Style("body"),
                                        Btn("BackBtn"),
                                    });
}

void UIMstHandbookInfo::BtnEvent() {
  OnClick("BackBtn", [this] {
    UIServices::PlaySound("pick");
    Hide();
  });
}

void UIMstHandbookInfo::Show(const std::string& mstId) {
  // Stored before Screen::Show, because UpdateUI reads the id from here.
  mstId_ = mstId;
  Screen::Show();
}

void UIMstHandbookInfo::UpdateUI() {
  SetText("BackBtn", UIServices::Text("back"));
  // An id without a record leaves the name and content blank instead of dereferencing null.
  const MstData* mst = DBManager::Instance().GetMstData(mstId_);
  SetText("Name", mst ? mst->name.str() : std::string());
  SetText("Content", mst ? HandbookRules::MstInfoContent(*mst) : std::string());
}
