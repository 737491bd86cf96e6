/*
 * Lists the buildings that can be started now, in the order of the building table. UpdateUI hides
 * the existing entries, resets the used count and asks NextItem for one entry per matching row, so
 * entries are reused from one redraw to the next and the list only grows when it runs short.
 */
#include "facilities/ui_build.h"
#include "core/ui_services.h"

#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/value_text.h"
#include "facilities/facility_util.h"
#include "facilities/ui_build_item.h"

using namespace platform::ui;

UIBuild::UIBuild() = default;
UIBuild::~UIBuild() = default;

NodeSpec UIBuild::Layout() const {
  return Panel("UIBuild", {
                              Label("Title").Style("title"),
                              ScrollList("List"),
                              Btn("BackBtn"),
                          });
}

void UIBuild::BtnEvent() {
  OnClick("BackBtn", [this] {
    UIServices::PlaySound("pick");
    Hide();
  });
}

void UIBuild::Hide() {
  Screen::Hide();
}

// With 3 entries made and all 3 in use, a fourth is built; otherwise the next hidden one is
// reused. Entries are held by unique_ptr because their button handlers capture `this`, which must
// stay valid when the vector grows.
UIBuildItem& UIBuild::NextItem() {
  if (used_ == items_.size()) {
    platform::Node* node = BuildUnder(*Find("List"), UIBuildItem::Template());
    items_.push_back(std::make_unique<UIBuildItem>(node));
  }
  UIBuildItem& item = *items_[used_++];
  // Entries keep their place in the list, so the k-th entry shown is always "...#k".
  item.node()->SetActive(true);
  return item;
}

void UIBuild::UpdateUI() {
  auto& db = DBManager::Instance();
  const BuildingData* self = db.GetBuildingData("build");
  SetText("Title", self ? self->name.str() : UIServices::TextOr("build", "Build"));
  SetText("BackBtn", UIServices::TextOr("back", "Back"));
  for (auto& item : items_) item->node()->SetActive(false);
  used_ = 0;
  auto& game = GameManager::Instance();
  for (const auto& row : db.GetBuildingDataArray()) {
    if (game.HasBuilding(row.id)) continue;
    // A row without a prerequisite passes; otherwise the named building must already stand.
    if (!valuetext::IsNone(row.building) && !game.HasBuilding(row.building)) continue;
    NextItem().Init(row.id);
  }
}

std::vector<UIBuildItem*> UIBuild::ShownItems() const {
  std::vector<UIBuildItem*> out;
  // Entries past used_ are hidden leftovers of a longer list.
  for (size_t i = 0; i < used_ && i < items_.size(); ++i) out.push_back(items_[i].get());
  return out;
}
