#include "app/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/app_context.h"
#include "platform/log.h"

namespace tween {
namespace {
// Sums of frame lengths drift a little; a pass within this of its duration counts as done.
constexpr double kTimeSlack = 1e-6;

float Lerp(float a, float b, float k) {
  return a + (b - a) * k;
}
}  // namespace

Tween::Tween(platform::Node* target, float duration, Apply apply)
    : target_(NodeRef::To(target)),
      duration_(std::max(0.0f, duration)),
      apply_(std::move(apply)),
      // Kept so the tween can cancel its routine even while the context is being torn down.
      frameLoop_(&platform::AppContext::Current().loop()) {}

Tween::~Tween() {
  Kill();
}

std::unique_ptr<Tween> Tween::Color(platform::Node* target, platform::Color from,
                                    platform::Color to, float duration) {
  return std::make_unique<Tween>(target, duration, [from, to](platform::Node& node, float k) {
    platform::Color c{Lerp(from.r, to.r, k), Lerp(from.g, to.g, k), Lerp(from.b, to.b, k),
                      Lerp(from.a, to.a, k)};
    if (auto* image = node.GetComponent<platform::Image>()) {
      image->SetColor(c);
    } else if (auto* text = node.GetComponent<platform::Text>()) {
      text->SetColor(c);
    }
  });
}

std::unique_ptr<Tween> Tween::Position(platform::Node* target, platform::Vec2 from,
                                       platform::Vec2 to, float duration) {
  return std::make_unique<Tween>(target, duration, [from, to](platform::Node& node, float k) {
    node.SetLocalPosition({Lerp(from.x, to.x, k), Lerp(from.y, to.y, k)});
  });
}

std::unique_ptr<Tween> Tween::Scale(platform::Node* target, float from, float to, float duration) {
  return std::make_unique<Tween>(target, duration, [from, to](platform::Node& node, float k) {
    float s = Lerp(from, to, k);
    node.SetLocalScale({s, s});
  });
}

void Tween::PlayForward() {
  Kill();
  finished_ = false;
  enabled_ = true;
  elapsed_ = 0;
  forward_ = true;
  if (!target_) {
    platform::log::Debug("tween without a target node: nothing to play");
    return;
  }
  ApplyAt(0);
  task_ = frameLoop_->EveryFrame([this](double delta) { Step(delta); }, this);
}

void Tween::Kill() {
  if (task_ != 0) {
    frameLoop_->Cancel(task_);
    task_ = 0;
  }
}

float Tween::progress() const {
  if (finished_) return 1.0f;
  if (duration_ <= 0) return 0.0f;
  return static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

void Tween::ApplyAt(double linear) {
  platform::Node* node = target_.get();
  if (!node || !apply_) return;
  float t = static_cast<float>(std::clamp(linear, 0.0, 1.0));
  if (!forward_) t = 1.0f - t;
  apply_(*node, tween::Ease(ease_, t));
}

void Tween::Step(double delta) {
  if (!target_) {
    // The node went away under us: stop without pretending the animation ended.
    Kill();
    return;
  }
  if (!enabled_) return;
  elapsed_ += delta;
  bool passDone = duration_ <= 0 || elapsed_ + kTimeSlack >= duration_;
  if (!passDone) {
    ApplyAt(elapsed_ / duration_);
    return;
  }
  if (loop_ == LoopStyle::Once) {
    ApplyAt(1.0);
    finished_ = true;
    Kill();
    // Last thing we do: a listener may free this tween.
    onFinished_.Invoke();
    return;
  }
  if (duration_ <= 0) {
    ApplyAt(1.0);
    if (loop_ == LoopStyle::PingPong) forward_ = !forward_;
    elapsed_ = 0;
    return;
  }
  // A long frame may cover more than one pass; ping-pong turns once per pass.
  double passes = std::floor((elapsed_ + kTimeSlack) / duration_);
  elapsed_ = std::max(0.0, elapsed_ - passes * duration_);
  if (loop_ == LoopStyle::PingPong && std::fmod(passes, 2.0) != 0.0) forward_ = !forward_;
  ApplyAt(elapsed_ / duration_);
}

}  // namespace tween
