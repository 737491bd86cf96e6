/*
 * Draws one destination of the place list and starts the journey there. Init binds a reusable
 * entry to a place and stores its id and travel time, which the arrival preview and the go button
 * then use. The journey is spent through GameManager::UseTime, and the arrival runs in its
 * callback.
 */
#include "world/ui_place_list_item.h"

#include "core/game_manager.h"
#include "core/state_preview.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "platform/log.h"
#include "world/place_rules.h"
#include "world/ui_place.h"
#include "world/ui_place_list.h"
#include "world/world_util.h"

using namespace platform::ui;

NodeSpec UIPlaceListItem::Layout() {
  return Row("UIPlaceListItem",
             {
                 Label("Name").Style("subtitle"),
                 // "new" is a badge of its own, not glued to the name.
                 Label("NewMark").Style("badge"),
                 Label("Time"),
                 // The states on arrival, and whether the way is survived.
                 Label("After").Style("caption"),
                 Label("Preview").Style("caption"),
                 Btn("GoBtn", "→").Style("button primary"),
             })
      .Style("entry");
}

UIPlaceListItem::UIPlaceListItem(platform::Node* node) : NodeView(node) {
  OnClick("GoBtn", [this] { GoBtnPress(); });
}

void UIPlaceListItem::Init(const std::string& placeId) {
  placeId_ = placeId;
  auto& gm = GameManager::Instance();
  const PlaceData* place = DBManager::Instance().GetPlaceData(placeId);
  if (!place) {
    platform::log::Error("place list entry without a place record: {}", placeId);
    // Without a record there is no name or travel time to show, so the entry hides itself. The
    // last step of Init makes a reused entry visible again.
    node()->SetActive(false);
    return;
  }
  // A place is opened the moment it is first listed.
  if (!PlaceRules::Contents(placeId)) gm.AddNewPlace(placeId);
  // Read again after AddNewPlace, because a place listed for the first time had no contents before
  // it.
  const PlayerPlaceData* contents = PlaceRules::Contents(placeId);

  SetText("Name", place->name);
  const bool isNew = contents && contents->isNew == "new";
  SetText("NewMark", isNew ? UIServices::Text("place_new") : "");
  if (platform::Node* mark = Need("NewMark")) mark->SetActive(isNew);
  timeNeed_ = GlobalFunction::Instance().GetTimeNeedOnWay(place->timeneed);
  SetText("Time", GlobalFunction::Instance().HoursTextOneDecimal(timeNeed_));
  UpdateAfter();
  SetText("Preview",
          contents ? GlobalFunction::Instance().GetItemAmountDescAll(contents->thingsList) : "");
  node()->SetActive(true);
}

void UIPlaceListItem::UpdateAfter() {
  ShowAfter(StatePreview::Line(timeNeed_));
}

// An empty line hides the label instead of showing a blank one.
void UIPlaceListItem::ShowAfter(const std::string& after) {
  SetText("After", after);
  SetShown("After", !after.empty());
}

void UIPlaceListItem::GoBtnPress() {
  const PlaceData* place = DBManager::Instance().GetPlaceData(placeId_);
  if (!place) return;
  UIServices::PlaySound("pick");
  // Worn equipment may have changed since the list was drawn.
  timeNeed_ = GlobalFunction::Instance().GetTimeNeedOnWay(place->timeneed);
  // The callback captures this copy and not the entry, since Init can give the entry another place
  // before the travel time has passed.
  const std::string placeId = placeId_;
  GameManager::Instance().UseTime(
      timeNeed_,
      [placeId] {
        UIPlace::Instance().Show(placeId);
        UIPlaceList::Instance().Hide();
      },
      UIServices::Text("time_on_my_way"));
}
