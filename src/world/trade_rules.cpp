#include "world/trade_rules.h"

#include "app/localization.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"

int TradeRules::Cap(const TradeData& trade) {
  return GameManager::Instance().GetTradeMaxAmount(trade);
}

TradeQuote TradeRules::Quote(const OrderedDic<std::string, int>& offer, const std::string& giveId,
                             int max) {
  TradeQuote q;
  q.max = max;
  bool any = false;
  for (const auto& [id, count] : offer) {
    if (count > 0) any = true;
  }
  if (!any) return q;
  auto& gf = GlobalFunction::Instance();
  q.offeredValue = gf.GetTotalValue(offer);
  q.unitValue = gf.GetValue(giveId);
  const int amount = q.unitValue > 0 ? q.offeredValue / q.unitValue : 0;
  if (amount <= 0) {
    q.kind = TradeQuote::Kind::NeedMore;
    q.amount = 0;
  } else if (amount > max) {
    q.kind = TradeQuote::Kind::Capped;
    q.amount = max > 0 ? max : 0;
  } else {
    q.kind = TradeQuote::Kind::Give;
    q.amount = amount;
  }
  return q;
}

std::string TradeRules::Reply(const TradeQuote& quote, const std::string& giveId) {
  auto& loc = Localization::Instance();
  const ItemData* item = DBManager::Instance().GetItemData(giveId);
  const std::string name = item ? item->name : giveId;
  switch (quote.kind) {
    case TradeQuote::Kind::Empty:
      return loc.GetFormatString("trade_ask", {name});
    case TradeQuote::Kind::NeedMore:
      return loc.GetString("trade_need_more");
    case TradeQuote::Kind::Give:
      return loc.GetFormatString("trade_give", {std::to_string(quote.amount), name});
    case TradeQuote::Kind::Capped:
      return loc.GetFormatString("trade_give", {std::to_string(quote.amount), name}) +
             loc.GetFormatString("trade_no_more", {name});
  }
  return {};
}

OrderedDic<std::string, int> TradeRules::Deal(const TradeQuote& quote, const std::string& giveId) {
  OrderedDic<std::string, int> goods;
  if (quote.CanDeal()) goods[giveId] = quote.amount;
  return goods;
}
