#pragma once
// One choice row of the battle screen: a weapon row (a drop-down of the bag's weapons, the speed
// advantage, the damage exchange, the attack cost and the attack button) or the run row (the
// chance to get away and the run button). The numbers come from BattleManager.
#include <string>
#include <vector>

#include "app/node_helpers.h"
#include "data/brelk_value.h"
#include "platform/scene/layout_builder.h"
#include "platform/scene/node.h"

class BattleChoice : public NodeHelpers {
 public:
  // The row's node tree (the same for the three rows; the run row hides its drop-down).
  static platform::ui::NodeSpec Layout(const std::string& name);

  // Binds the row to its built node (once, when the battle screen is built).
  void Bind(platform::Node* row);
  platform::Node* root() override { return row_; }

  void InitWeapon(const std::vector<std::string>& ids, const std::string& defaultId, int position);
  void UpdateWeapon();
  void InitRun();
  void UpdateRun();
  void Attack();
  void Run();

  // --- fields ---------------------------------------------------------------------------------
  int posId = 0;  // 1 or 2 for the weapon rows, 0 for the run row
  std::vector<std::string> weaponIdList;
  std::vector<std::string> weaponNameList;
  int selectIndex = 0;
  std::string weaponId;
  float advantage = 0;
  int playerDamage = 0;
  int mstDamage = 0;
  BrelkCountList requireList;
  bool actConform = true;
  std::string notConformTip;

 private:
  platform::Node* row_ = nullptr;
  bool isRun_ = false;
};
