#!/usr/bin/env python3
"""Reachability report of the game content.

Plays the tables forward from a new game, in rounds, without caring about difficulty: each
round adds everything that the things reached so far make possible (places, resources, hunting,
quests, buildings and upgrades, research, the workshops, the cooker, farm, brewery, traps, well,
toilet, the market, dungeons and their sellers). The report tells, for every item, place,
building, research row and quest, the round in which it is first reached and how.

Every quest must be completable by play (its place reached, its required quest done, what it
asks for obtainable, a triggered dialogue's building built); a quest that never is, is reported
as UNCOMPLETABLE with the reason. Everything must be reachable except the dated events (santa, newYear, chinaNewYear1,
chinaNewYear30), which happen only on their dates and are never counted as a source. The towns
are played twice, once for each side ("fire" and "ice"): a thing counts as reachable when both
sides reach it, and things that only one side reaches are listed. Items that nothing uses are
listed too.

Usage: python3 tools/reachability.py [--tables DIR] [--side fire|ice|both] [--quiet]
Exit status 1 when something is unreachable or unused. Only Python's standard library is used.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "content"))
from check_tables import Checker  # noqa: E402

DATED = {"santa", "newYear", "chinaNewYear1", "chinaNewYear30"}
START_BAG = ("axe", "water", "bread")
TOWN = {"fire": ("fire", "fireTownEvent", "1"), "ice": ("ice", "iceTownEvent", "2")}
TOWN_SUPPLIES = {"fireTownEvent": "smallSanPotion bighpPotion fireBumb".split(),
                 "iceTownEvent": "healPotion psPotion iceBumb".split()}
SEVEN_DAY_GIFT = ("iron part gem fruitAlco warmAlco iceAlco bakeWing juice flowerTea dungeonKey "
                  "dungeonRope scroll mithril dragonScale dragonBone darkGold darkDust fearlessArm "
                  "fearlessHat evilSpear").split()
DUNGEON_NAMES = ["Sky", "Fire", "Water", "Deep", "Soul", "Dark"]
STONES = ("stoneSky", "stoneWater", "stoneDeep", "stoneSoul", "stoneFire")


class World:
    def __init__(self, data, side, gift=False, bands=None):
        self.d = data
        self.side = side
        self.gift = gift
        # The dungeon bands fought, as (type, band) pairs; None: every band of every dungeon.
        self.bands = bands
        self.hunted = set()  # monsters met in a fight
        self.found = {}  # kind -> {id: (round, how)}, as of the start of the round
        self.pending = {}  # what this round adds
        self.round = 0
        for kind in ("item", "place", "building", "science", "event", "dungeon", "level"):
            self.found[kind] = {}
            self.pending[kind] = {}

    def has(self, kind, key):
        return key in self.found[kind]

    def add(self, kind, key, how):
        # Something found in a round only becomes usable in the next one, so the round is the
        # length of the shortest chain of steps that leads to it.
        if key not in self.found[kind] and key not in self.pending[kind]:
            self.pending[kind][key] = (self.round, how)

    def have_all(self, pairs):
        return all(self.has("item", k) or k in ("temp", "full", "moist", "hp", "ps", "san")
                   for k, _ in pairs)

    def ev(self, key):
        return key == "0" or self.has("event", key)

    def sci(self, key):
        return key == "0" or self.has("science", key)

    def bld(self, key):
        return key == "0" or self.has("building", key)

    def give(self, pairs, how):
        for k, _ in pairs:
            self.add("item", k, how)

    def run(self):
        d = self.d
        for i in START_BAG:
            self.add("item", i, "new-game bag")
        self.add("building", "build", "new game")
        self.add("place", "home", "new game")
        self.add("place", "camp", "new game")
        self.add("event", "guide", "opens by itself in a new game")
        self.add("event", "developer2", "living through the first winter")
        self.merge()
        while True:
            self.round += 1
            self.step()
            if not self.merge():
                break

    def merge(self):
        changed = False
        for kind, new in self.pending.items():
            if new:
                changed = True
                self.found[kind].update(new)
                new.clear()
        return changed

    def quest_row(self, key):
        return next((m for m in self.d["Mission"] if m["id"] == key), None)

    def step(self):
        d = self.d
        town_place, town_event, _ = TOWN[self.side]
        other_place = "ice" if self.side == "fire" else "fire"
        joined = self.has("event", town_event)
        # places that open by their research and event
        for p in d["Place"]:
            if self.sci(p["science"]) and self.ev(p["requireevent"]) and p["id"] != "home":
                how = ("research " + p["science"]) if p["science"] != "0" else (
                    "event " + p["requireevent"])
                self.add("place", p["id"], how)
        for p in d["Place"]:
            pid = p["id"]
            if not self.has("place", pid) or pid == "home":
                continue
            events = True
            stuff = pid not in ("fire", "ice") or (pid == town_place and joined)
            hunt = pid not in ("fire", "ice") or (pid == other_place and joined)
            if stuff:
                self.give(p["things"], f"lying at {pid}")
                for r in d["PlaceResource"]:
                    if r["place"] == pid and self.ev(r["requireevent"]) and \
                            self.have_all(r["require"]):
                        self.give(r["things"], f"gathered at {pid} ({r['id']})")
            if hunt:
                for mid, _ in p["mst"]:
                    self.hunt(mid, f"hunted at {pid}")
            if events:
                for e in p["haveevent"]:
                    self.quest(e, pid)
        # home
        for b in d["Building"]:
            if self.bld(b["building"]) and self.have_all(b["require"]):
                self.add("building", b["id"], "built")
        for u in d["BuildingUpdate"]:
            if self.bld(u["building"]) and self.have_all(u["require"]) and (
                    u["level"] == 1 or self.has("level", f"{u['building']}{u['level'] - 1}")):
                self.add("level", f"{u['building']}{u['level']}", "upgrade " + u["id"])
        if self.has("building", "scienceTable"):
            for s in d["ScienceTable"]:
                if self.bld(s["building"]) and self.sci(s["science"]) and \
                        self.ev(s["requireevent"]) and self.have_all(s["require"]):
                    self.add("science", s["id"], "researched")
        for table, building in (("MakeTable", "makeTable"), ("MagicTable", "magicTable"),
                                ("AlchemyTable", "alchemyTable")):
            if not self.has("building", building):
                continue
            for r in d[table]:
                if self.sci(r["science"]) and self.ev(r["requireevent"]) and \
                        self.have_all(r["require"]):
                    self.add("item", r["id"], f"made at the {building}")
        if self.has("building", "cooker"):
            for r in d["Cook"]:
                if all(self.has("item", i) for i in r["require"]):
                    self.add("item", r["itemid"], "cooked (" + " + ".join(r["require"]) + ")")
        for table, building in (("Crop", "farm"), ("Alco", "alco")):
            if self.has("building", building):
                for r in d[table]:
                    if self.have_all(r["require"]):
                        self.add("item", r["itemget"], f"{building}: {r['desc']}")
        if self.has("building", "trap"):
            for r in d["Trap"]:
                if self.sci(r["science"]) and self.have_all(r["require"]):
                    self.give(r["itemget"], f"trap: {r['desc']}")
        if self.has("building", "well"):
            self.add("item", "water", "the well")
        if self.has("building", "toilet"):
            self.add("item", "shit", "the toilet")
            if self.has("level", "toilet2") and any(self.has("item", i) for i in ("shit", "bone")):
                self.add("item", "fertilizer", "the marsh-gas tank")
        if self.has("building", "bigBox") and any(
                self.has("item", r["id"]) for r in d["Item"]
                if r["type"] in ("food", "cooked", "met")):
            self.add("item", "traces", "left by a robber after a break-in (from day 58)")
        if self.has("event", "trade"):
            for t in d["Trade"]:
                if t["type"] in ("0", "ad"):
                    self.add("item", t["give"], f"market: {t['name']}")
        # dungeons
        if self.has("place", "dunguen"):
            for t in range(6):
                if t == 5 and not self.has("event", "stone"):
                    continue
                if self.bands is not None and not any(bt == t for bt, _ in self.bands):
                    continue
                self.add("dungeon", DUNGEON_NAMES[t], "dungeon gate")
                how = f"{DUNGEON_NAMES[t]} dungeon"
                self.add("item", "dungeonKey", how + ": key room")
                self.give([("gem", 1), ("gold", 1)], how + ": trapped treasure")
                for r in d["Dungeon"]:
                    if r["dungeontype"] != t:
                        continue
                    if self.bands is not None and (t, r["level"]) not in self.bands:
                        continue
                    for mid, _ in r["mst"]:
                        self.hunt(mid, f"{how}, band {r['level']}")
                    for i, _, _ in r["reward"]:
                        if self.bands is not None and i in STONES:
                            continue  # band by band, a stone is its keeper's, not a lucky find
                        self.add("item", i, f"{how} treasure, band {r['level']}")
                for s in d["Trade"]:
                    if s["type"] == "dungeon":
                        self.add("item", s["give"], f"dungeon seller: {s['name']}")

    def hunt(self, mid, how):
        m = next((x for x in self.d["Mst"] if x["id"] == mid), None)
        if m is None:
            return
        self.hunted.add(mid)
        self.give(m["reward"], f"{how}: {m['name']}")
        self.give(m["chanceget"], f"{how}: {m['name']} (chance)")

    def quest(self, key, pid):
        q = self.quest_row(key)
        if q is None or key in DATED:
            return
        if not self.ev(q["requireevent"]):
            return
        t = q["questtype"]
        how = f"quest {key} at {pid}"
        done = False
        if key == "sevenDayGift":
            if not self.gift:
                return
            for i in SEVEN_DAY_GIFT:
                self.add("item", i, "seven-day gift")
            return
        if key == "tramp":
            if any(self.has("item", r["id"]) for r in self.d["Item"]
                   if r["type"] in ("food", "cooked")):
                self.add("event", "tramp", f"feeding the tramp at {pid}")
                self.add("place", "town", "the tramp shows the way")
            return
        if key in ("fireTownEvent", "iceTownEvent"):
            if key == TOWN[self.side][1]:
                self.add("event", key, f"joining the town at {pid}")
                for i in TOWN_SUPPLIES[key]:
                    self.add("item", i, f"town supplies ({key})")
            return
        if key == "stone":
            if all(self.has("item", s) for s in STONES):
                self.add("event", "stone", "laying the five stones at the altar")
                self.add("event", "stoneScroll3", "laying the five stones at the altar")
            return
        if key == "sealHeart5":
            if self.has("item", "sauronHeart2"):
                self.add("event", key, "sealing a dark heart")
            return
        if key in ("pastor", "blacksmith", "stoneScroll3", "reincarnation"):
            self.add("event", "visit:" + key, how)
            return
        if key == "thief_2":
            self.hunt("robberHead", how + " (fight)")
            self.add("item", "ninjaJacket", how + " (spare the thief)")
            self.hunt("thief", how + " (fight the thief)")
            self.add("event", key, how)
            return
        if t in (0, 1, 2, 3, 4, 5):
            done = self.have_all(q["want"])
        elif t == 13:
            # A dialogue is done by reading it, unless a building or a season starts it: then only
            # that building (built, or found built when a game comes up) marks it.
            if q["buildingtrigger"] != "0":
                done = self.has("building", q["buildingtrigger"])
                how = f"quest {key} at {pid}, started by building {q['buildingtrigger']}"
            else:
                done = str(q["seasontrigger"]).endswith("0")
        elif t in (7, 8, 9, 12):
            done = True
        # Special, Skill, Developer and OpenUrl quests have no way to completion of their own.
        if not done:
            return
        self.add("event", key, how)
        self.give(q["get"], how)
        self.give(q["chanceget"], how + " (chance)")
        for p in q["place"]:
            self.add("place", p, how)
        if q["mst"] != "0":
            self.hunt(q["mst"], how + " (battle)")


def band_strength(d, row):
    """A band's danger: its monsters' health x damage, by their weights."""
    mst = {m["id"]: m for m in d["Mst"]}
    total = weight = 0.0
    for mid, w in row["mst"]:
        m = mst.get(mid)
        if m:
            total += w * m["maxhp"] * max(1, m["hpmul"]) * m["damage"]
            weight += w
    return total / weight if weight else 0.0


SKILL_BOOK_TYPES = ("special",)
# The skills that count in a fight (the others farm, brew, trade or find more).
BATTLE_SKILLS = ("melee", "shoot", "magic", "def", "agile", "fighter", "physique", "durable",
                 "blood", "absorb")


def kit_of(world):
    """What a player can arm with in `world`: weapons and equipment made at a table or bought,
    or given by something other than a lucky drop, and one level of every skill whose book comes
    surely (a quest's reward, a market, a monster's sure loot or a drop of one chance in two);
    the books of rarer drops are luck, not a plan."""
    d = world.d
    made = set()
    for table, building in (("MakeTable", "makeTable"), ("MagicTable", "magicTable"),
                            ("AlchemyTable", "alchemyTable")):
        if not world.has("building", building):
            continue
        for r in d[table]:
            if world.sci(r["science"]) and world.ev(r["requireevent"]) and \
                    world.have_all(r["require"]):
                made.add(r["id"])
    weapons, equip, skills = [], [], {}
    for r in d["Item"]:
        got = world.found["item"].get(r["id"])
        if not got:
            continue
        sure = r["id"] in made or not ("(chance)" in got[1] or "treasure" in got[1])
        if r["type"] == "weapon" and r["id"] != "noWeapon" and sure:
            weapons.append(r["id"])
        elif r["type"] == "equip" and sure:
            equip.append(r["id"])
        elif r["type"] in SKILL_BOOK_TYPES and r["upgrade"] in BATTLE_SKILLS:
            likely = any(mid in world.hunted and any(
                k == r["id"] and p >= 0.5 for k, p in m["chanceget"]) for m in d["Mst"]
                for mid in (m["id"],))
            if likely or not ("(chance)" in got[1] or "treasure" in got[1]):
                skills[r["upgrade"]] = 1
    return weapons, equip, skills


def depth_order(d, side):
    """Plays the dungeons band by band, the least dangerous next band of any open dungeon first
    (a dungeon's bands in floor order, its keeper last; the Dark once the stones are laid).
    Returns [(type, band, world before the band)] and the world after the last band."""
    rows = {(r["dungeontype"], r["level"]): r for r in d["Dungeon"]}
    last = {}
    for t, b in rows:
        last[t] = max(last.get(t, 0), b)
    done, order = set(), []
    while True:
        world = World(d, side, bands=set(done))
        world.run()
        nexts = []
        for t in sorted(last):
            if t == 5 and not world.has("event", "stone"):
                continue
            if not world.has("place", "dunguen"):
                continue
            for b in list(range(1, last[t] + 1)) + [0]:
                if (t, b) in rows and (t, b) not in done:
                    nexts.append((band_strength(d, rows[(t, b)]), t, b))
                    break
        if not nexts:
            return order, world
        _, t, b = min(nexts)
        order.append((t, b, world))
        done.add((t, b))


def depth_report(d, side, kits_path, quiet):
    """The kit by dungeon band, in the order play reaches the bands; writes `kits_path` (one row
    a band: type, band, weapons, equipment, skills, a note) when given. Returns the number of walls:
    quests of the late game that the bands never open."""
    order, final = depth_order(d, side)
    lines = []
    seen_w, seen_e = set(), set()
    events_before = set()
    for t, b, world in order:
        weapons, equip, skills = kit_of(world)
        new = [w for w in weapons if w not in seen_w] + [e for e in equip if e not in seen_e]
        seen_w.update(weapons)
        seen_e.update(equip)
        quests = sorted(k for k in world.found["event"] if k not in events_before)
        events_before.update(world.found["event"])
        name = f"{DUNGEON_NAMES[t]} {b if b else 'keeper'}"
        if not quiet:
            print(f"  {name:12} new kit: {', '.join(new) or '-'}"
                  + (f"; quests now done: {', '.join(quests)}" if quests and len(lines) else ""))
        past = "past the altar" if world.has("event", "visit:reincarnation") else ""
        lines.append("\t".join((str(t), str(b), ",".join(weapons), ",".join(equip),
                                ",".join(f"{k}:{v}" for k, v in sorted(skills.items())), past)))
    if kits_path:
        with open(kits_path, "w") as f:
            f.write("# type\tband\tweapons\tequipment\tskills\tnote (the kit before the "
                    "band, in the order play reaches the bands; \"past the altar\" once the "
                    "generation altar can be used)\n")
            f.write("\n".join(lines) + "\n")
    walls = 0
    for key in ("stone", "sealHeart5"):
        if not final.has("event", key):
            walls += 1
            lacks = [i for i in (STONES if key == "stone" else ("sauronHeart2",))
                     if not final.has("item", i)]
            print(f"WALL quest {key} ({side} side): not done once every band is fought"
                  + (f" (never dropped: {', '.join(lacks)})" if lacks else ""))
    return walls


def why_not(d, world, key):
    """Why the quest `key` is never completed in `world`: where it stands and what it lacks."""
    q = next((m for m in d["Mission"] if m["id"] == key), None)
    if q is None:
        return "no quest record"
    places = [p["id"] for p in d["Place"] if key in p["haveevent"]]
    if not places:
        return "no place offers it"
    if not any(world.has("place", p) for p in places):
        return "offered only at " + ", ".join(places) + ", never reached"
    if not world.ev(q["requireevent"]):
        return f"needs quest {q['requireevent']} first"
    t = q["questtype"]
    if t in (0, 1, 2, 3, 4, 5):
        missing = [k for k, _ in q["want"] if not world.has("item", k) and k not in
                   ("temp", "full", "moist", "hp", "ps", "san")]
        return "asks for " + ", ".join(missing) if missing else "asks for items that are never had"
    if t == 13 and q["buildingtrigger"] != "0":
        return f"started by building {q['buildingtrigger']}, never built"
    if t == 13:
        return f"season trigger {q['seasontrigger']} never fires"
    return f"quest type {t} has no way to completion"


def uses(data):
    """Items that something consumes, wears, wields, eats or reads."""
    used = set()
    for table in ("MakeTable", "MagicTable", "AlchemyTable", "ScienceTable", "Building",
                  "BuildingUpdate", "Crop", "Alco", "Trap"):
        for r in data[table]:
            used.update(k for k, _ in r["require"])
    for r in data["Cook"]:
        used.update(r["require"])
    for r in data["Mission"]:
        used.update(k for k, _ in r["want"])
    for r in data["PlaceResource"]:
        used.update(k for k, _ in r["require"])
    for r in data["Item"]:
        used.update(k for k, _ in r["require"])
        if r["bullet"] != "0":
            used.add(r["bullet"])
        if r["type"] in ("food", "cooked", "poizon", "weapon", "equip", "special"):
            used.add(r["id"])
    used.update(("scroll", "energyBall", "durableBall", "dungeonKey", "dungeonRope",
                 "sauronHeart2", "stoneSky", "stoneWater", "stoneDeep", "stoneSoul",
                 "stoneFire", "humanMeat", "flyKnife", "fertilizer", "shit"))
    return used


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--tables", default=os.path.join(HERE, "..", "assets", "tables"))
    ap.add_argument("--side", choices=("fire", "ice", "both"), default="both")
    ap.add_argument("--quiet", action="store_true", help="print only the problems")
    ap.add_argument("--depth", action="store_true",
                    help="play the dungeons band by band and print the kit before each band")
    ap.add_argument("--kits", metavar="FILE",
                    help="with --depth: write the kit before each band to FILE "
                    "(read by seasons_balance --kits)")
    args = ap.parse_args()
    c = Checker(os.path.normpath(args.tables))
    errors = c.run()
    if errors:
        print("the tables do not pass the checker; run tools/content/check_tables.py")
        return 1
    d = c.data
    if args.depth or args.kits:
        # The kits are the fire side's; the walls are looked for on both.
        sides = ("fire", "ice") if args.side == "both" else (args.side,)
        walls = 0
        for i, side in enumerate(sides):
            if len(sides) > 1 and not args.quiet:
                print(f"== {side} side ==")
            walls += depth_report(d, side, args.kits if i == 0 else None, args.quiet)
        print(f"depth: {walls} walls" if walls else "depth OK")
        return 1 if walls else 0
    sides = ("fire", "ice") if args.side == "both" else (args.side,)
    worlds, gifted = {}, {}
    for side in sides:
        worlds[side] = World(d, side)
        worlds[side].run()
        gifted[side] = World(d, side, gift=True)
        gifted[side].run()
    main_world = worlds[sides[0]]
    problems = 0
    universe = {
        "item": [r["id"] for r in d["Item"] if r["id"] != "noWeapon"],
        "place": [r["id"] for r in d["Place"]],
        "building": [r["id"] for r in d["Building"]],
        "science": [r["id"] for r in d["ScienceTable"]],
        "event": [r["id"] for r in d["Mission"] if r["id"] not in DATED and r["id"] not in
                  ("pastor", "blacksmith", "stoneScroll3", "reincarnation", "sevenDayGift")
                  and r["questtype"] != 11 or r["id"] == "thief_2"],
    }
    # towns: each side's own council event is only reachable on that side
    for kind, keys in universe.items():
        if not args.quiet:
            print(f"== {kind} ==")
        for key in keys:
            got = {s: worlds[s].found[kind].get(key) for s in sides}
            reached = [s for s, v in got.items() if v]
            if key in ("fireTownEvent", "iceTownEvent"):
                ok = bool(reached)
            else:
                ok = len(reached) == len(sides)
            if not ok and all(gifted[s].found[kind].get(key) for s in sides):
                print(f"GIFT ONLY {kind} {key}: reached only through the seven-day gift")
            elif not ok and kind == "event":
                problems += 1
                only = f" (only on the {reached[0]} side)" if reached else ""
                print(f"UNCOMPLETABLE quest {key}{only}: {why_not(d, main_world, key)}")
            elif not ok:
                problems += 1
                only = f" (only on the {reached[0]} side)" if reached else ""
                print(f"UNREACHABLE {kind} {key}{only}")
            elif not args.quiet:
                rnd, how = got[reached[0]]
                print(f"  {key:20} round {rnd:2}  {how}")
    used = uses(d)
    for r in d["Item"]:
        if r["id"] not in used and r["id"] != "noWeapon":
            problems += 1
            print(f"UNUSED item {r['id']}")
    if not args.quiet:
        print("== dated events (on purpose only on their dates) ==")
        for e in sorted(DATED):
            print("  " + e)
        print(f"rounds to reach everything: {main_world.round - 1}")
    print(f"reachability: {problems} problems" if problems else "reachability OK")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
