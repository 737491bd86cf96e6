#pragma once
// The places where the world screens hand over to screens and rules of other subsystems: the
// event entries of a place (quests, towns, tramp, pastor...), the hunt (a battle), the dungeon
// entrance, the loot screen closing inside a dungeon, and the save made when the character goes
// out. Each hook is set once at start-up by the subsystem that owns the screen:
//
//   auto& hooks = WorldHooks::Instance();
//   hooks.startBattle = [](const MstData& mst, std::function<void(bool)> onEnd) {
//     BattleManager::Instance().StartBattle(mst, std::move(onEnd));
//   };
//
// A hook left empty does nothing (the action is logged and no screen opens), so the place
// screens work headless and before every screen of the game exists.
#include <functional>
#include <string>

#include "app/singleton.h"
#include "data/brelk_value.h"
#include "data/records.h"

class WorldHooks : public Singleton<WorldHooks> {
 public:
  // --- event entries of a place ---------------------------------------------------------------
  // The quest screen for a quest id.
  std::function<void(const std::string& questId)> openQuest;
  // The town event screen ("fireTownEvent" or "iceTownEvent").
  std::function<void(const std::string& eventId)> openTownEvent;
  std::function<void()> openPastor;
  std::function<void()> openBlacksmith;
  std::function<void()> openStoneScroll;
  std::function<void()> openStone;
  std::function<void()> openSealHeart;
  // The generation altar ("reincarnation").
  std::function<void()> openGeneration;
  std::function<void()> openSevenDayGift;

  // --- hunting and dungeons -------------------------------------------------------------------
  // Starts a battle against a monster of the place; `onEnd(won)` runs once when it ends (true on
  // a win, false after running away).
  std::function<void(const MstData& mst, std::function<void(bool won)> onEnd)> startBattle;
  // Enters the dungeon of a type (DungeonType value).
  std::function<void(int dungeonType)> enterDungeon;
  // Whether a dungeon run is under way.
  std::function<bool()> isInDungeon;
  // The loot screen closed inside a dungeon: show the dungeon screen and move on to the next room.
  std::function<void()> resumeDungeon;

  // --- the loot screen -------------------------------------------------------------------------
  // Shows items handed over on the loot screen, from which the player takes them into the bag
  // (the seven-day gift's claims). Set by InstallWorldHooks.
  std::function<void(const BrelkWeightList& things)> showLoot;

  // --- going out ------------------------------------------------------------------------------
  // Whether the go-out save switch is on (the archive manager's GoOutSave).
  std::function<bool()> goOutSaveOn;
  // Saves the game (GameManager.SavePlayerData).
  std::function<void()> saveGame;

  bool InDungeon() const { return isInDungeon && isInDungeon(); }
};

// Plugs the world's screens into the hooks of others: the gathering grid joins the item cells'
// tap handler (a bag stack tapped while gathering moves into the grid, a grid cell tapped moves
// into the bag). Start-up calls it once; calling it again changes nothing.
void InstallWorldHooks();
