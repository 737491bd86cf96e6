#!/usr/bin/env python3
"""Writes the twenty game tables to assets/tables/<Table>.tsv from the content modules here.

Usage: python3 tools/content/build_tables.py [--out DIR]
Then run check_tables.py on the result. Only Python's standard library is used.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import dungeon  # noqa: E402
import items  # noqa: E402
import production  # noqa: E402
import quests  # noqa: E402
import tips  # noqa: E402
import world  # noqa: E402
from schema import TABLES  # noqa: E402


def fmt(value, kind):
    if kind == "bool":
        return "true" if value else "false"
    if kind == "int":
        assert isinstance(value, int) and not isinstance(value, bool), value
        return str(value)
    if kind == "float":
        v = float(value)
        text = repr(round(v, 6))
        return text[:-2] if text.endswith(".0") else text
    text = str(value)
    assert "\t" not in text and "\n" not in text and "\r" not in text, text
    assert text != "", "empty text; use 0 for none"
    return text


def zipped(fields, values):
    assert len(fields) == len(values), (fields, values)
    return dict(zip(fields, values))


def tables():
    t = {}
    t["Item"] = items.ITEMS
    t["MakeTable"] = [zipped(["id", "timeneed", "require", "science", "requireevent",
                              "studiotype"], r) for r in production.MAKE]
    t["MagicTable"] = [zipped(["id", "timeneed", "require", "science", "requireevent"], r)
                       for r in production.MAGIC]
    t["AlchemyTable"] = [dict(zipped(["id", "timeneed", "require", "science", "requireevent"],
                                     r), amount=1) for r in production.ALCHEMY]
    t["Cook"] = [dict(id=i + 1, itemid=d, require=a + "," + b, requireevent=ev)
                 for i, (d, a, b, ev) in enumerate(production.COOK)]
    t["Crop"] = [dict(zipped(["desc", "timemax", "timeneed", "require", "itemget", "itemamount"],
                             r), id=i + 1) for i, r in enumerate(production.CROP)]
    t["Alco"] = [dict(zipped(["desc", "timemax", "timeneed", "require", "itemget", "itemamount"],
                             r), id=i + 1) for i, r in enumerate(production.ALCO)]
    t["Trap"] = [dict(zipped(["desc", "require", "itemget", "chance", "science"], r), id=i + 1)
                 for i, r in enumerate(production.TRAP)]
    t["Building"] = [zipped(["id", "name", "desc", "require", "timeneed", "building", "tip"], r)
                     for r in production.BUILDING]
    t["BuildingUpdate"] = [zipped(["id", "level", "building", "timeneed", "require", "name",
                                   "desc"], r) for r in production.BUILDING_UPDATE]
    t["ScienceTable"] = [zipped(["id", "timeneed", "require", "building", "science",
                                 "requireevent", "name", "desc", "type"], r)
                         for r in production.SCIENCE]
    resources_per_place = {}
    for r in world.PLACE_RESOURCE:
        resources_per_place[r[1]] = resources_per_place.get(r[1], 0) + 1
    places = []
    for r in world.PLACE:
        row = zipped(["id", "name", "things", "mst", "science", "requireevent", "timeneed",
                      "pickdesc", "huntname", "huntdesc", "season", "temp", "haveevent"], r)
        row.update(thingsdesc="0", resource=resources_per_place.get(row["id"], 0),
                   pickrequire="ps:3")
        places.append(row)
    t["Place"] = places
    t["PlaceResource"] = [zipped(["id", "place", "name", "things", "circle", "timeneed",
                                  "action", "require", "initamount", "requireevent"], r)
                          for r in world.PLACE_RESOURCE]
    mst_fields = ["id", "name", "maxhp", "hpmul", "damage", "range", "reward", "chanceget",
                  "chasechance"]
    t["Mst"] = [zipped(mst_fields, r) for r in world.PLACE_MST + dungeon.monsters()]
    t["Dungeon"] = [dict(zipped(["dungeontype", "level", "mst", "reward"], r), id=i + 1)
                    for i, r in enumerate(dungeon.layers())]
    t["Skill"] = [dict(zipped(["id", "istalent", "name", "desc", "buff", "cost", "costinc"], r),
                       one=False) for r in world.SKILL]
    t["Trade"] = [zipped(["id", "name", "give", "max", "time", "day", "season", "type"], r)
                  for r in world.TRADE]
    t["Prefix"] = [zipped(["id", "name", "buff"], r) for r in world.PREFIX]
    t["Tips"] = [dict(id=i + 1, tip=s) for i, s in enumerate(tips.TIPS)]
    t["Mission"] = quests.MISSIONS
    return t


def write(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    counts = {}
    for name, rows in tables().items():
        fields = TABLES[name]
        lines = ["\t".join(f for f, _ in fields)]
        for row in rows:
            extra = set(row) - {f for f, _ in fields}
            missing = [f for f, _ in fields if f not in row]
            assert not extra and not missing, (name, row.get("id"), extra, missing)
            lines.append("\t".join(fmt(row[f], k) for f, k in fields))
        with open(os.path.join(out_dir, name + ".tsv"), "w", encoding="utf-8",
                  newline="\n") as fh:
            fh.write("\n".join(lines) + "\n")
        counts[name] = len(rows)
    return counts


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.join(HERE, "..", "..", "assets", "tables"))
    args = ap.parse_args()
    counts = write(os.path.normpath(args.out))
    for name in TABLES:
        print(f"{name:16} {counts[name]:5}")


if __name__ == "__main__":
    main()
