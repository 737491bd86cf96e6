#pragma once
// The player-state bar of the main screen: satiety, hydration, health, stamina, sanity and body
// temperature, each a tappable tile coloured by how full the state is, with a warning mark that
// blinks once when the state falls to 10 or below. Tapping a tile explains the state in the
// details panel.
#include <array>
#include <string>

#include "app/singleton.h"
#include "core/ui_ctrl.h"
#include "platform/scene/components.h"

class PlayerState;

class PlayerStateItem {
 public:
  PlayerStateItem(PlayerState& owner, std::string nodeName)
      : owner_(owner), nodeName_(std::move(nodeName)) {}

  // Binds the tile's tap (once, when the bar is built).
  void Bind();
  void Init(const std::string& stateType);
  void UpdateState();
  // The background colour for an amount (integer arithmetic, as the colours were tuned).
  platform::Color GetStateColor(int num) const;
  static platform::Color StateColor(const std::string& stateType, int num, int stateMax);

  std::string stateType;
  int stateMax = 0;
  float showTipTime = 0.2f;
  float hideTipTime = 0.1f;

  platform::Node* node() const;
  platform::Button* btn() const;
  platform::Image* btnImage() const;
  platform::Text* nameText() const;
  platform::Text* amountText() const;
  platform::Node* tipObject() const;

 private:
  void Blink();

  PlayerState& owner_;
  std::string nodeName_;
};

class PlayerState : public Singleton<PlayerState>, public MainPanel {
 public:
  PlayerState();

  void Init();
  // Redraws the six tiles.
  void UpdateAll();

  PlayerStateItem fullItem{*this, "Full"};
  PlayerStateItem moistItem{*this, "Moist"};
  PlayerStateItem hpItem{*this, "Hp"};
  PlayerStateItem psItem{*this, "Ps"};
  PlayerStateItem sanItem{*this, "San"};
  PlayerStateItem tempItem{*this, "Temp"};

  std::array<PlayerStateItem*, 6> items() {
    return {&fullItem, &moistItem, &hpItem, &psItem, &sanItem, &tempItem};
  }

  // Routines of the tiles (the warning blink) belong to the bar: they stop when it hides.
  uint64_t Later(double seconds, std::function<void()> fn) { return After(seconds, std::move(fn)); }
  platform::Node* Tile(const std::string& name) { return Need(name); }

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnShow() override;
  void OnHide() override;
};
