/*
 * Builds the sheet that reports a theft and offers one clue through the shared item grid hooks.
 * Show fills the text and puts the clue into the grid; from there a touched cell or the take-all
 * button works on the grid, and Hide drops whatever is left in it. BtnEvent has to run before the
 * grid is used, since it ties the grid to its node and registers the hooks.
 */
#include "story/ui_robber.h"

#include "app/localization.h"
#include "core/ui_services.h"
#include "story/robber_rules.h"

using namespace platform::ui;

UIRobber::UIRobber() : grid_(ItemBelong::Robber) {}
UIRobber::~UIRobber() = default;

void UIRobber::RegisterItemGrid() {
  auto& hook = ItemGridHooks::Instance().For(ItemBelong::Robber);
  hook.isOpen = [] { return UIRobber::HasInstance() && UIRobber::Instance().IsShow(); };
  hook.add = [](const std::string& id, int n) { UIRobber::Instance().AddItem(id, n); };
  hook.remove = [](const std::string& id, int n) { UIRobber::Instance().RemoveItem(id, n); };
}

NodeSpec UIRobber::Layout() const {
  return Panel("UIRobber",
               {
                   Label("Dialog").Style("dialog"),
                   Grid("Grid", 4),
                   Row("Buttons",
                       {
                           Btn("GetAllBtn").Style("button primary"),
                           Btn("TakeItBtn"),
                       }),
               })
      .Style("panel sheet");
}

void UIRobber::BtnEvent() {
  grid_.SetGrid(Find("Grid"));
  RegisterItemGrid();
  OnClick("Buttons/GetAllBtn", [this] { GetAll(); });
  OnClick("Buttons/TakeItBtn", [this] { TakeItBtnPress(); });
}

void UIRobber::OnHide() {
  grid_.ReleaseItems();
}

void UIRobber::Show() {
  root();
  SetText("Buttons/GetAllBtn", UIServices::Text("getall"));
  SetText("Buttons/TakeItBtn", UIServices::Text("take_it"));
  // TakeStolenReport empties the stolen table while it builds the text, so a second Show would no
  // longer have these losses to report.
  SetText("Dialog", Localization::Instance().Format("robber_tip", RobberRules::TakeStolenReport()));
  Screen::Show();
  grid_.itemDic.clear();
  grid_.itemDic[RobberRules::kClue] = 1;
  grid_.UpdateItem();
}

// Moves nothing itself: it only closes the screen, and a clue still in the grid goes with it.
void UIRobber::TakeItBtnPress() {
  UIServices::PlaySound("pick");
  Hide();
}

void UIRobber::GetAll() {
  grid_.GetAll();
}

void UIRobber::AddItem(const std::string& id, int amount) {
  grid_.AddItem(id, amount);
}

void UIRobber::RemoveItem(const std::string& id, int amount) {
  grid_.RemoveItem(id, amount);
}

void UIRobber::Hide() {
  Screen::Hide();
  grid_.itemDic.clear();
}
