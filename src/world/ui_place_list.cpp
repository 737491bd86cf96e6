/*
 * Shows the places the character can travel to, each with a preview of the states after the
 * journey. UpdateUI fills one pooled item for each place from PlaceRules::ListedPlaces and keeps
 * the number in use in shownCount_. A state change does not rebuild the list; it only rewrites the
 * previews of the items in use. The subscription for this runs from OnShow to OnHide. GoOut opens
 * the list with a save beforehand, when that is switched on, and a tip afterwards.
 */
#include "world/ui_place_list.h"
#include "core/ui_services.h"

#include <algorithm>
#include <any>
#include <utility>
#include <vector>

#include "app/event_manager.h"
#include "core/game_manager.h"
#include "core/state_preview.h"
#include "data/db_manager.h"
#include "platform/log.h"
#include "world/place_rules.h"
#include "world/world_hooks.h"
#include "world/world_util.h"

using namespace platform::ui;

NodeSpec UIPlaceList::Layout() const {
  return Panel("UIPlaceList", {
                                  Row("Titles",
                                      {
                                          Label("PlaceTitle").Style("caption"),
                                          Label("TimeTitle").Style("caption"),
                                          Label("ResourceTitle").Style("caption"),
                                      }),
                                  ScrollList("Items"),
                                  Btn("BackBtn"),
                              });
}

void UIPlaceList::BtnEvent() {
  OnClick("BackBtn", [this] {
    UIServices::PlaySound("pick");
    Hide();
  });
}

void UIPlaceList::GoOut() {
  auto& hooks = WorldHooks::Instance();
  // The hook is tested before it is called; when it is not set, saving counts as off. The save
  // comes before Show, so it holds the game as it was before the list opened.
  if (hooks.goOutSaveOn && hooks.goOutSaveOn()) {
    if (hooks.saveGame) {
      hooks.saveGame();
    } else {
      platform::log::Warn("go-out save is on but no save is wired");
    }
  }
  Show();
  if (const TipsData* tip = DBManager::Instance().GetRandomTipData()) {
    // The event carries two values in a fixed order, the kind "tip" and then the text. The kind is
    // wrapped as std::string because a bare literal would be stored in std::any as a const char*,
    // and reading it as a string would fail.
    BrelkEvent::EventManager::Instance().PushEvent(
        GameEvents::kShowDetial, this, {std::any(std::string("tip")), std::any(tip->tip)});
  }
  UIServices::PlaySound("pick");
}

void UIPlaceList::OnShow() {
  auto& bus = BrelkEvent::EventManager::Instance();
  // OnHide builds its handler from the same object and method; the two must keep naming the same
  // pair for the unsubscription to match.
  auto handler = BrelkEvent::EventHandler::Of(this, &UIPlaceList::OnStateChange);
  bus.UnRegister(GameEvents::kStateChange, handler);  // shown twice, subscribed once
  bus.Register(GameEvents::kStateChange, handler);
}

void UIPlaceList::OnHide() {
  BrelkEvent::EventManager::Instance().UnRegister(
      GameEvents::kStateChange, BrelkEvent::EventHandler::Of(this, &UIPlaceList::OnStateChange));
}

void UIPlaceList::OnStateChange() {
  // Each state a time step changes publishes its own event, and the step closes with one more:
  // the previews (a state step run for every journey) are drawn once, on that last one.
  if (GameManager::Instance().InTimeStep()) return;
  // Journeys of the same length leave the same states: one preview per length.
  std::vector<std::pair<float, std::string>> lines;
  for (size_t i = 0; i < shownCount_ && i < placeListItemList.size(); ++i) {
    UIPlaceListItem& item = *placeListItemList[i];
    // The lengths are compared exactly. Journeys of 2, 3 and 2 hours need two previews for three
    // items; lengths that differ by a hair only cost one preview more.
    auto known = std::find_if(lines.begin(), lines.end(),
                              [&](const auto& line) { return line.first == item.timeNeed(); });
    if (known == lines.end()) {
      lines.emplace_back(item.timeNeed(), StatePreview::Line(item.timeNeed()));
      // Adding to the vector may move its elements and leaves the old iterator invalid, so it is
      // taken anew from the end.
      known = lines.end() - 1;
    }
    item.ShowAfter(known->second);
  }
}

// Builds as many widgets as it takes to reach the index. Nothing here moves them afterwards, so
// pool order stays the order in which they were built.
UIPlaceListItem* UIPlaceList::GetItem(size_t index) {
  while (placeListItemList.size() <= index) {
    platform::Node* list = Need("Items");
    platform::Node* node = BuildUnder(*list, UIPlaceListItem::Layout());
    placeListItemList.push_back(std::make_unique<UIPlaceListItem>(node));
  }
  return placeListItemList[index].get();
}

void UIPlaceList::UpdateUI() {
  SetText("Titles/PlaceTitle", UIServices::Text("place"));
  SetText("Titles/TimeTitle", UIServices::Text("requiretime"));
  SetText("Titles/ResourceTitle", UIServices::Text("resource"));
  SetText("BackBtn", UIServices::Text("back"));
  size_t index = 0;
  for (const PlaceData* place : PlaceRules::ListedPlaces()) {
    UIPlaceListItem* item = GetItem(index++);
    item->Init(place->id);
  }
  // Bounds the preview loop and ShownItems. When the list shrinks from five places to three, items
  // 3 and 4 are switched off below but stay in the pool.
  shownCount_ = index;
  for (size_t i = index; i < placeListItemList.size(); ++i) {
    placeListItemList[i]->node()->SetActive(false);
  }
}

// Needs no sorting, unlike the place screen's list, because no item is moved to the front. The
// pointers belong to the pool, and after the next UpdateUI they may show other places.
std::vector<UIPlaceListItem*> UIPlaceList::ShownItems() const {
  std::vector<UIPlaceListItem*> out;
  for (size_t i = 0; i < shownCount_ && i < placeListItemList.size(); ++i) {
    out.push_back(placeListItemList[i].get());
  }
  return out;
}
