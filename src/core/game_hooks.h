#pragma once
// The few places where the game rules reach a screen or service of another subsystem.
//
// Rules never include screen headers: each screen (or the start-up code) plugs its handler into
// `GameManager::Instance().hooks` when it is created. A hook left empty does nothing (tests and
// headless runs), so the rules work the same with or without a front-end.
//
//   auto& hooks = GameManager::Instance().hooks;
//   hooks.showBuildingRedPoint = [](const std::string& id, bool show) {
//     UIBuilding::Instance().ShowRedPoint(id, show);
//   };
#include <functional>
#include <string>

struct GameHooks {
  // --- battle and dungeon state (filled by the combat installer; empty: not in one) ----------
  std::function<bool()> inBattle;
  std::function<bool()> inDungeon;
  // Ends the dungeon run the character is in (a scroll was read).
  std::function<void()> leaveDungeon;
  // The running dungeon's name without its layer count.
  std::function<std::string()> dungeonName;
  bool InBattle() const { return inBattle && inBattle(); }
  bool InDungeon() const { return inDungeon && inDungeon(); }

  // --- screens opened by name ("equip", "placeList", ...), through the main screen's openers --
  std::function<void(const std::string& name)> openScreen;

  // --- home screen attention marks (the building list) ------------------------------------
  // The mark on one building's entry ("toilet", "farm", "alco", "trap", ...).
  std::function<void(const std::string& buildingId, bool show)> showBuildingRedPoint;
  // Re-evaluates the mark on the trade button (shown while any offer is open).
  std::function<void()> showTradeRedPoint;
  std::function<void(bool show)> showSkillRedPoint;
  std::function<void(bool show)> showItemHandbookRedPoint;
  std::function<void(bool show)> showMstHandbookRedPoint;
  // The well's title on the home screen after the water amount changed.
  std::function<void()> refreshWellTitle;

  // --- other screens -------------------------------------------------------------------------
  // The item handbook hears of an id obtained for the first time (its "new" list).
  std::function<void(const std::string& itemId)> itemHandbookAddNew;
  // The monster handbook hears of a monster met for the first time.
  std::function<void(const std::string& mstId)> mstHandbookAddNew;
  // Whether the bed screen is open (the character sleeps at home); winter nights are mild then.
  std::function<bool()> isBedShown;
  // Opens the robber screen when the character comes home to a robbed box.
  std::function<void()> openRobber;

  // --- screens the rules open ----------------------------------------------------------------
  // The waiting screen of an action that costs game hours: shows `actionDesc` for `seconds`,
  // then runs `then` (where the time passes). Left empty, `then` runs at once.
  std::function<void(double seconds, const std::string& actionDesc, std::function<void()> then)>
      showWaiting;
  // The game-over screen, with the cause of death as the player reads it.
  std::function<void(const std::string& deathDesc)> showGameOver;
  // The save slot screen (start-up, or when the slot list is asked for).
  std::function<void()> showSlotScreen;

  // --- app shell ---------------------------------------------------------------------------
  // Plays a sound effect by name ("door", "door_closed", ...).
  std::function<void(const std::string& name)> playSound;
  // The shared one-button message box: content and button label.
  std::function<void(const std::string& content, const std::string& buttonText)> showMessageOneBtn;

  // --- starting and bringing a game up ---------------------------------------------------------
  // The start of the program, once the tables are loaded: initialise the save slots, migrate a
  // game of an earlier version or open the slot screen (the archive manager's InitGame).
  std::function<void()> startGame;
  // Brings the quest bookkeeping up to date after a load.
  std::function<void()> updateQuests;
  // Sets up and shows the main screen (UICtrl.ShowUI).
  std::function<void()> showMainScreen;
  // Releases any dungeon run and battle left from the previous game.
  std::function<void()> releaseDungeonAndBattle;
  // Hides every open screen (UICtrl.HideAllUI), before a reload or a new generation.
  std::function<void()> hideAllScreens;

  // --- save slots (the archive manager) ------------------------------------------------------
  // Saves the game into the current slot (with the saved tip).
  std::function<void()> saveGame;
  // Starts the current slot over: clears it, then loads it (a brand-new game).
  std::function<void()> replaySlot;
  // Clears the current slot and reads it into the PlayerData in place (every section takes its
  // new-game default); the new generation then carries over what it keeps.
  std::function<void()> clearAndReadSlot;
  // Reads every section's new-game default into the PlayerData in place, leaving the stored
  // slot as it is: the generation change then saves the new life over the old one in one go, so
  // a failed save never leaves the slot empty.
  std::function<void()> readNewGame;
  // Loads the current slot as last saved (RestoeGameDataV2), nothing cleared.
  std::function<void()> reloadSlot;

  // --- ads -----------------------------------------------------------------------------------
  // Shows a rewarded advertisement and runs `onReward` when it grants its reward (not when it is
  // closed early or fails). The start-up points it at the ads facade (services/SDKManagerV2),
  // which also asks for the next ad after the reward; left empty (headless runs), callers grant
  // the reward at once.
  std::function<void(std::function<void()> onReward)> showRewardedAd;
};
