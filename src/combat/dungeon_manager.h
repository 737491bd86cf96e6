#pragma once
// Dungeon runs. A dungeon of one of six types is a stack of floors, each a chain of rooms; the
// player moves from room to room by searching or sneaking (two hours a move), may meet a monster
// on the way, and otherwise finds what the room holds: treasure, nothing, a way home, a seller, a
// key, a locked chest or a trapped treasure. A key opens the way down; a rope drops the player
// to the deepest floor reached before. The deepest floor per type is kept in the save.
//
// The room on show (its state, the items lying in it, the seller's offer, the trap) lives here
// too, so the whole run is played and tested without a screen; the dungeon screen draws it and
// sends the buttons. Every draw comes from the context's random source.
#include <optional>
#include <string>

#include "app/singleton.h"
#include "combat/monster_data.h"
#include "core/ordered_dic.h"
#include "data/brelk_value.h"
#include "data/records.h"
#include "world/trade_rules.h"

enum class DungeonUIState {
  DungeonCome = 0,
  DungeonEmpty = 1,
  DungeonReward = 2,
  DungeonHome = 3,
  DungeonSeller = 4,
  DungeonSellerDeal = 5,
  DungeonUseKey = 6,
  DungeonUseKeyAfter = 7,
  DungeonGetKey = 8,
  DungeonTrap = 9,
  DungeonTrapAfter = 10,
  DungeonRope = 11,
};

class DungeonManager : public Singleton<DungeonManager> {
 public:
  // Rooms per floor at which the floor is used up: no more battles or treasure, only the key.
  static constexpr int kRoomScale = 45;
  // Hours a rope descent takes at most.
  static constexpr int kMaxRopeHours = 20;

  // --- the run ---------------------------------------------------------------------------------
  int dungeonType = 0;
  bool inDungeon = false;
  int stairCount = 1;  // current floor
  int roomCount = 0;   // rooms visited on this floor

  // --- the room on show ------------------------------------------------------------------------
  DungeonUIState state = DungeonUIState::DungeonCome;
  OrderedDic<std::string, int> itemDic;  // the room's items, or the player's offer to a seller
  const TradeData* seller = nullptr;
  std::string sellerGive;
  int sellerMax = 0;
  TradeQuote quote;
  std::string trapItem;
  int trapAmount = 0;
  int trapDamage = 0;
  int ropeFloor = 0;  // the floor chosen on the rope slider

  // --- entering and leaving ----------------------------------------------------------------------
  void ComeDungeon(int type);
  // Ends the run: hides the screen and drops whatever still lies in the room.
  void ExitDungeon();
  // The same when a game is loaded or restarted.
  void ReleaseDungeon();
  // After a won battle's loot closed, or a successful run: the screen again and the next room.
  void ResumeAfterBattle();

  // --- the four move buttons
  // ----------------------------------------------------------------------- "search", "sneak",
  // "downStair" or "dungeonRope". Returns the tip of a refusal ("" when done).
  std::string HandleChoice(const std::string& choice);

  // --- room actions -----------------------------------------------------------------------------
  // The room's action button: go home, open the chest, take the trapped treasure.
  void ActBtn();
  // The rope slider moved; the chosen floor is the value rounded up, kept within the slider.
  void SetRopeFloor(float value);
  // Climbs down to the chosen floor. Returns the tip of a refusal.
  std::string RopeGo();
  // Hours the rope takes down to the floor chosen on the slider: half the floors, at most 20.
  int RopeHours() const;
  // The rope slider's range: the floor below the current one to the deepest reached.
  int RopeMinFloor() const { return stairCount + 1; }
  int RopeMaxFloor() const;

  // Items between the bag and the room (the item cells' tap handler).
  void AddItem(const std::string& id, int amount);
  void RemoveItem(const std::string& id, int amount);
  // Everything the bag accepts goes into the bag; the rest stays.
  void TakeAll();
  // The seller: every offered item back to the bag / the offer traded for the goods.
  void Withdraw();
  void Deal();
  // The seller's reply: the seller's name, a new line, the trade reply.
  std::string SellerReply() const;
  bool IsSeller() const { return state == DungeonUIState::DungeonSeller; }
  // Whether the item grid shows in the current state.
  bool GridIsShow() const;

  // --- the rules ---------------------------------------------------------------------------------
  float GetBattleChance(const std::string& choice) const;
  float GetRewardChance(const std::string& choice) const;
  // The monster of a battle on this floor; nothing when the type has no monster row at all.
  std::optional<MonsterData> GetDungeonBattle() const;
  void GetNewRoom(const std::string& choice);
  void GetNewStair(int floor);
  OrderedDic<std::string, int> GetReward(int floor) const;
  void ActTrap();
  bool CanUseRope() const;
  bool CanGoDown() const;
  void GetRandomSeller();
  int GetDungeonLayer() const;
  int Deepest() const;
  // The depth band of a floor: floors 1 to 10 are band 1, 11 to 20 band 2, ...
  static int Band(int floor);
  // The prefixes of a dungeon monster on `floor`: "upper" first when strong, then random rows.
  static std::vector<std::string> DrawPrefixes(int floor, bool strong);

 private:
  void Enter(DungeonUIState next);
  void Refresh() const;
  bool HasKey() const;
};
