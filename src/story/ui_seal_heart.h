#pragma once
// The seal of the heart: the player gives up a dark heart to seal it. Only "sauronHeart2" is
// taken; once sealed the screen shows the quest's closing words.
#include <string>

#include "app/screen.h"
#include "app/singleton.h"

class UIItem;

class UISealHeart : public Singleton<UISealHeart>, public Screen {
 public:
  void Show() override;
  // A bag stack was touched: the heart is chosen (it stays in the bag until the action).
  void PutIn(const std::string& itemId, int amount);
  // The cell was touched: nothing is chosen.
  void ResetItem();
  void ActBtnPress();
  void Hide() override;
  static void RegisterItemGrid();

  const std::string& itemId() const { return itemId_; }
  int itemAmount() const { return itemAmount_; }

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnHide() override;

 private:
  UIItem* Cell();

  std::string itemId_;
  int itemAmount_ = 0;
  UIItem* cell_ = nullptr;
};
