#pragma once
// The value rules every trade shares (the market's offers and the dungeons' wandering sellers):
// what an offer of the player's items buys of the trader's item and the trader's reply.
//
//   offered value = sum of item value x count, times 0.75, rounded half to even
//   amount        = offered value / value of the trader's item (remainder dropped; 0 when that
//                   item is worth nothing), cut to the deal's cap
//
// A screen keeps its offer grid, asks for a quote after every change, shows the reply and enables
// its deal button from `CanDeal`; `Deal` turns the offer into the goods received.
#include <string>
#include <vector>

#include "core/ordered_dic.h"
#include "data/records.h"

struct TradeQuote {
  enum class Kind {
    Empty,     // nothing offered yet
    NeedMore,  // the offer does not buy one piece
    Give,      // the offer buys `amount` pieces
    Capped,    // the offer buys more than the cap; `amount` is the cap
  };
  Kind kind = Kind::Empty;
  int offeredValue = 0;  // after the quarter off
  int unitValue = 0;     // value of one piece of the trader's item
  int amount = 0;        // pieces the offer buys, capped
  int max = 0;           // the cap of this deal

  bool CanDeal() const { return amount > 0; }
  bool CanWithdraw() const { return kind != Kind::Empty; }
};

class TradeRules {
 public:
  // The deal's cap for a trade row: (0.5 x research level "beaconMax" + 1) x max x (skill
  // "seller" + 1), rounded half to even.
  static int Cap(const TradeData& trade);
  // The quote for an offer against `giveId`, capped at `max`.
  static TradeQuote Quote(const OrderedDic<std::string, int>& offer, const std::string& giveId,
                          int max);
  // The trader's reply to a quote, in the player's language: "trade_ask", "trade_need_more",
  // "trade_give" (followed by "trade_no_more" when capped).
  static std::string Reply(const TradeQuote& quote, const std::string& giveId);
  // The goods a deal gives for the quote: {giveId: amount}; empty when the quote buys nothing.
  static OrderedDic<std::string, int> Deal(const TradeQuote& quote, const std::string& giveId);

  // --- the market's offers --------------------------------------------------------------------
  // The offers open now (hours left above 0 and a trade row), advertising offers first, the others
  // in the order they arrived.
  static std::vector<const TradeData*> Offers();
  // Why an offer cannot be traded now ("" when it can): it has ended or has no trade row.
  static std::string CheckOffer(const std::string& tradeId);
  static bool IsAdOffer(const TradeData& trade);
  // Ends an offer after a deal or a watched advert: it leaves the offer table and the market
  // button's mark is redrawn.
  static void EndOffer(const std::string& tradeId);
  // A deal at the market: the goods the quote buys (as Deal), the offer ended, and the sale and
  // the purchase kept in the journal. `offered` is what the player gave.
  static OrderedDic<std::string, int> MarketDeal(const std::string& tradeId,
                                                 const TradeQuote& quote, const std::string& giveId,
                                                 const OrderedDic<std::string, int>& offered);
  // The goods an advertising offer gives once the advert was watched: `amount` of `giveId`, the
  // offer ended, and the journal told.
  static OrderedDic<std::string, int> MarketAdReward(const std::string& tradeId,
                                                     const std::string& giveId, int amount);
  // The line under the cap saying where it comes from: the row's base, the beacon research's
  // and the seller skill's factors ("trade_cap_tip").
  static std::string CapTip(const TradeData& trade);
};
