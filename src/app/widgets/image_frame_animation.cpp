/*
 * Plays a list of sprites on an Image with a repeating frame-loop task. Show draws one frame at
 * once and schedules Step for the rest, while tempIndex keeps the place between steps and across
 * Hide.
 */
#include "app/widgets/image_frame_animation.h"

#include "platform/log.h"

ImageFrameAnimation* ImageFrameAnimation::AddTo(platform::Node& node,
                                                std::vector<std::string> frames) {
  auto* widget = node.AddComponent<ImageFrameAnimation>();
  widget->spriteList = std::move(frames);
  widget->Bind();
  return widget;
}

std::unique_ptr<platform::Component> ImageFrameAnimation::Clone() const {
  // The place is not copied: a copy starts at the first frame and is not playing.
  auto copy = std::make_unique<ImageFrameAnimation>();
  copy->spriteList = spriteList;
  copy->rate = rate;
  return copy;
}

void ImageFrameAnimation::OnBind() {
  imageUI = node()->GetComponent<platform::Image>();
  if (!imageUI) imageUI = node()->AddComponent<platform::Image>();
}

void ImageFrameAnimation::Show() {
  // A clone that nobody has bound yet gets its picture here.
  Bind();
  if (!imageUI) return;
  CancelSteps();  // a second Show restarts the timing instead of running two animations
  node()->SetActive(true);
  Step();
  if (spriteList.empty()) {
    platform::log::Warn("frame animation on {} has no frames", node()->name());
    return;
  }
  stepTask_ = frameLoop().ScheduleRepeating(
      rate, [this] { Step(); }, this, rate);
}

void ImageFrameAnimation::Hide() {
  CancelSteps();
  if (node()) node()->SetActive(false);
}

void ImageFrameAnimation::Step() {
  if (spriteList.empty() || !imageUI) return;
  // With three frames the index runs 0, 1, 2, and 3 wraps to 0. The check also covers a list
  // replaced by a shorter one.
  if (tempIndex < 0 || static_cast<size_t>(tempIndex) >= spriteList.size()) tempIndex = 0;
  imageUI->SetSprite(spriteList[static_cast<size_t>(tempIndex)]);
  ++tempIndex;
}

void ImageFrameAnimation::CancelSteps() {
  if (stepTask_ == 0) return;
  frameLoop().Cancel(stepTask_);
  stepTask_ = 0;
}
