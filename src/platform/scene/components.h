#pragma once
// The components screens put on nodes. Setters do nothing when the value is unchanged and
// otherwise mark the node dirty, so the front-end only sends what changed.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/node.h"

namespace platform {

// A list of callbacks, like a button's click listeners. Invoking iterates over a copy so a
// listener may add or remove listeners safely.
template <class... Args>
class Listeners {
 public:
  using Fn = std::function<void(Args...)>;
  void AddListener(Fn fn) { fns_.push_back(std::move(fn)); }
  void RemoveAllListeners() { fns_.clear(); }
  size_t size() const { return fns_.size(); }
  void Invoke(Args... args) const {
    auto copy = fns_;
    for (auto& fn : copy) fn(args...);
  }

 private:
  std::vector<Fn> fns_;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  // "#RRGGBB" or "#RRGGBBAA"; anything unreadable gives white.
  static Color FromHex(std::string_view hex);
  std::string ToHex() const;  // always "#RRGGBBAA"
};

// Rich text: <color=#RRGGBB>..</color>, <size=N>..</size>, <b>..</b> (also <i>).
class Text : public Component {
 public:
  Text() = default;
  explicit Text(std::string text) : text_(std::move(text)) {}
  std::string_view kind() const override { return "text"; }
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Text>(*this); }

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  // The text without its rich-text tags.
  std::string PlainText() const { return StripTags(text_); }
  static std::string StripTags(std::string_view rich);

  Color color() const { return color_; }
  void SetColor(Color c);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  bool bold() const { return bold_; }
  void SetBold(bool bold);

 private:
  std::string text_;
  Color color_{0.1f, 0.1f, 0.1f, 1};
  int fontSize_ = 36;
  bool bold_ = false;
};

class Image : public Component {
 public:
  Image() = default;
  explicit Image(Color c) : color_(c) {}
  std::string_view kind() const override { return "image"; }
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Image>(*this); }
  Color color() const { return color_; }
  void SetColor(Color c);
  float fillAmount() const { return fill_; }
  void SetFillAmount(float f);
  // Name of a picture the renderer may draw (an icon id); empty for a plain colour.
  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string sprite);

 private:
  Color color_{};
  float fill_ = 1.0f;
  std::string sprite_;
};

class Button : public Component {
 public:
  std::string_view kind() const override { return "button"; }
  std::unique_ptr<Component> Clone() const override;
  bool interactive() const override { return interactable_; }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  Listeners<>& onClick() { return onClick_; }
  // Press-and-hold support: pointer down and up, as the front-end reports them.
  Listeners<>& onPointerDown() { return onDown_; }
  Listeners<>& onPointerUp() { return onUp_; }
  // A tap: runs the click listeners when the button is interactable and shown. Returns whether
  // it ran.
  bool Press();

  // The "hold" kind: the front-end reports press and release besides taps (a tap still clicks,
  // once). A button with pointer listeners is a hold button too.
  bool hold() const { return hold_ || onDown_.size() > 0 || onUp_.size() > 0; }
  void SetHold(bool on);
  // Between a press and its release.
  bool held() const { return held_; }
  // The pointer went down on the button: taken only while it is interactable and shown.
  bool PointerDown();
  // The pointer went up: always taken, so a release is never lost (the button may have been
  // switched off or covered while it was held). Does nothing when it was not held.
  void PointerUp();

 private:
  bool interactable_ = true;
  bool hold_ = false;
  bool held_ = false;
  Listeners<> onClick_;
  Listeners<> onDown_;
  Listeners<> onUp_;
};

class Toggle : public Component {
 public:
  std::string_view kind() const override { return "toggle"; }
  std::unique_ptr<Component> Clone() const override;
  bool interactive() const override { return interactable_; }
  bool isOn() const { return isOn_; }
  // Changes the value and tells the listeners when it changed.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  Listeners<bool>& onValueChanged() { return onChanged_; }

 private:
  bool isOn_ = false;
  bool interactable_ = true;
  Listeners<bool> onChanged_;
};

class Slider : public Component {
 public:
  std::string_view kind() const override { return "slider"; }
  std::unique_ptr<Component> Clone() const override;
  bool interactive() const override { return interactable_; }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  float value() const { return value_; }
  // Range changes clamp the value (and notify when that moves it).
  void SetRange(float min, float max);
  void SetWholeNumbers(bool whole);
  // Clamps into the range (rounding when whole numbers), notifies when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  Listeners<float>& onValueChanged() { return onChanged_; }

 private:
  float Normalise(float v) const;
  float min_ = 0;
  float max_ = 1;
  bool whole_ = false;
  float value_ = 0;
  bool interactable_ = true;
  Listeners<float> onChanged_;
};

class Dropdown : public Component {
 public:
  std::string_view kind() const override { return "dropdown"; }
  std::unique_ptr<Component> Clone() const override;
  bool interactive() const override { return interactable_; }
  const std::vector<std::string>& options() const { return options_; }
  void SetOptions(std::vector<std::string> options);
  int value() const { return value_; }
  // Out-of-range choices are ignored; listeners hear of real changes only.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  Listeners<int>& onValueChanged() { return onChanged_; }

 private:
  std::vector<std::string> options_;
  int value_ = 0;
  bool interactable_ = true;
  Listeners<int> onChanged_;
};

class InputField : public Component {
 public:
  std::string_view kind() const override { return "input"; }
  std::unique_ptr<Component> Clone() const override;
  bool interactive() const override { return interactable_; }
  const std::string& text() const { return text_; }
  // Cuts to the character limit (in UTF-8 characters), notifies on change.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  // The player finished typing: runs the end-edit listeners.
  void EndEdit();
  int characterLimit() const { return limit_; }
  void SetCharacterLimit(int limit);
  const std::string& placeholder() const { return placeholder_; }
  void SetPlaceholder(std::string p);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  Listeners<const std::string&>& onValueChanged() { return onChanged_; }
  Listeners<const std::string&>& onEndEdit() { return onEnd_; }

 private:
  std::string Limit(std::string text) const;
  std::string text_;
  std::string placeholder_;
  int limit_ = 0;  // 0 = no limit
  bool interactable_ = true;
  Listeners<const std::string&> onChanged_;
  Listeners<const std::string&> onEnd_;
};

class ProgressBar : public Component {
 public:
  std::string_view kind() const override { return "progress"; }
  std::unique_ptr<Component> Clone() const override { return std::make_unique<ProgressBar>(*this); }
  float value() const { return value_; }
  void SetValue(float v);  // clamped to 0..1

 private:
  float value_ = 0;
};

// How the renderer lays out a node's children.
class Layout : public Component {
 public:
  enum class Kind { Vertical, Horizontal, Grid, Scroll };
  explicit Layout(Kind k = Kind::Vertical, int columns = 1) : kind_(k), columns_(columns) {}
  std::string_view kind() const override { return "layout"; }
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Layout>(*this); }
  Kind layoutKind() const { return kind_; }
  int columns() const { return columns_; }
  void SetColumns(int c);
  static std::string_view KindName(Kind k);

 private:
  Kind kind_;
  int columns_;
};

}  // namespace platform
