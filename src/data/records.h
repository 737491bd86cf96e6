/*
 * Holds the row types that lookups return and that the rule and text helpers read. Rows refer to
 * each other by id text, so an item is joined to its recipe by looking up the same id in the
 * recipe tables. Many list and reference columns default to "0", which the value-list parser reads
 * as no entries, just like empty text. Enum columns are stored as plain ints, so code that reads
 * them needs an answer for numbers outside the enum. The two parsed dungeon types at the end hold
 * a row's lists in split form.
 */
#pragma once
// One plain record type per game table. Fields are listed in the order the tables declare them;
// the column declarations in table_schema.cpp follow the same order. Records are filled once by
// the table loader and then only read: DBManager hands out const pointers that stay valid for
// the whole run.
#include <string>
#include <vector>

#include "data/brelk_value.h"
#include "data/table_text.h"

// Tab of the make table a recipe is listed under.
enum class StudioType { Tool = 0, Weapon = 1, Equip = 2, None = 3 };

// Rows store these numbers, and GetDungeonName repeats them as literal cases, so renumbering means
// changing the data and that switch together.
enum class DungeonType { Sky = 0, Fire = 1, Water = 2, Deep = 3, Soul = 4, Dark = 5 };

// MissionData keeps the number in questtype, so inserting a value in the middle would change the
// meaning of existing rows.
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

struct ItemData {
  TableText id;
  TableText name;
  // Must match a UConst item type exactly to get its own colour; GetItemTypeName also uses this
  // text directly as the localization key.
  TableText type;
  // A list of state and amount pairs. When valueof is not positive, GetValue derives the worth
  // from this list before looking at any recipe.
  TableText effect = "0";
  bool canuse = false;
  TableText upgrade = "0";
  bool isdrink = false;
  // Only a positive number fixes the worth; 0 or less hands the decision to the effect and then
  // the recipe.
  int valueof = 0;
  TableText sound = "0";
  TableText durablerec = "0";
  int durableamount = 0;
  TableText desc;
  // Compared whole with the UConst equip types; text that matches none of them has an empty
  // display name.
  TableText equiptype = "0";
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
  TableText weapontype = "0";
  int range = 0;
  int damage = 0;
  int durable = 0;
  // GetValue does not read this column: its material costs come from the require column of the
  // magic, alchemy and make tables.
  TableText require = "0";
  int reitodmg = 0;
  float curse = 0;
  TableText science = "0";
  bool durabledec = false;
  float fear = 0;
  float block = 0;
  TableText bullet = "0";
  float frozen = 0;
  TableText dmgto = "0";
  float movefaster = 0;
  float collectspeed = 0;
  float rewardchancemul = 0;
  float runchancemul = 0;
  TableText rec = "0";
  int numberid = 0;
};

// The id is that of the item produced, and require lists material ids with counts. GetValue uses
// this row only if the magic table has none for the item.
struct AlchemyTableData {
  TableText id;
  float timeneed = 0;
  TableText require = "0";
  TableText science = "0";
  TableText requireevent = "0";
  int amount = 0;
};

// Consulted first among the recipe tables, so its require list sets the worth of an item that also
// has an alchemy or make row.
struct MagicTableData {
  TableText id;
  float timeneed = 0;
  TableText require = "0";
  TableText science = "0";
  TableText requireevent = "0";
};

// The last recipe table GetValue tries; an item found in none of them, with no fixed worth and no
// effect, is worth 0.
struct MakeTableData {
  TableText id;
  float timeneed = 0;
  TableText require = "0";
  TableText science = "0";
  TableText requireevent = "0";
  int studiotype = 0;  // StudioType
};

struct ScienceTableData {
  TableText id;
  float timeneed = 0;
  TableText require = "0";
  TableText building = "0";
  TableText science = "0";
  TableText requireevent = "0";
  TableText name;
  TableText desc;
  TableText type;
};

struct BuildingData {
  TableText id;
  TableText name;
  TableText desc;
  TableText require = "0";
  float timeneed = 0;
  TableText building = "0";
  TableText tip;
};

struct BuildingUpdateData {
  TableText id;
  int level = 0;
  TableText building;
  float timeneed = 0;
  TableText require = "0";
  TableText name;
  TableText desc;
};

struct CookData {
  // Key into the split ingredient lists of CookDataDic; the dish itself is identified by itemid.
  int id = 0;
  TableText itemid;
  TableText require;  // the two ingredient item ids, comma-separated
  // Compared as a whole with one mission id, so a comma-separated list here would match no
  // mission.
  TableText requireevent = "0";
};

struct CropData {
  int id = 0;
  TableText desc;
  int timemax = 0;
  float timeneed = 0;
  TableText require = "0";
  TableText itemget;
  int itemamount = 0;
};

struct AlcoData {
  int id = 0;
  TableText desc;
  int timemax = 0;
  float timeneed = 0;
  TableText require = "0";
  TableText itemget;
  int itemamount = 0;
};

struct TrapData {
  int id = 0;
  TableText desc;
  TableText require = "0";
  TableText itemget = "0";
  float chance = 0;
  TableText science = "0";
};

struct PlaceData {
  TableText id;
  TableText name;
  TableText things = "0";
  TableText thingsdesc;
  TableText mst = "0";
  TableText science = "0";
  TableText requireevent = "0";
  float timeneed = 0;
  int resource = 0;
  TableText pickrequire;
  TableText pickdesc;
  TableText huntname;
  TableText huntdesc;
  TableText season = "0";
  int temp = 0;
  TableText haveevent = "0";
};

struct PlaceResourceData {
  TableText id;
  TableText place;
  TableText name;
  TableText things = "0";
  float circle = 0;
  float timeneed = 0;
  TableText action;
  TableText require = "0";
  int initamount = 0;
  TableText requireevent = "0";
};

struct MstData {
  TableText id;
  int maxhp = 0;
  int hpmul = 0;
  // Shown as it stands in the amount texts, without going through a localization key.
  TableText name;
  int damage = 0;
  int range = 0;
  TableText reward = "0";
  TableText chanceget = "0";
  float chasechance = 0;
};

// The row as text. ParseDungeonData is the split counterpart, needed because a reward has two
// numbers per item and does not fit the key and number lists.
struct DungeonData {
  int id = 0;
  int dungeontype = 0;  // DungeonType
  int level = 0;
  TableText mst = "0";
  TableText reward = "0";  // item:amount:chance triples
};

struct SkillData {
  TableText id;
  bool istalent = false;
  TableText name;
  TableText desc;
  float buff = 0;
  int cost = 0;
  int costinc = 0;
  bool one = false;
};

struct TradeData {
  TableText id;
  TableText name;
  TableText give;
  int max = 0;
  int time = 0;
  int day = 0;
  TableText season = "0";
  TableText type = "0";
};

struct PrefixData {
  TableText id;
  TableText name;
  float buff = 0;
};

struct TipsData {
  int id = 0;
  TableText tip;
};

struct MissionData {
  // The id that CookData rows name in requireevent to tie a recipe to this mission.
  TableText id;
  TableText name;
  TableText desc;
  int questtype = 0;  // QuestType
  TableText want = "0";
  TableText skill = "0";
  TableText get = "0";
  TableText chanceget = "0";
  TableText learn;
  TableText place = "0";
  TableText d_1;
  TableText d_2;
  TableText requireevent = "0";
  TableText btn;
  TableText givedesc;
  TableText mst = "0";
  bool forever = false;
  TableText buildingtrigger = "0";
  TableText url;
  TableText seasontrigger = "0";
};

// One reward entry of a dungeon layer: `amount` draws, each kept with probability `chance`.
struct ParseDungeonThingsData {
  std::string itemId;
  int amount = 0;
  float chance = 0;
};

// A Dungeon row as the game uses it, built once when the tables load.
struct ParseDungeonData {
  int id = 0;
  int level = 0;
  int dungeonType = 0;  // DungeonType
  std::string mst;
  // The list type GetRandomThing accepts. That draw walks entries in order, so the order decides
  // which monster a given random value selects, though not how likely each one is.
  BrelkWeightList mstList;  // monster id -> weight, in text order
  std::vector<ParseDungeonThingsData> thingsList;
};
