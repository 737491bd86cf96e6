/*
 * Runs the tramp's screen, whose single button changes its meaning as the offer changes. Item
 * touches arrive through the hooks set in RegisterItemGrid and end in grid_, which is built with a
 * callback to UpdateUI. UpdateUI turns the offer into a dialog text and an actType_, and
 * ActBtnPress acts on that actType_. While give_ is false the offer is weighed; once it is true
 * the screen shows the way or the thanks, until Hide or Release resets it.
 */
#include "story/ui_tramp.h"

#include "app/localization.h"
#include "core/ui_services.h"
#include "story/tramp_rules.h"
#include "world/ui_place.h"

using namespace platform::ui;

UITramp::UITramp() : grid_(ItemBelong::Tramp, [this] { UpdateUI(); }) {}
UITramp::~UITramp() = default;

void UITramp::RegisterItemGrid() {
  auto& hook = ItemGridHooks::Instance().For(ItemBelong::Tramp);
  // The grid takes items only while the offer can still change: after the handover actType_ is Way
  // or Thanks, and it counts as closed.
  hook.isOpen = [] {
    return UITramp::HasInstance() && UITramp::Instance().IsShow() &&
           UITramp::Instance().actType() != UITramp::Way &&
           UITramp::Instance().actType() != UITramp::Thanks;
  };
  hook.tapCount = [](int) { return 1; };  // one unit per touch
  hook.add = [](const std::string& id, int n) { UITramp::Instance().AddItem(id, n); };
  hook.remove = [](const std::string& id, int n) { UITramp::Instance().RemoveItem(id, n); };
}

NodeSpec UITramp::Layout() const {
  return Panel("UITramp",
               {
                   Label("Title").Style("title"),
                   Label("Dialog").Style("dialog"),
                   Grid("Grid", 4),
                   Btn("ActBtn").Style("button primary"),
               })
      .Style("panel sheet");
}

void UITramp::BtnEvent() {
  grid_.SetGrid(Find("Grid"));
  RegisterItemGrid();
  OnClick("ActBtn", [this] { ActBtnPress(); });
}

void UITramp::OnHide() {
  grid_.ReleaseItems();
}

void UITramp::Show(const std::string& eventId) {
  eventId_ = eventId;
  root();
  SetText("Title", UIServices::Text("tramp_name"));
  Screen::Show();
  UpdateUI();
}

void UITramp::UpdateUI() {
  auto& loc = Localization::Instance();
  // Read again at each refresh, so the one right after the handover judges the way by the stored
  // total.
  totalValue_ = TrampRules::SavedTotal();
  platform::Node* grid = Find("Grid");
  if (give_) {
    if (TrampRules::WayShown(totalValue_)) {
      SetText("Dialog", loc.GetString("tramp_return_1"));
      actType_ = Way;
    } else {
      SetText("Dialog", loc.Format("tramp_return_2", loc.GetString("san_name"),
                                   TrampRules::SmallThanks(curValue_)));
      actType_ = Thanks;
    }
    if (grid) grid->SetActive(false);
  } else {
    // curValue_ is set only in this branch, so after the handover it keeps the worth of what was
    // given, which the thanks are worked out from.
    const TrampRules::Offer offer = TrampRules::CheckValue(grid_.itemDic, totalValue_);
    curValue_ = offer.value;
    // Tested first, so it wins even when the grid is empty or holds no food.
    if (offer.reachesWay) {
      SetText("Dialog", loc.GetString("tramp_dialog_thanks"));
      actType_ = Give;
    } else if (grid_.itemDic.empty()) {
      SetText("Dialog", loc.GetString("tramp_dialog_pleas"));
      actType_ = Leave;
    } else if (offer.noFood) {
      SetText("Dialog", loc.GetString("tramp_dialog_nofood"));
      actType_ = Leave;
    } else {
      SetText("Dialog", loc.GetString("tramp_dialog_more"));
      actType_ = Give;
    }
    grid_.UpdateItem();
  }
  SetText("ActBtn", loc.GetString(actType_ == Give ? "tramp_give" : "back"));
}

void UITramp::ActBtnPress() {
  UIServices::PlaySound("pick");
  switch (actType_) {
    case Leave:
      // What is not food would be lost with the tramp: ask first, as every other screen does.
      if (grid_.itemDic.empty()) {
        Hide();
      } else {
        UIServices::Ask(
            UIServices::Text("tip_give_up_things"), "btn_ok", "btn_cancel", [this] { Hide(); },
            [] {});
      }
      break;
    case Give:
      // Must be set before UpdateUI below, which would otherwise weigh the emptied grid and
      // overwrite curValue_ with its worth.
      give_ = true;
      TrampRules::Give(totalValue_, curValue_);
      grid_.itemDic.clear();  // everything offered is given, food or not
      UpdateUI();
      break;
    case Way:
      TrampRules::ShowWay(eventId_);
      Hide();
      break;
    case Thanks:
      TrampRules::GiveSmallThanks(TrampRules::SmallThanks(curValue_));
      Hide();
      break;
    case None:
      break;
  }
}

void UITramp::AddItem(const std::string& id, int amount) {
  grid_.AddItem(id, amount);
}

void UITramp::RemoveItem(const std::string& id, int amount) {
  grid_.RemoveItem(id, amount);
}

void UITramp::Hide() {
  // Taken before Screen::Hide, so that the place screen is refreshed only if this screen was
  // really up.
  const bool wasShown = IsShow();
  Screen::Hide();
  grid_.itemDic.clear();
  actType_ = None;
  give_ = false;
  if (wasShown && UIPlace::HasInstance() && UIPlace::Instance().IsShow()) {
    UIPlace::Instance().UpdateUI();
  }
}

// The same reset as Hide, but without refreshing the place screen.
void UITramp::Release() {
  grid_.itemDic.clear();
  actType_ = None;
  give_ = false;
  Screen::Hide();
}
