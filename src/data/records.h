/*
 * Default-initialised structs carry one row of game data from the table files to the code that
 * reads it. The loader calls one setter per column on a fresh record, passing the cell text or the
 * column's schema default, so the initialisers below matter mainly for records made some other
 * way. Links between tables stay as text ids, and list cells stay as unsplit text. The exception
 * is the dungeon data, which also has a parsed form at the end with its lists broken into entries.
 */
#pragma once
// One plain record type per game table. Fields are listed in the order the tables declare them;
// the column declarations in table_schema.cpp follow the same order. Records are filled once by
// the table loader and then only read: DBManager hands out const pointers that stay valid for
// the whole run.
#include <string>
#include <vector>

#include "data/brelk_value.h"

// Tab of the make table a recipe is listed under.
enum class StudioType { Tool = 0, Weapon = 1, Equip = 2, None = 3 };

// Records keep this as a plain int taken from the table, so changing a number here changes what
// existing rows mean.
enum class DungeonType { Sky = 0, Fire = 1, Water = 2, Deep = 3, Soul = 4, Dark = 5 };

// Mission rows store these numbers directly. The loader compares the stored int with OpenUrl (15)
// to decide whether a url is needed, so the values are part of the data format and must not be
// renumbered on their own.
enum class QuestType {
  Want2Cook = 0,
  Want2Place = 1,
  Want2Quest = 2,
  Want2Get = 3,
  Want2GetAndMst = 4,
  Want2Learn = 5,
  Special = 6,
  GetAndPlace = 7,
  Get = 8,
  Place = 9,
  Skill = 10,
  ThiefEvent = 11,
  Guide = 12,
  Dialog = 13,
  Developer = 14,
  OpenUrl = 15,
};

// One wide record serves all item types, and the type text decides which other fields must be set.
// The loader accepts eleven type words, and reports an "equip" row without a slot or a "weapon"
// row without a class.
struct ItemData {
  std::string id;
  std::string name;
  std::string type;
  std::string effect = "0";
  bool canuse = false;
  // A value other than "0" is accepted only when type is "special".
  std::string upgrade = "0";
  bool isdrink = false;
  int valueof = 0;
  std::string sound = "0";
  std::string durablerec = "0";
  int durableamount = 0;
  std::string desc;
  // One of "0", head, body, hand, foot or neck; "0" means no slot and is reported for type
  // "equip".
  std::string equiptype = "0";
  float magiccostdec = 0;
  float shootcostdec = 0;
  float hpto_magic = 0;
  float meleecostdec = 0;
  float pstodef = 0;
  float frozenarm = 0;
  int agileinc = 0;
  float battlechancemul = 0;
  float tempdownmul = 0;
  float tempupmul = 0;
  int tempbuff = 0;
  float shootmul = 0;
  float magicmul = 0;
  float meleemul = 0;
  float dmgmul = 0;
  float reitoatk = 0;
  float reitodef = 0;
  // One of "0", melee, shoot or magic; "0" is reported for type "weapon".
  std::string weapontype = "0";
  int range = 0;
  int damage = 0;
  int durable = 0;
  std::string require = "0";
  int reitodmg = 0;
  float curse = 0;
  std::string science = "0";
  bool durabledec = false;
  float fear = 0;
  float block = 0;
  std::string bullet = "0";
  float frozen = 0;
  std::string dmgto = "0";
  float movefaster = 0;
  float collectspeed = 0;
  float rewardchancemul = 0;
  float runchancemul = 0;
  std::string rec = "0";
  int numberid = 0;
};

struct AlchemyTableData {
  std::string id;
  float timeneed = 0;
  std::string require = "0";
  std::string science = "0";
  std::string requireevent = "0";
  int amount = 0;
};

struct MagicTableData {
  std::string id;
  float timeneed = 0;
  std::string require = "0";
  std::string science = "0";
  std::string requireevent = "0";
};

struct MakeTableData {
  std::string id;
  float timeneed = 0;
  std::string require = "0";
  std::string science = "0";
  std::string requireevent = "0";
  int studiotype = 0;  // StudioType
};

struct ScienceTableData {
  std::string id;
  float timeneed = 0;
  std::string require = "0";
  std::string building = "0";
  std::string science = "0";
  std::string requireevent = "0";
  std::string name;
  std::string desc;
  std::string type;
};

struct BuildingData {
  std::string id;
  std::string name;
  std::string desc;
  std::string require = "0";
  float timeneed = 0;
  std::string building = "0";
  std::string tip;
};

// The key is id alone. Two rows may share a building and differ in level, as long as their ids
// differ.
struct BuildingUpdateData {
  std::string id;
  int level = 0;
  std::string building;
  float timeneed = 0;
  std::string require = "0";
  std::string name;
  std::string desc;
};

struct CookData {
  int id = 0;
  std::string itemid;
  // Both ingredients must be present: "a,b" passes, while "a" and "a,b," are reported.
  std::string require;  // the two ingredient item ids, comma-separated
  std::string requireevent = "0";
};

struct CropData {
  int id = 0;
  std::string desc;
  int timemax = 0;
  float timeneed = 0;
  std::string require = "0";
  std::string itemget;
  int itemamount = 0;
};

// The fields match CropData, but the type must stay separate because the loader picks the schema
// and the row vector by record type.
struct AlcoData {
  int id = 0;
  std::string desc;
  int timemax = 0;
  float timeneed = 0;
  std::string require = "0";
  std::string itemget;
  int itemamount = 0;
};

struct TrapData {
  int id = 0;
  std::string desc;
  std::string require = "0";
  // The default "0" holds no item:number piece, and the loader wants one or two of them, so a row
  // that leaves this unset is reported.
  std::string itemget = "0";
  float chance = 0;
  std::string science = "0";
};

struct PlaceData {
  std::string id;
  std::string name;
  std::string things = "0";
  std::string thingsdesc;
  std::string mst = "0";
  std::string science = "0";
  std::string requireevent = "0";
  float timeneed = 0;
  int resource = 0;
  std::string pickrequire;
  std::string pickdesc;
  std::string huntname;
  std::string huntdesc;
  std::string season = "0";
  int temp = 0;
  std::string haveevent = "0";
};

struct PlaceResourceData {
  std::string id;
  std::string place;
  std::string name;
  std::string things = "0";
  float circle = 0;
  float timeneed = 0;
  std::string action;
  std::string require = "0";
  int initamount = 0;
  std::string requireevent = "0";
};

struct MstData {
  std::string id;
  int maxhp = 0;
  int hpmul = 0;
  std::string name;
  int damage = 0;
  int range = 0;
  std::string reward = "0";
  // Pairs of key:number, where a number above 1 is reported as an impossible chance.
  std::string chanceget = "0";
  float chasechance = 0;
};

struct DungeonData {
  int id = 0;
  int dungeontype = 0;  // DungeonType
  int level = 0;
  std::string mst = "0";
  std::string reward = "0";  // item:amount:chance triples
};

struct SkillData {
  std::string id;
  bool istalent = false;
  std::string name;
  std::string desc;
  float buff = 0;
  int cost = 0;
  int costinc = 0;
  bool one = false;
};

struct TradeData {
  std::string id;
  std::string name;
  std::string give;
  int max = 0;
  int time = 0;
  int day = 0;
  std::string season = "0";
  // One of "0", "ad", "upgrade" or "dungeon".
  std::string type = "0";
};

struct PrefixData {
  std::string id;
  std::string name;
  float buff = 0;
};

struct TipsData {
  int id = 0;
  std::string tip;
};

struct MissionData {
  std::string id;
  std::string name;
  std::string desc;
  int questtype = 0;  // QuestType
  std::string want = "0";
  std::string skill = "0";
  std::string get = "0";
  std::string chanceget = "0";
  std::string learn;
  std::string place = "0";
  std::string d_1;
  std::string d_2;
  std::string requireevent = "0";
  std::string btn;
  std::string givedesc;
  std::string mst = "0";
  bool forever = false;
  std::string buildingtrigger = "0";
  // Must not be empty when questtype is OpenUrl; the loader does not check it for other quest
  // types.
  std::string url;
  std::string seasontrigger = "0";
};

// One reward entry of a dungeon layer: `amount` draws, each kept with probability `chance`.
struct ParseDungeonThingsData {
  std::string itemId;
  int amount = 0;
  // Lies between 0 and 1. An amount of 4 with a chance of 0.5 yields 2 items on average and 4 at
  // most.
  float chance = 0;
};

// A Dungeon row as the game uses it, built once when the tables load.
struct ParseDungeonData {
  int id = 0;
  int level = 0;
  int dungeonType = 0;  // DungeonType
  std::string mst;
  BrelkWeightList mstList;  // monster id -> weight, in text order
  std::vector<ParseDungeonThingsData> thingsList;
};
