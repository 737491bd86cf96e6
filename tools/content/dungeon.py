"""The six dungeons: their monsters by depth band and the treasure of each band.

A dungeon's band b covers floors 10(b-1)+1 .. 10b; band 0 is the last floor, where only the
dungeon's keeper waits (and guards its elemental stone). Monster strength follows a tier t that
grows by one per band (0.7 in the Dark) and starts deeper for each more dangerous dungeon:
    health = 30 x 1.22^t,  damage = 4 x 1.17^t,  speed = 3 + t/2,
so Sky band 1 (t = 3) is a wolf pack's worth of trouble and the Dark keeper (t = 20, with the
keepers' health and damage factors) is the end of the game. Treasure is collected from every band at and above the current one, so each band's
list stays short.
"""

SKY, FIRE, WATER, DEEP, SOUL, DARK = range(6)
FLOORS = {SKY: 50, FIRE: 60, WATER: 60, DEEP: 40, SOUL: 50, DARK: 99}
# The Soul dungeon starts at 9, not 10, and its keeper stands at its last band's tier: the Soul
# keeper's stone opens dark forging, so it is fought with the dragon and mithril kit, and a tier
# higher its last band won half its fights and the keeper none (seasons_balance, docs/balance.md).
BASE_TIER = {SKY: 2, FIRE: 4, WATER: 5, DEEP: 8, SOUL: 9, DARK: 12}
# Tiers gained per band. The Dark is twice as deep as the others: at a full tier a band its last
# floors outgrew any kit the game gives (seasons_balance, docs/balance.md), so it climbs slower.
TIER_STEP = {DARK: 0.7}
# The keeper stands this many tiers above the dungeon's last band, with these health and damage
# factors. Two tiers and 2.5 x health made the Deep and Soul keepers unwinnable with the kit of
# their stage (docs/balance.md).
KEEPER_TIER_OFFSET = 1
KEEPER_HP, KEEPER_DMG = 1.6, 1.1
KEEPER_TIER_OFFSET_OF = {SOUL: 0}  # see BASE_TIER

# Every band monster may carry a key to the stairs, as the gate goblins do: without it a floor
# took about five rooms (ten hours) before its key showed, and the 260 floors down to the five
# keepers years of play (docs/balance.md, "Dungeon pace").
ITEM_KEY, KEY_DROP = "dungeonKey", 0.25

# Per dungeon: band monsters (id, name, hp factor, damage factor, speed bonus, hpmul, reward,
# chanceget), then the keeper (same fields).
MONSTERS = {
    SKY: [
        ("skyImp", "Sky imp", 1.0, 1.0, 2, 1, "skyFeather:1", "gold:0.3"),
        ("harpy", "Harpy", 1.0, 1.0, 1, 1, "skyFeather:1,feather:3", "gold:0.3"),
        ("stormHawk", "Storm hawk", 0.8, 1.1, 4, 1, "skyFeather:2", "gold:0.3,crystal:0.2"),
        ("thunderBird", "Thunderbird", 1.1, 1.1, 2, 1, "skyFeather:2,gold:1", "crystal:0.3"),
        ("windWraith", "Wind wraith", 1.0, 1.2, 3, 1, "skyFeather:2,gold:1",
         "gem:0.1,dancerScroll:0.02"),
    ],
    FIRE: [
        ("fireImp", "Fire imp", 1.0, 1.0, 2, 1, "fireCore:1", "coal:0.5,gold:0.3"),
        ("lavaSlime", "Lava slime", 0.6, 1.0, -2, 2, "fireCore:1,sulfur:2", "gold:0.3"),
        ("salamander", "Salamander", 1.0, 1.1, 2, 1, "fireCore:1,hide:2", "gold:0.4"),
        ("fireDrake", "Fire drake", 1.1, 1.1, 1, 1, "fireCore:1,dragonScale:1", "gold:0.5"),
        ("magmaGolem", "Magma golem", 0.7, 1.2, -3, 2, "fireCore:2,iron:3", "gem:0.1"),
        ("redDragon", "Red dragon", 1.3, 1.2, 1, 1, "dragonScale:2,dragonBone:1",
         "gold:0.6,gem:0.1"),
    ],
    WATER: [
        ("waterSprite", "Water sprite", 0.9, 1.0, 2, 1, "seaPearl:1", "fish:0.5"),
        ("giantCrab", "Giant crab", 0.6, 1.0, -2, 2, "seaPearl:1,meat:2", "gold:0.3"),
        ("fishman", "Drowned fishman", 1.0, 1.1, 1, 1, "seaPearl:1,fish:2", "gold:0.4"),
        ("seaSerpent", "Sea serpent", 1.1, 1.1, 3, 1, "seaPearl:1,hide:2", "gold:0.5"),
        ("krakenling", "Young kraken", 1.2, 1.1, 0, 1, "seaPearl:2", "gem:0.1,ninjaJacket:0.01"),
        # Hits a little softer than its health suggests: at 1.2 the last Water band was lost more
        # often than won with the kit of its stage (docs/balance.md).
        ("leviathan", "Leviathan", 1.3, 1.1, 0, 1, "seaPearl:2,bigMeat:4", "gem:0.15"),
    ],
    DEEP: [
        ("tunnelWorm", "Tunnel worm", 1.1, 1.0, -1, 1, "deepOre:1", "coal:0.5,iron:0.5"),
        ("darkDwarf", "Dark dwarf", 1.0, 1.1, 1, 1, "deepOre:1,iron:2", "gold:0.5"),
        ("crystalGolem", "Crystal golem", 0.7, 1.1, -2, 2, "deepOre:1,crystal:2", "gem:0.15"),
        ("mithrilGuardian", "Mithril guardian", 0.8, 1.2, -1, 2, "deepOre:2,mithril:1",
         "gem:0.2"),
    ],
    SOUL: [
        ("wisp", "Lost wisp", 0.8, 1.0, 4, 1, "soulShard:1", "smallSanPotion:0.2"),
        ("banshee", "Banshee", 1.0, 1.1, 3, 1, "soulShard:1", "gold:0.5"),
        ("soulEater", "Soul eater", 1.1, 1.1, 1, 1, "soulShard:1,darkDust:1", "gold:0.5"),
        ("lich", "Lich", 1.0, 1.3, 1, 1, "soulShard:2,darkDust:1", "spellbook:0.03"),
        ("deathKnight", "Death knight", 1.3, 1.2, 0, 1, "soulShard:2,darkDust:1",
         "gem:0.2,shieldManual:0.03"),
    ],
    DARK: [
        ("shadow", "Shadow", 0.9, 1.0, 3, 1, "darkDust:1", "gold:0.5"),
        ("nightStalker", "Night stalker", 1.0, 1.1, 4, 1, "darkDust:1", "gold:0.5"),
        ("voidHound", "Void hound", 1.0, 1.1, 3, 1, "darkDust:1,bone:3", "darkGold:0.1"),
        ("darkPriest", "Dark priest", 0.9, 1.3, 1, 1, "darkDust:2", "darkGold:0.15"),
        ("abyssWatcher", "Abyss watcher", 1.1, 1.1, 2, 1, "darkDust:2,darkGold:1",
         "sauronHeart2:0.03"),
        ("doomKnight", "Doom knight", 1.3, 1.2, 0, 1, "darkDust:2,darkGold:1",
         "sauronHeart2:0.05"),
        ("nightmare", "Nightmare", 1.0, 1.3, 4, 1, "darkDust:2,darkGold:1", "sauronHeart2:0.07"),
        ("voidDragon", "Void dragon", 1.3, 1.2, 1, 1, "darkGold:2,dragonBone:1",
         "sauronHeart2:0.09"),
        ("fallenAngel", "Fallen angel", 1.1, 1.3, 3, 1, "darkGold:2,soulShard:2",
         "sauronHeart2:0.12"),
        ("darkHerald", "Herald of the Dark", 1.3, 1.3, 2, 1, "darkGold:3,darkDust:3",
         "sauronHeart2:0.15"),
    ],
}

KEEPERS = {
    SKY: ("skyLord", "Lord of the Winds", "stoneSky:1,skyFeather:5,gold:10", "gem:0.5"),
    FIRE: ("flameTitan", "Flame titan", "stoneFire:1,dragonScale:3,dragonBone:2",
           "warriorCode:0.2"),
    WATER: ("tideQueen", "Tide queen", "stoneWater:1,seaPearl:6,gem:2", "enduranceTonic:0.2"),
    DEEP: ("ancientWyrm", "Ancient wyrm", "stoneDeep:1,mithril:5,deepOre:5", "giantFruit:0.2"),
    SOUL: ("soulKeeper", "Keeper of souls", "stoneSoul:1,soulShard:8,darkDust:4",
           "fourLeafClover:0.2"),
    DARK: ("sauron", "The Dark Lord", "sauronHeart2:3,darkGold:10", "managerDiary:0.5"),
}

# Treasure of each band, as "item:draws:chance" pieces. Band 1 first.
REWARDS = {
    SKY: [
        "gold:1:0.3,skyFeather:1:0.3,arrow:4:0.3,healPotion:1:0.1",
        "crystal:1:0.2,scroll:1:0.08,bread:2:0.3",
        "dungeonRope:1:0.08,gem:1:0.08,archeryManual:1:0.02",
        "gold:2:0.3,skyFeather:2:0.3,luckyCharm:1:0.03",
        "gem:1:0.15,dancerScroll:1:0.03,stoneSky:1:0.02",
    ],
    FIRE: [
        "gold:1:0.3,fireCore:1:0.3,coal:3:0.4,healPotion:1:0.1",
        "iron:3:0.3,sulfur:2:0.3,scroll:1:0.08",
        "fireStaff:1:0.02,dungeonRope:1:0.08,fireBumb:2:0.2",
        "dragonScale:1:0.2,gold:2:0.3,warmAlco:2:0.2",
        "gem:1:0.12,swordManual:1:0.03,fireCore:2:0.3",
        "dragonBone:1:0.2,dragonScale:1:0.3,stoneFire:1:0.02",
    ],
    WATER: [
        "gold:1:0.3,seaPearl:1:0.25,fish:3:0.4,water:3:0.4",
        "healPotion:1:0.15,scroll:1:0.08,crystal:1:0.2",
        "frostWand:1:0.02,dungeonRope:1:0.08,iceBumb:2:0.2",
        "seaPearl:2:0.3,gold:2:0.3,ninjaJacket:1:0.01",
        "gem:1:0.12,brewersNotes:1:0.03,bighpPotion:1:0.1",
        "seaPearl:2:0.3,enduranceTonic:1:0.02,stoneWater:1:0.02",
    ],
    DEEP: [
        "gold:2:0.3,deepOre:1:0.3,iron:4:0.4,coal:4:0.4",
        "mithril:1:0.15,crystal:2:0.3,dungeonRope:1:0.1",
        "gem:1:0.15,mithril:1:0.2,scavengerGuide:1:0.02",
        "mithril:2:0.3,deepOre:2:0.3,stoneDeep:1:0.02",
    ],
    SOUL: [
        "gold:2:0.3,soulShard:1:0.3,smallSanPotion:1:0.2",
        "darkDust:1:0.2,scroll:1:0.1,bigSanPotion:1:0.05",
        "soulShard:2:0.3,gem:1:0.15,spellbook:1:0.03",
        "darkDust:2:0.3,energyBall:1:0.1,soulPendant:1:0.02",
        "darkGold:1:0.1,fourLeafClover:1:0.02,stoneSoul:1:0.02",
    ],
    DARK: [
        "gold:3:0.4,darkDust:1:0.3,bigSanPotion:1:0.1",
        "darkDust:2:0.3,bighpPotion:1:0.1,scroll:1:0.1",
        "darkGold:1:0.2,gem:2:0.2,dungeonRope:1:0.1",
        "darkGold:1:0.25,soulShard:2:0.3,shieldManual:1:0.03",
        "sauronHeart2:1:0.03,darkDust:3:0.3,warriorCode:1:0.02",
        "darkGold:2:0.3,mithril:2:0.3,giantFruit:1:0.02",
        "sauronHeart2:1:0.05,dragonBone:2:0.2,energyBall:1:0.15",
        "darkGold:2:0.3,enduranceTonic:1:0.02,durableBall:1:0.15",
        "sauronHeart2:1:0.07,managerDiary:1:0.02,gem:3:0.2",
        "sauronHeart2:1:0.1,darkGold:3:0.3,fourLeafClover:1:0.02",
    ],
}


def _stats(t, hpf, dmgf, spd):
    hp = round(30 * 1.22 ** t * hpf)
    dmg = max(1, round(4 * 1.17 ** t * dmgf))
    rng = max(0, round(3 + t * 0.5 + spd))
    chase = round(min(0.9, 0.25 + 0.025 * t), 2)
    return hp, dmg, rng, chase


def monsters():
    """Monster rows (id, name, maxhp, hpmul, damage, range, reward, chanceget, chase)."""
    rows = []
    for dtype in range(6):
        base = BASE_TIER[dtype]
        step = TIER_STEP.get(dtype, 1)
        for band, (mid, name, hpf, dmgf, spd, hpmul, reward, chance) in enumerate(
                MONSTERS[dtype], start=1):
            hp, dmg, rng, chase = _stats(base + band * step, hpf, dmgf, spd)
            chance = f"{chance},{ITEM_KEY}:{KEY_DROP}"
            rows.append((mid, name, hp, hpmul, dmg, rng, reward, chance, chase))
        top = len(MONSTERS[dtype])
        kid, kname, kreward, kchance = KEEPERS[dtype]
        offset = KEEPER_TIER_OFFSET_OF.get(dtype, KEEPER_TIER_OFFSET)
        hp, dmg, rng, chase = _stats(base + top * step + offset, KEEPER_HP, KEEPER_DMG, 2)
        rows.append((kid, kname, hp, 1, dmg, rng, kreward, kchance, 0.9))
    return rows


def layers():
    """Dungeon rows (dungeontype, level, mst, reward): band 0 (the keeper), then bands 1..n.

    A band's monsters are its own (weight 3) and the previous band's (weight 1), so the mix
    shifts gradually as you descend.
    """
    rows = []
    for dtype in range(6):
        mons = MONSTERS[dtype]
        bands = -(-FLOORS[dtype] // 10)
        assert bands == len(mons) == len(REWARDS[dtype]), dtype
        rows.append((dtype, 0, KEEPERS[dtype][0] + ":1", "0"))
        for band in range(1, bands + 1):
            mix = [mons[band - 1][0] + ":3"]
            if band > 1:
                mix.append(mons[band - 2][0] + ":1")
            rows.append((dtype, band, ",".join(mix), REWARDS[dtype][band - 1]))
    return rows
