#pragma once
// The tramp begs for food. Touching a bag stack moves one unit into the offer grid, touching a
// grid cell moves one back. Handing the offer over adds its food worth to the running total;
// at 50 the tramp shows the way to town, below that he thanks with a little sanity.
#include <string>

#include "app/screen.h"
#include "app/singleton.h"
#include "core/ui_item.h"

class UITramp : public Singleton<UITramp>, public Screen {
 public:
  // What the button does: leave, give, take the way, take the thanks.
  enum ActType { None = 0, Leave = 1, Give = 2, Way = 3, Thanks = 4 };

  UITramp();
  ~UITramp();

  using Screen::Show;
  void Show(const std::string& eventId);
  void UpdateUI() override;
  void ActBtnPress();
  void Hide() override;
  void Release();

  void AddItem(const std::string& id, int amount);
  void RemoveItem(const std::string& id, int amount);
  static void RegisterItemGrid();

  ActType actType() const { return actType_; }
  int curValue() const { return curValue_; }
  int totalValue() const { return totalValue_; }
  const OrderedDic<std::string, int>& itemDic() const { return grid_.itemDic; }

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnHide() override;

 private:
  std::string eventId_;
  int totalValue_ = 0;
  int curValue_ = 0;
  bool give_ = false;
  ActType actType_ = None;
  PendingItemGrid grid_;
};
