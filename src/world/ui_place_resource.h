#pragma once
// Gathering and loot. In gathering mode each action takes one unit of a place's resource, pays
// its cost (states fall, tools wear), drops the gain into the grid and spends the hours. In loot
// mode the same grid shows a take (a pick-up, a battle's rewards, a gift) without the action.
// Touching a cell moves its stack into the bag; take-all moves everything the bag accepts; going
// back with items left asks before throwing them away.
#include <memory>
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/singleton.h"
#include "core/ui_item.h"
#include "data/brelk_value.h"
#include "data/records.h"

class UIPlaceResource : public Singleton<UIPlaceResource>, public Screen {
 public:
  UIPlaceResource();
  ~UIPlaceResource();

  // Gathering mode; opening is the first action.
  void Show(const std::string& placeId, const std::string& placeResourceId);
  // Loot mode: the take (item id -> count, rounded down) replaces the grid.
  void ShowThings(const BrelkWeightList& take);

  // One gathering action; does nothing when the resource is gone or unknown here.
  void DoAction();
  void ActionBtnPress();
  // Holding the action button: the press is one action, then the action repeats on the frame loop
  // every `kRepeatSeconds` (each one waits for the last one's hours to pass) until the release, or
  // until the resource is used up, the bag could not take the grid, or a state would fall to zero
  // (PlaceRules::GatherRepeatStop; the reason shows as a tip).
  static constexpr double kRepeatSeconds = 0.3;
  void ActionBtnDown();
  void ActionBtnUp();
  bool IsRepeating() const { return repeatTask_ != 0; }
  // Moves every stack the bag accepts into the bag; the rest stays.
  void GetAll();
  void BackBtnPress();
  // Hides; back at the place its entries are rebuilt, inside a dungeon the run moves on.
  void Hide() override;
  // Hides and empties the grid without moving on (for a reset of the whole interface).
  void Release();
  void UpdateUI() override;

  // The grid's side of the item transfers (the item cells' tap handler calls them through
  // ItemGridHooks, registered when the screen is built and by InstallWorldHooks).
  void AddItem(const std::string& id, int amount);
  void RemoveItem(const std::string& id, int amount);
  // Registers the grid with the item cells' tap handler.
  static void RegisterItemGrid();

  const OrderedDic<std::string, int>& itemDic() const { return grid_.itemDic; }
  int ItemCount(const std::string& id) const;
  bool isShowThings() const { return isShowThings_; }
  bool actConform() const { return actConform_; }
  const std::string& notConformStr() const { return notConformStr_; }
  const std::string& placeResourceId() const { return placeResourceId_; }
  int resListIndex() const { return resListIndex_; }

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnShow() override;
  void OnHide() override;

 private:
  // The resource's remaining amount at the place (0 when unknown).
  float ResourceAmount();
  float* ResourceAmountRef();
  void CheckConform();
  void OnRefreshEvent();
  void RepeatStep();
  void StopRepeat();

  std::string placeId_;
  std::string placeResourceId_;
  const PlaceResourceData* placeResourceData_ = nullptr;
  int resListIndex_ = -1;
  PendingItemGrid grid_;
  bool isShowThings_ = false;
  bool actConform_ = false;
  std::string notConformStr_;
  uint64_t repeatTask_ = 0;
};
