/*
 * Lets the player offer one bag stack to the seal and shows the closing text once the seal is
 * done. A touched bag stack reaches PutIn through the item grid hooks, which only notes its id and
 * amount and draws them in the single cell. ActBtnPress hands both to StoneRules::SealHeart, and
 * on success runs Show again to switch to the sealed view. StoneRules::IsSealed decides which view
 * is drawn, so no copy of that state is kept here.
 */
#include "story/ui_seal_heart.h"

#include "app/localization.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "platform/log.h"
#include "story/stone_rules.h"
#include "world/ui_place.h"

using namespace platform::ui;

void UISealHeart::RegisterItemGrid() {
  auto& hook = ItemGridHooks::Instance().For(ItemBelong::SealHeart);
  hook.isOpen = [] { return UISealHeart::HasInstance() && UISealHeart::Instance().IsShow(); };
  hook.add = [](const std::string& id, int n) { UISealHeart::Instance().PutIn(id, n); };
  // There is one cell, so the id and amount of the touched stack don't matter and the whole choice
  // is dropped.
  hook.remove = [](const std::string&, int) { UISealHeart::Instance().ResetItem(); };
}

NodeSpec UISealHeart::Layout() const {
  return Panel("UISealHeart",
               {
                   Label("Title").Style("title"),
                   Label("Dialog").Style("dialog"),
                   Group("Item", {Group("Cell"), Btn("ActBtn").Style("button primary")}),
                   Btn("BackBtn"),
               })
      .Style("panel sheet");
}

void UISealHeart::BtnEvent() {
  RegisterItemGrid();
  OnClick("Item/ActBtn", [this] { ActBtnPress(); });
  OnClick("BackBtn", [this] {
    UIServices::PlaySound("pick");
    Hide();
  });
}

void UISealHeart::OnHide() {
  if (cell_ && UICtrl::HasInstance()) UICtrl::Instance().Recycle(cell_->node());
  // Cell() fetches a new item only when this is null, so the pointer has to be cleared once the
  // node is handed back.
  cell_ = nullptr;
}

UIItem* UISealHeart::Cell() {
  if (!cell_) {
    cell_ = UICtrl::Instance().GetUIItem();
    if (platform::Node* holder = Find("Item/Cell")) cell_->node()->SetParent(holder);
    cell_->node()->SetLocalScale({1, 1});
    cell_->node()->SetActive(true);
  }
  return cell_;
}

void UISealHeart::Show() {
  root();
  const MissionData* quest = DBManager::Instance().GetMissionData(StoneRules::kSealQuest);
  SetText("Title", quest ? quest->name : StoneRules::kSealQuest);
  SetText("Item/ActBtn", UIServices::Text("btn_seal_heart"));
  SetText("BackBtn", UIServices::Text("back"));
  itemId_.clear();
  itemAmount_ = 0;
  Screen::Show();
  platform::Node* item = Find("Item");
  if (StoneRules::IsSealed()) {
    if (item) item->SetActive(false);
    SetText("Dialog", quest ? quest->d_1 : "");
    return;
  }
  if (item) item->SetActive(true);
  Cell()->Init("", 0, ItemBelong::SealHeart, true);
  SetText("Dialog", "");
}

void UISealHeart::PutIn(const std::string& itemId, int amount) {
  // A hidden or sealed screen must not accept a choice, since Cell() would otherwise fetch an item
  // for a view that doesn't show it.
  if (!IsShow() || StoneRules::IsSealed()) return;
  if (!StoneRules::IsHeart(itemId)) {
    const ItemData* heart = DBManager::Instance().GetItemData(StoneRules::kHeart);
    UIServices::ShowTip(Localization::Instance().Format("seal_need_heart2",
                                                        heart ? heart->name : StoneRules::kHeart),
                        2.0f);
    return;
  }
  itemId_ = itemId;
  itemAmount_ = amount;
  Cell()->Init(itemId, amount, ItemBelong::SealHeart, false);
}

void UISealHeart::ResetItem() {
  itemId_.clear();
  itemAmount_ = 0;
  if (IsShow() && !StoneRules::IsSealed()) Cell()->Init("", 0, ItemBelong::SealHeart, true);
}

void UISealHeart::ActBtnPress() {
  UIServices::PlaySound("pick");
  if (itemId_.empty()) return;
  // An empty string means the heart was sealed; otherwise it holds the reason, which is logged
  // while the choice is cleared, so the player has to pick again.
  const std::string why = StoneRules::SealHeart(itemId_, itemAmount_);
  if (!why.empty()) {
    platform::log::Warn("seal of the heart: {}", why);
    ResetItem();
    return;
  }
  Show();
  if (UIPlace::HasInstance() && UIPlace::Instance().IsShow()) UIPlace::Instance().UpdateUI();
}

void UISealHeart::Hide() {
  Screen::Hide();
}
