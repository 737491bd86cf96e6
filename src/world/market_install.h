#pragma once
// Plugs the market into the main screen: the home button's "tradeList" and the trade screen's
// "trade" openers, the offer grid's place in the item cells' tap handler, and closing both when
// the interface is reset. Start-up calls it once.
void InstallMarket();
