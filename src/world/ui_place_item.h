#pragma once
// One entry of the place screen. Five kinds share the widget: a resource to gather, the things
// lying about, the monsters to hunt, an event (quest, town, pastor ...) and, at the dungeon
// entrance, a dungeon. An entry shows either its action button or its dungeon button.
#include <string>

#include "app/node_helpers.h"
#include "data/brelk_value.h"
#include "data/records.h"
#include "platform/scene/layout_builder.h"

class UIPlaceItem : public NodeView {
 public:
  enum class Kind { None = 0, Resource = 1, Things = 2, Mst = 3, Event = 4, Dungeon = 5 };

  // The entry's node tree: Name, Desc, Numbers/{Total,Grow}, GetRow/Get, RequireRow/Require,
  // ActBtn and DungeonBtn.
  static platform::ui::NodeSpec Layout();

  // Wraps an entry built from Layout() and wires its two buttons.
  explicit UIPlaceItem(platform::Node* node);

  void InitRes(const std::string& resourceId, const std::string& placeId);
  void InitThings(const std::string& placeId);
  void InitMst(const std::string& placeId);
  void InitEvent(const std::string& questId, const std::string& placeId);
  void InitDungeon(int dungeonType);

  void ActBtnPress();
  void DungeonBtnPress();

  // The monster met when hunting here (a draw weighted by the numbers); "" when none is drawn.
  std::string GetRandomMst() const;
  // One monster of that kind fewer here, not below 0.
  void RemoveMstData(const std::string& mstId) const;
  // What picking up here yields (the draw is booked against the place's things).
  BrelkWeightList GetRandomThings() const;

  Kind kind() const { return kind_; }
  const std::string& curId() const { return curId_; }
  int dungeonType() const { return dungeonType_; }
  bool actConform() const { return actConform_; }
  const std::string& notConformString() const { return notConformString_; }

 private:
  // Clears every label and shows the action button; the Init functions fill what they use.
  void Reset(Kind kind, const std::string& placeId);
  // Writes a label's text; a label left empty takes no room, and a captioned row goes with
  // its value.
  void SetLabelShown(const char* path, const std::string& text);
  void PressResource();
  void PressThings();
  void PressMst();
  void PressEvent();

  Kind kind_ = Kind::None;
  std::string placeId_;
  std::string curId_;
  const PlaceData* placeData_ = nullptr;
  int dungeonType_ = 0;
  bool actConform_ = false;
  std::string notConformString_;
};
