#!/usr/bin/env python3
"""Checks the shipped game tables (assets/tables/*.tsv) the way the game reads them.

Reports every problem with table, row and column: header and field count, duplicate ids,
unparsable values and lists, broken references, ids the rules name but the tables lack,
missing dungeon bands, trade seasons, value cycles and worthless trade goods.
Exit status 1 when anything is wrong. Only Python's standard library is used.

Usage: python3 tools/content/check_tables.py [DIR]
"""

import math
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from schema import TABLES  # noqa: E402

STATES = {"temp", "full", "moist", "hp", "ps", "san"}
SEASONS = {"spring", "summer", "autumn", "winter"}
ITEM_TYPES = {"food", "cooked", "met", "poizon", "tool", "weapon", "bullet", "equip", "special",
              "quest", "art"}
SLOTS = {"head", "body", "hand", "foot", "neck"}
WEAPON_TYPES = {"melee", "shoot", "magic"}
TRADE_TYPES = {"0", "ad", "upgrade", "dungeon"}
SCIENCE_TYPES = {"bagSizeBonus", "farmSizeBonus", "alcoSizeBonus", "trapSizeBonus", "trapChance",
                 "trapGet", "durableUpdate", "magicDurableUpdate", "beaconMax", "collectDec",
                 "lockUpdate", "securityBox", "makeSpeed", "unlock"}
FLOORS = {0: 50, 1: 60, 2: 60, 3: 40, 4: 50, 5: 99}
ID_RE = re.compile(r"^[A-Za-z][A-Za-z0-9_]*$")

REQUIRED = {
    "Item": "axe water bread wood iron part gem gold wheat shit fertilizer scroll dungeonKey "
            "dungeonRope traces ninjaJacket sauronHeart2 humanMeat flyKnife noWeapon knifeStaff "
            "deadStaff energyBall durableBall stoneSky stoneWater stoneDeep stoneSoul stoneFire "
            "smallSanPotion bighpPotion fireBumb healPotion psPotion iceBumb fruitAlco warmAlco "
            "iceAlco bakeWing juice flowerTea mithril dragonScale dragonBone darkGold darkDust "
            "fearlessArm fearlessHat evilSpear",
    "Place": "home camp town fire ice dunguen",
    "Mission": "guide trade tramp developer2 graveEvent thief_2 fireTownEvent iceTownEvent "
               "pastor blacksmith stone stoneScroll3 sealHeart5 reincarnation sevenDayGift "
               "santa newYear chinaNewYear1 chinaNewYear30",
    "Mst": "robberHead thief",
    "Prefix": "upper atk agile fat magic def",
    "Skill": "manage physique durable greedy seller lucky farm alco melee shoot magic fighter "
             "def agile blood absorb",
    "Building": "build sleepPlace bigBox makeTable alchemyTable magicTable scienceTable trap "
                "farm alco cooker well toilet",
    "ScienceTable": "beacon beacon_2 heatedBed antiRogue",
    "Trade": "wood iron part wood_ads water_ads wheat_ads",
}
REQUIRED_SCIENCE_TYPES = ("bagSizeBonus farmSizeBonus alcoSizeBonus trapSizeBonus trapChance "
                          "trapGet durableUpdate magicDurableUpdate beaconMax collectDec "
                          "lockUpdate securityBox makeSpeed").split()
UPGRADE_LEVELS = {"sleepPlace": 4, "bigBox": 2, "cooker": 2, "well": 2, "toilet": 2}
SIZES = {"Item": 150, "PlaceResource": 40, "Cook": 25, "Crop": 8, "Alco": 6, "Trap": 6,
         "Trade": 25, "Mission": 50, "Tips": 40, "ScienceTable": 30}


class Checker:
    def __init__(self, folder):
        self.folder = folder
        self.errors = []
        self.data = {}

    def err(self, where, text):
        self.errors.append(f"{where}: {text}")

    # --- reading ------------------------------------------------------------------------------
    def load(self):
        for name, fields in TABLES.items():
            path = os.path.join(self.folder, name + ".tsv")
            if not os.path.exists(path):
                self.err(name, "file missing")
                self.data[name] = []
                continue
            with open(path, encoding="utf-8", newline="") as fh:
                text = fh.read()
            if "\r" in text:
                self.err(name, "carriage return in file")
            lines = text.split("\n")
            if lines and lines[-1] == "":
                lines.pop()
            header = lines[0].split("\t") if lines else []
            want = [f for f, _ in fields]
            if header != want:
                self.err(f"{name}:1", f"header {header} is not {want}")
            rows = []
            for n, line in enumerate(lines[1:], start=2):
                cells = line.split("\t")
                if len(cells) != len(want):
                    self.err(f"{name}:{n}", f"{len(cells)} fields, header has {len(want)}")
                    continue
                row = {}
                for (field, kind), cell in zip(fields, cells):
                    row[field] = self.parse(f"{name}:{n}:{field}", kind, cell)
                row["_line"] = n
                rows.append(row)
            self.data[name] = rows

    def parse(self, where, kind, cell):
        if cell == "":
            self.err(where, "empty field (use 0 for none)")
        if kind == "int":
            if not re.fullmatch(r"-?\d+", cell):
                self.err(where, f"not an integer: {cell!r}")
                return 0
            return int(cell)
        if kind == "float":
            try:
                return float(cell)
            except ValueError:
                self.err(where, f"not a number: {cell!r}")
                return 0.0
        if kind == "bool":
            if cell not in ("true", "false"):
                self.err(where, f"not true/false: {cell!r}")
            return cell == "true"
        if kind in ("count", "weight"):
            return self.pairs(where, cell, kind == "count")
        if kind == "triple":
            out = []
            if cell == "0":
                return out
            for piece in cell.split(","):
                parts = piece.split(":")
                if len(parts) != 3:
                    self.err(where, f"reward piece {piece!r} is not item:amount:chance")
                    continue
                try:
                    out.append((parts[0].strip(), int(parts[1]), float(parts[2])))
                except ValueError:
                    self.err(where, f"reward piece {piece!r} does not parse")
            return out
        if kind == "ids":
            return [] if cell == "0" else cell.split(",")
        return cell

    def pairs(self, where, cell, integer):
        out = []
        if cell == "0":
            return out
        for piece in cell.split(","):
            if ":" not in piece:
                self.err(where, f"list piece {piece!r} has no colon (use 0 for an empty list)")
                continue
            key, num = piece.split(":", 1)
            key, num = key.strip(), num.strip()
            try:
                value = int(num) if integer else float(num)
            except ValueError:
                self.err(where, f"list piece {piece!r}: bad number")
                continue
            out.append((key, value))
        return out

    # --- checks -------------------------------------------------------------------------------
    def ids(self, table):
        return {r["id"] for r in self.data[table]}

    def check(self):
        d = self.data
        for name, rows in d.items():
            seen = set()
            for r in rows:
                key = r["id"]
                if key in seen:
                    self.err(f"{name}:{r['_line']}", f"duplicate id {key}")
                seen.add(key)
                if isinstance(key, str) and not ID_RE.match(key):
                    self.err(f"{name}:{r['_line']}", f"id {key!r} is not a plain id")
        for table, names in REQUIRED.items():
            have = self.ids(table)
            for i in names.split():
                if i not in have:
                    self.err(table, f"required id {i} missing")

        items, msts, places = self.ids("Item"), self.ids("Mst"), self.ids("Place")
        sciences, missions, buildings = (self.ids("ScienceTable"), self.ids("Mission"),
                                         self.ids("Building"))
        skills = self.ids("Skill")

        def ref(where, value, pool, what, allow_zero=True):
            if value == "0" and allow_zero:
                return
            if value not in pool:
                self.err(where, f"unknown {what} {value!r}")

        def items_in(where, pairs, states=False, only_states=False):
            for key, num in pairs:
                ok = (key in STATES) if only_states else (key in items or
                                                          (states and key in STATES))
                if not ok:
                    self.err(where, f"unknown {'state' if only_states else 'item'} {key!r}")
                if isinstance(num, (int, float)) and num <= 0 and not only_states:
                    self.err(where, f"{key} has a non-positive amount {num}")

        for r in d["Item"]:
            w = f"Item:{r['_line']}"
            if r["type"] not in ITEM_TYPES:
                self.err(w, f"unknown type {r['type']}")
            items_in(w + ":effect", r["effect"], only_states=True)
            items_in(w + ":rec", r["rec"], only_states=True)
            items_in(w + ":dmgto", r["dmgto"], only_states=True)
            items_in(w + ":require", r["require"], states=True)
            ref(w + ":upgrade", r["upgrade"], skills, "skill")
            ref(w + ":bullet", r["bullet"], items, "item")
            ref(w + ":science", r["science"], sciences, "science")
            if r["type"] == "equip" and r["equiptype"] not in SLOTS:
                self.err(w, f"equipment slot {r['equiptype']!r}")
            if r["type"] == "weapon" and r["weapontype"] not in WEAPON_TYPES:
                self.err(w, f"weapon type {r['weapontype']!r}")
            if r["type"] in ("food", "cooked", "poizon") and not r["effect"]:
                self.err(w, "food without an effect")
            if r["type"] == "special" and r["upgrade"] == "0":
                self.err(w, "special item raises no skill")
            if r["id"] in ("energyBall", "durableBall") and r["durablerec"] == "0":
                self.err(w, "repair item without durablerec")
            usable = r["type"] in ("food", "cooked", "poizon", "special") or r["id"] in (
                "scroll", "energyBall", "durableBall")
            if usable and not (r["canuse"] or r["isdrink"]):
                self.err(w, "no use button: set canuse")
        for table in ("MakeTable", "MagicTable", "AlchemyTable"):
            for r in d[table]:
                w = f"{table}:{r['_line']}"
                ref(w + ":id", r["id"], items, "item", allow_zero=False)
                items_in(w + ":require", r["require"])
                ref(w + ":science", r["science"], sciences, "science")
                ref(w + ":requireevent", r["requireevent"], missions, "mission")
                if table == "MakeTable" and r["studiotype"] not in (0, 1, 2):
                    self.err(w, f"studiotype {r['studiotype']}")
        for r in d["ScienceTable"]:
            w = f"ScienceTable:{r['_line']}"
            items_in(w + ":require", r["require"])
            ref(w + ":building", r["building"], buildings, "building")
            ref(w + ":science", r["science"], sciences, "science")
            ref(w + ":requireevent", r["requireevent"], missions, "mission")
            if r["type"] not in SCIENCE_TYPES:
                self.err(w, f"research type {r['type']!r}")
        types = {r["type"] for r in d["ScienceTable"]}
        for t in REQUIRED_SCIENCE_TYPES:
            if t not in types:
                self.err("ScienceTable", f"no research row of type {t}")
        for r in d["Building"]:
            w = f"Building:{r['_line']}"
            items_in(w + ":require", r["require"])
            ref(w + ":building", r["building"], buildings, "building")
        for r in d["BuildingUpdate"]:
            w = f"BuildingUpdate:{r['_line']}"
            items_in(w + ":require", r["require"])
            ref(w + ":building", r["building"], buildings, "building", allow_zero=False)
        for b, top in UPGRADE_LEVELS.items():
            levels = sorted(r["level"] for r in d["BuildingUpdate"] if r["building"] == b)
            if levels[:top] != list(range(1, top + 1)) or levels != list(range(1, len(levels) + 1)):
                self.err("BuildingUpdate", f"{b} levels {levels}, want 1..{top} at least")
        cook_pairs = set()
        for r in d["Cook"]:
            w = f"Cook:{r['_line']}"
            ref(w + ":itemid", r["itemid"], items, "item", allow_zero=False)
            if len(r["require"]) != 2 or r["require"][0] == r["require"][1]:
                self.err(w, "a recipe needs two different ingredients")
            for i in r["require"]:
                ref(w + ":require", i, items, "item", allow_zero=False)
            pair = frozenset(r["require"])
            if pair in cook_pairs:
                self.err(w, f"ingredients {sorted(pair)} already used by an earlier recipe")
            cook_pairs.add(pair)
            ref(w + ":requireevent", r["requireevent"], missions, "mission")
        for table in ("Crop", "Alco"):
            for r in d[table]:
                w = f"{table}:{r['_line']}"
                items_in(w + ":require", r["require"])
                ref(w + ":itemget", r["itemget"], items, "item", allow_zero=False)
                if r["timemax"] <= 0 or r["itemamount"] <= 0:
                    self.err(w, "timemax and itemamount must be positive")
        guards = 0
        for r in d["Trap"]:
            w = f"Trap:{r['_line']}"
            items_in(w + ":require", r["require"])
            items_in(w + ":itemget", r["itemget"])
            if len(r["itemget"]) not in (1, 2):
                self.err(w, "a trap catches one or two things")
            ref(w + ":science", r["science"], sciences, "science")
            guards += r["science"] != "0"
            if not 0 < r["chance"] <= 1:
                self.err(w, f"chance {r['chance']}")
        if guards < 2:
            self.err("Trap", f"{guards} guard traps, want 2")
        for r in d["Place"]:
            w = f"Place:{r['_line']}"
            items_in(w + ":things", r["things"])
            for m, _ in r["mst"]:
                ref(w + ":mst", m, msts, "monster", allow_zero=False)
            ref(w + ":science", r["science"], sciences, "science")
            ref(w + ":requireevent", r["requireevent"], missions, "mission")
            for e in r["haveevent"]:
                ref(w + ":haveevent", e, missions, "mission", allow_zero=False)
            if r["season"] != "0" and r["season"] not in SEASONS:
                self.err(w, f"season {r['season']!r}")
        for r in d["PlaceResource"]:
            w = f"PlaceResource:{r['_line']}"
            ref(w + ":place", r["place"], places, "place", allow_zero=False)
            items_in(w + ":things", r["things"])
            items_in(w + ":require", r["require"], states=True)
            ref(w + ":requireevent", r["requireevent"], missions, "mission")
            if r["initamount"] <= 0:
                self.err(w, "initamount must be positive")
            for key, n in r["require"]:
                if key in items and n != 1 and self.item(key)["durable"] > 0:
                    self.err(w, f"tool {key} asked {n} times: the bag would need {n} of them")
        for r in d["Mst"]:
            w = f"Mst:{r['_line']}"
            items_in(w + ":reward", r["reward"])
            items_in(w + ":chanceget", r["chanceget"])
            if r["maxhp"] <= 0:
                self.err(w, "maxhp must be positive")
        for r in d["Dungeon"]:
            w = f"Dungeon:{r['_line']}"
            for m, _ in r["mst"]:
                ref(w + ":mst", m, msts, "monster", allow_zero=False)
            for i, _, _ in r["reward"]:
                ref(w + ":reward", i, items, "item", allow_zero=False)
            if not r["mst"]:
                self.err(w, "a layer needs monsters")
        for t, floors in FLOORS.items():
            bands = {r["level"] for r in d["Dungeon"] if r["dungeontype"] == t}
            for b in range(0, math.ceil(floors / 10) + 1):
                if b not in bands:
                    self.err("Dungeon", f"type {t} has no row for band {b}")
        for r in d["Skill"]:
            if r["buff"] < 0:
                self.err(f"Skill:{r['_line']}", "negative buff")
        for r in d["Trade"]:
            w = f"Trade:{r['_line']}"
            ref(w + ":give", r["give"], items, "item", allow_zero=False)
            if r["season"] != "0" and r["season"] not in SEASONS:
                self.err(w, f"season {r['season']!r}")
            if r["type"] not in TRADE_TYPES:
                self.err(w, f"type {r['type']!r}")
            if r["max"] <= 0:
                self.err(w, "max must be positive")
        for s in SEASONS:
            if not any(r["type"] == "0" and r["season"] in ("0", s) for r in d["Trade"]):
                self.err("Trade", f"no ordinary offer can arrive in {s}")
        if not any(r["type"] == "dungeon" for r in d["Trade"]):
            self.err("Trade", "no dungeon sellers")
        for r in d["Mission"]:
            w = f"Mission:{r['_line']}"
            for f in ("want", "get", "chanceget"):
                items_in(w + ":" + f, r[f])
            for p in r["place"]:
                ref(w + ":place", p, places, "place", allow_zero=False)
            ref(w + ":requireevent", r["requireevent"], missions, "mission")
            ref(w + ":mst", r["mst"], msts, "monster")
            ref(w + ":buildingtrigger", r["buildingtrigger"], buildings, "building")
            if not 0 <= r["questtype"] <= 15:
                self.err(w, f"questtype {r['questtype']}")
            if r["questtype"] in (1, 7, 9) and not r["place"]:
                self.err(w, "a place quest opens no place")
            if r["questtype"] in (0, 1, 2, 3, 4, 5) and not r["want"]:
                self.err(w, "a hand-in quest wants nothing")
            if r["questtype"] in (3, 4, 7, 8) and not r["get"]:
                self.err(w, "a reward quest gives nothing")
            if r["questtype"] in (7, 9) and r["forever"]:
                self.err(w, "a map quest cannot be forever (it would open its places on every view)")
        if not any(r["mst"] != "0" for r in d["Mission"] if r["id"] == "graveEvent"):
            self.err("Mission", "graveEvent names no monster")
        for name, least in SIZES.items():
            if len(d[name]) < least:
                self.err(name, f"{len(d[name])} rows, want at least {least}")
        if len([p for p in d["Place"] if p["id"] != "home"]) < 16:
            self.err("Place", "fewer than 16 places besides home")
        if len(d["Mst"]) < 50:
            self.err("Mst", "fewer than 50 monsters")
        if len(d["MakeTable"]) + len(d["MagicTable"]) + len(d["AlchemyTable"]) < 60:
            self.err("workshop", "fewer than 60 recipes")
        self.check_values()

    def item(self, key):
        return self._items.get(key)

    def check_values(self):
        recipes = {}
        for table in ("MakeTable", "AlchemyTable", "MagicTable"):  # later tables win
            for r in self.data[table]:
                recipes[r["id"]] = r["require"]
        self.values = {}

        def value(key, stack):
            if key in self.values:
                return self.values[key]
            if key in stack:
                self.err("Item", f"value cycle through {' -> '.join(stack + [key])}")
                return 0
            it = self.item(key)
            if it is None:
                return 0
            if it["valueof"] > 0:
                v = it["valueof"]
            elif it["effect"]:
                v = 0
                for s, n in it["effect"]:
                    w = 0 if n < 0 or s == "temp" else (0.5 if s == "ps" else 1)
                    v += int(n * w)
            elif key in recipes:
                v = sum(value(k, stack + [key]) * n for k, n in recipes[key])
            else:
                v = 0
            self.values[key] = v
            return v

        for key in self._items:
            value(key, [])
        for r in self.data["Trade"]:
            if self.values.get(r["give"], 0) <= 0:
                self.err(f"Trade:{r['_line']}", f"{r['give']} is worth nothing: no deal possible")

    def run(self):
        self.load()
        self._items = {r["id"]: r for r in self.data["Item"]}
        self.check()
        return self.errors


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "assets",
                                                                 "tables")
    c = Checker(os.path.normpath(folder))
    errors = c.run()
    for e in errors:
        print(e)
    counts = ", ".join(f"{n} {len(c.data[n])}" for n in TABLES)
    print(("FAILED: %d problems" % len(errors)) if errors else "tables OK", "|", counts)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
