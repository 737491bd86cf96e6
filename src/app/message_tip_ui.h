#pragma once
// Fly tips: short messages that float up over the screen and go away by themselves.
//
// `MessageTipUI` is one tip view, a copy of the template node "MessageTipUI" (a label "Text")
// placed under the canvas. `ShowTip` shows a text for a number of seconds while the view moves
// from its start to its end position, then hides the view and hands it back through the hide
// callback so it can be used again. The queue that starts tips 0.3 seconds apart is the
// `UIManager`'s.
#include <functional>
#include <memory>
#include <string>

#include "app/base_panel_ui.h"
#include "app/tween/tween.h"
#include "platform/scene/layout_builder.h"

struct FlyTipData {
  std::string tip;
  float duration = 1.0f;
};

class MessageTipUI {
 public:
  // Where a tip starts and ends, in canvas units relative to its parent.
  static constexpr platform::Vec2 kStartPosition{0, 0};
  static constexpr platform::Vec2 kEndPosition{0, 240};

  // Binds to `node`, a copy of the template.
  explicit MessageTipUI(platform::Node& node);
  ~MessageTipUI();
  MessageTipUI(const MessageTipUI&) = delete;
  MessageTipUI& operator=(const MessageTipUI&) = delete;

  // The template the views are copied from.
  static platform::ui::NodeSpec Layout();

  // Shows `text` for `duration` seconds; a view still waiting to hide starts over with the new
  // text and duration. `onHide` runs when it hides.
  void ShowTip(const std::string& text, float duration, BtnEventCallBack onHide);
  void Hide();

  bool IsShow() const;
  platform::Node& node() const { return *node_; }
  const std::string& text() const;

 private:
  platform::Node* node_;
  platform::Text* text_ = nullptr;
  std::unique_ptr<tween::Tween> positionTween_;
  BtnEventCallBack hideCallBack_;
  uint64_t hideTask_ = 0;
};
