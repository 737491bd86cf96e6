#pragma once
// The upgrade rule every upgradable home facility shares (bed, big box, cooker, well, toilet).
//
// A facility screen puts the area into its layout and binds it once:
//
//   platform::ui::NodeSpec UIBed::Layout() const {
//     return Panel("UIBed", {..., FacilityUpgrade::Layout("Upgrade"), ...});
//   }
//   void UIBed::BtnEvent() {
//     upgrade_.Bind(Find("Upgrade"));
//     upgrade_.onUpgraded = [this] { UpdateBedUI(); upgrade_.UpdateUpgrade(); };
//   }
//   void UIBed::UpdateUI() { ...; upgrade_.UpdateUpgrade(); }
//
// `UpdateUpgrade` shows the next level's row (or hides the area at the top level); the area's
// button runs `Upgrade`, which pays, raises the level, spends the hours and then calls
// `onUpgraded`.
#include <functional>
#include <string>

#include "data/brelk_value.h"
#include "data/records.h"
#include "platform/scene/layout_builder.h"

class FacilityUpgrade {
 public:
  explicit FacilityUpgrade(std::string buildingId);

  // The upgrade area: the next level's name, description and cost, and the upgrade button.
  static platform::ui::NodeSpec Layout(const std::string& name = "Upgrade");

  // Binds to an area built from `Layout` and wires its button. Call once.
  void Bind(platform::Node* area);

  // Shows the row for the next level, or hides the area when there is none.
  void UpdateUpgrade();
  // The upgrade button. Returns whether the upgrade went ahead.
  bool Upgrade();

  const std::string& buildingId() const { return buildingId_; }
  // The row offered (nullptr at the top level), its parsed cost, and whether it is affordable.
  const BuildingUpdateData* updateData() const { return updateData_; }
  const BrelkCountList& requireList() const { return requireList_; }
  bool conform() const { return conform_; }
  const std::string& notConformTip() const { return notConformTip_; }

  // Runs right after the level rose, before the hours are spent (the big box grows here).
  std::function<void()> onLevelRaised;
  // Runs when the upgrade's hours have passed: the facility redraws itself.
  std::function<void()> onUpgraded;

 private:
  std::string buildingId_;
  platform::Node* area_ = nullptr;
  const BuildingUpdateData* updateData_ = nullptr;
  BrelkCountList requireList_;
  bool conform_ = false;
  std::string notConformTip_;
};
