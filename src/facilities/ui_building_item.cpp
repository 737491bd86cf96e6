/*
 * Binds one list entry's node to a building: the constructor wires the tap once, and Init can
 * later point the same entry at another building, because the tap reads id when it happens.
 */
#include "facilities/ui_building_item.h"

#include "core/ui_services.h"
#include "core/ui_ctrl.h"
#include "data/db_manager.h"
#include "data/u_const.h"

using namespace platform::ui;

NodeSpec UIBuildingItem::Template() {
  return Group(kTemplateName)
      .Style("entry building")
      .With([](platform::Node& n) { n.AddComponent<platform::Button>(); })
      .Children({
          Label("Name").Style("subtitle"),
          Label("Tip").Style("caption"),
      });
}

UIBuildingItem::UIBuildingItem(platform::Node* node) : node_(node) {
  // The listener holds this object's address, so the item must not move and must live as long as
  // its node can be tapped.
  if (auto* b = node_->GetComponent<platform::Button>()) {
    b->onClick().AddListener([this] {
      if (id.empty()) return;
      UIServices::PlaySound("pick");
      UICtrl::Instance().OpenBuilding(id);
    });
  }
}

// The record is looked up before ShowRedPoint, which takes the name from it and falls back to the
// id when there is no record.
void UIBuildingItem::Init(const std::string& buildingId, bool mark) {
  id = buildingId;
  buildingData = DBManager::Instance().GetBuildingData(buildingId);
  ShowRedPoint(mark);
  SetTip("");
  node_->SetActive(true);
}

void UIBuildingItem::ShowRedPoint(bool show) {
  redPoint = show;
  std::string name = buildingData ? buildingData->name : id;
  if (show) name += UConst::RedPoint;
  if (platform::Node* n = node_->Find("Name")) {
    if (auto* t = n->GetComponent<platform::Text>()) t->SetText(name);
  }
}

void UIBuildingItem::SetTip(const std::string& tip) {
  if (platform::Node* n = node_->Find("Tip")) {
    if (auto* t = n->GetComponent<platform::Text>()) t->SetText(tip);
    n->SetActive(!tip.empty());
  }
}
