#pragma once
// The town event screen of "fire" and "ice": join a side (once per life), then take up the
// town's supplies for the fight against the other town.
#include <string>

#include "app/screen.h"
#include "app/singleton.h"
#include "core/ui_item.h"

class UITownEvent : public Singleton<UITownEvent>, public Screen {
 public:
  UITownEvent();
  ~UITownEvent();

  using Screen::Show;
  void Show(const std::string& eventId);
  void UpdateUI() override;
  void Hide() override;
  void Release();

  void JoinBtnPress();
  void ReadyBtnPress();
  void LaterBtnPress();
  void GetAllBtnPress();
  void BackBtnPress();

  void AddItem(const std::string& id, int amount);
  void RemoveItem(const std::string& id, int amount);
  bool IsItemGridShow();
  static void RegisterItemGrid();

  const std::string& curEventId() const { return curEventId_; }
  const OrderedDic<std::string, int>& itemDic() const { return grid_.itemDic; }

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnHide() override;

 private:
  void Shown(const std::string& path, bool on);
  void ShowJoinView();
  void ShowGiveView();
  void ShowSupplyView();

  std::string curEventId_;
  bool supplyView_ = false;
  PendingItemGrid grid_;
};
