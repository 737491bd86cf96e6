/*
 * Ties a widget's timed work to its lifetime through a shared flag and the owner given to the
 * frame loop.
 */
#include "app/widgets/node_widget.h"

#include "platform/app_context.h"

// The loop is kept: a widget may be freed while the context is being torn down.
NodeWidget::NodeWidget()
    : frameLoop_(&platform::AppContext::Current().loop()), alive_(std::make_shared<bool>(true)) {}

NodeWidget::~NodeWidget() {
  *alive_ = false;
  frameLoop_->CancelOwner(this);
}

void NodeWidget::Bind() {
  if (bound_ || !node()) return;
  // Set before OnBind, so a Bind call made from within it returns at once.
  bound_ = true;
  OnBind();
}

void NodeWidget::BindAll(platform::Node& root) {
  for (auto& component : root.components()) {
    if (auto* widget = dynamic_cast<NodeWidget*>(component.get())) widget->Bind();
  }
  for (auto& child : root.children()) BindAll(*child);
}

std::function<void()> NodeWidget::WhileAlive(std::function<void()> fn) const {
  // The weak reference lets the wrapper test the flag without touching the widget, which may be
  // freed by then.
  std::weak_ptr<bool> alive = alive_;
  return [alive, fn = std::move(fn)] {
    auto flag = alive.lock();
    if (flag && *flag) fn();
  };
}
