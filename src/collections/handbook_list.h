#pragma once
// The list both handbooks draw: one entry per recorded id, a name button and a "new" badge, in a
// grid of the screen. Entries are built when first needed and reused; the ones not needed are
// hidden. Tapping an entry takes its badge off and hands its index to the screen.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/layout_builder.h"

class HandbookList {
 public:
  struct Row {
    std::string id;
    std::string text;  // the name as shown (may carry colour tags)
    bool isNew = false;
  };

  // `grid` holds the entries, named `entryName`; `onPress` gets the index of a tapped entry.
  void Bind(platform::Node* grid, std::string entryName, std::function<void(size_t)> onPress);
  // Shows `rows` in order and hides the entries left over.
  void Draw(const std::vector<Row>& rows);
  // Takes the badge off the entry at `index` (a tap); false when there is no such entry.
  bool Press(size_t index);

  const std::vector<std::string>& ShownIds() const { return shownIds_; }
  bool IsHighlighted(size_t index) const;

 private:
  platform::Node* Entry(size_t index);

  platform::Node* grid_ = nullptr;
  std::string entryName_;
  std::function<void(size_t)> onPress_;
  std::vector<platform::Node*> entries_;
  std::vector<std::string> shownIds_;
};
