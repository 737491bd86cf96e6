#pragma once
// The game-state service: the clock, the current place, the capacities derived from buildings
// and research, and the `PlayerData` of the game being played. Every rule changes the game
// through its operations or through `playerData`'s fields.
//
// Implementation files:
//   game_manager.cpp            levels, lists, capacities, bring-up
//   game_manager_inventory.cpp  bag and box, wear and breakage, item handbook
//   game_manager_state.cpp      player states, death check, temperature words
//   game_manager_time.cpp       UseTime, AddTime, HandleDayOver, seasons and temperature
//   game_manager_use.cpp        HandleClickItem (forwards to the item use rules)
//
// Bringing a game up (load of a slot, restart, new generation) goes through `BringUpGame`:
//
//   GameManager::Instance().BringUpGame([&](PlayerData& data) {
//     // read every save section of the slot into `data` (or give it its new-game default);
//     // the time section also sets day, hour, seasonOffset and the season on GameManager.
//   });
//
// It installs a fresh PlayerData, runs the reader, computes the five capacities, brings the
// quests up to date and shows the main screen (through `hooks`, see game_hooks.h).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/singleton.h"
#include "core/game_hooks.h"
#include "core/journal.h"
#include "core/player_data.h"
#include "data/brelk_value.h"
#include "data/records.h"

// Where a cost is paid from.
enum class ItemUseSource { Bag = 1, Box = 2, BagAndBox = 3, Other = 4 };

class GameManager : public Singleton<GameManager> {
 public:
  GameManager();

  // --- fields ------------------------------------------------------------------------------
  std::string mode = "RELEASE";      // "DEBUG": the character never dies
  std::string curSave = "TestSave";  // key prefix of saves made by older versions
  std::string curSeason;             // "spring", "summer", "autumn", "winter"; empty until loaded
  std::string nextSeason;
  int seasonNumber = 0;
  int seasonOffset = 0;  // season index at day 0 of this save
  int day = 0;
  float hour = 0;  // 0 <= hour < 24 after every time step
  std::string curPlaceId = "home";
  int bagSize = 0;
  int bigBoxSize = 0;
  int trapSize = 0;
  int cropSize = 0;
  int alcoSize = 0;
  PlayerData playerData;
  bool isDeath = false;
  bool goOutSave = false;  // only carries a legacy setting into the archive manager
  // The slot's latest tips and event results; saved with the slot, fresh for every game brought
  // up (the save sections read it back).
  Journal journal;
  // Puts `text` in the journal at the current day and hour. Before any game is up (the slot
  // screen) there is no journal to write to, and the text is dropped.
  void Note(const std::string& text);

  // Handlers of other subsystems' screens; empty ones do nothing.
  GameHooks hooks;

  // --- start-up and bring-up ------------------------------------------------------------------
  // Starts the game when the program starts (after the tables are loaded): a fresh PlayerData,
  // then the save slots take over (`hooks.startGame`): a game of an earlier version is migrated,
  // otherwise the slot screen opens. A game only begins when a slot is picked or created.
  void Start();
  // Installs a fresh PlayerData, lets `readSections` fill it from the save slot (buildings and
  // research before anything that depends on them), sets the season from the day, computes the
  // capacities, updates the quests, shows the main screen and releases any dungeon and battle.
  void BringUpGame(const std::function<void(PlayerData&)>& readSections);
  // The next life on the same slot (after the altar raised `generation` and a talent): every
  // screen hides, the game starts anew, and the new life keeps the old generation, a tenth
  // (rounded up) of each bag stack of 11 or more (at most 12 entries), a tenth (rounded up) of
  // each other skill above level 10, every talent's level and both handbooks. Not saved here.
  void Generation();
  // The five capacities, in their fixed order.
  void InitAllSizes();

  // --- levels and lists --------------------------------------------------------------------
  int GetSkillLevel(std::string_view id) const;
  void AddSkillLevel(const std::string& id, int addLevel);
  int GetBuindingLevel(std::string_view id) const;
  bool HasBuilding(std::string_view id) const;
  void AddBuildingLevel(const std::string& id);
  // Number of researched science rows of `type`.
  int GetScienceLevel(std::string_view type) const;
  bool HasScience(std::string_view scienceId) const;
  void AddScience(const std::string& scienceId);
  bool HasEvent(std::string_view eventId) const;
  void AddEvent(const std::string& eventId);
  // Opens a place: listed once in the open-place list, with fresh contents from the tables
  // (marked "new") even when it was open before.
  void AddNewPlace(const std::string& placeId);
  void PlaceChange(const std::string& id);
  const PlaceData* GetCurPlaceData() const;
  int GetDungeonDeepset(int dType) const;
  void SetDungeonDeepset(int dType, int deepset);
  int GetDurable(std::string_view id) const;
  void GetSevenDayGift(int giftDay);
  void InitDefaultTradeData();
  int GetTradeMaxAmount(const TradeData& tradeData) const;
  bool AddItemToMarshGas(const std::string& id, int amount);
  std::string GetCurArchiveTitle() const;
  // Whether a building's entry in the home list starts with its attention mark.
  bool CheckRedPoint(std::string_view buildingId) const;

  // --- capacities --------------------------------------------------------------------------
  void InitBagSize();
  void InitBigBoxSize();
  void InitTrapSize();
  void InitCropSize();
  void InitAlcoSize();

  // --- inventory ---------------------------------------------------------------------------
  bool AddItem(const std::string& id, int count, bool isBag);
  void UseItem(const std::string& id, int count, ItemUseSource itemUseSource);
  bool CheckItem(std::string_view id, int count, bool bagOnly) const;
  int GetItemCount(std::string_view id, bool bagOnly) const;
  int GetBagEmptyCount() const;
  int GetBigBoxEmptyCount() const;
  void AddItemHandbook(const std::string& itemId);
  // A monster met in battle: recorded once, with the handbook button's mark.
  void AddMstHandbook(const std::string& mstId);
  std::vector<std::string> GetAllWeaponsIdInBag() const;
  int GetMaxDurable(std::string_view id) const;
  void DurableChange(const BrelkCountList& kvList, bool isNegative);
  void DurableChange(const std::string& sKey, int sValue, bool isNegative);
  // Uses `useAmount` of item `id` paid from `itemUseSource` (eat, drink, repair, read, equip).
  // The item use rules (core/item_use_rules.h) under the name the screens call.
  void HandleClickItem(const std::string& id, ItemUseSource itemUseSource, int useAmount);
  // Pays a mixed cost list: the player states named in it change, the items named in it wear
  // or are consumed.
  void PlayerStateUse(const BrelkCountList& kvList, bool isNegative);
  void PlayerStateUse(const std::string& sKey, int sValue, bool isNegative);

  // --- player states -----------------------------------------------------------------------
  // The state's value rounded up; 0 when absent.
  int GetPlayerStateAmount(std::string_view id) const;
  int GetMaxState(std::string_view id) const;
  void PlayerStateChange(const BrelkCountList& kvList, bool isNegative);
  void PlayerStateChange(std::string_view sKey, float sValue, bool isNegative);
  // Whether the character is dead; opens the game-over screen with the reason when it is.
  bool CheckDeath();
  void HandleDeath(const std::string& reason);
  std::string GetTempDesc() const;
  bool IsDeath() const { return isDeath; }

  // --- time --------------------------------------------------------------------------------
  // Spends `timeNeed` hours on an action: shows the waiting screen for a length derived from
  // the hours, advances the world, then runs `callBack` unless the character died.
  void UseTime(float timeNeed, std::function<void()> callBack = {}, std::string actionDesc = "");
  // Seconds the waiting screen shows for an action of `timeNeed` hours (below 1: not shown).
  static double GetShowTime(float timeNeed);
  void AddTime(float timeNeed);
  // Whether AddTime is under way: its state changes publish one event each, and the step closes
  // with one state event after all of them. A screen that redraws something costly on the state
  // event may wait for that last one.
  bool InTimeStep() const { return timeStepDepth_ > 0; }
  void HandleDayOver(int endingDay);
  // What the day change does at home, computed here once for the day change and the facility
  // screens: the water the well adds, (well level + 3) x ("manage" level + 1), and a trap's
  // chance to catch on one day, chance x (0.5 x "trapChance" research + 1).
  int WellDailyFill() const;
  float TrapDailyChance(const TrapData& trap) const;
  std::string GetSeason(int forDay);
  static std::string GetNextSeason(int number);
  int GetEnviromentTempp(int forDay) const;
  // The same for a given season (the one a day-over would leave), and with the temperature of
  // place `placeId` added: what the body temperature drifts towards during a step.
  int EnviromentTemppIn(int forDay, std::string_view season) const;
  int WeatherAt(int forDay, const std::string& placeId, std::string_view season) const;
  // The season of a day, without touching `seasonNumber` and `nextSeason`.
  const char* SeasonOfDay(int forDay) const;
  int GetMaxTimeCanUse() const;
  static float GetTimeInNight(float from, float to);
  static bool IsInNight(float time);
  // Daily regrowth of a place resource (with the current season's factor) and of a monster
  // population.
  float GetResCircle(float amount, float balancedAmount, float speed) const;
  static float GetMstCircle(float amount, float balancedAmount, float speed);

  // The steps of AddTime that tests and tools look at on their own.
  void SanityDrift();

  static int SeasonIndex(std::string_view season);

 private:
  class LiveStates;
  void PushEvent(std::string_view name);
  bool IsDebugMode() const { return mode == "DEBUG"; }
  // Walks the pieces of a count list text ("ps:2,hp:1") without building a list.
  template <class Fn>
  static void ForEachCountPiece(std::string_view text, Fn&& fn);
  void RegrowPlaces();
  void GrowMarshGasTank(int manage);
  void DrawTrapCatches();
  void DrawNewTrades(int endingDay);
  void CheckRobbery(int endingDay);

  std::vector<const ItemData*> equipScratch_;  // reused by every time step
  int timeStepDepth_ = 0;                      // AddTime calls under way
  // Counts the games brought up; an action's hours belong to the game it was started in.
  unsigned long gameSerial_ = 0;
};
