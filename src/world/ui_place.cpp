/*
 * Runs the screen of the place the character stands at. An arrival enters through Show(placeId),
 * which looks up the record, opens the place if needed, shows the screen and lastly announces the
 * move with PlaceChange. UpdateUI draws from the stored placeId_ and placeData_, and a state
 * change while the screen is shown calls it again. Entries are pooled: a redraw sets
 * curPlaceItemIndex to 0, GetPlaceItem hands out the next widget, and those past the index are
 * switched off, so an entry may stand for something else after a redraw.
 */
#include "world/ui_place.h"
#include "core/ui_services.h"

#include <algorithm>

#include "app/event_manager.h"
#include "core/game_manager.h"
#include "core/state_preview.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "platform/app_context.h"
#include "platform/log.h"
#include "world/place_rules.h"
#include "world/world_util.h"

using namespace platform::ui;

namespace {

// Blanks and tabs around an id are trimmed and empty pieces dropped: "a, b,,c" gives a, b and c,
// and an empty text gives an empty list.
std::vector<std::string> SplitIds(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  // The test is <= because start may equal the length after a trailing comma. For "a," the second
  // round starts at 2, reads an empty piece, drops it and sets start to 3, which ends the loop.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string id = text.substr(start, comma - start);
    const auto first = id.find_first_not_of(" \t");
    const auto last = id.find_last_not_of(" \t");
    if (first != std::string::npos) out.push_back(id.substr(first, last - first + 1));
    start = comma + 1;
  }
  return out;
}

}  // namespace

NodeSpec UIPlace::Layout() const {
  return Panel("UIPlace", {
                              Label("Title").Style("title"),
                              ScrollList("Items"),
                              // The way home: its hours and the states at the door.
                              Label("HomeTrip").Style("caption"),
                              Btn("GoHomeBtn"),
                          });
}

void UIPlace::BtnEvent() {
  OnClick("GoHomeBtn", [this] { GoHome(); });
}

void UIPlace::OnShow() {
  auto& bus = BrelkEvent::EventManager::Instance();
  auto handler = BrelkEvent::EventHandler::Of(this, &UIPlace::OnStateChange);
  bus.UnRegister(GameEvents::kStateChange, handler);  // shown twice, subscribed once
  bus.Register(GameEvents::kStateChange, handler);
}

void UIPlace::OnHide() {
  BrelkEvent::EventManager::Instance().UnRegister(
      GameEvents::kStateChange, BrelkEvent::EventHandler::Of(this, &UIPlace::OnStateChange));
  // The widgets stay in the pool for the next display. With the index at 0, ShownItems returns
  // nothing while the screen is hidden.
  for (auto& item : placeItemList) item->node()->SetActive(false);
  curPlaceItemIndex = 0;
}

void UIPlace::OnStateChange() {
  if (IsShow()) UpdateUI();
}

void UIPlace::Show(const std::string& placeId) {
  // An unknown id returns before any member is changed, so the former place stays intact.
  const PlaceData* place = DBManager::Instance().GetPlaceData(placeId);
  if (!place) {
    platform::log::Error("arrival at a place with no record: {}", placeId);
    return;
  }
  placeId_ = placeId;
  placeData_ = place;
  auto& gm = GameManager::Instance();
  // A place reached without passing the list (a quest, an old save) is opened on arrival.
  if (!PlaceRules::Contents(placeId)) gm.AddNewPlace(placeId);
  // Contents is asked a second time because the place may have been added just above.
  if (PlayerPlaceData* contents = PlaceRules::Contents(placeId)) contents->isNew = "old";
  Screen::Show();
  // Comes last, when placeId_ and placeData_ already name the new place, so a redraw it sets off
  // draws the right entries.
  gm.PlaceChange(placeId);
}

void UIPlace::Show() {
  if (!placeData_) {
    platform::log::Warn("place screen shown again before any arrival");
    return;
  }
  Screen::Show();
}

void UIPlace::Hide() {
  Screen::Hide();
}

void UIPlace::GoHome() {
  UIServices::PlaySound("pick");
  // The same call on the same timeneed gives the hours UpdateUI writes into HomeTrip; change both
  // together, or the trip shown and the trip charged differ. Without a record the way costs 0
  // hours.
  const float time =
      placeData_ ? GlobalFunction::Instance().GetTimeNeedOnWay(placeData_->timeneed) : 0;
  Hide();
  // The character moves only in the continuation. It captures nothing, so it does not depend on
  // this screen's state by then.
  GameManager::Instance().UseTime(
      time, [] { GameManager::Instance().PlaceChange(PlaceRules::kHome); },
      UIServices::Text("time_on_my_way"));
}

// Builds a widget only when the index has reached the pool's size: with three built, index 3 makes
// a fourth, while index 1 reuses the second. The caller must follow with an Init function, whose
// Reset clears the old content and switches the node on. The pointer stays valid when the pool
// grows, since the vector holds unique_ptrs.
UIPlaceItem* UIPlace::GetPlaceItem() {
  if (curPlaceItemIndex >= placeItemList.size()) {
    platform::Node* node = BuildUnder(*Need("Items"), UIPlaceItem::Layout());
    placeItemList.push_back(std::make_unique<UIPlaceItem>(node));
  }
  UIPlaceItem* item = placeItemList[curPlaceItemIndex++].get();
  // Entries are drawn in the order they are taken, whatever the last display moved.
  item->node()->SetAsLastSibling();
  return item;
}

void UIPlace::UpdateUI() {
  SetText("GoHomeBtn", UIServices::Text("gohome"));
  if (placeData_) {
    const float way = GlobalFunction::Instance().GetTimeNeedOnWay(placeData_->timeneed);
    std::string trip = GlobalFunction::Instance().HoursTextOneDecimal(way);
    const std::string after = StatePreview::Line(way, {}, placeId_);
    if (!after.empty()) trip += "\n" + after;
    SetText("HomeTrip", trip);
  }
  SetText("Title", placeData_ ? placeData_->name : "");
  curPlaceItemIndex = 0;

  if (placeData_) {
    auto& gm = GameManager::Instance();
    auto& db = DBManager::Instance();
    const PlaceRules::CampSwitches sw = PlaceRules::GetCampSwitches(placeId_, gm.playerData.camp);
    // The events switch governs the whole block below: with it off, resources and things are left
    // out too, whatever resourcesAndThings says.
    const bool monstersOnly = !sw.events;
    if (!monstersOnly) {
      if (placeData_->haveevent != "0") {
        const platform::LocalDateTime today = platform::AppContext::Current().clock().Local();
        for (const std::string& id : SplitIds(placeData_->haveevent)) {
          // Checked before GetPlaceItem, since taking a widget for an id without a record would
          // leave a blank entry on the screen.
          if (!db.GetMissionData(id)) continue;
          if (PlaceRules::OfferEventEntry(id, today)) GetPlaceItem()->InitEvent(id, placeId_);
        }
      }
      if (sw.resourcesAndThings) {
        for (const PlaceResourceData* res : db.GetPlaceResourceDataList(placeId_)) {
          // "0" means the resource has no condition; otherwise the player must have the named
          // event.
          if (res->requireevent != "0" && !gm.HasEvent(res->requireevent)) continue;
          GetPlaceItem()->InitRes(res->id, placeId_);
        }
        const PlayerPlaceData* contents = PlaceRules::Contents(placeId_);
        if (contents && !contents->thingsList.empty()) GetPlaceItem()->InitThings(placeId_);
      }
    }
    // Both "0" and an empty text mean no monsters. A place whose monsters are all hunted still
    // gets its entry, and InitMst then says that none are left.
    if (sw.monsters && placeData_->mst != "0" && !placeData_->mst.empty()) {
      GetPlaceItem()->InitMst(placeId_);
    }
    if (placeId_ == PlaceRules::kDungeonGate) {
      for (DungeonType type : {DungeonType::Sky, DungeonType::Fire, DungeonType::Water,
                               DungeonType::Deep, DungeonType::Soul}) {
        GetPlaceItem()->InitDungeon(static_cast<int>(type));
      }
      if (gm.HasEvent("stone")) {
        UIPlaceItem* dark = GetPlaceItem();
        dark->InitDungeon(static_cast<int>(DungeonType::Dark));
        // GetPlaceItem put this entry last, so it is moved to the front afterwards. Its pool
        // position does not change, which is why ShownItems sorts by sibling index.
        dark->node()->SetAsFirstSibling();
      }
    }
  }
  for (size_t i = curPlaceItemIndex; i < placeItemList.size(); ++i) {
    placeItemList[i]->node()->SetActive(false);
  }
}

std::vector<UIPlaceItem*> UIPlace::ShownItems() const {
  std::vector<UIPlaceItem*> out;
  for (size_t i = 0; i < curPlaceItemIndex && i < placeItemList.size(); ++i) {
    out.push_back(placeItemList[i].get());
  }
  std::sort(out.begin(), out.end(), [](UIPlaceItem* a, UIPlaceItem* b) {
    return a->node()->GetSiblingIndex() < b->node()->GetSiblingIndex();
  });
  return out;
}
