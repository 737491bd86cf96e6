/*
 * Runs the altar on which stacks from the bag are laid and checked. A touched stack is first only
 * remembered by PutIn or TakeOut, which light up the buttons of the fitting points; the press on
 * such a button then moves the stack between the bag and items_ with amounts_. While a stack lies
 * on a point it is out of the bag, so these two arrays are the record of it until it is returned
 * or spent. result_ tells the closing paths which of the two applies.
 */
#include "story/ui_stone.h"

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "platform/log.h"
#include "world/ui_place.h"

using namespace platform::ui;

namespace {

std::string Text(const std::string& key) {
  return UIServices::Text(key);
}

}  // namespace

void UIStone::RegisterItemGrid() {
  auto& hook = ItemGridHooks::Instance().For(ItemBelong::Stone);
  hook.isOpen = [] { return UIStone::HasInstance() && UIStone::Instance().IsShow(); };
  hook.add = [](const std::string& id, int n) { UIStone::Instance().PutIn(id, n); };
  hook.remove = [](const std::string& id, int n) { UIStone::Instance().TakeOut(id, n); };
}

// Points count from 1 and a null or empty child names the row itself: point 3 with "Cell" gives
// "Altar/Point3/Cell", without a child "Altar/Point3".
std::string UIStone::PointPath(int point, const char* child) const {
  std::string path = "Altar/Point" + std::to_string(point);
  if (child && *child) path += std::string("/") + child;
  return path;
}

NodeSpec UIStone::Layout() const {
  std::vector<NodeSpec> points;
  for (int i = 1; i <= StoneRules::kPoints; ++i) {
    // Each row's button shares the name ActBtn with the main button of the panel, so a point's
    // button must be addressed by its full path from PointPath.
    points.push_back(Row("Point" + std::to_string(i), {Group("Cell"), Btn("ActBtn")}));
  }
  return Panel("UIStone",
               {
                   Label("Title").Style("title"),
                   Column("Altar", std::move(points)),
                   Label("Dialog").Style("dialog"),
                   Btn("ActBtn").Style("button primary"),
                   Btn("BackBtn"),
               })
      .Style("panel sheet");
}

void UIStone::BtnEvent() {
  RegisterItemGrid();
  for (int i = 1; i <= StoneRules::kPoints; ++i) {
    OnClick(PointPath(i, "ActBtn"), [this, i] { PointBtnPress(i); });
  }
  OnClick("ActBtn", [this] { ActBtnPress(); });
  OnClick("BackBtn", [this] { BackBtnPress(); });
}

void UIStone::OnHide() {
  // The loop takes the pointers by reference so that the null lands in cells_ itself, which makes
  // DrawPoint fetch a new item next time.
  for (UIItem*& cell : cells_) {
    if (cell && UICtrl::HasInstance()) UICtrl::Instance().Recycle(cell->node());
    cell = nullptr;
  }
}

void UIStone::HidePointButtons() {
  for (int i = 1; i <= StoneRules::kPoints; ++i) {
    if (platform::Node* b = Find(PointPath(i, "ActBtn"))) b->SetActive(false);
  }
}

// Draws what items_ and amounts_ hold for the point, so it has to run after they change. The cell
// is fetched on the first draw and reused until OnHide hands it back.
void UIStone::DrawPoint(int point) {
  const size_t at = static_cast<size_t>(point - 1);
  if (!cells_[at]) {
    cells_[at] = UICtrl::Instance().GetUIItem();
    if (platform::Node* holder = Find(PointPath(point, "Cell")))
      cells_[at]->node()->SetParent(holder);
    cells_[at]->node()->SetLocalScale({1, 1});
    cells_[at]->node()->SetActive(true);
  }
  const bool empty = items_[at].empty();
  cells_[at]->Init(items_[at], amounts_[at], ItemBelong::Stone, empty);
}

void UIStone::Show() {
  root();
  HidePointButtons();
  if (platform::Node* altar = Find("Altar")) altar->SetActive(true);
  if (platform::Node* act = Find("ActBtn")) act->SetActive(true);
  if (platform::Node* dialog = Find("Dialog")) dialog->SetActive(false);
  SetText("ActBtn", Text("btn_stone_action"));
  SetText("BackBtn", Text("back"));
  const MissionData* quest = DBManager::Instance().GetMissionData(StoneRules::kAltarQuest);
  SetText("Title", quest ? quest->name : StoneRules::kAltarQuest);
  items_ = {};
  amounts_ = {};
  tempItemId_.clear();
  tempItemAmount_ = 0;
  result_ = false;
  Screen::Show();
  for (int i = 1; i <= StoneRules::kPoints; ++i) DrawPoint(i);
}

void UIStone::PutIn(const std::string& itemId, int amount) {
  // After success nothing more may be laid down, because closing the screen then returns no
  // stacks.
  if (!IsShow() || result_ || itemId.empty() || amount < 1) return;
  tempItemId_ = itemId;
  tempItemAmount_ = amount;
  HidePointButtons();
  for (int i = 1; i <= StoneRules::kPoints; ++i) {
    const size_t at = static_cast<size_t>(i - 1);
    // The flag is written for occupied points too, so none keeps an offer from an earlier touch.
    // PointBtnPress relies on it to tell putting in from taking out.
    offersPutIn_[at] = items_[at].empty();
    if (!offersPutIn_[at]) continue;
    if (platform::Node* b = Find(PointPath(i, "ActBtn"))) {
      b->SetActive(true);
      SetText(PointPath(i, "ActBtn"), Text("btn_put_in"));
    }
  }
}

void UIStone::TakeOut(const std::string& itemId, int amount) {
  if (!IsShow() || itemId.empty()) return;
  tempItemId_ = itemId;
  tempItemAmount_ = amount;
  HidePointButtons();
  for (int i = 1; i <= StoneRules::kPoints; ++i) {
    const size_t at = static_cast<size_t>(i - 1);
    offersPutIn_[at] = false;
    // The touch names an item and not a point, so every match is offered: the same stone on points
    // 2 and 4 lights both buttons, and the press picks one.
    if (items_[at] != itemId) continue;
    if (platform::Node* b = Find(PointPath(i, "ActBtn"))) {
      b->SetActive(true);
      SetText(PointPath(i, "ActBtn"), Text("btn_take_out"));
    }
  }
}

void UIStone::PointBtnPress(int point) {
  UIServices::PlaySound("pick");
  if (offersPutIn_[static_cast<size_t>(point - 1)]) {
    DoPutIn(point);
  } else {
    DoTakeOut(point);
  }
}

// Moves the whole remembered stack at once. The remembered id is cleared on both ways out, so one
// touch in the bag fills at most one point.
void UIStone::DoPutIn(int point) {
  if (point < 1 || point > StoneRules::kPoints) return;
  const size_t at = static_cast<size_t>(point - 1);
  HidePointButtons();
  auto& game = GameManager::Instance();
  // The stack must still be in the bag and the point still free.
  if (!items_[at].empty() || tempItemId_.empty() ||
      !game.CheckItem(tempItemId_, tempItemAmount_, true)) {
    tempItemId_.clear();
    return;
  }
  items_[at] = tempItemId_;
  amounts_[at] = tempItemAmount_;
  game.UseItem(tempItemId_, tempItemAmount_, ItemUseSource::Bag);
  tempItemId_.clear();
  tempItemAmount_ = 0;
  DrawPoint(point);
}

void UIStone::ReturnPoint(int point) {
  const size_t at = static_cast<size_t>(point - 1);
  if (items_[at].empty()) return;
  auto& game = GameManager::Instance();
  // The stones left the bag a moment ago, so there is room; should there be none, the big box
  // takes them, so that no stone is ever lost.
  if (!game.AddItem(items_[at], amounts_[at], true) &&
      !game.AddItem(items_[at], amounts_[at], false)) {
    platform::log::Error("stone altar: no room for {} x{} in the bag or the box", items_[at],
                         amounts_[at]);
    return;
  }
  // The point is freed only after one of the two AddItem calls succeeded. A free point returns at
  // the top, so calling this again can't give the same stack twice.
  items_[at].clear();
  amounts_[at] = 0;
}

void UIStone::DoTakeOut(int point) {
  if (point < 1 || point > StoneRules::kPoints) return;
  HidePointButtons();
  ReturnPoint(point);
  tempItemId_.clear();
  // On a hidden screen a redraw would fetch a cell again after OnHide has handed them back.
  if (IsShow()) DrawPoint(point);
}

void UIStone::ActBtnPress() {
  UIServices::PlaySound("pick");
  result_ = true;
  // A negative result means that no point is wrong. Otherwise the stacks stay where they are and
  // result_ goes back to false, so the player can rearrange them or get them back on closing.
  if (StoneRules::FirstWrongPoint(items_) >= 0) {
    result_ = false;
    UIServices::ShowTip(Text("stone_action_fail"), 1.0f);
    return;
  }
  HidePointButtons();
  if (platform::Node* altar = Find("Altar")) altar->SetActive(false);
  if (platform::Node* act = Find("ActBtn")) act->SetActive(false);
  if (platform::Node* dialog = Find("Dialog")) dialog->SetActive(true);
  SetText("Dialog", Text("stone_success_tip"));
  StoneRules::CompleteAltar();
  // The stones are spent on the altar.
  items_ = {};
  amounts_ = {};
  if (UIPlace::HasInstance() && UIPlace::Instance().IsShow()) UIPlace::Instance().UpdateUI();
}

void UIStone::BackBtnPress() {
  UIServices::PlaySound("pick");
  Screen::Hide();
  // Works on the hidden screen because ReturnPoint touches only the stacks and no nodes. After a
  // success the stones are spent and must not come back.
  if (!result_) {
    for (int i = 1; i <= StoneRules::kPoints; ++i) ReturnPoint(i);
  }
  items_ = {};
  amounts_ = {};
  if (UIPlace::HasInstance() && UIPlace::Instance().IsShow()) UIPlace::Instance().UpdateUI();
}

void UIStone::Release() {
  // A reset of the interface must not swallow the stones either.
  if (IsShow() && !result_) {
    for (int i = 1; i <= StoneRules::kPoints; ++i) ReturnPoint(i);
  }
  items_ = {};
  amounts_ = {};
  Screen::Hide();
}
