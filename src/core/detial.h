#pragma once
// The details panel of the main screen: two lines and two buttons showing whatever was tapped
// last: an item with its use button, a player state with its explanation, or a hint. It is fed by
// the bus event "Event_ShowDetial" with a kind ("item", "equip", "state", "tip") and its values.
//
// The use button eats, drinks, repairs, reads or equips through the item use rules
// (core/item_use_rules.h), which the gathering, pastor, dungeon, equipment and stone screens call
// too.
#include <string>

#include "app/event_manager.h"
#include "app/singleton.h"
#include "core/game_manager.h"
#include "core/item_use_rules.h"
#include "core/ui_ctrl.h"

class Detial : public Singleton<Detial>, public MainPanel {
 public:
  void Init();

  void ShowItem(const std::string& itemId);
  void ShowState(const std::string& stateId);
  void ShowTip(const std::string& tips);
  void OnUseItem();
  void OnUseItem10();

  std::string id;
  const ItemData* itemData = nullptr;
  bool onEquip = false;
  int amount = 0;

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnShow() override;
  void OnHide() override;

 private:
  void OnShowDetial(const void* sender, const BrelkEvent::Event& e);
  // After a use: when none is left, say so and hide both buttons.
  void CheckUsedUp();
  void SetUseButton(bool shown, const std::string& label = "");
  void SetUse10Button(bool shown, const std::string& label = "");
};
