#pragma once
// Press and hold: `OnDownEvent` fires on the press, the hold event `m_voidEvent` in every frame
// from the press on (no initial delay, no repeat interval), and `m_ExitEvent` when the pointer is
// released or leaves the element. `IsDown` is true only in the frame of the press.
//
// An element that is hidden while held stops the hold as if released: it cannot see the pointer
// go up any more.
#include "app/widgets/node_widget.h"

class ButtonPress : public NodeWidget {
 public:
  // Adds the widget to `node` (and a Button to receive the pointer, when it has none) and binds it.
  static ButtonPress* AddTo(platform::Node& node);

  std::string_view kind() const override { return "buttonPress"; }
  std::unique_ptr<platform::Component> Clone() const override;

  void OnPointerDown();
  // Released or left the element.
  void OnPointerUp();
  void OnPointerExit() { OnPointerUp(); }

  bool IsDown() const { return isDown; }
  bool IsPress() const { return isPress; }

  platform::Listeners<> OnDownEvent;
  platform::Listeners<> m_voidEvent;
  platform::Listeners<> m_ExitEvent;

 protected:
  void OnBind() override;

 private:
  void Hold();

  bool isDown = false;
  bool isPress = false;
  platform::FrameLoop::TaskId holdTask_ = 0;
};
