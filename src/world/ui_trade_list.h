#pragma once
// The market: one entry per open offer (advertising offers first), each with its trade button,
// and the empty-market tip when no trader is here.
#include <memory>
#include <string>
#include <vector>

#include "app/node_helpers.h"
#include "app/screen.h"
#include "app/singleton.h"
#include "data/records.h"
#include "platform/scene/layout_builder.h"

class UITradeItem : public NodeView {
 public:
  static platform::ui::NodeSpec Layout();
  explicit UITradeItem(platform::Node* node);

  void Init(const TradeData& trade);
  // Opens the trade screen for the offer.
  void TradeBtnPress();

  const std::string& tradeId() const { return tradeId_; }

 private:
  std::string tradeId_;
};

class UITradeList : public Singleton<UITradeList>, public Screen {
 public:
  void UpdateUI() override;
  std::vector<UITradeItem*> ShownItems() const;

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  UITradeItem* GetItem(size_t index);
  std::vector<std::unique_ptr<UITradeItem>> items_;
  size_t shown_ = 0;
};
