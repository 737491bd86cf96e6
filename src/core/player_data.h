#pragma once
// Everything that is saved for one character. `GameManager` holds the record of the game being
// played and replaces it with a fresh one at every load, restart and generation change; the
// save sections fill it field by field. Lists keep insertion order, and so do the dictionaries
// (`OrderedDic`), because screens and saves walk them "in order".
#include <string>
#include <vector>

#include "core/ordered_dic.h"
#include "data/brelk_value.h"
#include "data/records.h"

// Current amounts of one open place: resources, monsters and things lying about.
struct PlayerPlaceData {
  std::string isNew;           // flag of the place contents (set by the place screens)
  BrelkWeightList resList;     // resource id -> amount
  BrelkWeightList mstList;     // monster id -> population
  BrelkWeightList thingsList;  // item id -> amount on the ground

  void Clear() {
    resList.clear();
    mstList.clear();
    thingsList.clear();
  }
  bool operator==(const PlayerPlaceData&) const = default;
};

struct MarshGasTank {
  // The tank never holds more than this many different item ids.
  static constexpr int kMaxThings = 5;

  BrelkCountList thingsList;  // item id -> days left to rot
  int fertilizerCount = 0;    // fertilizer produced so far
  bool operator==(const MarshGasTank&) const = default;
};

struct CookerData {
  // ("0", 0) marks an empty place.
  BrelkValue<std::string, int> material1KV{"0", 0};
  BrelkValue<std::string, int> material2KV{"0", 0};
  BrelkValue<std::string, int> finishKV{"0", 0};
  std::vector<std::string> learnedList;  // cooking recipes learnt
  bool operator==(const CookerData&) const = default;
};

struct RobberData {
  int lastData = 0;                        // day of the last robbery check that fired
  std::string robberMstId;                 // the robber's monster id
  OrderedDic<std::string, int> stoledDic;  // item id -> amount stolen and not yet taken back
  bool operator==(const RobberData&) const = default;
};

// Calendar date on which a seven-day gift was claimed.
struct BrelkDate {
  int day = 0;
  int month = 0;
  int year = 0;

  BrelkDate() = default;
  BrelkDate(int d, int m, int y) : day(d), month(m), year(y) {}
  bool operator==(const BrelkDate&) const = default;
};

class PlayerData {
 public:
  static constexpr const char* kNoWeapon = "noWeapon";

  int generation = 0;                                     // 1: 0 for the first life
  std::vector<int> dungeonDeepsetList;                    // 2: deepest layer per dungeon type
  std::string camp = "0";                                 // 3: "0" none, "1" fire, "2" ice
  int trampValue = 0;                                     // 4: value given to the tramp
  OrderedDic<std::string, int> buildingUpdateDic;         // 5: building id -> level
  std::vector<std::string> scienceList;                   // 6: researched science rows
  std::vector<std::string> eventList;                     // 7: events and flags that happened
  std::vector<std::string> placeList;                     // 8: places open for travel
  OrderedDic<std::string, PlayerPlaceData> placeDataDic;  // 9: contents per open place
  BrelkCountList bagItemCountList;                        // 10: bag, one entry per slot
  BrelkCountList bigBoxItemCountList;                     // 11: big box, one entry per slot
  OrderedDic<std::string, float> playerStateAmountDic;    // 12: the six player states
  OrderedDic<std::string, int> skillDic;                  // 13: skill id -> level
  OrderedDic<std::string, int> tradeDic;                  // 14: trade offer id -> hours left
  BrelkCountList trapDataList;              // 15: trap id -> state (2 waiting, 0/1 caught)
  BrelkCountList cropDataList;              // 16: crop id -> growth hours
  BrelkCountList alcoDataList;              // 17: alco id -> brewing hours
  OrderedDic<std::string, int> durableDic;  // 18: item id -> wear of the unit in use
  // 19: the equipped items' records, rebuilt from equipDic by GetEquipList. Records are shared
  // and read-only (DBManager owns them), so the cache holds pointers, not copies.
  std::vector<const ItemData*> equipList;
  OrderedDic<std::string, BrelkValue<std::string, int>> equipDic;  // 20: slot -> (item, count)
  OrderedDic<std::string, float> coolDownDic;                      // 21: cooldown id -> hours left
  int wellWaterAmount = 0;                                         // 22
  int toiletShitAmount = 0;                                        // 23
  MarshGasTank marshGasTank;                                       // 24
  CookerData cookerData;                                           // 25
  RobberData robberData;                                           // 26
  std::string weapon1 = kNoWeapon;                                 // 27
  std::string weapon2 = kNoWeapon;                                 // 28
  std::vector<bool> thiefBoolList;              // 29: the thief story's three flags
  std::vector<std::string> itemHandbookIdList;  // 30: item ids ever obtained
  std::vector<std::string> mstHandbookIdList;   // 31: monster ids ever met
  OrderedDic<int, BrelkDate> sevenDayGiftDic;   // 32: gift day -> date claimed

  // Clears `equipList` and refills it with the record of every equipped item id that has one,
  // in slot order. Ids without a record are skipped.
  const std::vector<const ItemData*>& GetEquipList();
};
