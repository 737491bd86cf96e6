/*
 * Turns a JSON request body into an InputCommand and carries that command out on the scene, with
 * refusals given as an HTTP status and a message. ParseInput checks only what the text itself can
 * show: the type, the presence of a path, and the kind and range of the value. ApplyInput finds
 * the node through FindCanvasNode and checks what depends on the scene at that moment: whether the
 * node is shown, free of a modal, fitted with the right component and interactable. The
 * InputCommand is all that passes between the two steps.
 */
#include "web/input.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/scene/components.h"

namespace web {
namespace {

using nlohmann::json;
using Type = InputCommand::Type;

InputResult Refuse(int status, std::string error) {
  return InputResult{status, std::move(error)};
}

// Names must match exactly, letter case included, so "endedit" is unknown. A new Type needs a row
// here before a request can name it.
std::optional<Type> TypeNamed(const std::string& name) {
  static const std::pair<const char*, Type> kTypes[] = {
      {"tap", Type::Tap},
      {"toggle", Type::Toggle},
      {"slider", Type::Slider},
      {"dropdown", Type::Dropdown},
      {"text", Type::Text},
      {"endEdit", Type::EndEdit},
      {"pointerDown", Type::PointerDown},
      {"pointerUp", Type::PointerUp},
      {"viewport", Type::Viewport},
  };
  for (auto& [n, t] : kTypes) {
    if (name == n) return t;
  }
  return std::nullopt;
}

// Whether `s` is well-formed UTF-8 (texts typed in the browser end up in saves and screens).
bool ValidUtf8(const std::string& s) {
  // kMin[extra] is the smallest code point that needs that many continuation bytes; a lower result
  // is an overlong form. The bytes C0 AF, for example, decode to 0x2F, which is below 0x80, and
  // are refused.
  static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t extra;
    if (c < 0x80) {
      extra = 0;
    } else if ((c >> 5) == 0x6) {
      extra = 1;
    } else if ((c >> 4) == 0xE) {
      extra = 2;
    } else if ((c >> 3) == 0x1E) {
      extra = 3;
    } else {
      return false;
    }
    // A sequence cut off by the end of the string is refused here, before the loop below would
    // read past it.
    if (i + extra >= s.size() && extra > 0) return false;
    // The shifted mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
    // three continuation bytes. C3 A9 gives 3 here and then (3 << 6) | 0x29 = 0xE9 in the loop.
    uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (size_t k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Besides overlong forms, this refuses values past the last Unicode code point and the
    // surrogate halves, which UTF-8 may not encode.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

bool NeedsPath(Type t) {
  return t != Type::Viewport;
}

}  // namespace

// Only the fields that the type uses are filled; the others keep their defaults, and unknown JSON
// members are ignored. Status 422 marks a number of the right kind outside the accepted range, 400
// the other refusals.
std::variant<InputCommand, InputResult> ParseInput(const std::string& body) {
  // With exceptions off, a syntax error comes back as a discarded value, which the next line turns
  // into a 400.
  json j = json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return Refuse(400, "the body is not valid JSON");
  if (!j.is_object()) return Refuse(400, "the body must be a JSON object");
  auto typeIt = j.find("type");
  if (typeIt == j.end() || !typeIt->is_string())
    return Refuse(400, "\"type\" (a string) is missing");
  auto type = TypeNamed(typeIt->get<std::string>());
  if (!type) return Refuse(400, "unknown input type \"" + typeIt->get<std::string>() + "\"");

  InputCommand cmd;
  cmd.type = *type;
  if (NeedsPath(cmd.type)) {
    auto p = j.find("path");
    if (p == j.end() || !p->is_string() || p->get<std::string>().empty()) {
      return Refuse(400, "\"path\" (a node path) is missing");
    }
    cmd.path = p->get<std::string>();
    if (cmd.path.size() > 2048) return Refuse(400, "\"path\" is too long");
  }
  auto value = j.find("value");
  switch (cmd.type) {
    case Type::Toggle:
      if (value == j.end() || !value->is_boolean())
        return Refuse(400, "\"value\" must be true or false");
      cmd.boolValue = value->get<bool>();
      break;
    case Type::Slider:
      if (value == j.end() || !value->is_number()) return Refuse(400, "\"value\" must be a number");
      cmd.numberValue = value->get<double>();
      if (!std::isfinite(cmd.numberValue)) return Refuse(400, "\"value\" must be finite");
      break;
    case Type::Dropdown:
      // The JSON library stores 1.0 as a float, so it is refused here while 1 is accepted.
      if (value == j.end() || !value->is_number_integer()) {
        return Refuse(400, "\"value\" must be an option index");
      }
      // The range is tested at 64 bits because the narrowing to int below could otherwise turn
      // 4294967297 into 1. The real number of options is known only to ApplyInput, which checks
      // against it.
      if (value->get<int64_t>() < 0 || value->get<int64_t>() > 1'000'000) {
        return Refuse(422, "no such option");
      }
      cmd.intValue = value->get<int>();
      break;
    case Type::Text:
      if (value == j.end() || !value->is_string()) return Refuse(400, "\"value\" must be a string");
      cmd.textValue = value->get<std::string>();
      if (!ValidUtf8(cmd.textValue)) return Refuse(400, "\"value\" is not valid UTF-8");
      break;
    case Type::Viewport: {
      auto w = j.find("width");
      auto h = j.find("height");
      if (w == j.end() || h == j.end() || !w->is_number() || !h->is_number()) {
        return Refuse(400, "\"width\" and \"height\" must be numbers");
      }
      cmd.width = w->get<double>();
      cmd.height = h->get<double>();
      if (!std::isfinite(cmd.width) || !std::isfinite(cmd.height) || cmd.width < 1 ||
          cmd.height < 1 || cmd.width > 100000 || cmd.height > 100000) {
        return Refuse(422, "the viewport size is out of range");
      }
      break;
    }
    // Tap, EndEdit, PointerDown and PointerUp carry no value; one sent with them is ignored.
    default:
      break;
  }
  return cmd;
}

// The root's name must be the whole first segment. With a root named "UIRoot", "UIRoot/Bag" looks
// up "Bag" below it, while "UIRootX/Bag" and "UIRoot/" give nullptr.
platform::Node* FindCanvasNode(platform::Scene& scene, const std::string& path) {
  platform::Node& root = scene.uiRoot();
  const std::string prefix = root.name();
  if (path == prefix) return &root;
  // The length test comes first: it ensures that the character at prefix.size() exists and that
  // something follows the slash.
  if (path.size() <= prefix.size() + 1 || path.compare(0, prefix.size(), prefix) != 0 ||
      path[prefix.size()] != '/') {
    return nullptr;
  }
  return root.Find(std::string_view(path).substr(prefix.size() + 1));
}

// Each check runs before the component is touched, so a refusal leaves it as it was. Status 404
// means no such node, 409 a state that may pass (hidden, covered, not interactable), and 422 a
// missing component or option.
InputResult ApplyInput(platform::Scene& scene, const InputCommand& cmd, const InputHooks& hooks) {
  // A viewport command has no path, so it must be answered before the node lookup. Without a hook
  // it still succeeds.
  if (cmd.type == Type::Viewport) {
    if (hooks.onViewport) hooks.onViewport(cmd.width, cmd.height);
    return {};
  }
  platform::Node* node = FindCanvasNode(scene, cmd.path);
  if (!node) return Refuse(404, "no node at " + cmd.path);
  // A release ends a hold even when the button was switched off, hidden or covered (by the
  // waiting screen of the action it repeats) while it was held.
  if (cmd.type == Type::PointerUp) {
    auto* b = node->GetComponent<platform::Button>();
    if (!b) return Refuse(422, cmd.path + " has no button");
    b->PointerUp();
    return {};
  }
  if (!node->activeInHierarchy()) return Refuse(409, cmd.path + " is not shown");
  // A modal panel (a message box, the waiting screen, an ad) takes every input for itself.
  if (platform::Node* modal = scene.BlockingModal(*node)) {
    return Refuse(409, cmd.path + " is under the modal panel " + modal->Path());
  }

  auto notInteractable = [&] { return Refuse(409, cmd.path + " is not interactable"); };
  auto wrongKind = [&](const char* what) {
    return Refuse(422, cmd.path + " has no " + std::string(what));
  };

  switch (cmd.type) {
    case Type::Tap:
    case Type::PointerDown:
    case Type::PointerUp: {
      // A Button takes precedence over a Toggle on the same node. A node with only a Toggle
      // accepts a tap here, but a pointer down on it is refused as having no button.
      auto* b = node->GetComponent<platform::Button>();
      if (!b) {
        // A tap on a switch flips it, as a finger on a phone would.
        if (auto* t = node->GetComponent<platform::Toggle>(); t && cmd.type == Type::Tap) {
          if (!t->interactable()) return notInteractable();
          t->SetIsOn(!t->isOn());
          return {};
        }
        return wrongKind("button");
      }
      if (!b->interactable()) return notInteractable();
      if (cmd.type == Type::Tap) {
        b->Press();
      } else {
        // Only PointerDown gets here, as a release has already returned above.
        b->PointerDown();
      }
      return {};
    }
    case Type::Toggle: {
      auto* t = node->GetComponent<platform::Toggle>();
      if (!t) return wrongKind("switch");
      if (!t->interactable()) return notInteractable();
      // Passes on the state the request names, whereas a tap asks for the opposite of the current
      // one.
      t->SetIsOn(cmd.boolValue);
      return {};
    }
    case Type::Slider: {
      auto* s = node->GetComponent<platform::Slider>();
      if (!s) return wrongKind("slider");
      if (!s->interactable()) return notInteractable();
      s->SetValue(static_cast<float>(cmd.numberValue));
      return {};
    }
    case Type::Dropdown: {
      auto* d = node->GetComponent<platform::Dropdown>();
      if (!d) return wrongKind("choice");
      if (!d->interactable()) return notInteractable();
      // ParseInput has already ruled out negative indexes, so only the upper end is left to check.
      // With three options 2 passes and 3 is refused; an empty list refuses every index.
      if (cmd.intValue >= static_cast<int>(d->options().size()))
        return Refuse(422, "no such option");
      d->SetValue(cmd.intValue);
      return {};
    }
    case Type::Text:
    case Type::EndEdit: {
      auto* f = node->GetComponent<platform::InputField>();
      if (!f) return wrongKind("text field");
      if (!f->interactable()) return notInteractable();
      if (cmd.type == Type::Text) {
        f->SetText(cmd.textValue);
      } else {
        f->EndEdit();
      }
      return {};
    }
    case Type::Viewport:
      break;
  }
  return {};
}

}  // namespace web
