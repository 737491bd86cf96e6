#pragma once
// The tween kit: moves one property of a scene node (colour, position, scale) from a start value
// to an end value over a number of seconds, eased, one step per frame of the frame loop.
//
//   auto t = tween::Tween::Position(node, {0, 0}, {0, 120}, 0.3f);
//   t->SetEase(tween::EaseType::OutBack);
//   t->onFinished().AddListener([] { ... });
//   t->PlayForward();
//
// The tween belongs to whoever holds the unique_ptr; freeing it stops it. A tween whose node is
// destroyed stops quietly without its end event (there is nothing left to animate).
#include <functional>
#include <memory>

#include "app/tween/ease.h"
#include "app/tween/node_ref.h"
#include "platform/frame_loop.h"
#include "platform/scene/components.h"

namespace tween {

class Tween {
 public:
  // Writes the property for the eased progress `k` (0 = start value, 1 = end value; the back
  // curves go a little beyond both).
  using Apply = std::function<void(platform::Node& node, float k)>;

  Tween(platform::Node* target, float duration, Apply apply);
  ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Colour of the node's picture (its Image), or of its text when it has no picture.
  static std::unique_ptr<Tween> Color(platform::Node* target, platform::Color from,
                                      platform::Color to, float duration);
  static std::unique_ptr<Tween> Position(platform::Node* target, platform::Vec2 from,
                                         platform::Vec2 to, float duration);
  // Uniform scale: both axes get the same value.
  static std::unique_ptr<Tween> Scale(platform::Node* target, float from, float to, float duration);

  Tween& SetEase(EaseType ease) {
    ease_ = ease;
    return *this;
  }
  Tween& SetLoopStyle(LoopStyle style) {
    loop_ = style;
    return *this;
  }
  EaseType ease() const { return ease_; }
  LoopStyle loopStyle() const { return loop_; }
  float duration() const { return duration_; }

  // Starts from the beginning: the start value is written at once, then each frame moves on.
  // A tween that loops never ends; one that plays once fires `onFinished` after its last step.
  void PlayForward();
  // A disabled tween stays where it is; enabling it again goes on from there.
  void SetEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }
  // Stops for good, without the end event.
  void Kill();

  bool playing() const { return task_ != 0; }
  bool finished() const { return finished_; }
  // Linear progress of the current pass, 0..1.
  float progress() const;
  platform::Node* target() const { return target_.get(); }

  platform::Listeners<>& onFinished() { return onFinished_; }
  // Swaps in an empty end event, dropping every earlier listener.
  void ResetOnFinished() { onFinished_ = platform::Listeners<>{}; }

 private:
  void Step(double delta);
  void ApplyAt(double linear);

  NodeRef target_;
  float duration_;
  Apply apply_;
  EaseType ease_ = EaseType::Linear;
  LoopStyle loop_ = LoopStyle::Once;
  platform::FrameLoop* frameLoop_ = nullptr;
  platform::FrameLoop::TaskId task_ = 0;
  double elapsed_ = 0;
  bool forward_ = true;  // direction of the current pass (ping-pong)
  bool enabled_ = true;
  bool finished_ = false;
  platform::Listeners<> onFinished_;
};

}  // namespace tween
