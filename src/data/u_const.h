/*
 * Holds the constants that game rules compute with or compare against; nothing here changes at run
 * time. Numbers and season colours are constexpr and usable in constant expressions. The words are
 * inline std::string objects, one instance each for the whole program, created during static
 * initialisation, so static initialisers in other files cannot count on them. Many of them repeat
 * words that table cells or other literals spell out for themselves, and string comparison is
 * exact, so a changed spelling has to be followed in those places too.
 */
#pragma once
// The game's fixed numbers and the vocabularies its rules compare ids with. Rules use these
// names rather than spelling the words again, so one typo cannot split a rule from its data.
#include <string>

#include "platform/scene/components.h"

class UConst {
 public:
  using S = const std::string;

  // --- game numbers -------------------------------------------------------------------------
  static constexpr int MAX_STATE = 100;
  static constexpr int SEASON_CIRCLE = 15;
  // The begin is larger than the end because the span crosses midnight. A test of the form begin
  // <= hour && hour < end holds for no hour; the two halves have to be joined with "or": 23 passes
  // the first, 1 the second.
  static constexpr int NIGHT_BEGIN = 22;
  static constexpr int NIGHT_END = 2;
  static constexpr int BAG_BASE_SIZE = 12;
  static constexpr int BIG_BOX_BASE_SIZE = 16;
  static constexpr int WAIT_MAKE_BASE_SIZE = 2;
  static constexpr int FULL_DESC_PER_HOUR = 1;
  static constexpr int MOIST_DESC_PER_HOUR = 1;
  // Three times the step of the other two. Taken from MAX_STATE, 33 steps leave 1 and the 34th
  // would go below zero, so a result has to be clamped.
  static constexpr int SAN_DESC_PER_HOUR = 3;
  static constexpr int Temp_Mul = 2;
  static constexpr float Delay_Mul = 0.5f;
  static constexpr float Delay_Min = 1;
  static constexpr float Trade_Mul = 0.75f;
  // 0.1f is not exactly a tenth: widened to double it is slightly more than 0.1, so an equality
  // test against the double literal 0.1 fails. The same holds for UPPER_CHANCE.
  static constexpr float Generation_Mul = 0.1f;
  static constexpr int Pobber_Day = 10;
  static constexpr float Stole = 0.3f;
  static constexpr int Stole_Max_Amount = 6;
  static constexpr float Stole_Chance = 0.05f;
  static constexpr int Toilet_MarshGasThingsCount = 5;
  // The three Trap_ values share one number range, so they must stay distinct.
  static constexpr int Trap_CompleteIndex0 = 0;
  static constexpr int Trap_CompleteIndex1 = 1;
  static constexpr int Trap_Unfinished = 2;
  // Numbering starts at 1, which leaves 0 free for an empty studiotype cell in MakeTable. That
  // column holds bare numbers, so renumbering here means changing the table as well.
  static constexpr int StudioType_Make = 1;
  static constexpr int StudioType_Magic = 2;
  static constexpr int StudioType_Alchemy = 3;
  static constexpr int StudioType_Science = 4;
  // Written like a count list cell: key, colon, integer, here 3 of the state "ps". The key is
  // spelled inside the literal and does not follow a change of PlayerStateType_Ps.
  static inline S Pick_Require = "ps:3";
  static constexpr int Pick_Time = 3;
  static constexpr int TrampMaxFood = 50;
  static constexpr int MAX_DISCOVER = 45;
  static constexpr float UPPER_CHANCE = 0.1f;
  static constexpr float Cooker_Time_Need = 0.5f;
  static constexpr float COOK_SPEED_MUL = 0.8f;
  static constexpr float MAKE_SPEED_MUL = 0.8f;
  static constexpr int Dungeon_Step_Time = 2;
  static constexpr int InitValue_WellWaterAmount = 10;
  // A new game owns only the build menu.
  static inline S InitValue_Building = "build:0";
  // The game manager's mode text in debug builds (the other one is "RELEASE").
  static inline S MODE_DEBUG = "DEBUG";
  static inline S MODE_RELEASE = "RELEASE";

  // --- dungeons ---------------------------------------------------------------------------------
  static constexpr int Dungeon_Layer_Sky = 50;
  static constexpr int Dungeon_Layer_Fire = 60;
  static constexpr int Dungeon_Layer_Water = 60;
  static constexpr int Dungeon_Layer_Deep = 40;
  static constexpr int Dungeon_Layer_Soul = 50;
  static constexpr int Dungeon_Layer_Dark = 99;
  // Keys with weights; the keys must match the DungeonAct_ words below. The weights add up to 13,
  // so in a draw proportional to them "empty" comes up 5 times in 13 and "trap" once. A changed
  // weight shifts the share of every other entry.
  static inline S DungeonRandomThing = "empty:5,home:1,seller:2,getkey:2,usekey:2,trap:1";
  static inline S DungeonTrapRandomThing = "gem:200,gold:200";
  static inline S DungeonAct_Empty = "empty";
  static inline S DungeonAct_Home = "home";
  static inline S DungeonAct_Seller = "seller";
  static inline S DungeonAct_GetKey = "getkey";
  static inline S DungeonAct_UseKey = "usekey";
  static inline S DungeonAct_Trap = "trap";
  // A word for the type column of Trade, in the same vocabulary as the TradeType_ words further
  // down. It is spelled differently from the place id on the next line, so the two cannot stand in
  // for each other.
  static inline S Dungeon_TradeType = "dungeon";
  // Same value as Place_Dunguen; change both together, along with the place id in the tables.
  static inline S PlaceId_Dungeon = "dunguen";

  // --- player states, temperature words, death reasons, seasons ----------------------------------
  static inline S PlayerStateType_Temp = "temp";
  // These state words are also listed in PlayerStateKeys, which decides what the table checks
  // accept as a state. A word changed only here would no longer match the keys in loaded cells.
  static inline S PlayerStateType_Hp = "hp";
  static inline S PlayerStateType_Full = "full";
  static inline S PlayerStateType_Moist = "moist";
  static inline S PlayerStateType_Ps = "ps";
  static inline S PlayerStateType_San = "san";

  // From hottest to coldest. The two extremes are in camel case, so "veryhot" would not match.
  static inline S TempData_VeryHot = "veryHot";
  static inline S TempData_Hot = "hot";
  static inline S TempData_Warm = "warm";
  static inline S TempData_Nice = "nice";
  static inline S TempData_Cool = "cool";
  static inline S TempData_Cold = "cold";
  static inline S TempData_VeryCold = "veryCold";

  // Reasons are words of their own, not state keys: none of them can be used to look up a player
  // state.
  static inline S DeathReason_Frozen = "frozen";
  static inline S DeathReason_Hunger = "hunger";
  static inline S DeathReason_Thirsty = "thirsty";
  static inline S DeathReason_Health = "health";

  // The season columns of Place and Trade and seasontrigger of Mission are "0" when empty, so an
  // empty cell equals none of these four words and a rule has to handle that case by itself.
  static inline S Season_Spring = "spring";
  static inline S Season_Summer = "summer";
  static inline S Season_Autumn = "autumn";
  static inline S Season_Winter = "winter";
  static constexpr platform::Color SeasonColor_Spring{0.45f, 0.67f, 0.41f, 1};
  static constexpr platform::Color SeasonColor_Summer{0.69f, 0.32f, 0.26f, 1};
  // The float literals matter: 235 / 255 in integers would be 0, while 235.0f / 255 is about 0.92.
  // Components run from 0 to 1, unlike the hex strings used for item types.
  static constexpr platform::Color SeasonColor_Autumn{1, 235.0f / 255, 4.0f / 255, 1};
  static constexpr platform::Color SeasonColor_Winter{0.8f, 0.8f, 0.5f, 1};

  // --- item types and their colours --------------------------------------------------------------
  static inline S ItemType_Weaapon = "weapon";
  static inline S ItemType_Equip = "equip";
  static inline S ItemType_Bullet = "bullet";
  // The value is "poizon", not the word in the constant's name; a type cell has to be spelled this
  // way to match.
  static inline S ItemType_Potion = "poizon";
  static inline S ItemType_Cooked = "cooked";
  static inline S ItemType_Food = "food";
  static inline S ItemType_Met = "met";
  static inline S ItemType_Special = "special";
  static inline S ItemType_Tool = "tool";
  static inline S ItemType_Art = "art";
  static inline S ItemType_Quest = "quest";
  static inline S ItemType_Unknown = "?";
  // One colour for each type above, in the same order, so a new type needs an entry in both
  // groups. Special and Quest share a value, so a type cannot be found back from its colour. The
  // "#RRGGBB" form fits the {0} of ColorStr.
  static inline S ItemTypeColor_Weaapon = "#DD6820";
  static inline S ItemTypeColor_Equip = "#7E3558";
  static inline S ItemTypeColor_Bullet = "#CBCB7D";
  static inline S ItemTypeColor_Potion = "#AB6DAB";
  static inline S ItemTypeColor_Cooked = "#A67575";
  static inline S ItemTypeColor_Food = "#9694D8";
  static inline S ItemTypeColor_Met = "#74AB6A";
  static inline S ItemTypeColor_Special = "#ADAD73";
  static inline S ItemTypeColor_Tool = "#222222";
  static inline S ItemTypeColor_Art = "#116666";
  static inline S ItemTypeColor_Quest = "#ADAD73";
  static inline S ItemTypeColor_Unknown = "#000000";

  // --- weapons and equipment ------------------------------------------------------------------
  static inline S WeaponType_Magic = "magic";
  // The weapon words equal Skill_Melee, Skill_Shoot and Skill_Magic, so the bare string does not
  // tell which vocabulary it came from.
  static inline S WeaponType_Melee = "melee";
  static inline S WeaponType_Shoot = "shoot";
  // equiptype in Item is "0" when empty, which matches none of these five.
  static inline S EquipType_Head = "head";
  static inline S EquipType_Neck = "neck";
  static inline S EquipType_Body = "body";
  static inline S EquipType_Hand = "hand";
  static inline S EquipType_Foot = "foot";

  // --- buildings and research -------------------------------------------------------------------
  static inline S BuildingType_Build = "build";
  // Building ids in camel case. "build" also stands inside InitValue_Building, which has to follow
  // if it changes.
  static inline S BuildingType_MakeTable = "makeTable";
  static inline S BuildingType_Trap = "trap";
  static inline S BuildingType_AlchemyTable = "alchemyTable";
  static inline S BuildingType_MagicTable = "magicTable";
  static inline S BuildingType_ScienceTable = "scienceTable";
  static inline S BuildingType_Alco = "alco";
  static inline S BuildingType_Cooker = "cooker";
  static inline S BuildingType_Well = "well";
  static inline S BuildingType_Farm = "farm";
  static inline S BuildingType_Toilet = "toilet";
  static inline S BuildingType_SleepPlace = "sleepPlace";
  static inline S BuildingType_BigBox = "bigBox";

  // The ScienceType_ words go with the type column of ScienceTable, which several rows may share,
  // while the ScienceId_ words name single rows by their unique key. Do not compare one group with
  // the other's column.
  static inline S ScienceType_BagSizeBonus = "bagSizeBonus";
  static inline S ScienceType_FarmSizeBonus = "farmSizeBonus";
  static inline S ScienceType_AlcoSizeBonus = "alcoSizeBonus";
  static inline S ScienceType_TrapSizeBonus = "trapSizeBonus";
  static inline S ScienceType_TrapChance = "trapChance";
  static inline S ScienceType_TrapGet = "trapGet";
  static inline S ScienceType_DurableUpdate = "durableUpdate";
  static inline S ScienceType_MagicDurableUpdate = "magicDurableUpdate";
  static inline S ScienceType_BeaconMax = "beaconMax";
  static inline S ScienceType_CollectDec = "collectDec";
  static inline S ScienceType_LockUpdate = "lockUpdate";
  static inline S ScienceType_SecurityBox = "securityBox";
  static inline S ScienceType_MakeSpeed = "makeSpeed";
  static inline S ScienceId_Beacon = "beacon";
  static inline S ScienceId_Beacon_2 = "beacon_2";
  static inline S ScienceId_heatedBed = "heatedBed";
  static inline S ScienceId_antiRogue = "antiRogue";

  // --- skills -----------------------------------------------------------------------------------
  static inline S Skill_Greedy = "greedy";
  static inline S Skill_Lucky = "lucky";
  static inline S Skill_Durable = "durable";
  static inline S Skill_Physique = "physique";
  static inline S Skill_Seller = "seller";
  static inline S Skill_Manage = "manage";
  static inline S Skill_Fighter = "fighter";
  static inline S Skill_Blood = "blood";
  static inline S Skill_Absorb = "absorb";
  static inline S Skill_Melee = "melee";
  static inline S Skill_Shoot = "shoot";
  static inline S Skill_Def = "def";
  static inline S Skill_Agile = "agile";
  static inline S Skill_Farm = "farm";
  static inline S Skill_Alco = "alco";
  static inline S Skill_Magic = "magic";

  // --- items
  // --------------------------------------------------------------------------------------
  static inline S ItemId_Wood = "wood";
  static inline S ItemId_Water = "water";
  static inline S ItemId_Fertilizer = "fertilizer";
  static inline S ItemId_Shit = "shit";
  static inline S ItemId_HumanMeat = "humanMeat";
  static inline S ItemId_FlyKnife = "flyKnife";
  // An ordinary word, not "0", so a test against ValueNull does not recognise it.
  static inline S ItemId_NoWeapon = "noWeapon";
  static inline S ItemId_Key = "dungeonKey";
  static inline S ItemId_DungeonRope = "dungeonRope";
  static inline S ItemId_Scroll = "scroll";
  static inline S ItemId_Traces = "traces";
  static inline S ItemId_SauronHeart2 = "sauronHeart2";
  static inline S SpecialWeaponID_KnifeStaff = "knifeStaff";
  static inline S SpecialWeaponID_DeadStaff = "deadStaff";
  // The numbering is its own: stone 2 is water, while the second Dungeon_Layer_ constant is Fire.
  // Do not carry an index from one group over to the other.
  static inline S Stone_1_ItemId = "stoneSky";
  static inline S Stone_2_ItemId = "stoneWater";
  static inline S Stone_3_ItemId = "stoneDeep";
  static inline S Stone_4_ItemId = "stoneSoul";
  static inline S Stone_5_ItemId = "stoneFire";

  // --- monster prefixes
  // ---------------------------------------------------------------------------
  static inline S PrefixId_Upper = "upper";
  static inline S PrefixId_Atk = "atk";
  static inline S PrefixId_Agile = "agile";
  static inline S PrefixId_Fat = "fat";
  static inline S PrefixId_Magic = "magic";
  static inline S PrefixId_Def = "def";

  // --- places and camps -----------------------------------------------------------------------
  static inline S Place_Home = "home";
  static inline S Place_Camp = "camp";
  static inline S Place_Town = "town";
  static inline S Place_Fire = "fire";
  static inline S Place_Ice = "ice";
  static inline S Place_Dunguen = "dunguen";
  // Digits kept as text, so compare them as strings. Camp_None equals ValueNull.
  static inline S Camp_None = "0";
  static inline S Camp_Fire = "1";
  static inline S Camp_Ice = "2";

  // --- missions and events named by the rules ----------------------------------------------------
  static inline S MissionId_Guide = "guide";
  // Number endings follow no single pattern ("developer2" but "thief_2"), so use the constants and
  // do not build an id by appending a number.
  static inline S MissionId_Trade = "trade";
  static inline S MissionId_Tramp = "tramp";
  static inline S MissionId_Developer2 = "developer2";
  static inline S MissionId_GraveEvent = "graveEvent";
  static inline S MissionId_Thief2 = "thief_2";
  static inline S MissionId_FireTownEvent = "fireTownEvent";
  static inline S MissionId_IceTownEvent = "iceTownEvent";
  static inline S MissionId_Pastor = "pastor";
  static inline S MissionId_Blacksmith = "blacksmith";
  static inline S MissionId_Stone = "stone";
  static inline S MissionId_StoneScroll3 = "stoneScroll3";
  static inline S MissionId_SealHeart5 = "sealHeart5";
  // The value differs from the constant's name: search the tables for "reincarnation".
  static inline S MissionId_Generation = "reincarnation";
  static inline S MissionId_SevenDayGift = "sevenDayGift";
  static inline S MissionId_Santa = "santa";
  static inline S MissionId_NewYear = "newYear";
  static inline S MissionId_ChinaNewYear1 = "chinaNewYear1";
  static inline S MissionId_ChinaNewYear30 = "chinaNewYear30";

  // --- monsters named by the rules ---------------------------------------------------------------
  static inline S MstId_RobberHead = "robberHead";
  static inline S MstId_Thief = "thief";

  // --- cooldowns and toilet actions
  // ----------------------------------------------------------------
  static inline S CoolDown_Shit = "shit";
  // The cooldown words equal the toilet action words below, pair by pair. Code that uses one as
  // the other works only while both stay the same.
  static inline S CoolDown_Shower = "shower";
  static inline S Toilet_Shit = "shit";
  static inline S Toilet_Shower = "shower";

  // --- events and detail kinds
  // --------------------------------------------------------------------
  static inline S Event_StateChange = "Event_StateChange";
  // The value repeats the constant's name with its prefix, which keeps event names apart from the
  // short words of the other groups.
  static inline S Event_TimeChange = "Event_TimeChange";
  static inline S Event_PlaceChange = "Event_PlaceChange";
  static inline S Event_BuildingAdd = "Event_BuildingAdd";
  static inline S Event_ShowDetial = "Event_ShowDetial";
  static inline S Event_UpdateBag = "Event_UpdateBag";
  static inline S DetialType_Item = "item";
  static inline S DetialType_PlayerState = "state";
  static inline S DetialType_Equip = "equip";
  static inline S DetialType_Tip = "tip";

  // --- sounds
  // -------------------------------------------------------------------------------------
  static inline S Sound_Pick = "pick";
  // Underscores are used unevenly ("pickall" but "all_in"), so a sound name typed by hand into a
  // table has to be copied exactly.
  static inline S Sound_PickAll = "pickall";
  static inline S Sound_AllIn = "all_in";
  static inline S Sound_Build = "build";
  static inline S Sound_Open = "open";
  static inline S Sound_Wear = "wear";
  static inline S Sound_Scroll = "scroll";
  static inline S Sound_Bell = "bell";
  static inline S Sound_Door = "door";
  static inline S Sound_DoorClosed = "door_closed";
  static inline S Sound_Eat = "eat";
  static inline S Sound_Drink = "drink";

  // --- trades
  // ---------------------------------------------------------------------------------------
  static inline S TradeType_Upgrade = "upgrade";
  static inline S TradeType_Ad = "ad";

  // --- texts
  // ----------------------------------------------------------------------------------------
  static inline S ColorStr = "<color={0}>{1}</color>";
  static inline S RedPoint = "<color=#FF0000>!</color>";
  // The colour is fixed and {0} is the text, while in ColorStr {0} is the colour and {1} the text.
  // Swapping the templates means changing the arguments too.
  static inline S Conform_Str = "<color=#12C31C>{0}</color>";
  static inline S NotConform_Str = "<color=#FF0000>{0}</color>";
  // Between the entries of a list on one line ("Wood 4 · Grass 10"); the page draws each entry
  // as a chip.
  static inline S ListSeparator = " \u00b7 ";
  static inline S DetialTip = "<color=#12C31C>Tips:</color>";
  // A bare colour, to be put into a tag: as {0} of ColorStr with "Guide" as {1} it gives
  // "<color=#9694D8>Guide</color>".
  static inline S MissionNameColor = "#9694D8";
  // The same "0" that the table declarations give as default to Word, Id and list columns, so an
  // empty cell there and a written "0" both equal it. Text and Shown columns default to an empty
  // string, which does not.
  static inline S ValueNull = "0";
};
