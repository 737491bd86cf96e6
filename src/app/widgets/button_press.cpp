/*
 * Turns a Button's pointer events into a press, a per-frame hold and an exit event. The press
 * starts a frame-loop task that runs Hold, and OnPointerUp cancels it, whether the button or Hold
 * calls it.
 */
#include "app/widgets/button_press.h"

ButtonPress* ButtonPress::AddTo(platform::Node& node) {
  auto* widget = node.AddComponent<ButtonPress>();
  widget->Bind();
  return widget;
}

std::unique_ptr<platform::Component> ButtonPress::Clone() const {
  return std::make_unique<ButtonPress>();
}

void ButtonPress::OnBind() {
  auto* button = node()->GetComponent<platform::Button>();
  if (!button) button = node()->AddComponent<platform::Button>();
  button->onPointerDown().AddListener([this] { OnPointerDown(); });
  button->onPointerUp().AddListener([this] { OnPointerUp(); });
}

void ButtonPress::OnPointerDown() {
  isDown = true;
  isPress = true;
  // The hold runs late in each frame: started now, it comes after the routines already waiting.
  if (holdTask_ == 0) {
    // A task id of 0 means no hold is running, so a second press without a release does not start
    // another.
    holdTask_ = frameLoop().EveryFrame([this](double) { Hold(); }, this);
  }
  frameLoop().EndOfFrame(WhileAlive([this] { isDown = false; }));
  OnDownEvent.Invoke();
}

void ButtonPress::OnPointerUp() {
  isPress = false;
  if (holdTask_ != 0) {
    frameLoop().Cancel(holdTask_);
    holdTask_ = 0;
  }
  m_ExitEvent.Invoke();
}

void ButtonPress::Hold() {
  if (!isPress) return;
  if (!node() || !node()->activeInHierarchy()) {
    // Taking the release path clears the state and still fires m_ExitEvent.
    OnPointerUp();
    return;
  }
  m_voidEvent.Invoke();
}
