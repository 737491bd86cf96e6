/*
 * Turns the pointer events of a Button on the same node into flags that can be polled and into
 * listener calls.
 */
#include "app/widgets/button_down.h"

ButtonDown* ButtonDown::AddTo(platform::Node& node) {
  auto* widget = node.AddComponent<ButtonDown>();
  widget->Bind();
  return widget;
}

std::unique_ptr<platform::Component> ButtonDown::Clone() const {
  // The copy starts released, unbound and without this widget's listeners.
  return std::make_unique<ButtonDown>();
}

void ButtonDown::OnBind() {
  auto* button = node()->GetComponent<platform::Button>();
  if (!button) button = node()->AddComponent<platform::Button>();
  // The button lives on the same node, so it never outlives this widget in use.
  button->onPointerDown().AddListener([this] { OnPointerDown(); });
  button->onPointerUp().AddListener([this] { OnPointerUp(); });
}

void ButtonDown::OnPointerDown() {
  // A repeated press without a release leaves both flags alone, yet the listeners are still told.
  if (isButtonUp) {
    isButtonDown = true;
    isButtonUp = false;
    frameLoop().EndOfFrame(WhileAlive([this] { isButtonDown = false; }));
  }
  onButtonDown.Invoke();
}

void ButtonDown::OnPointerUp() {
  isButtonDown = false;
  isButtonUp = true;
  onButtonUp.Invoke();
}
