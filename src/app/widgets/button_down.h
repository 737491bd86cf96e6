#pragma once
// Tells when its element is pressed and released. `isButtonDown` is set only in the frame of a
// press that followed a release (like a "went down this frame" query); `isButtonUp` while the
// element is not held.
#include "app/widgets/node_widget.h"

class ButtonDown : public NodeWidget {
 public:
  // Adds the widget to `node` (and a Button to receive the pointer, when it has none) and binds it.
  static ButtonDown* AddTo(platform::Node& node);

  std::string_view kind() const override { return "buttonDown"; }
  std::unique_ptr<platform::Component> Clone() const override;

  // What the pointer does; the element's Button forwards its pointer events here.
  void OnPointerDown();
  void OnPointerUp();

  platform::Listeners<> onButtonDown;
  platform::Listeners<> onButtonUp;
  bool isButtonDown = false;
  bool isButtonUp = true;

 protected:
  void OnBind() override;
};
