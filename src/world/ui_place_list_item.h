#pragma once
// One entry of the place list: the place's name (with the "new" mark until the first visit), the
// travel time one way, the states on arrival, a preview of the things lying there, and the go
// button that travels.
#include <string>

#include "app/node_helpers.h"
#include "platform/scene/layout_builder.h"

class UIPlaceListItem : public NodeView {
 public:
  // The entry's node tree: Name, Time, Preview and GoBtn.
  static platform::ui::NodeSpec Layout();

  // Wraps an entry built from Layout() and wires its go button.
  explicit UIPlaceListItem(platform::Node* node);

  // Fills the entry; a place listed for the first time is opened here.
  void Init(const std::string& placeId);
  // Spends the travel time, then arrives at the place and closes the list.
  void GoBtnPress();
  // The states on arrival (travels longer than an hour), from the states as they are now.
  void UpdateAfter();
  // The same with the preview line already worked out (journeys of one length share it).
  void ShowAfter(const std::string& after);

  const std::string& placeId() const { return placeId_; }
  float timeNeed() const { return timeNeed_; }

 private:
  std::string placeId_;
  float timeNeed_ = 0;
};
