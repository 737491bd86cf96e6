#pragma once
// A drop shadow for a picture: a copy of the picture in `shadowColor`, placed `offset` away and
// drawn behind (first among its siblings). It follows the picture's position, scale and
// visibility every frame and goes away with it.
#include "app/tween/node_ref.h"
#include "app/widgets/node_widget.h"

class UGuiImageShadow : public NodeWidget {
 public:
  // Adds the widget to `node` (which should carry an Image) and creates the shadow.
  static UGuiImageShadow* AddTo(platform::Node& node);
  ~UGuiImageShadow() override;

  std::string_view kind() const override { return "imageShadow"; }
  std::unique_ptr<platform::Component> Clone() const override;

  // The created shadow node ("<name>_shadow"), nullptr before Bind or once it is gone.
  platform::Node* shadow() const { return shadow_.get(); }

  platform::Vec2 offset{3, 3};
  platform::Color shadowColor{0, 0, 0, 0.3f};

 protected:
  void OnBind() override;

 private:
  void Follow();

  tween::NodeRef shadow_;
};
