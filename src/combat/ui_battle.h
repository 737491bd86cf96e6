#pragma once
// The battle screen: the character and the monster side by side with their hit points, two weapon
// rows, the run row and the battle log (newest line on top). Shown by BattleManager when a battle
// starts, hidden when it ends. While shown, a change of the states refreshes every number and a
// change of the bag rebuilds the weapon rows, so a weapon used up by its last attack leaves its
// row, which falls back to bare hands.
#include <string>

#include "app/screen.h"
#include "app/singleton.h"
#include "combat/battle_choice.h"

class UIBattle : public Singleton<UIBattle>, public Screen {
 public:
  void Show() override;
  void UpdateUI() override;
  void AddLog(const std::string& line);
  void UpdateCharacter();

  BattleChoice choice1;
  BattleChoice choice2;
  BattleChoice runChoice;
  const std::string& log() const { return log_; }

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnShow() override;
  void OnHide() override;

 private:
  void OnStateChange();
  void OnUpdateBag();
  std::string log_;
};
