/*
 * Lists the current offers and opens the trade screen for the one chosen. UpdateUI asks TradeRules
 * for the offers and binds them, in order, to entries that are built once and reused. An entry
 * keeps only its offer's id, which its button passes on to UICtrl.
 */
#include "world/ui_trade_list.h"

#include "core/ui_ctrl.h"
#include "core/ui_services.h"
#include "world/trade_rules.h"

using namespace platform::ui;

NodeSpec UITradeItem::Layout() {
  return Row("UITradeItem",
             {
                 Label("Name").Style("subtitle"),
                 Btn("TradeBtn").Style("button primary"),
             })
      .Style("entry");
}

// The handler is wired once and reads tradeId_ at the press, so a reused entry opens the offer it
// was last given.
UITradeItem::UITradeItem(platform::Node* node) : NodeView(node) {
  OnClick("TradeBtn", [this] { TradeBtnPress(); });
}

void UITradeItem::Init(const TradeData& trade) {
  tradeId_ = trade.id;
  SetText("Name", trade.name);
  SetText("TradeBtn", UIServices::Text("trading"));
  node()->SetActive(true);
}

void UITradeItem::TradeBtnPress() {
  UIServices::PlaySound("bell");
  UICtrl::Instance().OpenTrade(tradeId_);
}

NodeSpec UITradeList::Layout() const {
  return Panel("UITradeList", {
                                  Label("Title").Style("title"),
                                  Label("Tip").Style("caption"),
                                  ScrollList("Items"),
                                  Btn("BackBtn"),
                              });
}

void UITradeList::BtnEvent() {
  OnClick("BackBtn", [this] {
    UIServices::PlaySound("pick");
    Hide();
  });
}

// Builds entries up to the index: with 2 built, index 4 adds 3. They are held by pointer because
// each button handler keeps its entry's address, which must not change when the vector grows.
UITradeItem* UITradeList::GetItem(size_t index) {
  while (items_.size() <= index) {
    platform::Node* node = BuildUnder(*Need("Items"), UITradeItem::Layout());
    items_.push_back(std::make_unique<UITradeItem>(node));
  }
  return items_[index].get();
}

void UITradeList::UpdateUI() {
  SetText("Title", UIServices::Text("trade_title"));
  SetText("BackBtn", UIServices::Text("back"));
  const auto offers = TradeRules::Offers();
  SetText("Tip", offers.empty() ? UIServices::Text("trade_no_tip") : std::string());
  if (platform::Node* tip = Need("Tip")) tip->SetActive(offers.empty());
  size_t index = 0;
  for (const TradeData* trade : offers) GetItem(index++)->Init(*trade);
  shown_ = index;
  // Entries left over from a longer list are hidden, not destroyed; Init shows them again when
  // they are needed.
  for (size_t i = index; i < items_.size(); ++i) items_[i]->node()->SetActive(false);
}

std::vector<UITradeItem*> UITradeList::ShownItems() const {
  std::vector<UITradeItem*> out;
  for (size_t i = 0; i < shown_ && i < items_.size(); ++i) out.push_back(items_[i].get());
  return out;
}
