#pragma once
// The trap shed: the trap slots on top (`UITrapTopItem`) and the traps that can be set
// (`UITrapItem`), those whose bait is at hand first. Setting a trap spends no time; catches come
// with the days.
#include <memory>
#include <vector>

#include "app/screen.h"
#include "app/singleton.h"

class UITrapTopItem;
class UITrapItem;

class UITrap : public Singleton<UITrap>, public Screen {
 public:
  UITrap();
  ~UITrap();

  void Hide() override;
  void UpdateUI() override;

  // Free slots at the last refresh, and whether a slot held a catch then.
  int EmptyCount = 0;
  bool anyCaught = false;

  std::vector<UITrapTopItem*> ShownSlots() const;
  // The shown list entries in the order they are drawn.
  std::vector<UITrapItem*> ShownItems();

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnShow() override;
  void OnHide() override;

 private:
  void SetTopItem();
  void SetItem();
  void OnTimeChange();
  std::vector<std::unique_ptr<UITrapTopItem>> slots_;
  std::vector<std::unique_ptr<UITrapItem>> items_;
  size_t slotsUsed_ = 0;
};
