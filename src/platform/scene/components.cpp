/*
 * Holds the state of the widgets on a node and turns colours and rich text into plain forms. A new
 * value is first brought into its legal form (clamped, rounded or cut), then compared with the
 * stored one, so an input that normalises to the current value has no effect. A real change is
 * stored, then flagged through Changed(), and only then passed to listeners, who therefore see the
 * new state. The WithoutNotify setters stop before that last step. Widgets with listeners are
 * cloned field by field, so the copy has none.
 */
#include "platform/scene/components.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

Color Color::FromHex(std::string_view hex) {
  if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return Color{};
  float parts[4] = {1, 1, 1, 1};
  // Six digits run this loop three times and leave alpha at 1. "#FF8000" gives 1, 128/255 (about
  // 0.502), 0 and 1.
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    int hi = HexDigit(hex[2 * i]);
    int lo = HexDigit(hex[2 * i + 1]);
    // One bad digit discards the channels already read, so the result is plain white and never a
    // half-parsed colour.
    if (hi < 0 || lo < 0) return Color{};
    parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{parts[0], parts[1], parts[2], parts[3]};
}

std::string Color::ToHex() const {
  auto byte = [](float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  // Exactly '#', eight digits and the terminator. The clamp in byte() keeps each channel to two
  // digits; rounding rather than truncating brings 128/255 back to 80.
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
  return buf;
}

// --- Text ---
void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}

std::string Text::StripTags(std::string_view rich) {
  static constexpr std::string_view kTags[] = {"color", "size", "b", "i"};
  std::string out;
  out.reserve(rich.size());
  size_t i = 0;
  while (i < rich.size()) {
    if (rich[i] == '<') {
      size_t close = rich.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view inner = rich.substr(i + 1, close - i - 1);
        if (!inner.empty() && inner[0] == '/') inner.remove_prefix(1);
        // Without '=' find gives npos and the whole inner text is the name; "color=#FF0000" gives
        // "color". Matching is case-sensitive.
        std::string_view tag = inner.substr(0, inner.find('='));
        if (std::find(std::begin(kTags), std::end(kTags), tag) != std::end(kTags)) {
          i = close + 1;
          continue;
        }
      }
    }
    // Reached for ordinary text, a '<' with no '>' after it, and unknown tags. Only one character
    // is copied, so a known tag further on is still found: "<x<b>" becomes "<x".
    out += rich[i++];
  }
  return out;
}

void Text::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Changed();
}
void Text::SetFontSize(int size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  Changed();
}
void Text::SetBold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  Changed();
}

// --- Image ---
void Image::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Changed();
}
void Image::SetFillAmount(float f) {
  // Clamped before the comparison, so setting 1.5 on a full image changes nothing.
  f = std::clamp(f, 0.0f, 1.0f);
  if (f == fill_) return;
  fill_ = f;
  Changed();
}
void Image::SetSprite(std::string sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  Changed();
}

// --- Button ---
// Runtime listeners belong to the screen that added them; a copy starts without any.
std::unique_ptr<Component> Button::Clone() const {
  // held_ is not copied, so a clone taken in mid-press starts released.
  auto b = std::make_unique<Button>();
  b->interactable_ = interactable_;
  b->hold_ = hold_;
  return b;
}
void Button::SetHold(bool on) {
  if (on == hold_) return;
  hold_ = on;
  Changed();
}
bool Button::PointerDown() {
  if (!interactable_ || !node() || !node()->activeInHierarchy()) return false;
  // Set before the listeners run, so they already see held() as true.
  held_ = true;
  onDown_.Invoke();
  return true;
}
void Button::PointerUp() {
  if (!held_) return;
  // Cleared first, so a listener that calls PointerUp again returns at once instead of recursing.
  held_ = false;
  onUp_.Invoke();
}
void Button::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  Changed();
}
bool Button::Press() {
  if (!interactable_ || !node() || !node()->activeInHierarchy()) return false;
  onClick_.Invoke();
  return true;
}

// --- Toggle ---
std::unique_ptr<Component> Toggle::Clone() const {
  auto t = std::make_unique<Toggle>();
  t->isOn_ = isOn_;
  t->interactable_ = interactable_;
  return t;
}
void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  Changed();
  onChanged_.Invoke(on);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  Changed();
}
void Toggle::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  Changed();
}

// --- Slider ---
std::unique_ptr<Component> Slider::Clone() const {
  // Fields are copied directly because SetValue would clamp against the new slider's default 0..1
  // range: a value of 5 would become 1.
  auto s = std::make_unique<Slider>();
  s->min_ = min_;
  s->max_ = max_;
  s->whole_ = whole_;
  s->value_ = value_;
  s->interactable_ = interactable_;
  return s;
}
float Slider::Normalise(float v) const {
  // NaN never equals itself, so letting it through would make each later set look like a change.
  if (std::isnan(v)) v = min_;
  // The bounds may be given in reverse, while std::clamp requires low <= high.
  float lo = std::min(min_, max_);
  float hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  // Halves round away from zero: 2.5 becomes 3.
  if (whole_) v = std::round(v);
  return v;
}
void Slider::SetRange(float min, float max) {
  if (min == min_ && max == max_) return;
  min_ = min;
  max_ = max;
  Changed();
  // Needs both new bounds in place. A value of 8 in 0..10 becomes 5 when the range shrinks to
  // 0..5, and listeners hear of it.
  SetValue(value_);
}
void Slider::SetWholeNumbers(bool whole) {
  if (whole == whole_) return;
  whole_ = whole;
  Changed();
  SetValue(value_);
}
void Slider::SetValue(float v) {
  v = Normalise(v);
  if (v == value_) return;
  value_ = v;
  Changed();
  onChanged_.Invoke(v);
}
void Slider::SetValueWithoutNotify(float v) {
  v = Normalise(v);
  if (v == value_) return;
  value_ = v;
  Changed();
}
void Slider::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  Changed();
}

// --- Dropdown ---
std::unique_ptr<Component> Dropdown::Clone() const {
  auto d = std::make_unique<Dropdown>();
  d->options_ = options_;
  d->value_ = value_;
  d->interactable_ = interactable_;
  return d;
}
void Dropdown::SetOptions(std::vector<std::string> options) {
  if (options == options_) return;
  options_ = std::move(options);
  // A choice past the end of the new list falls back to 0, also when the list is empty, without
  // telling listeners. An index still in range is kept even if its text differs.
  if (value_ >= static_cast<int>(options_.size())) value_ = 0;
  Changed();
}
void Dropdown::SetValue(int index) {
  if (index < 0 || index >= static_cast<int>(options_.size()) || index == value_) return;
  value_ = index;
  Changed();
  onChanged_.Invoke(index);
}
void Dropdown::SetValueWithoutNotify(int index) {
  if (index < 0 || index >= static_cast<int>(options_.size()) || index == value_) return;
  value_ = index;
  Changed();
}
void Dropdown::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  Changed();
}

// --- InputField ---
std::unique_ptr<Component> InputField::Clone() const {
  auto f = std::make_unique<InputField>();
  f->text_ = text_;
  f->placeholder_ = placeholder_;
  f->limit_ = limit_;
  f->interactable_ = interactable_;
  return f;
}
std::string InputField::Limit(std::string text) const {
  if (limit_ <= 0) return text;
  int chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Count lead bytes only, so a character is never cut in half.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      // The cut waits for the lead byte after the last allowed character, which keeps that
      // character's continuation bytes: "aéb" with limit 2 returns the three bytes of "aé".
      if (chars == limit_) return text.substr(0, i);
      ++chars;
    }
  }
  return text;
}
void InputField::SetText(std::string text) {
  text = Limit(std::move(text));
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
  // Passes text_ because the parameter has been moved from.
  onChanged_.Invoke(text_);
}
void InputField::SetTextWithoutNotify(std::string text) {
  text = Limit(std::move(text));
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}
void InputField::EndEdit() {
  onEnd_.Invoke(text_);
}
void InputField::SetCharacterLimit(int limit) {
  if (limit == limit_) return;
  limit_ = limit;
  Changed();
  // Shortens the stored text at once but silently, unlike Slider::SetRange. Raising the limit
  // later does not restore what was cut.
  SetTextWithoutNotify(text_);
}
void InputField::SetPlaceholder(std::string p) {
  if (p == placeholder_) return;
  placeholder_ = std::move(p);
  Changed();
}
void InputField::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  Changed();
}

// --- ProgressBar ---
void ProgressBar::SetValue(float v) {
  // NaN is caught separately because std::clamp would pass it through.
  v = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
  if (v == value_) return;
  value_ = v;
  Changed();
}

// --- Layout ---
void Layout::SetColumns(int c) {
  if (c == columns_) return;
  columns_ = c;
  Changed();
}
std::string_view Layout::KindName(Kind k) {
  switch (k) {
    case Kind::Vertical:
      return "vertical";
    case Kind::Horizontal:
      return "horizontal";
    case Kind::Grid:
      return "grid";
    case Kind::Scroll:
      return "scroll";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "vertical";
}

}  // namespace platform
