/*
 * Fills one recipe entry and answers its press. The constructor wires the button once, and Init
 * then sets the recipe, so an entry can be given another recipe without wiring it again. Init
 * leaves its verdict in conform and notConformTip; OnPress runs it again before choosing between
 * the production dialog and a tip.
 */
#include "core/ui_services.h"
#include "facilities/studio_item.h"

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

StudioItem::StudioItem(platform::Node* node) : node_(node) {
  if (auto* b = node_->GetComponent<platform::Button>()) {
    // The listener captures this, so the entry must stay at the same address for as long as its
    // button can be pressed.
    b->onClick().AddListener([this] { OnPress(); });
  }
}

namespace {
void SetLabel(platform::Node* root, const char* path, const std::string& text) {
  if (platform::Node* n = root->Find(path)) {
    if (auto* t = n->GetComponent<platform::Text>()) t->SetText(text);
  }
}
}  // namespace

void StudioItem::Init(const std::string& recipeId, int mode) {
  studioType = mode;
  id = recipeId;
  StudioRecipe recipe;
  if (!StudioRecipe::Find(mode, recipeId, recipe)) {
    // An unknown id is shown bare, and the other texts are cleared because the entry may have held
    // another recipe before.
    conform = false;
    notConformTip.clear();
    SetLabel(node_, "Name", recipeId);
    SetLabel(node_, "Require", "");
    SetLabel(node_, "Desc", "");
    return;
  }
  auto check = FacilityUtil::DescribeRequire(recipe.require, false, true);
  conform = check.conform;
  notConformTip = check.notConformTip;
  SetLabel(node_, "Name", recipe.name);
  SetLabel(node_, "Require", check.text);
  SetLabel(node_, "Desc", recipe.desc);
}

void StudioItem::OnPress() {
  // Init gets this entry's own id by reference, so it assigns the string to itself, which
  // std::string allows.
  Init(id, studioType);  // the cost is checked against what is owned now
  if (conform) {
    Studio::Instance().ShowStudioHandle(studioType, id);
  } else {
    UIServices::ShowTip(notConformTip, 1);
  }
}
