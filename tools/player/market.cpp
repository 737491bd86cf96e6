#include "market.h"

#include <algorithm>
#include <string>
#include <vector>

#include "bag_keeper.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "dungeon_run.h"
#include "home_works.h"
#include "outfitter.h"
#include "stock.h"
#include "story/quest_rules.h"
#include "town_story.h"
#include "world/place_rules.h"
#include "world/trade_rules.h"
#include "world/ui_trade.h"

using namespace Look;

int Market::MarketWant(const std::string& id) {
  const ItemData* row = DBManager::Instance().GetItemData(id);
  if (!row) return 0;
  // The armourer's materials only with the larder full: gold buys food first.
  const int gear = Stock::LarderShort() ? 0 : p_.outfitter->Keep(id) - Gm().GetItemCount(id, false);
  const int run =
      p_.dungeon && !Stock::LarderShort() ? p_.dungeon->Keep(id) - Gm().GetItemCount(id, false) : 0;
  // The next box level's and pocket's materials, as the armourer's: with the larder full.
  const int storage = Stock::LarderShort() ? 0 : Stock::StorageNeeds(id);
  int want = std::max({p_.story->StoryNeeds(id), p_.works->GoalNeeds(id), Stock::StockNeeds(id),
                       gear, run, Stock::ScrollNeeds(id), storage, PotionWant(id)});
  const int value = Stock::FoodValue(*row);
  // Food worth a cell and a trade: a few spices fill nobody.
  if (value >= 10 && (Stock::LarderShort() || Share("full") < 0.4)) {
    const int lean = (DaysToWinter() <= 14 || Winter()) ? 9 : 3;
    want = std::max(want, (lean * Gm().GetMaxState("full") - Stock::FoodInHand()) / value + 1);
  }
  return want;
}

int Market::PotionWant(const std::string& id) {
  if (id != "healPotion" || Stock::LarderShort()) return 0;
  GameManager& gm = Gm();
  const auto& places = gm.playerData.placeList;
  if (std::find(places.begin(), places.end(), PlaceRules::kDungeonGate) == places.end()) return 0;
  // A new stack only with room beside it: the day's finds and the runs' kit want cells too.
  if (gm.GetItemCount(id, true) == 0 && gm.GetBagEmptyCount() < kPotionRoom) return 0;
  return std::max(0, kPotions - gm.GetItemCount(id, false));
}

int Market::MarketSpare(const std::string& id) {
  GameManager& gm = Gm();
  const int have = gm.GetItemCount(id, false);
  if (have <= 0 || GlobalFunction::Instance().GetValue(id) <= 0) return 0;
  if (id == "gold") return have - p_.story->StoryWant("gold") - 2;
  if (id == "fur") return have - std::max(12, p_.story->StoryWant("fur"));
  const int run = p_.dungeon ? p_.dungeon->Keep(id) : 0;
  if (id == "iron")
    return have - std::max({12, p_.story->StoryWant("iron"), p_.outfitter->Keep("iron"), run});
  const ItemData* row = DBManager::Instance().GetItemData(id);
  if (row && row->type == UConst::ItemType_Art && p_.bag->KeepRank(id) < 100)
    return have - std::max(p_.outfitter->Keep(id), run);
  return 0;
}

bool Market::Trade() {
  GameManager& gm = Gm();
  if (gm.curPlaceId != PlaceRules::kHome || !QuestRules::IsDone("trade")) return false;
  const int stamp = gm.day * 24 + static_cast<int>(gm.hour);
  if (stamp - marketStamp_ < 6) return false;
  marketStamp_ = stamp;
  auto& gf = GlobalFunction::Instance();
  for (const TradeData* offer : TradeRules::Offers()) {
    if (TradeRules::IsAdOffer(*offer)) continue;
    const int want = std::min(MarketWant(offer->give), TradeRules::Cap(*offer));
    if (want <= 0) continue;
    const int unit = gf.GetValue(offer->give);
    if (unit <= 0) continue;
    // The spare goods, cheapest first, and whether they buy the want.
    std::vector<std::pair<int, std::string>> spare;
    for (const auto* list : {&gm.playerData.bagItemCountList, &gm.playerData.bigBoxItemCountList})
      for (const auto& e : *list)
        if (e.bKey != offer->give && MarketSpare(e.bKey) > 0)
          spare.push_back({gf.GetValue(e.bKey), e.bKey});
    std::sort(spare.begin(), spare.end());
    spare.erase(std::unique(spare.begin(), spare.end()), spare.end());
    OrderedDic<std::string, int> grid;
    TradeQuote quote;
    for (const auto& [value, id] : spare) {
      for (int n = MarketSpare(id); n > 0 && quote.amount < want; --n) {
        grid[id] += 1;
        quote = TradeRules::Quote(grid, offer->give, TradeRules::Cap(*offer));
      }
      if (quote.amount >= want) break;
    }
    if (!quote.CanDeal()) continue;
    // The goods come into the bag: a cell for them, and the box's stacks go into the bag
    // first, as the box sheet beside the offer moves them. A box stack paid whole leaves its
    // cell again before the next one comes, so one free cell does for the whole deal.
    if (gm.GetBagEmptyCount() < 1) continue;
    UITrade& screen = UITrade::Instance();
    screen.Show(offer->id);
    if (!screen.IsShow()) continue;
    for (const auto& [id, n] : grid) {
      const int inBag = gm.GetItemCount(id, true);
      if (inBag < n) {
        gm.UseItem(id, n - inBag, ItemUseSource::Box);
        gm.AddItem(id, n - inBag, true);
      }
      gm.UseItem(id, n, ItemUseSource::Bag);
      screen.AddItem(id, n);
    }
    screen.UpdateUI();
    screen.Deal();
    p_.frames.Settle(0.5);
    screen.GetAll();
    p_.frames.Settle(0.5);
    if (screen.IsShow()) screen.Hide();
    p_.frames.MarkOnce("bought at the market: " + offer->give);
    return true;
  }
  return false;
}
