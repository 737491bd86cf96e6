"""Column declarations of the twenty game tables.

Each table lists its fields in declaration order as (name, kind). Kinds:
  str    free text (names, descriptions, dialogue; may hold the two characters backslash-n)
  id     an id, "0" for none
  ids    comma-separated ids, "0" for none
  count  count list "key:int,key:int", "0" for none
  weight weight list "key:number,...", "0" for none
  triple dungeon reward list "item:amount:chance,...", "0" for none
  int, float, bool
The generator writes exactly these columns, in this order, on every row; the checker reads them
back with the same declaration.
"""

ITEM = [
    ("id", "id"), ("name", "str"), ("type", "str"), ("effect", "count"), ("canuse", "bool"),
    ("upgrade", "id"), ("isdrink", "bool"), ("valueof", "int"), ("sound", "str"),
    ("durablerec", "str"), ("durableamount", "int"), ("desc", "str"), ("equiptype", "str"),
    ("magiccostdec", "float"), ("shootcostdec", "float"), ("hpto_magic", "float"),
    ("meleecostdec", "float"), ("pstodef", "float"), ("frozenarm", "float"), ("agileinc", "int"),
    ("battlechancemul", "float"), ("tempdownmul", "float"), ("tempupmul", "float"),
    ("tempbuff", "int"), ("shootmul", "float"), ("magicmul", "float"), ("meleemul", "float"),
    ("dmgmul", "float"), ("reitoatk", "float"), ("reitodef", "float"), ("weapontype", "str"),
    ("range", "int"), ("damage", "int"), ("durable", "int"), ("require", "count"),
    ("reitodmg", "int"), ("curse", "float"), ("science", "id"), ("durabledec", "bool"),
    ("fear", "float"), ("block", "float"), ("bullet", "id"), ("frozen", "float"),
    ("dmgto", "weight"), ("movefaster", "float"), ("collectspeed", "float"),
    ("rewardchancemul", "float"), ("runchancemul", "float"), ("rec", "count"),
    ("numberid", "int"),
]

ALCHEMY = [("id", "id"), ("timeneed", "float"), ("require", "count"), ("science", "id"),
           ("requireevent", "id"), ("amount", "int")]
MAGIC = [("id", "id"), ("timeneed", "float"), ("require", "count"), ("science", "id"),
         ("requireevent", "id")]
MAKE = [("id", "id"), ("timeneed", "float"), ("require", "count"), ("science", "id"),
        ("requireevent", "id"), ("studiotype", "int")]
SCIENCE = [("id", "id"), ("timeneed", "float"), ("require", "count"), ("building", "id"),
           ("science", "id"), ("requireevent", "id"), ("name", "str"), ("desc", "str"),
           ("type", "str")]
BUILDING = [("id", "id"), ("name", "str"), ("desc", "str"), ("require", "count"),
            ("timeneed", "float"), ("building", "id"), ("tip", "str")]
BUILDING_UPDATE = [("id", "id"), ("level", "int"), ("building", "id"), ("timeneed", "float"),
                   ("require", "count"), ("name", "str"), ("desc", "str")]
COOK = [("id", "int"), ("itemid", "id"), ("require", "ids"), ("requireevent", "id")]
CROP = [("id", "int"), ("desc", "str"), ("timemax", "int"), ("timeneed", "float"),
        ("require", "count"), ("itemget", "id"), ("itemamount", "int")]
ALCO = CROP
TRAP = [("id", "int"), ("desc", "str"), ("require", "count"), ("itemget", "count"),
        ("chance", "float"), ("science", "id")]
PLACE = [("id", "id"), ("name", "str"), ("things", "weight"), ("thingsdesc", "str"),
         ("mst", "count"), ("science", "id"), ("requireevent", "id"), ("timeneed", "float"),
         ("resource", "int"), ("pickrequire", "str"), ("pickdesc", "str"), ("huntname", "str"),
         ("huntdesc", "str"), ("season", "str"), ("temp", "int"), ("haveevent", "ids")]
PLACE_RESOURCE = [("id", "id"), ("place", "id"), ("name", "str"), ("things", "count"),
                  ("circle", "float"), ("timeneed", "float"), ("action", "str"),
                  ("require", "count"), ("initamount", "int"), ("requireevent", "id")]
MST = [("id", "id"), ("maxhp", "int"), ("hpmul", "int"), ("name", "str"), ("damage", "int"),
       ("range", "int"), ("reward", "count"), ("chanceget", "weight"), ("chasechance", "float")]
DUNGEON = [("id", "int"), ("dungeontype", "int"), ("level", "int"), ("mst", "weight"),
           ("reward", "triple")]
SKILL = [("id", "id"), ("istalent", "bool"), ("name", "str"), ("desc", "str"), ("buff", "float"),
         ("cost", "int"), ("costinc", "int"), ("one", "bool")]
TRADE = [("id", "id"), ("name", "str"), ("give", "id"), ("max", "int"), ("time", "int"),
         ("day", "int"), ("season", "str"), ("type", "str")]
PREFIX = [("id", "id"), ("name", "str"), ("buff", "float")]
TIPS = [("id", "int"), ("tip", "str")]
MISSION = [("id", "id"), ("name", "str"), ("desc", "str"), ("questtype", "int"), ("want", "count"),
           ("skill", "str"), ("get", "count"), ("chanceget", "weight"), ("learn", "str"),
           ("place", "ids"), ("d_1", "str"), ("d_2", "str"), ("requireevent", "id"),
           ("btn", "str"), ("givedesc", "str"), ("mst", "id"), ("forever", "bool"),
           ("buildingtrigger", "id"), ("url", "str"), ("seasontrigger", "str")]

TABLES = {
    "AlchemyTable": ALCHEMY, "MagicTable": MAGIC, "MakeTable": MAKE, "Building": BUILDING,
    "BuildingUpdate": BUILDING_UPDATE, "Item": ITEM, "Mission": MISSION, "Place": PLACE,
    "PlaceResource": PLACE_RESOURCE, "Mst": MST, "ScienceTable": SCIENCE, "Skill": SKILL,
    "Trade": TRADE, "Alco": ALCO, "Crop": CROP, "Trap": TRAP, "Cook": COOK, "Prefix": PREFIX,
    "Dungeon": DUNGEON, "Tips": TIPS,
}

assert len(ITEM) == 50, len(ITEM)
