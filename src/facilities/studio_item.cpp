/*
 * Binds one recipe to an entry node and decides what a press does. Init looks the recipe up, fills
 * the labels and stores whether the cost is met, and OnPress runs it again with the stored id and
 * mode before it acts on that result.
 */
#include "facilities/studio_item.h"

#include "core/ui_services.h"
#include "facilities/facility_util.h"
#include "facilities/studio.h"

using namespace platform::ui;

NodeSpec StudioItem::Template() {
  NodeSpec spec = Column("StudioItem",
                         {
                             Label("Name").Style("subtitle"),
                             Label("Require"),
                             Label("Desc").Style("small"),
                         })
                      .Style("entry");
  spec.With([](platform::Node& n) { n.AddComponent<platform::Button>(); });
  return spec;
}

StudioItem::StudioItem(platform::Node* node) : NodeView(node) {
  OnClick("", [this] { OnPress(); });
}

void StudioItem::Init(const std::string& recipeId, int mode) {
  studioType = mode;
  // OnPress passes this entry's own id by reference, so this can be a self-assignment, which
  // std::string allows.
  id = recipeId;
  StudioRecipe recipe;
  if (!StudioRecipe::Find(mode, recipeId, recipe)) {
    // A recipe the tables do not know shows its bare id and counts as unpayable, so a press never
    // opens the dialog for it.
    conform = false;
    notConformTip.clear();
    SetText("Name", recipeId);
    SetText("Require", "");
    SetText("Desc", "");
    return;
  }
  auto check = FacilityUtil::DescribeRequire(recipe.require, false, true);
  conform = check.conform;
  notConformTip = check.notConformTip;
  SetText("Name", recipe.name);
  SetText("Require", check.text);
  SetText("Desc", recipe.desc);
}

void StudioItem::OnPress() {
  Init(id, studioType);  // the cost is checked against what is owned now
  if (conform) {
    Studio::Instance().ShowStudioHandle(studioType, id);
  } else {
    UIServices::ShowTip(notConformTip, 1);
  }
}
