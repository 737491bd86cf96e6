#include "web/wire_format.h"

#include <charconv>
#include <cmath>

#include "platform/scene/components.h"

namespace web {
namespace {

// Defaults the page assumes when a key is missing (web/wire.js knows the same ones).
constexpr std::string_view kDefaultTextColor = "#1A1A1AFF";
constexpr int kDefaultFontSize = 36;
constexpr std::string_view kDefaultImageColor = "#FFFFFFFF";

void AppendNumber(double v, std::string& out) {
  if (!std::isfinite(v)) v = 0;  // JSON has no NaN or infinity
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, ec == std::errc() ? end : buf);
}

// Floats are written in their own shortest form ("0.3", not "0.30000001192092896").
void AppendFloat(float v, std::string& out) {
  if (!std::isfinite(v)) v = 0;
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, ec == std::errc() ? end : buf);
}

void AppendInt(long long v, std::string& out) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
}

void Key(std::string_view key, std::string& out) {
  out += ',';
  out += '"';
  out += key;
  out += "\":";
}

void StringField(std::string_view key, std::string_view value, std::string& out) {
  Key(key, out);
  AppendJsonString(value, out);
}

void NumberField(std::string_view key, double value, std::string& out) {
  Key(key, out);
  AppendNumber(value, out);
}

void FloatField(std::string_view key, float value, std::string& out) {
  Key(key, out);
  AppendFloat(value, out);
}

void Flag(std::string_view key, bool on, std::string& out) {
  Key(key, out);
  out += on ? '1' : '0';
}

// A text's fields. Written on the node itself (`onNode`), they carry a "t" before the other keys
// to tell them from the node's own, and the text is always written: it marks that there is one.
void AppendTextFields(const platform::Text& t, bool onNode, std::string& out) {
  // No plain form: the page strips the tags itself (web/wire.js), as Text::PlainText does.
  if (onNode || !t.text().empty()) StringField("t", t.text(), out);
  std::string color = t.color().ToHex();
  if (color != kDefaultTextColor) StringField(onNode ? "tc" : "c", color, out);
  if (t.fontSize() != kDefaultFontSize) NumberField(onNode ? "tz" : "z", t.fontSize(), out);
  if (t.bold()) Flag(onNode ? "tb" : "b", true, out);
}

void AppendComponent(const platform::Component& component, std::string& out) {
  using namespace platform;
  out += "{\"k\":\"";
  if (auto* t = dynamic_cast<const Text*>(&component)) {
    out += "t\"";
    AppendTextFields(*t, false, out);
  } else if (auto* i = dynamic_cast<const Image*>(&component)) {
    out += "i\"";
    std::string color = i->color().ToHex();
    if (color != kDefaultImageColor) StringField("c", color, out);
    if (i->fillAmount() != 1.0f) FloatField("f", i->fillAmount(), out);
    if (!i->sprite().empty()) StringField("sp", i->sprite(), out);
  } else if (auto* b = dynamic_cast<const Button*>(&component)) {
    out += "b\"";
    if (!b->interactable()) Flag("o", false, out);
    if (b->hold()) Flag("h", true, out);
  } else if (auto* tg = dynamic_cast<const Toggle*>(&component)) {
    out += "g\"";
    if (tg->isOn()) Flag("on", true, out);
    if (!tg->interactable()) Flag("o", false, out);
  } else if (auto* s = dynamic_cast<const Slider*>(&component)) {
    out += "s\"";
    FloatField("lo", s->minValue(), out);
    FloatField("hi", s->maxValue(), out);
    FloatField("v", s->value(), out);
    if (s->wholeNumbers()) Flag("w", true, out);
    if (!s->interactable()) Flag("o", false, out);
  } else if (auto* d = dynamic_cast<const Dropdown*>(&component)) {
    out += "d\"";
    Key("op", out);
    out += '[';
    bool first = true;
    for (const auto& option : d->options()) {
      if (!first) out += ',';
      first = false;
      AppendJsonString(option, out);
    }
    out += ']';
    if (d->value() != 0) NumberField("v", d->value(), out);
    if (!d->interactable()) Flag("o", false, out);
  } else if (auto* f = dynamic_cast<const InputField*>(&component)) {
    out += "n\"";
    if (!f->text().empty()) StringField("t", f->text(), out);
    if (!f->placeholder().empty()) StringField("ph", f->placeholder(), out);
    if (f->characterLimit() != 0) NumberField("l", f->characterLimit(), out);
    if (!f->interactable()) Flag("o", false, out);
  } else if (auto* p = dynamic_cast<const ProgressBar*>(&component)) {
    out += "r\"";
    if (p->value() != 0) FloatField("v", p->value(), out);
  } else if (auto* l = dynamic_cast<const Layout*>(&component)) {
    out += "l\"";
    if (l->layoutKind() != Layout::Kind::Vertical) {
      StringField("l", Layout::KindName(l->layoutKind()), out);
    }
    if (l->columns() != 1) NumberField("cl", l->columns(), out);
  } else {
    // A kind the page does not draw: its name is enough, and whether it takes input.
    out.pop_back();
    AppendJsonString(component.kind(), out);
    if (component.interactive()) Flag("x", true, out);
    out += "}";
    return;
  }
  out += '}';
}

void AppendNode(const platform::Node& node, std::string& out) {
  out += "{\"n\":";
  AppendJsonString(node.name(), out);
  if (!node.style().empty()) StringField("s", node.style(), out);
  if (!node.activeSelf()) {
    // Inactive nodes are stubs: the page never draws them, and it learns of their contents when
    // they are shown (showing stamps the node itself).
    out += ",\"a\":0}";
    return;
  }
  // Whether the node is interactable is not written: the page works it out from its components
  // and the activity of its ancestors.
  const auto& components = node.components();
  size_t from = 0;
  if (!components.empty()) {
    // Most nodes carrying a text carry it first or alone; it is written on the node itself.
    if (auto* t = dynamic_cast<const platform::Text*>(components[0].get())) {
      AppendTextFields(*t, true, out);
      from = 1;
    }
  }
  if (components.size() > from) {
    Key("c", out);
    out += '[';
    for (size_t i = from; i < components.size(); ++i) {
      if (i > from) out += ',';
      AppendComponent(*components[i], out);
    }
    out += ']';
  }
  auto pos = node.localPosition();
  if (pos.x != 0 || pos.y != 0) {
    Key("p", out);
    out += '[';
    AppendFloat(pos.x, out);
    out += ',';
    AppendFloat(pos.y, out);
    out += ']';
  }
  auto scale = node.localScale();
  if (scale.x != 1 || scale.y != 1) {
    Key("z", out);
    out += '[';
    AppendFloat(scale.x, out);
    out += ',';
    AppendFloat(scale.y, out);
    out += ']';
  }
  if (node.childCount() > 0) {
    Key("k", out);
    out += '[';
    bool first = true;
    for (const auto& child : node.children()) {
      if (!first) out += ',';
      first = false;
      AppendNode(*child, out);
    }
    out += ']';
  }
  out += '}';
}

}  // namespace

void AppendJsonString(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    unsigned char c = s[i];
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      // Runs of plain characters are copied at once.
      size_t start = i;
      while (i < n && s[i] >= 0x20 && s[i] < 0x80 && s[i] != '"' && s[i] != '\\') ++i;
      out.append(text.data() + start, i - start);
      continue;
    }
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
      }
      ++i;
      continue;
    }
    // A UTF-8 sequence: copied when well formed (shortest form, no surrogates, at most U+10FFFF).
    size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    bool ok = len > 0 && c <= 0xF4 && i + len <= n;
    uint32_t cp = ok ? (c & (0x7F >> len)) : 0;
    for (size_t k = 1; ok && k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if (ok) {
      static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
      ok = cp >= kMin[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    }
    if (ok) {
      out.append(text.data() + i, len);
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  out += '"';
}

void AppendWireNode(const platform::Node& node, std::string& out) {
  AppendNode(node, out);
}

std::string WireSnapshot(platform::Scene& scene, uint64_t rev) {
  platform::Scene::WalkGuard guard(scene);
  std::string out;
  out.reserve(16 * 1024);
  out += "{\"rev\":";
  AppendInt(static_cast<long long>(rev), out);
  out += ",\"root\":";
  AppendWireNode(scene.uiRoot(), out);
  out += '}';
  return out;
}

std::string WireDiff(const std::vector<Patch>& patches, uint64_t since, uint64_t rev) {
  std::string out;
  out.reserve(1024);
  out += "{\"from\":";
  AppendInt(static_cast<long long>(since), out);
  out += ",\"rev\":";
  AppendInt(static_cast<long long>(rev), out);
  out += ",\"patches\":[";
  bool first = true;
  for (const auto& p : patches) {
    if (!first) out += ',';
    first = false;
    out += "{\"at\":[";
    for (size_t k = 0; k < p.at.size(); ++k) {
      if (k) out += ',';
      AppendInt(p.at[k], out);
    }
    out += "],\"node\":";
    AppendWireNode(*p.node, out);
    out += '}';
  }
  out += "]}";
  return out;
}

}  // namespace web
