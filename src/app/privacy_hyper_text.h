#pragma once
// A text display with clickable phrases ("《隐私政策》" opens the privacy policy). Each entry is
// attached to the first occurrence of its phrase in the current text: the phrase is drawn in the
// entry's colour, and a link button named "Link" (label: the phrase) under the child "Links"
// runs the entry's action, so the front-end and tests can press it. The click areas are rebuilt
// whenever the text or the entries change.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/components.h"
#include "platform/scene/layout_builder.h"

class PrivacyHyperText {
 public:
  struct Entry {
    std::string phrase;
    platform::Color color;
    std::function<void()> onClick;
  };

  // Binds to `node`, which carries the Text; link buttons go under its child "Links" (created
  // when missing).
  explicit PrivacyHyperText(platform::Node& node);

  static platform::ui::NodeSpec Layout(std::string name);

  // Adds an entry; an empty phrase or a missing action adds nothing.
  void AddHyperLink(const std::string& phrase, platform::Color color,
                    std::function<void()> onClick);
  // Empties the list of entries (and their click areas).
  void RemoveAllListeners();
  // Sets the source text (rich text allowed) and rebuilds the click areas.
  void SetText(const std::string& text);
  const std::string& text() const { return source_; }
  void RebuildClickAreas();

  size_t EntryCount() const { return entries_.size(); }
  // Phrases that found a place in the current text, in text order.
  std::vector<std::string> AttachedPhrases() const;

 private:
  struct Attached {
    size_t entry;
    size_t at;
  };
  platform::Node* node_;
  platform::Node* links_ = nullptr;
  platform::Text* display_ = nullptr;
  std::string source_;
  std::vector<Entry> entries_;
  std::vector<Attached> attached_;
};
