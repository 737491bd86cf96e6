#pragma once
// The workshop's production dialog: how many pieces to make of one recipe, what they cost and how
// long they take, and the confirm button.
#include <string>
#include <utility>
#include <vector>

#include "app/screen.h"
#include "app/singleton.h"
#include "data/brelk_value.h"

class StudioHandle : public Singleton<StudioHandle>, public Screen {
 public:
  void Open(int mode, const std::string& id);
  void UpdateUI() override;
  void OnSliderValueChange(float value);
  int GetMaxCount();
  // Hours for one piece: make recipes get faster with each "makeSpeed" science.
  float GetTimeNeed(float hours) const;
  // The confirm button.
  void Handle();

  int studioType = 0;
  std::string id;
  std::string itemName;
  int count = 1;
  int maxCount = 0;
  float needTime = 0;
  std::string require;
  std::vector<std::pair<std::string, int>> requireList;  // for one piece
  BrelkCountList requireListMul;                         // for `count` pieces
  bool conform = false;
  std::string notConformTip;

 protected:
  platform::ui::NodeSpec Layout() const override;
  platform::Node& Parent() const override;
  void BtnEvent() override;
  void OnShow() override;
  void OnHide() override;

 private:
  // The states when the pieces are done; redrawn when the states change.
  void UpdatePreview();
  void OnStateChange() { UpdatePreview(); }
};
