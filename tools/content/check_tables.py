#!/usr/bin/env python3
"""Reads the shipped game tables (assets/tables/*.tsv) the way the game does and checks what the
game's validator does not: the size the content plan asks for (rows per table, places,
monsters, recipes, guard traps) and that every trade good is worth something by the game's
worth rule (a raw or found thing its `valueof`, food its effect, a made thing its recipe).

Everything else (columns, kinds, references, duplicate ids, the ids and rows the rules need,
what each kind of row must hold, the language files) is the validator's:
`build/seasons_validate --assets assets` (part of `make validate`). The columns come from the
game's own declaration (schema.py reads `seasons_validate --schema`), so run the validator
first; a table this reader cannot read is reported and left empty.
Exit status 1 when anything is wrong. Only Python's standard library is used.

Usage: python3 tools/content/check_tables.py [DIR]
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from schema import COLUMNS, TABLES  # noqa: E402

# Rows the content plan asks for at least.
SIZES = {"Item": 150, "PlaceResource": 40, "Cook": 25, "Crop": 8, "Alco": 6, "Trap": 6,
         "Trade": 25, "Mission": 50, "Tips": 40, "ScienceTable": 30}
PLACES_BESIDES_HOME = 16
MONSTERS = 50
RECIPES = 60
GUARD_TRAPS = 2  # traps opened by a research (antiRogue, ironLock) that catch the robber
INT_RE = re.compile(r"^\s*-?\d+\s*$")


class Checker:
    def __init__(self, folder):
        self.folder = folder
        self.errors = []
        self.data = {}

    def err(self, where, text):
        self.errors.append(f"{where}: {text}")

    # --- reading, by the declaration the game exports -----------------------------------------
    def load(self):
        for name, columns in COLUMNS.items():
            self.data[name] = self.read(name, columns)

    def read(self, name, columns):
        path = os.path.join(self.folder, name + ".tsv")
        try:
            with open(path, encoding="utf-8-sig", newline="") as fh:
                lines = fh.read().split("\n")
        except OSError as e:
            self.err(name, f"cannot read {path}: {e.strerror}")
            return []
        lines = [line[:-1] if line.endswith("\r") else line for line in lines]
        if lines and lines[-1] == "":
            lines.pop()
        header = lines[0].split("\t") if lines else []
        # Columns may come in any subset (required ones present); a missing one or an empty
        # cell takes the declared default, as the game's loader does.
        where = {c: i for i, c in enumerate(header)}
        rows = []
        for n, line in enumerate(lines[1:], start=2):
            if line.strip() == "":
                continue
            cells = line.split("\t")
            if len(cells) != len(header):
                self.err(f"{name}:{n}", f"{len(cells)} fields, the header has {len(header)}")
                continue
            row = {"_line": n}
            for c in columns:
                i = where.get(c["name"])
                cell = cells[i].strip() if i is not None else ""
                row[c["name"]] = self.parse(f"{name}:{n}:{c['name']}", c["kind"],
                                            cell if cell != "" else c["default"])
            rows.append(row)
        return rows

    def parse(self, where, kind, cell):
        try:
            if kind == "int":
                if not INT_RE.match(cell):
                    raise ValueError
                return int(cell)
            if kind == "float":
                return float(cell)
            if kind == "bool":
                return cell.lower() == "true"
            if kind in ("counts", "weights"):
                return self.pairs(cell, kind == "counts")
            if kind == "rewards":
                out = []
                for piece in self.pieces(cell):
                    item, amount, chance = piece.split(":")
                    out.append((item.strip(), int(amount), float(chance)))
                return out
            if kind == "ids":
                return [p.strip() for p in self.pieces(cell)]
        except ValueError:
            self.err(where, f"cannot read {cell!r} as {kind} (seasons_validate names the fault)")
            return {"int": 0, "float": 0.0, "bool": False, "ids": []}.get(kind, [])
        return cell

    @staticmethod
    def pieces(cell):
        return [] if cell in ("", "0") else [p for p in cell.split(",") if p.strip()]

    def pairs(self, cell, integer):
        out = []
        for piece in self.pieces(cell):
            key, num = piece.split(":", 1)
            out.append((key.strip(), int(num) if integer else float(num)))
        return out

    # --- the content plan -----------------------------------------------------------------------
    def check(self):
        d = self.data
        for name, least in SIZES.items():
            if len(d[name]) < least:
                self.err(name, f"{len(d[name])} rows, want at least {least}")
        if len([p for p in d["Place"] if p["id"] != "home"]) < PLACES_BESIDES_HOME:
            self.err("Place", f"fewer than {PLACES_BESIDES_HOME} places besides home")
        if len(d["Mst"]) < MONSTERS:
            self.err("Mst", f"fewer than {MONSTERS} monsters")
        if len(d["MakeTable"]) + len(d["MagicTable"]) + len(d["AlchemyTable"]) < RECIPES:
            self.err("workshop", f"fewer than {RECIPES} recipes")
        guards = sum(r["science"] != "0" for r in d["Trap"])
        if guards < GUARD_TRAPS:
            self.err("Trap", f"{guards} guard traps, want {GUARD_TRAPS}")
        self.check_values()

    def item(self, key):
        return self._items.get(key)

    def check_values(self):
        # The game's worth rule (GlobalFunction::GetValue): the recipe of the magic table wins,
        # then alchemy, then the make table. A recipe cycle is the validator's to report; here
        # an item inside one is worth nothing.
        recipes = {}
        for table in ("MakeTable", "AlchemyTable", "MagicTable"):  # later tables win
            for r in self.data[table]:
                recipes[r["id"]] = r["require"]
        self.values = {}

        def value(key, stack):
            if key in self.values:
                return self.values[key]
            it = self.item(key)
            if it is None or key in stack:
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
