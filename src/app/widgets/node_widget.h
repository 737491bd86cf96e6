#pragma once
// Base of the widgets screens attach to UI elements (frame animation, press detection, shadow).
// A widget is a component of its node, so it lives and dies with the node; its timed routines
// and end-of-frame work stop with it.
//
// A widget is connected to its node (button listeners, routines) by `Bind`, which `AddTo` does
// on creation. A node copy (`Node::Clone`) carries unbound widgets: `Util::CreateItem` binds them,
// other code that clones calls `NodeWidget::BindAll(copy)`.
#include <functional>
#include <memory>

#include "platform/frame_loop.h"
#include "platform/scene/components.h"

class NodeWidget : public platform::Component {
 public:
  NodeWidget();
  ~NodeWidget() override;
  NodeWidget(const NodeWidget&) = delete;
  NodeWidget& operator=(const NodeWidget&) = delete;

  // Connects the widget to its node; later calls do nothing.
  void Bind();
  bool bound() const { return bound_; }
  // Binds every widget in the branch below (and on) `root`.
  static void BindAll(platform::Node& root);

 protected:
  virtual void OnBind() = 0;
  platform::FrameLoop& frameLoop() const { return *frameLoop_; }
  // Wraps `fn` so it does nothing once this widget is gone (for end-of-frame work).
  std::function<void()> WhileAlive(std::function<void()> fn) const;

 private:
  platform::FrameLoop* frameLoop_;
  std::shared_ptr<bool> alive_;
  bool bound_ = false;
};
