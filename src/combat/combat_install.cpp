/*
 * Joins the rules of battles and dungeons to their screens by filling three sets of hooks: those
 * the rules call to show or log something, those the world calls to start a battle or enter a
 * dungeon, and those the game manager calls to ask about or drop a run. The lambdas capture
 * nothing and fetch their target when called. The two hideable entries and the dungeon's item grid
 * are registered last.
 */
#include "combat/combat_install.h"

#include "combat/battle_manager.h"
#include "combat/combat_hooks.h"
#include "combat/dungeon_manager.h"
#include "combat/ui_battle.h"
#include "combat/ui_dungeon.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "data/global_function.h"
#include "world/ui_place_resource.h"
#include "world/world_hooks.h"

void InstallCombat() {
  auto& combat = CombatHooks::Instance();
  combat.showBattle = [] { UIBattle::Instance().Show(); };
  // Hiding or refreshing goes through HasInstance first, so a screen that was never opened is not
  // created just to be hidden.
  combat.hideBattle = [] {
    if (UIBattle::HasInstance()) UIBattle::Instance().Hide();
  };
  combat.refreshBattle = [] {
    if (UIBattle::HasInstance()) UIBattle::Instance().UpdateUI();
  };
  combat.addBattleLog = [](const std::string& line) { UIBattle::Instance().AddLog(line); };
  combat.showDungeon = [] { UIDungeon::Instance().Show(); };
  combat.hideDungeon = [] {
    if (UIDungeon::HasInstance()) UIDungeon::Instance().Hide();
  };
  combat.refreshDungeon = [] {
    if (UIDungeon::HasInstance()) UIDungeon::Instance().UpdateUI();
  };
  combat.showLoot = [](const BrelkWeightList& take) {
    UIPlaceResource::Instance().ShowThings(take);
  };

  auto& world = WorldHooks::Instance();
  world.startBattle = [](const MstData& mst, std::function<void(bool)> onEnd) {
    BattleManager::Instance().StartBattle(mst, std::move(onEnd));
  };
  world.enterDungeon = [](int type) { DungeonManager::Instance().ComeDungeon(type); };
  world.isInDungeon = [] {
    // HasInstance keeps a mere question from creating the manager; without one there is no dungeon
    // to be in.
    return DungeonManager::HasInstance() && DungeonManager::Instance().inDungeon;
  };
  world.resumeDungeon = [] { DungeonManager::Instance().ResumeAfterBattle(); };

  GameManager::Instance().hooks.releaseDungeonAndBattle = [] {
    // ReleaseBattle drops the battle without its end action, so no battle result runs while the
    // dungeon is torn down after it.
    BattleManager::Instance().ReleaseBattle();
    DungeonManager::Instance().ReleaseDungeon();
  };

  auto& main = GameManager::Instance().hooks;
  main.inBattle = [] { return BattleManager::HasInstance() && BattleManager::Instance().inBattle; };
  main.inDungeon = [] {
    return DungeonManager::HasInstance() && DungeonManager::Instance().inDungeon;
  };
  main.leaveDungeon = [] { DungeonManager::Instance().ExitDungeon(); };
  main.dungeonName = [] {
    return GlobalFunction::Instance().GetDungeonName(DungeonManager::Instance().dungeonType, false);
  };

  UICtrl::Instance().AddHideable("battle", [] {
    if (UIBattle::HasInstance()) UIBattle::Instance().Hide();
  });
  UICtrl::Instance().AddHideable("dungeon", [] {
    if (UIDungeon::HasInstance()) UIDungeon::Instance().Hide();
  });
  UIDungeon::RegisterItemGrid();
}
