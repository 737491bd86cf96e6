/*
 * Shows one talent with its price and passes a press on to the generation rules. Init takes a
 * snapshot of the price, which the press uses as a first check before Rebirth decides.
 */
#include "core/ui_generation_item.h"

#include "core/generation_rules.h"
#include "core/ui_services.h"
#include "platform/scene/components.h"

using namespace platform::ui;

NodeSpec UIGenerationItem::Layout() {
  return Column("UIGenerationItem",
                {
                    Label("NameText").Style("title"),
                    Label("DescText"),
                    Label("NeedText"),
                    Btn("GenerationBtn"),
                })
      .Style("entry");
}

UIGenerationItem::UIGenerationItem(platform::Node* node) : NodeView(node) {
  // The handler captures this object, so the entry must stay at one address for as long as its
  // button can be pressed.
  OnClick("GenerationBtn", [this] { GenerationBtnPress(); });
}

void UIGenerationItem::Init(const SkillData& sd) {
  // Only the address is kept, so the record must outlive the entry or be replaced by another Init.
  skillData_ = &sd;
  GenerationRules::Price price = GenerationRules::PriceOf(sd);
  cost_ = price.cost;
  conform_ = price.conform;
  notConformTip_ = price.notConformTip;
  SetText("NameText", sd.name);
  SetText("DescText", sd.desc);
  SetText("NeedText", price.needText);
  SetText("GenerationBtn", UIServices::Text("generationBtn"));
}

void UIGenerationItem::GenerationBtnPress() {
  UIServices::PlaySound("pick");
  // Before the first Init there is no talent to raise, so a press only makes the sound.
  if (!skillData_) return;
  if (!conform_) {
    UIServices::ShowTip(notConformTip_, 2.0f);
    return;
  }
  // The rule checks the bag again: it may have changed since the entry was drawn.
  std::string why = GenerationRules::Rebirth(*skillData_);
  // An empty answer means there is nothing to report; other text is the reason shown to the
  // player.
  if (!why.empty()) UIServices::ShowTip(why, 2.0f);
}
