#pragma once
// Input from the browser and the automation API: a small JSON object naming an action and a node
// of the canvas. Parsing runs on the server's threads and never touches the scene; applying runs
// on the UI thread. A request that names no node of the canvas, a hidden node, a node under a
// shown modal panel, a node that cannot take that action, or a malformed value is refused with a
// 4xx status and changes nothing.
//
//   {"type": "tap", "path": "UIRoot/UIMain/Bag/Grid/UIItem#2"}
//   {"type": "toggle", "path": "...", "value": true}
//   {"type": "slider", "path": "...", "value": 3}
//   {"type": "dropdown", "path": "...", "value": 1}
//   {"type": "text", "path": "...", "value": "gift code"}
//   {"type": "endEdit", "path": "..."}
//   {"type": "pointerDown", "path": "..."}   {"type": "pointerUp", "path": "..."}
//   {"type": "viewport", "width": 390, "height": 844}
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "platform/scene/scene.h"

namespace web {

struct InputCommand {
  enum class Type {
    Tap,
    Toggle,
    Slider,
    Dropdown,
    Text,
    EndEdit,
    PointerDown,
    PointerUp,
    Viewport
  };
  Type type = Type::Tap;
  std::string path;
  bool boolValue = false;
  double numberValue = 0;
  int intValue = 0;
  std::string textValue;
  double width = 0;
  double height = 0;
};

struct InputResult {
  int status = 200;  // HTTP status: 200 applied, 4xx refused
  std::string error;
  bool ok() const { return status == 200; }
};

// Reads a request body. On failure returns the 4xx answer to give.
std::variant<InputCommand, InputResult> ParseInput(const std::string& body);

// The node of the canvas at `path` ("UIRoot/..."); nullptr for anything outside the canvas.
platform::Node* FindCanvasNode(platform::Scene& scene, const std::string& path);

struct InputHooks {
  // The browser's viewport in CSS pixels (the screen the canvas is fitted to).
  std::function<void(double width, double height)> onViewport;
};

// Applies a parsed command on the UI thread.
InputResult ApplyInput(platform::Scene& scene, const InputCommand& command,
                       const InputHooks& hooks);

}  // namespace web
