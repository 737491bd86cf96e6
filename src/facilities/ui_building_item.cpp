/*
 * Shows one building's name, mark and tip, and opens that building through UICtrl when tapped.
 * Init can be called again to give the same node another building.
 */
#include "facilities/ui_building_item.h"

#include "core/ui_ctrl.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "data/u_const.h"

using namespace platform::ui;

NodeSpec UIBuildingItem::Template() {
  // The Button sits on the entry's own node, so the whole entry takes the tap.
  return Group(kTemplateName)
      .Style("entry building")
      .With([](platform::Node& n) { n.AddComponent<platform::Button>(); })
      .Children({
          Label("Name").Style("subtitle"),
          Label("Tip").Style("caption"),
      });
}

UIBuildingItem::UIBuildingItem(platform::Node* node) : NodeView(node) {
  OnClick("", [this] {
    // Taps are ignored until Init has given the entry a building.
    if (id.empty()) return;
    UIServices::PlaySound("pick");
    UICtrl::Instance().OpenBuilding(id);
  });
}

void UIBuildingItem::Init(const std::string& buildingId, bool mark) {
  id = buildingId;
  buildingData = DBManager::Instance().GetBuildingData(buildingId);
  // Comes after id and buildingData are set, since the name is built from them.
  ShowRedPoint(mark);
  SetTip("");
  node()->SetActive(true);
}

void UIBuildingItem::ShowRedPoint(bool show) {
  redPoint = show;
  // Without a record the id stands in for the name.
  std::string name = buildingData ? buildingData->name.str() : id;
  if (show) name += UConst::RedPoint;
  SetText("Name", name);
}

void UIBuildingItem::SetTip(const std::string& tip) {
  SetText("Tip", tip);
  if (platform::Node* n = Need("Tip")) n->SetActive(!tip.empty());
}
