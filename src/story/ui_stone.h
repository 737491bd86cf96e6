#pragma once
// The stone altar: five points, each waiting for its own elemental stone. A bag stack touched
// offers to lie on a free point; a point's cell touched offers to take it off again. The action
// checks the points in order; when every stone lies right the altar opens the way below and the
// stones are spent. Closing the altar without success gives every laid stone back.
#include <array>
#include <string>

#include "app/screen.h"
#include "app/singleton.h"
#include "story/stone_rules.h"

class UIItem;

class UIStone : public Singleton<UIStone>, public Screen {
 public:
  void Show() override;
  // A bag stack was touched: remember it and offer every free point.
  void PutIn(const std::string& itemId, int amount);
  // A point's cell was touched: offer taking that stone off every point that holds it.
  void TakeOut(const std::string& itemId, int amount);
  // Point `point` (1 to 5) takes the remembered stack from the bag.
  void DoPutIn(int point);
  // Point `point` gives its stack back to the bag.
  void DoTakeOut(int point);
  void ActBtnPress();
  void BackBtnPress();
  void Release();
  static void RegisterItemGrid();

  bool result() const { return result_; }
  const std::string& PointItem(int point) const { return items_[static_cast<size_t>(point - 1)]; }
  int PointAmount(int point) const { return amounts_[static_cast<size_t>(point - 1)]; }

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnHide() override;

 private:
  std::string PointPath(int point, const char* child) const;
  void HidePointButtons();
  void DrawPoint(int point);
  void PointBtnPress(int point);
  // Gives the stack of `point` back (bag, else big box) and frees the point.
  void ReturnPoint(int point);

  StoneRules::Altar items_;
  std::array<int, StoneRules::kPoints> amounts_{};
  std::array<UIItem*, StoneRules::kPoints> cells_{};
  std::array<bool, StoneRules::kPoints> offersPutIn_{};
  std::string tempItemId_;
  int tempItemAmount_ = 0;
  bool result_ = false;
};
