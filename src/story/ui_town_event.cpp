/*
 * Runs one screen with three faces, join, give and supply, and picks one from supplyView_ and
 * TownRules::HasJoined(). Show(eventId) sets the event and empties the grid; JoinBtnPress and
 * ReadyBtnPress change the state and then call UpdateUI, which draws the matching face. Supplies
 * wait in grid_.itemDic, and Hide and Release clear what is left there. The ItemGridHooks entry
 * for TownEvent leads item moves back into the same grid.
 */
#include "story/ui_town_event.h"

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "platform/log.h"
#include "story/town_rules.h"
#include "world/ui_place.h"

using namespace platform::ui;

namespace {

std::string Text(const std::string& key) {
  return UIServices::Text(key);
}

std::string PlaceName(const std::string& placeId) {
  const PlaceData* place = DBManager::Instance().GetPlaceData(placeId);
  return place ? place->name.str() : placeId;
}

constexpr const char* kGrid = "Grid";
constexpr const char* kJoin = "Buttons/JoinBtn";
constexpr const char* kReady = "Buttons/ReadyBtn";
constexpr const char* kLater = "Buttons/LaterBtn";
constexpr const char* kGetAll = "Buttons/GetAllBtn";

}  // namespace

UITownEvent::UITownEvent() : grid_(ItemBelong::TownEvent, [this] { grid_.UpdateItem(); }) {}
UITownEvent::~UITownEvent() = default;

void UITownEvent::RegisterItemGrid() {
  auto& hook = ItemGridHooks::Instance().For(ItemBelong::TownEvent);
  hook.isOpen = [] {
    // HasInstance is asked first, so the question reaches Instance() only when the screen already
    // exists.
    return UITownEvent::HasInstance() && UITownEvent::Instance().IsItemGridShow();
  };
  hook.add = [](const std::string& id, int n) { UITownEvent::Instance().AddItem(id, n); };
  hook.remove = [](const std::string& id, int n) { UITownEvent::Instance().RemoveItem(id, n); };
}

NodeSpec UITownEvent::Layout() const {
  return Panel("UITownEvent",
               {
                   Label("Title").Style("title"),
                   Label("Dialog").Style("dialog"),
                   Grid(kGrid, 4),
                   Row("Buttons",
                       {
                           Btn("JoinBtn").Style("button primary"),
                           Btn("ReadyBtn").Style("button primary"),
                           Btn("LaterBtn"),
                           Btn("GetAllBtn"),
                       }),
                   Btn("BackBtn"),
               })
      .Style("panel sheet");
}

void UITownEvent::BtnEvent() {
  grid_.SetGrid(Find(kGrid));
  RegisterItemGrid();
  OnClick(kJoin, [this] { JoinBtnPress(); });
  OnClick(kReady, [this] { ReadyBtnPress(); });
  OnClick(kLater, [this] { LaterBtnPress(); });
  OnClick(kGetAll, [this] { GetAllBtnPress(); });
  OnClick("BackBtn", [this] { BackBtnPress(); });
}

// Lets go of the cells only through the grid; itemDic is cleared separately, by Hide and Release.
void UITownEvent::OnHide() {
  grid_.ReleaseItems();
}

void UITownEvent::Shown(const std::string& path, bool on) {
  if (platform::Node* n = Find(path)) n->SetActive(on);
}

// ShowSupplyView alone turns the grid node on, so this is false in the join and give views even
// while the screen is up.
bool UITownEvent::IsItemGridShow() {
  if (!IsShow()) return false;
  platform::Node* grid = Find(kGrid);
  return grid && grid->activeSelf();
}

void UITownEvent::Show(const std::string& eventId) {
  // An unknown id is turned away before any state changes, so a screen that is already open keeps
  // its event and its supplies.
  if (!TownRules::Find(eventId)) {
    platform::log::Error("town event screen: {} is not a town event", eventId);
    return;
  }
  curEventId_ = eventId;
  supplyView_ = false;
  grid_.itemDic.clear();
  root();
  SetText(kReady, Text("town_event_ready"));
  SetText(kLater, Text("town_event_later"));
  SetText(kGetAll, Text("getall"));
  SetText("BackBtn", Text("gohome"));
  const MissionData* quest = DBManager::Instance().GetMissionData(eventId);
  SetText("Title",
          Localization::Instance().Format("quest_name", quest ? quest->name.str() : eventId));
  Screen::Show();
  UpdateUI();
}

// supplyView_ has to be tested first: a player taking supplies has normally joined as well, and
// HasJoined would then bring the give view back.
void UITownEvent::UpdateUI() {
  if (supplyView_) {
    ShowSupplyView();
  } else if (TownRules::HasJoined()) {
    ShowGiveView();
  } else {
    ShowJoinView();
  }
}

void UITownEvent::ShowJoinView() {
  const TownRules::Town* town = TownRules::Find(curEventId_);
  if (!town) return;
  auto& loc = Localization::Instance();
  SetText(kJoin, loc.Format("town_join", PlaceName(town->place)));
  // An event other than fireTownEvent gets the ice wording, so a further town needs its own case
  // here.
  const char* promote = curEventId_ == "fireTownEvent" ? "town_fire_promote" : "town_ice_promote";
  SetText("Dialog", loc.Format(promote, PlaceName(town->place), PlaceName(town->otherPlace)));
  Shown(kJoin, true);
  for (const char* path : {kReady, kLater, kGetAll, kGrid}) Shown(path, false);
}

void UITownEvent::ShowGiveView() {
  const TownRules::Town* town = TownRules::Find(curEventId_);
  if (!town) return;
  const SkillData* skill = DBManager::Instance().GetSkillData(town->skill);
  SetText("Dialog",
          Localization::Instance().Format("town_give", skill ? skill->name : town->skill));
  for (const char* path : {kReady, kLater}) Shown(path, true);
  for (const char* path : {kJoin, kGetAll, kGrid}) Shown(path, false);
}

void UITownEvent::ShowSupplyView() {
  const TownRules::Town* town = TownRules::Find(curEventId_);
  if (!town) return;
  const MissionData* other = DBManager::Instance().GetMissionData(town->otherEventId);
  SetText("Dialog", Localization::Instance().Format("town_fight_tip",
                                                    other ? other->name : town->otherEventId));
  for (const char* path : {kGrid, kGetAll}) Shown(path, true);
  for (const char* path : {kReady, kLater, kJoin}) Shown(path, false);
  grid_.UpdateItem();
}

// A non-empty answer from Join is a refusal and is only logged. UpdateUI then follows HasJoined,
// so a refusal while no side is taken leaves the join view up.
void UITownEvent::JoinBtnPress() {
  UIServices::PlaySound("pick");
  const std::string why = TownRules::Join(curEventId_);
  if (!why.empty()) platform::log::Warn("joining a town: {}", why);
  UpdateUI();
}

void UITownEvent::ReadyBtnPress() {
  UIServices::PlaySound("pick");
  const TownRules::Town* town = TownRules::Find(curEventId_);
  if (!town) return;
  grid_.itemDic.clear();
  // Counts are added up, so an item listed twice with 2 and 3 becomes one entry of 5.
  for (const auto& [id, count] : TownRules::Supplies(*town)) grid_.itemDic[id] += count;
  TownRules::MarkReady(curEventId_);
  supplyView_ = true;
  UpdateUI();
}

void UITownEvent::LaterBtnPress() {
  UIServices::PlaySound("pick");
  Hide();
}

void UITownEvent::GetAllBtnPress() {
  UIServices::PlaySound("pick");
  grid_.GetAll();
}

void UITownEvent::AddItem(const std::string& id, int amount) {
  grid_.AddItem(id, amount);
}

void UITownEvent::RemoveItem(const std::string& id, int amount) {
  grid_.RemoveItem(id, amount);
}

// Closes at once when nothing waits in the grid. Otherwise the leftovers are dropped only after
// the player agrees; cancelling changes nothing.
void UITownEvent::BackBtnPress() {
  UIServices::PlaySound("pick");
  if (grid_.itemDic.empty()) {
    Hide();
    return;
  }
  UIServices::Ask(
      Text("tip_give_up_things"), "btn_ok", "btn_cancel",
      [this] {
        grid_.itemDic.clear();
        Hide();
      },
      [] {});
}

void UITownEvent::Hide() {
  // Read before Screen::Hide, which ends the shown state. The place screen is redrawn only if this
  // one was really up, and only after the grid is empty.
  const bool wasShown = IsShow();
  Screen::Hide();
  grid_.itemDic.clear();
  if (wasShown && UIPlace::HasInstance() && UIPlace::Instance().IsShow()) {
    UIPlace::Instance().UpdateUI();
  }
}

// Calls Screen::Hide by its qualified name, so the override above does not run and the place
// screen is not redrawn.
void UITownEvent::Release() {
  grid_.itemDic.clear();
  Screen::Hide();
}
