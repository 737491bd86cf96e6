/*
 * Shows a text on one node, moves the node with a tween and hides it through a task on the app
 * loop. ShowTip starts both; Hide, called by the task or from outside, stops both and then runs
 * the stored callback once.
 */
#include "app/message_tip_ui.h"

#include "platform/app_context.h"

namespace {
const std::string kNoText;
}

MessageTipUI::MessageTipUI(platform::Node& node) : node_(&node) {
  if (platform::Node* label = node.Find("Text")) text_ = label->GetComponent<platform::Text>();
}

MessageTipUI::~MessageTipUI() {
  // The scheduled lambda captures this, so it must not outlive the view.
  if (auto* context = platform::AppContext::TryCurrent()) context->loop().CancelOwner(this);
}

platform::ui::NodeSpec MessageTipUI::Layout() {
  using namespace platform::ui;
  return Group("MessageTipUI", {Label("Text", "").Style("flytip-text")}).Style("flytip");
}

void MessageTipUI::ShowTip(const std::string& text, float duration, BtnEventCallBack onHide) {
  auto& loop = platform::AppContext::Current().loop();
  positionTween_ = tween::Tween::Position(node_, kStartPosition, kEndPosition, duration);
  positionTween_->SetEase(tween::EaseType::OutQuad);
  positionTween_->PlayForward();

  node_->SetActive(true);
  hideCallBack_ = std::move(onHide);
  if (text_) text_->SetText(text);

  // Without this, a 2 second tip shown again after 1.5 seconds would vanish 0.5 seconds later.
  if (hideTask_) loop.Cancel(hideTask_);
  hideTask_ = loop.Schedule(
      duration,
      [this] {
        // The task is already running, so Hide must not try to cancel it.
        hideTask_ = 0;
        Hide();
      },
      this);
}

void MessageTipUI::Hide() {
  if (hideTask_) {
    platform::AppContext::Current().loop().Cancel(hideTask_);
    hideTask_ = 0;
  }
  if (positionTween_) positionTween_->Kill();
  node_->SetActive(false);
  if (hideCallBack_) {
    // Moved out before the call, so the callback can reuse this view and store a new
    // hideCallBack_.
    auto callback = std::move(hideCallBack_);
    hideCallBack_ = nullptr;
    callback();
  }
}

bool MessageTipUI::IsShow() const {
  return node_->activeInHierarchy();
}

const std::string& MessageTipUI::text() const {
  return text_ ? text_->text() : kNoText;
}
