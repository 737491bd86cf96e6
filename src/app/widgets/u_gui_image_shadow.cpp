#include "app/widgets/u_gui_image_shadow.h"

#include "platform/log.h"

UGuiImageShadow* UGuiImageShadow::AddTo(platform::Node& node) {
  auto* widget = node.AddComponent<UGuiImageShadow>();
  widget->Bind();
  return widget;
}

UGuiImageShadow::~UGuiImageShadow() {
  // Freed with its node, possibly while the parent is being freed as well: the shadow is removed
  // at the end of the frame, when that is over, unless it went with the parent.
  if (!shadow_) return;
  frameLoop().EndOfFrame([shadow = shadow_] {
    if (platform::Node* node = shadow.get()) node->Destroy();
  });
}

std::unique_ptr<platform::Component> UGuiImageShadow::Clone() const {
  auto copy = std::make_unique<UGuiImageShadow>();
  copy->offset = offset;
  copy->shadowColor = shadowColor;
  return copy;
}

void UGuiImageShadow::OnBind() {
  platform::Node* source = node();
  platform::Node* parent = source->parent();
  if (!parent) {
    platform::log::Warn("image shadow on {}: the picture has no parent to put the shadow in",
                        source->name());
    return;
  }
  std::string name = source->name() + "_shadow";
  // A copied branch already holds a copy of the shadow: take that one over.
  platform::Node* shadow = nullptr;
  for (auto& sibling : parent->children()) {
    if (sibling.get() != source && sibling->name() == name) {
      shadow = sibling.get();
      break;
    }
  }
  if (!shadow) shadow = parent->CreateChild(name);
  auto* picture = shadow->GetComponent<platform::Image>();
  if (!picture) picture = shadow->AddComponent<platform::Image>();
  if (auto* sourcePicture = source->GetComponent<platform::Image>()) {
    picture->SetSprite(sourcePicture->sprite());
    picture->SetFillAmount(sourcePicture->fillAmount());
  }
  picture->SetColor(shadowColor);
  shadow_ = tween::NodeRef::To(shadow);
  Follow();
  shadow->SetAsFirstSibling();
  frameLoop().EveryFrame([this](double) { Follow(); }, this);
}

void UGuiImageShadow::Follow() {
  platform::Node* shadow = shadow_.get();
  platform::Node* source = node();
  if (!shadow || !source) return;
  platform::Vec2 p = source->localPosition();
  shadow->SetLocalPosition({p.x + offset.x, p.y + offset.y});
  shadow->SetLocalScale(source->localScale());
  shadow->SetActive(source->activeSelf());
}
