/*
 * Collects items into a drop grid, either by working a place's resource or by showing a finished
 * take, and lets the player move them to the bag. Show and ShowThings pick the mode through
 * isShowThings_, which decides whether the action and its cost check apply. In gathering mode a
 * press or a repeat step leads to DoAction, which changes the resource, the states, the grid and
 * the clock, and UpdateUI then redraws. Bag and state events cause the same redraw while the
 * screen is open. Closing hands control back to the dungeon or the place.
 */
#include "world/ui_place_resource.h"

#include <cmath>

#include "app/event_manager.h"
#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_services.h"
#include "core/ui_time.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "platform/app_context.h"
#include "platform/log.h"
#include "world/place_rules.h"
#include "world/ui_place.h"
#include "world/world_hooks.h"
#include "world/world_util.h"

using namespace platform::ui;

namespace {

// Counts of a take are whole items; a fraction left by a draw is dropped.
int WholeCount(float v) {
  // Rounds down, so 2.9 gives 2, and 0.9 gives 0, which ShowThings then leaves out.
  return static_cast<int>(std::floor(v));
}

}  // namespace

UIPlaceResource::UIPlaceResource() : grid_(ItemBelong::PlaceResource, [this] { UpdateUI(); }) {}
UIPlaceResource::~UIPlaceResource() = default;

// The handlers look the screen up when they are called, so registering again only assigns the same
// handlers. The open check asks HasInstance first, so a query before the screen exists answers
// false.
void UIPlaceResource::RegisterItemGrid() {
  auto& hook = ItemGridHooks::Instance().For(ItemBelong::PlaceResource);
  hook.isOpen = [] {
    return UIPlaceResource::HasInstance() && UIPlaceResource::Instance().IsShow();
  };
  hook.add = [](const std::string& id, int n) { UIPlaceResource::Instance().AddItem(id, n); };
  hook.remove = [](const std::string& id, int n) { UIPlaceResource::Instance().RemoveItem(id, n); };
}

NodeSpec UIPlaceResource::Layout() const {
  return Panel("UIPlaceResource",
               {
                   Label("Title").Style("title"),
                   Grid("Grid", 4),
                   Row("Buttons",
                       {
                           // Tap for one action, hold to repeat it.
                           HoldBtn("ActBtn").Style("button primary"),
                           Btn("GetAllBtn"),
                       }),
                   Label("HoldHint").Style("caption"),
                   Btn("BackBtn"),
               })
      // The drop grid takes bag stacks: a sheet, with the bag usable beside or above it.
      .Style("panel sheet");
}

void UIPlaceResource::BtnEvent() {
  grid_.SetGrid(Need("Grid"));
  RegisterItemGrid();
  OnClick("Buttons/ActBtn", [this] { ActionBtnPress(); });
  if (auto* act = Need<platform::Button>("Buttons/ActBtn")) {
    act->onPointerDown().AddListener([this] { ActionBtnDown(); });
    act->onPointerUp().AddListener([this] { ActionBtnUp(); });
  }
  OnClick("Buttons/GetAllBtn", [this] { GetAll(); });
  OnClick("BackBtn", [this] { BackBtnPress(); });
}

// While open, the cost check follows the bag and the states (a tool that broke, stamina spent by
// the time step).
void UIPlaceResource::OnShow() {
  auto& bus = BrelkEvent::EventManager::Instance();
  auto handler = BrelkEvent::EventHandler::Of(this, &UIPlaceResource::OnRefreshEvent);
  // Each event is unregistered before it is registered, so showing the screen again does not leave
  // the handler in twice.
  for (const char* name : {GameEvents::kStateChange, GameEvents::kUpdateBag}) {
    bus.UnRegister(name, handler);
    bus.Register(name, handler);
  }
}

void UIPlaceResource::OnHide() {
  StopRepeat();
  grid_.ReleaseItems();
  auto& bus = BrelkEvent::EventManager::Instance();
  auto handler = BrelkEvent::EventHandler::Of(this, &UIPlaceResource::OnRefreshEvent);
  for (const char* name : {GameEvents::kStateChange, GameEvents::kUpdateBag}) {
    bus.UnRegister(name, handler);
  }
}

void UIPlaceResource::OnRefreshEvent() {
  if (IsShow()) UpdateUI();
}

// --- opening ----------------------------------------------------------------------------------

void UIPlaceResource::Show(const std::string& placeId, const std::string& placeResourceId) {
  grid_.itemDic.clear();
  placeId_ = placeId;
  placeResourceId_ = placeResourceId;
  placeResourceData_ = DBManager::Instance().GetPlaceResourceData(placeResourceId);
  isShowThings_ = false;
  // -1 means the resource is not found at this place. ResourceAmountRef then returns null, so the
  // amount reads as 0 and DoAction does nothing.
  resListIndex_ = -1;
  if (const PlayerPlaceData* contents = PlaceRules::Contents(placeId)) {
    resListIndex_ = GlobalFunction::BrelkValueListIndex(placeResourceId, contents->resList);
  }
  if (!placeResourceData_) {
    platform::log::Error("gathering at a resource with no record: {}", placeResourceId);
  }
  root();  // built before the labels are written
  SetText("Buttons/ActBtn", placeResourceData_ ? placeResourceData_->action : "");
  SetText("Title", placeResourceData_ ? placeResourceData_->name : "");
  // ShowThings hides the button and the hint on this same shared screen, so gathering mode has to
  // show them again.
  SetShown("Buttons/ActBtn", true);
  SetShown("HoldHint", true);
  SetText("HoldHint", UIServices::Text("hold_hint"));
  Screen::Show();
  DoAction();
  UpdateUI();
}

void UIPlaceResource::ShowThings(const BrelkWeightList& take) {
  grid_.itemDic.clear();
  // Each entry is rounded before it is added: two entries of 1.5 for one id give 1 + 1 = 2, not 3.
  for (const auto& [id, count] : take) {
    const int n = WholeCount(count);
    if (n > 0) grid_.itemDic[id] += n;
  }
  root();
  SetShown("Buttons/ActBtn", false);
  SetShown("HoldHint", false);
  SetText("Title", "");
  // Set before the screen opens, so that a refresh skips the cost check, which would otherwise
  // judge the resource of an earlier gathering.
  isShowThings_ = true;
  Screen::Show();
}

// --- gathering --------------------------------------------------------------------------------

float* UIPlaceResource::ResourceAmountRef() {
  // The result points into the place's own list, so a write through it changes the stored amount.
  // Use it at once and do not keep it, because a rebuilt list would leave it dangling.
  PlayerPlaceData* contents = PlaceRules::Contents(placeId_);
  if (!contents || resListIndex_ < 0) return nullptr;
  auto& list = contents->resList;
  // The contents may have been rebuilt (a quest reopens a place) since the screen opened.
  if (static_cast<size_t>(resListIndex_) >= list.size() ||
      list[resListIndex_].bKey != placeResourceId_) {
    resListIndex_ = GlobalFunction::BrelkValueListIndex(placeResourceId_, list);
    if (resListIndex_ < 0) return nullptr;
  }
  return &list[resListIndex_].bValue;
}

float UIPlaceResource::ResourceAmount() {
  const float* amount = ResourceAmountRef();
  return amount ? *amount : 0;
}

// Does not check the cost itself; ActionBtnPress and RepeatStep do that before they call it.
void UIPlaceResource::DoAction() {
  float* amount = ResourceAmountRef();
  // Amounts can be fractions, but an action takes a whole unit: 1.5 allows one action and leaves
  // 0.5, which counts as used up.
  if (!amount || *amount < 1 || !placeResourceData_) return;
  const PlaceResourceData& res = *placeResourceData_;
  *amount -= 1;

  auto& gm = GameManager::Instance();
  gm.PlayerStateUse(PlaceRules::ScaledRequire(res.require), true);

  for (const auto& [id, count] : PlaceRules::GatherLoot(res)) grid_.itemDic[id] += count;

  gm.UseTime(PlaceRules::GatherTime(res.timeneed), {},
             Localization::Instance().Format("time_normal", res.action));
}

// Sets actConform_ for the button's look and notConformStr_ for the refusal tip. An unmet cost is
// reported before a used-up resource, so only one reason is given.
void UIPlaceResource::CheckConform() {
  actConform_ = true;
  notConformStr_.clear();
  if (isShowThings_) return;
  if (!placeResourceData_) {
    actConform_ = false;
    notConformStr_ = UIServices::Text("tip_total_count_not");
    return;
  }
  const std::string& require = placeResourceData_->require;
  if (!require.empty() && require != "0") {
    bool conform = true;
    std::string tip;
    GlobalFunction::Instance().GetRequireItemDesc(require, true, false, conform, tip);
    if (!conform) {
      actConform_ = false;
      notConformStr_ = tip;
    }
  }
  if (actConform_ && ResourceAmount() < 1) {
    actConform_ = false;
    notConformStr_ = UIServices::Text("tip_total_count_not");
  }
}

void UIPlaceResource::ActionBtnPress() {
  // The check runs again here: the time step may have spent what the last refresh counted on.
  CheckConform();
  if (!actConform_) {
    UIServices::ShowTip(notConformStr_);
    UpdateUI();
    return;
  }
  UIServices::PlaySound("pick");
  DoAction();
  UpdateUI();
}

void UIPlaceResource::ActionBtnDown() {
  StopRepeat();
  CheckConform();
  // Noted before the press, because the press can itself use up the resource. A refused press
  // starts no repeat.
  const bool acts = actConform_ && !isShowThings_;
  ActionBtnPress();  // the press itself is the first action (or says why there is none)
  if (!acts) return;
  repeatTask_ = platform::AppContext::Current().loop().ScheduleRepeating(
      kRepeatSeconds, [this] { RepeatStep(); }, this);
}

void UIPlaceResource::ActionBtnUp() {
  StopRepeat();
}

void UIPlaceResource::StopRepeat() {
  // Id 0 means that no repeat is running, which IsRepeating relies on. The id is cleared even when
  // there is no app context left to cancel through.
  if (repeatTask_ == 0) return;
  if (auto* context = platform::AppContext::TryCurrent()) context->loop().Cancel(repeatTask_);
  repeatTask_ = 0;
}

void UIPlaceResource::RepeatStep() {
  platform::Button* act = ButtonAt("Buttons/ActBtn");
  // The held state is checked at every step, so the end of the repeat does not depend on the
  // release event alone.
  if (!IsShow() || !act || !act->held()) {
    StopRepeat();
    return;
  }
  // The last action's hours are still passing: the next one waits for them.
  if (UITime::HasInstance() && UITime::Instance().IsWaiting()) return;
  // Anything else covering the screen (a season's announcement, the game-over screen) ends it.
  if (act->node()->scene() && act->node()->scene()->BlockingModal(*act->node())) {
    StopRepeat();
    return;
  }
  // An empty string means go on; otherwise it is the reason shown as the tip. The repeat asks this
  // rule instead of CheckConform because it also weighs what the grid already holds.
  const std::string stop =
      placeResourceData_
          ? PlaceRules::GatherRepeatStop(*placeResourceData_, ResourceAmount(), grid_.itemDic)
          : UIServices::Text("tip_total_count_not");
  if (!stop.empty()) {
    StopRepeat();
    UIServices::ShowTip(stop);
    UpdateUI();
    return;
  }
  UIServices::PlaySound("pick");
  DoAction();
  UpdateUI();
}

void UIPlaceResource::UpdateUI() {
  SetText("Buttons/GetAllBtn", UIServices::Text("getall"));
  SetText("BackBtn", UIServices::Text("back"));
  if (!isShowThings_) {
    CheckConform();
    // The button stays pressable so a refused press can say why.
    if (platform::Node* act = Need("Buttons/ActBtn")) {
      act->SetStyle(actConform_ ? "button primary" : "button off");
    }
  }
  grid_.UpdateItem();
}

// --- the drop grid ----------------------------------------------------------------------------

void UIPlaceResource::AddItem(const std::string& id, int amount) {
  grid_.AddItem(id, amount);
}

void UIPlaceResource::RemoveItem(const std::string& id, int amount) {
  grid_.RemoveItem(id, amount);
}

int UIPlaceResource::ItemCount(const std::string& id) const {
  auto it = grid_.itemDic.find(id);
  return it == grid_.itemDic.end() ? 0 : it->second;
}

void UIPlaceResource::GetAll() {
  grid_.GetAll();
}

// --- leaving ----------------------------------------------------------------------------------

void UIPlaceResource::BackBtnPress() {
  UIServices::PlaySound("pick");
  if (grid_.itemDic.empty()) {
    Hide();
    return;
  }
  // Cancelling does nothing, so the grid and the screen stay as they are.
  UIServices::Ask(
      UIServices::Text("tip_give_up_things"), "btn_ok", "btn_cancel",
      [this] {
        grid_.itemDic.clear();
        Hide();
      },
      [] {});
}

// The shown state is read before Screen::Hide changes it. A second Hide therefore stops early and
// cannot resume the dungeon run again. A dungeon takes precedence over an open place.
void UIPlaceResource::Hide() {
  const bool wasShown = IsShow();
  Screen::Hide();
  if (!wasShown) return;
  if (WorldHooks::Instance().InDungeon()) {
    if (auto& resume = WorldHooks::Instance().resumeDungeon) {
      resume();
    } else {
      platform::log::Warn("loot closed in a dungeon: no dungeon screen is wired");
    }
  } else if (UIPlace::Instance().IsShow()) {
    UIPlace::Instance().UpdateUI();
  }
}

// Calls the base Hide, because this class's own override would resume the dungeon or redraw the
// place.
void UIPlaceResource::Release() {
  grid_.itemDic.clear();
  Screen::Hide();
}
