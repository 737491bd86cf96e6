/*
 * Works out barter deals: what the offered items are worth, how many of the wanted item that buys
 * under a cap, what the trader answers and which goods result. Quote does the sums, and Reply and
 * Deal both read its result, so the words and the goods agree. For the market, Offers and
 * CheckOffer tell which offers still stand, while MarketDeal and MarketAdReward close one and note
 * it in the journal. Goods are only returned; moving items in or out of the bag is left to the
 * caller.
 */
#include "world/trade_rules.h"

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/journal.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"

int TradeRules::Cap(const TradeData& trade) {
  return GameManager::Instance().GetTradeMaxAmount(trade);
}

// An offer worth 50 against a unit value of 12 buys 4, as the remainder is lost. With a `max` of
// 10 that is a Give of 4; with a `max` of 3 it is Capped at 3.
TradeQuote TradeRules::Quote(const OrderedDic<std::string, int>& offer, const std::string& giveId,
                             int max) {
  TradeQuote q;
  q.max = max;
  bool any = false;
  for (const auto& [id, count] : offer) {
    if (count > 0) any = true;
  }
  // An offer whose counts are all 0 is treated like an empty one: the quote keeps its initial kind
  // and carries only `max`.
  if (!any) return q;
  auto& gf = GlobalFunction::Instance();
  q.offeredValue = gf.GetTotalValue(offer);
  q.unitValue = gf.GetValue(giveId);
  // A unit value of 0 or less would break the division; it gives 0 and so ends up as NeedMore.
  const int amount = q.unitValue > 0 ? q.offeredValue / q.unitValue : 0;
  if (amount <= 0) {
    q.kind = TradeQuote::Kind::NeedMore;
    q.amount = 0;
  } else if (amount > max) {
    q.kind = TradeQuote::Kind::Capped;
    // A cap of 0 or below still counts as Capped, with an amount of 0 and never a negative one.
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
  // An id without an item record is shown as it is, so the answer still names something.
  const std::string name = item ? item->name.str() : giveId;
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
  // Reached only if `kind` holds a value outside the cases above.
  return {};
}

// An empty result means no deal; MarketDeal relies on this to tell whether the trade went through.
OrderedDic<std::string, int> TradeRules::Deal(const TradeQuote& quote, const std::string& giveId) {
  OrderedDic<std::string, int> goods;
  if (quote.CanDeal()) goods[giveId] = quote.amount;
  return goods;
}

// Ad offers come first, and within both groups the order of tradeDic is kept. Offers with no hours
// left, or whose id has no trade row, are left out.
std::vector<const TradeData*> TradeRules::Offers() {
  std::vector<const TradeData*> ads;
  std::vector<const TradeData*> others;
  auto& db = DBManager::Instance();
  for (const auto& [id, hours] : GameManager::Instance().playerData.tradeDic) {
    if (hours <= 0) continue;
    const TradeData* trade = db.GetTradeData(id);
    if (!trade) continue;
    (IsAdOffer(*trade) ? ads : others).push_back(trade);
  }
  ads.insert(ads.end(), others.begin(), others.end());
  return ads;
}

// Returns an empty string while the offer stands, otherwise the reason it does not. It applies the
// same two tests as Offers, so an offer listed there passes until its hours or its entry are gone.
std::string TradeRules::CheckOffer(const std::string& tradeId) {
  const auto& offers = GameManager::Instance().playerData.tradeDic;
  auto it = offers.find(tradeId);
  if (it == offers.end() || it->second <= 0) return "the offer has ended";
  if (!DBManager::Instance().GetTradeData(tradeId)) return "no trade row " + tradeId;
  return {};
}

bool TradeRules::IsAdOffer(const TradeData& trade) {
  return trade.type == "ad";
}

void TradeRules::EndOffer(const std::string& tradeId) {
  auto& game = GameManager::Instance();
  game.playerData.tradeDic.erase(tradeId);
  // Called after the erase, so the hook finds the offer already gone. The hook may be unset.
  if (game.hooks.showTradeRedPoint) game.hooks.showTradeRedPoint();
}

OrderedDic<std::string, int> TradeRules::MarketDeal(const std::string& tradeId,
                                                    const TradeQuote& quote,
                                                    const std::string& giveId,
                                                    const OrderedDic<std::string, int>& offered) {
  OrderedDic<std::string, int> goods = Deal(quote, giveId);
  // A quote that cannot deal leaves the offer open and writes nothing in the journal.
  if (goods.empty()) return goods;
  EndOffer(tradeId);
  GameManager::Instance().Note(Localization::Instance().Format(
      "journal_market", Journal::ItemsText(offered), Journal::ItemsText(goods)));
  return goods;
}

OrderedDic<std::string, int> TradeRules::MarketAdReward(const std::string& tradeId,
                                                        const std::string& giveId, int amount) {
  OrderedDic<std::string, int> goods;
  if (amount > 0) goods[giveId] = amount;
  // Unlike in MarketDeal, the offer ends even when `amount` is 0 or less; only the journal entry
  // is then left out.
  EndOffer(tradeId);
  if (!goods.empty()) {
    GameManager::Instance().Note(
        Localization::Instance().Format("journal_market_ad", Journal::ItemsText(goods)));
  }
  return goods;
}

// The two factors are worked out here for display only, while the cap itself comes from Cap, so
// changing them changes the text and not the limit. Research level 3 shows 0.5 x 3 + 1 = 2.5, and
// skill level 2 shows 3.
std::string TradeRules::CapTip(const TradeData& trade) {
  auto& game = GameManager::Instance();
  const double beacon = 0.5 * game.GetScienceLevel("beaconMax") + 1.0;
  const int seller = game.GetSkillLevel(UConst::Skill_Seller) + 1;
  // std::to_string writes six decimals, so "2.500000" is cut to "2.5", and "2.000000" to "2." and
  // then to "2".
  auto number = [](double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  return Localization::Instance().GetFormatString(
      "trade_cap_tip", {std::to_string(Cap(trade)), std::to_string(trade.max), number(beacon),
                        std::to_string(seller)});
}
