/*
 * Runs one offer from opening to payout. TradeRules supplies the values, while this screen holds
 * the grid and isDeal, which splits the visit into two phases: before the deal the grid holds what
 * the player puts up, afterwards the goods received. Deals, adverts and withdrawals end in
 * UpdateUI, which quotes the grid afresh and shows the buttons of the current phase. Hide empties
 * the grid, so stacks worth keeping must reach the bag before it runs.
 */
#include "world/ui_trade.h"

#include <algorithm>

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "platform/log.h"
#include "world/ui_trade_list.h"

using namespace platform::ui;

UITrade::UITrade() : grid_(ItemBelong::Trade, [this] { UpdateUI(); }) {}

NodeSpec UITrade::Layout() const {
  return Panel("UITrade",
               {
                   Label("Title").Style("title"),
                   Label("Tip").Style("body"),
                   Label("CapTip").Style("caption"),
                   Grid("Grid", 4),
                   Row("Counts",
                       {
                           Btn("OneBtn", "1"),
                           Btn("X2Btn", "×2"),
                           Btn("X10Btn", "×10"),
                           Label("CountText"),
                       }),
                   Row("Buttons",
                       {
                           Btn("WithdrawBtn"),
                           Btn("DealBtn").Style("button primary"),
                           Btn("GetAllBtn").Style("button primary"),
                           Btn("AdsBtn").Style("button primary"),
                       }),
                   Btn("BackBtn"),
               })
      // The bag stays in view and tappable beside the offer grid.
      .Style("panel sheet");
}

void UITrade::BtnEvent() {
  grid_.SetGrid(Need("Grid"));
  OnClick("Counts/OneBtn", [this] { OneBtnPress(); });
  OnClick("Counts/X2Btn", [this] { X2BtnPress(); });
  OnClick("Counts/X10Btn", [this] { X10BtnPress(); });
  OnClick("Buttons/WithdrawBtn", [this] { Withdraw(); });
  OnClick("Buttons/DealBtn", [this] { Deal(); });
  OnClick("Buttons/GetAllBtn", [this] { GetAll(); });
  OnClick("Buttons/AdsBtn", [this] { Ads(); });
  OnClick("BackBtn", [this] { BackBtnPress(); });
}

void UITrade::Show(const std::string& tradeId) {
  if (std::string why = TradeRules::CheckOffer(tradeId); !why.empty()) {
    platform::log::Warn("trade {}: {}", tradeId, why);
    // The refused offer may still stand in the open list, so the list is redrawn.
    if (UITradeList::HasInstance() && UITradeList::Instance().IsShow()) {
      UITradeList::Instance().UpdateUI();
    }
    return;
  }
  // Another offer opened over this one: what the grid held goes back to the bag first.
  if (IsShow() && tradeId != tradeId_) {
    grid_.GetAll();
    // GetAll leaves in the grid what the bag refuses. The old offer then stays open, because Hide
    // would clear those stacks.
    if (!grid_.itemDic.empty()) return;
    Hide();
  }
  // Raised at each opening, even of the same offer, so an advert started earlier no longer
  // matches.
  ++showSerial_;
  tradeId_ = tradeId;
  trade_ = DBManager::Instance().GetTradeData(tradeId);
  max = TradeRules::Cap(*trade_);
  root();
  Screen::Show();
}

bool UITrade::IsAd() const {
  return trade_ && TradeRules::IsAdOffer(*trade_);
}

bool UITrade::TakesFromBag() const {
  return IsShow() && trade_ && !IsAd() && !isDeal;
}

// With an action count of 10, a tap moves 10 from a stack of 37 and all 4 from a stack of 4. After
// the deal the goods move as whole stacks.
int UITrade::TapCount(int amount) const {
  return isDeal ? amount : std::min(amount, actionCount);
}

void UITrade::UpdateUI() {
  if (!trade_) return;
  auto& loc = Localization::Instance();
  const ItemData* give = DBManager::Instance().GetItemData(trade_->give);
  const std::string giveName = give ? give->name : trade_->give;
  SetText("Title", Localization::FormatText("-{0}-", {trade_->name}));
  SetText("Buttons/WithdrawBtn", UIServices::Text("withdraw"));
  SetText("Buttons/DealBtn", UIServices::Text("deal"));
  SetText("Buttons/GetAllBtn", UIServices::Text("getall"));
  SetText("Buttons/AdsBtn", UIServices::Text("btn_ads"));
  SetText("BackBtn", UIServices::Text("back"));
  SetText("Counts/CountText",
          loc.GetFormatString("trade_action_count", {std::to_string(actionCount)}));
  SetText("CapTip", TradeRules::CapTip(*trade_));

  const bool ordinary = !IsAd();
  auto show = [this](const char* path, bool on) { SetShown(path, on); };
  auto enable = [this](const char* path, bool on) {
    if (auto* b = Need<platform::Button>(path)) b->SetInteractable(on);
  };
  show("Buttons/WithdrawBtn", ordinary && !isDeal);
  show("Buttons/DealBtn", ordinary && !isDeal);
  show("Buttons/GetAllBtn", isDeal);
  show("Buttons/AdsBtn", !ordinary && !isDeal);
  show("Counts", ordinary && !isDeal);
  show("CapTip", !isDeal);
  show("Grid", true);

  // Reset first, because only the ordinary branch below fills them. An advert offer or a finished
  // deal would otherwise keep the figures of the last quote.
  quote_ = TradeQuote{};
  getAmount = 0;
  if (isDeal) {
    SetText("Tip", loc.GetFormatString("trade_leave", {trade_->name}));
  } else if (!ordinary) {
    SetText("Tip", loc.GetFormatString("trade_ask_ads", {giveName, std::to_string(max)}));
    // Overrides the general show above. After the payout isDeal selects the first branch, so the
    // grid appears with the reward in it.
    show("Grid", false);
  } else {
    quote_ = TradeRules::Quote(grid_.itemDic, trade_->give, max);
    getAmount = quote_.amount;
    SetText("Tip", TradeRules::Reply(quote_, trade_->give));
    enable("Buttons/WithdrawBtn", quote_.CanWithdraw());
    enable("Buttons/DealBtn", quote_.CanDeal());
  }
  if (ordinary || isDeal) grid_.UpdateItem();
}

void UITrade::AfterChange() {
  if (UITradeList::HasInstance() && UITradeList::Instance().IsShow()) {
    UITradeList::Instance().UpdateUI();
  }
  UpdateUI();
}

void UITrade::Deal() {
  if (!trade_ || isDeal || IsAd()) return;
  UIServices::PlaySound("pick");
  // Quoted again at the press, so the deal rests on what the grid holds now and not on the last
  // redraw.
  quote_ = TradeRules::Quote(grid_.itemDic, trade_->give, max);
  if (!quote_.CanDeal()) {
    UpdateUI();
    return;
  }
  // The grid changes its meaning here: the stacks given are replaced by what MarketDeal returns.
  // Once isDeal is set, TakesFromBag answers false, so bag taps no longer add to it.
  grid_.itemDic = TradeRules::MarketDeal(tradeId_, quote_, trade_->give, grid_.itemDic);
  isDeal = true;
  AfterChange();
}

void UITrade::Ads() {
  if (!trade_ || isDeal || !IsAd()) return;
  // Suppose opening 3 starts an advert and the player closes the screen and opens the same offer
  // again as opening 4. The id still matches but the serial does not, so the old advert pays
  // nothing.
  const unsigned long serial = showSerial_;
  const std::string tradeId = tradeId_;
  auto reward = [this, serial, tradeId] {
    // The advert paid out after the screen closed or moved to another offer (a reload, a game
    // over): the offer is left as it is.
    if (serial != showSerial_ || !IsShow() || isDeal || tradeId != tradeId_) {
      platform::log::Warn("trade {}: the advert ended after its screen closed", tradeId);
      return;
    }
    grid_.itemDic = TradeRules::MarketAdReward(tradeId_, trade_->give, max);
    isDeal = true;
    AfterChange();
  };
  auto& hooks = GameManager::Instance().hooks;
  if (hooks.showRewardedAd) {
    hooks.showRewardedAd(reward);
  } else {
    // With no advert hook set, the reward is paid at once.
    reward();
  }
}

void UITrade::Withdraw() {
  UIServices::PlaySound("pick");
  auto& game = GameManager::Instance();
  auto pending = grid_.itemDic;  // AddItem publishes the bag change
  // Walks the copy, since erasing from the grid while looping over it would break the loop. Stacks
  // the bag refuses stay in the grid.
  for (const auto& [id, count] : pending) {
    if (game.AddItem(id, count, true)) grid_.itemDic.erase(id);
  }
  UpdateUI();
}

void UITrade::GetAll() {
  grid_.GetAll();  // plays "pickall"; what does not fit stays
}

void UITrade::BackBtnPress() {
  UIServices::PlaySound("pick");
  if (grid_.itemDic.empty()) {
    Hide();
    return;
  }
  // Hide itself empties the grid, so confirming needs no clearing here.
  UIServices::Ask(
      UIServices::Text("tip_give_up_things"), "btn_ok", "btn_cancel", [this] { Hide(); }, nullptr);
}

void UITrade::Hide() {
  // The next offer must start before its deal. The action count is not reset and carries over.
  isDeal = false;
  Screen::Hide();
  grid_.ReleaseItems();
  grid_.itemDic.clear();
  auto& hooks = GameManager::Instance().hooks;
  if (hooks.showTradeRedPoint) hooks.showTradeRedPoint();
}

// The wide type lets a product be compared with the cap before it is narrowed to int. From 200000,
// ×10 gives 2000000, which becomes 1000000 with a tip. Counts below 1 become 1.
void UITrade::SetActionCount(long long count) {
  if (count > maxActionCount) {
    count = maxActionCount;
    UIServices::ShowTip(UIServices::Text("tip_max_action_count"), 2);
  }
  actionCount = static_cast<int>(std::max(1LL, count));
  SetText("Counts/CountText", Localization::Instance().GetFormatString(
                                  "trade_action_count", {std::to_string(actionCount)}));
}

void UITrade::OneBtnPress() {
  UIServices::PlaySound("pick");
  SetActionCount(1);
}

void UITrade::X2BtnPress() {
  UIServices::PlaySound("pick");
  SetActionCount(static_cast<long long>(actionCount) * 2);
}

void UITrade::X10BtnPress() {
  UIServices::PlaySound("pick");
  SetActionCount(static_cast<long long>(actionCount) * 10);
}

void UITrade::AddItem(const std::string& id, int amount) {
  grid_.AddItem(id, amount);
}

void UITrade::RemoveItem(const std::string& id, int amount) {
  grid_.RemoveItem(id, amount);
}

void UITrade::RegisterItemGrid() {
  auto& grid = ItemGridHooks::Instance().For(ItemBelong::Trade);
  grid.isOpen = [] { return UITrade::HasInstance() && UITrade::Instance().TakesFromBag(); };
  // Without a screen the tap count falls back to the whole stack.
  grid.tapCount = [](int amount) {
    return UITrade::HasInstance() ? UITrade::Instance().TapCount(amount) : amount;
  };
  grid.add = [](const std::string& id, int n) { UITrade::Instance().AddItem(id, n); };
  grid.remove = [](const std::string& id, int n) { UITrade::Instance().RemoveItem(id, n); };
}
