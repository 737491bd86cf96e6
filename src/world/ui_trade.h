#pragma once
// One trader's offer. The player taps bag stacks into the offer grid (at most the action count
// per tap); the trader's reply says what the offer buys, the deal turns the grid into the goods
// received, and take-all moves them into the bag. An advertising offer has no grid: watching the
// advert gives the whole cap. The value rules are the shared ones (world/trade_rules.h).
//
// The screen is a sheet over the lower half of the home screen, so the bag stays usable beside it.
#include <string>

#include "app/screen.h"
#include "app/singleton.h"
#include "core/ui_item.h"
#include "world/trade_rules.h"

class UITrade : public Singleton<UITrade>, public Screen {
 public:
  static constexpr int maxActionCount = 1000000;

  UITrade();

  using Screen::Show;
  void Show(const std::string& tradeId);
  void UpdateUI() override;
  void Hide() override;

  void Deal();
  void Withdraw();
  void GetAll();
  void BackBtnPress();
  void Ads();
  void OneBtnPress();
  void X2BtnPress();
  void X10BtnPress();

  // The offer grid; the item cells' tap handler calls these.
  void AddItem(const std::string& id, int amount);
  void RemoveItem(const std::string& id, int amount);

  bool IsAd() const;
  bool IsDeal() const { return isDeal; }
  // Whether a tapped bag stack goes into the grid now (an ordinary offer before its deal).
  bool TakesFromBag() const;
  // How many units one tap moves from a stack of `amount`.
  int TapCount(int amount) const;

  // Registers the offer grid with the item cells' tap handler. Start-up calls it once.
  static void RegisterItemGrid();

  const OrderedDic<std::string, int>& itemDic() const { return grid_.itemDic; }
  const std::string& tradeId() const { return tradeId_; }

  int max = 0;
  int getAmount = 0;
  int actionCount = 1;
  bool isDeal = false;

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  void SetActionCount(long long count);
  void AfterChange();

  std::string tradeId_;
  const TradeData* trade_ = nullptr;
  TradeQuote quote_;
  PendingItemGrid grid_;
  // Counts the offers opened: an advert that pays out after the screen moved on pays nothing.
  unsigned long showSerial_ = 0;
};
