#pragma once
// The robber screen, shown on coming home after a theft: what was taken from the big box, and
// the clue the robber left behind. A clue not taken is lost.
#include <string>

#include "app/screen.h"
#include "app/singleton.h"
#include "core/ui_item.h"

class UIRobber : public Singleton<UIRobber>, public Screen {
 public:
  UIRobber();
  ~UIRobber();

  // Reports the theft (the stolen table is emptied) and offers the clue.
  void Show() override;
  void Hide() override;
  void GetAll();
  void TakeItBtnPress();

  void AddItem(const std::string& id, int amount);
  void RemoveItem(const std::string& id, int amount);
  static void RegisterItemGrid();

  const OrderedDic<std::string, int>& itemDic() const { return grid_.itemDic; }

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnHide() override;

 private:
  PendingItemGrid grid_;
};
