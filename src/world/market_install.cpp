/*
 * Registers open and hide callbacks with UICtrl under two names; they run only when UICtrl calls
 * them, whereas the item grid is registered at once.
 */
#include "world/market_install.h"

#include "core/ui_ctrl.h"
#include "world/ui_trade.h"
#include "world/ui_trade_list.h"

void InstallMarket() {
  auto& ctrl = UICtrl::Instance();
  ctrl.SetOpener("tradeList", [](const std::string&) { UITradeList::Instance().Show(); });
  ctrl.SetOpener("trade", [](const std::string& id) { UITrade::Instance().Show(id); });
  ctrl.AddHideable("trade", [] {
    // A screen that was never opened is left alone.
    if (UITrade::HasInstance()) UITrade::Instance().Hide();
  });
  ctrl.AddHideable("tradeList", [] {
    if (UITradeList::HasInstance()) UITradeList::Instance().Hide();
  });
  UITrade::RegisterItemGrid();
}
