"""Every item of the game (table Item).

Worth: raw materials carry a fixed `valueof`; food is worth its effect; crafted things are worth
their recipe (the trade rules derive it), so only raw and found things need a number here.
Equipment multipliers follow the battle and travel rules: a `dmgmul` below 1 is armour, a
`movefaster` below 1 is faster travel, a `rewardchancemul` or `runchancemul` below 1 is luck, a
`battlechancemul` a little above 1 is stealth.
"""

from schema import ITEM

ITEMS = []


def _row(id, name, type, desc, **kw):
    row = {}
    for field, kind in ITEM:
        if kind == "int":
            row[field] = 0
        elif kind == "float":
            row[field] = 0.0
        elif kind == "bool":
            row[field] = False
        else:
            row[field] = "0"
    row.update(id=id, name=name, type=type, desc=desc)
    for k, v in kw.items():
        assert k in row, k
        row[k] = v
    row["numberid"] = len(ITEMS) + 1
    ITEMS.append(row)
    return row


def mat(id, name, value, desc, **kw):
    return _row(id, name, "art", desc, valueof=value, **kw)


def food(id, name, effect, desc, drink=False, type="food", value=0, **kw):
    return _row(id, name, type, desc, effect=effect, canuse=True, isdrink=drink, valueof=value,
                **kw)


def meat(id, name, value, desc):
    return _row(id, name, "met", desc, valueof=value)


def tool(id, name, desc, durable=0, value=0, **kw):
    return _row(id, name, "tool", desc, durable=durable, valueof=value, **kw)


def weapon(id, name, wtype, damage, rng, durable, require, desc, bullet="0", value=0, **kw):
    return _row(id, name, "weapon", desc, weapontype=wtype, damage=damage, range=rng,
                durable=durable, require=require, bullet=bullet, valueof=value, **kw)


def equip(id, name, slot, desc, value=0, **kw):
    return _row(id, name, "equip", desc, equiptype=slot, valueof=value, **kw)


def special(id, name, skill, value, desc, drink=False):
    return _row(id, name, "special", desc, upgrade=skill, canuse=True, isdrink=drink,
                valueof=value)


def quest(id, name, value, desc):
    return _row(id, name, "quest", desc, valueof=value)


# --- what you wake up with ------------------------------------------------------------------
tool("axe", "Axe", "A worn but honest axe. Trees in the forest will not fall without it.", 40)
food("water", "Water", "moist:25", "A flask of clean water.", drink=True)
food("bread", "Bread", "full:30", "A heavy loaf of dark bread. It keeps for a long time.",
     type="cooked")

# --- raw materials --------------------------------------------------------------------------
mat("wood", "Wood", 3, "Firewood and timber; the first thing every building asks for.")
mat("stone", "Stone", 3, "A fist-sized stone. Builds walls, tools, and makes sling shot.")
mat("grass", "Grass", 2, "Long dry grass. Twist it into rope or stuff a mattress with it.")
mat("fur", "Fur", 15, "A soft pelt. Warm clothing starts here.")
mat("hide", "Hide", 12, "A raw animal hide. Tan it with salt to get leather.")
mat("feather", "Feather", 4, "Fletching for arrows, filling for pillows.")
mat("bone", "Bone", 5, "Picked clean. Good for clubs, charms and the gas tank.")
mat("coal", "Coal", 8, "Black rock that burns hot. Smiths and stoves love it.")
mat("sulfur", "Sulfur", 10, "Yellow crust from hot springs; it stinks of rotten eggs.")
mat("salt", "Salt", 8, "Rock salt. Tans hides and keeps meat.")
mat("clay", "Clay", 5, "Wet river clay. Fire it into bricks.")
mat("sand", "Sand", 3, "Fine quartz sand. Melted, it becomes glass.")
mat("crystal", "Crystal", 40, "A clear crystal that hums faintly when held. Magic follows it.")
mat("resin", "Resin", 5, "Sticky pine resin. It burns well and seals wood.")
mat("reed", "Reed", 3, "Hollow lake reeds. Pulp them into paper.")
mat("wax", "Wax", 8, "Beeswax, for candles.")
mat("cotton", "Cotton", 5, "Fluffy cotton bolls. Spin them into cloth.")
mat("tea", "Tea leaves", 8, "Dried tea leaves from the flower fields.")
mat("moss", "Moss", 5, "Damp swamp moss; healers swear by it.")
mat("flower", "Flower", 3, "A handful of wild flowers. They lift the spirit.")
mat("wheat", "Wheat", 6, "Ears of wheat. Plant them, brew them, or bake them into bread.")
mat("iron", "Iron", 15, "A lump of iron. Tools, weapons and machines need it.")
mat("part", "Part", 18, "Gears, springs and screws salvaged from the old world.")
mat("gem", "Gem", 150, "A cut gem. Traders accept it gladly; mages need it.")
mat("gold", "Gold", 60, "A gold coin of the old kingdom. Everyone takes it.")
mat("shit", "Dung", 2,
    "What the toilet gives back. Feed it to the gas tank or leach saltpeter from it.")
mat("fertilizer", "Fertilizer", 8, "Rotted matter from the gas tank. Demanding crops need it.")
mat("saltpeter", "Saltpeter", 8, "White crystals leached from dung and bat guano.")
mat("mithril", "Mithril", 120, "Silver-bright metal from the deep. Light as linen, hard as steel.")
mat("dragonScale", "Dragon scale", 130, "A scale the size of a hand. Fire slides off it.")
mat("dragonBone", "Dragon bone", 130, "Heavy, hollow and unbreakable.")
mat("darkGold", "Dark gold", 200, "Gold that drinks the light around it.")
mat("darkDust", "Dark dust", 100, "Ash of the Dark; it moves when you are not looking.")
mat("skyFeather", "Sky feather", 60, "A feather that falls upward. Found in the Sky dungeon.")
mat("fireCore", "Fire core", 70, "A coal that never goes out, from the Fire dungeon.")
mat("seaPearl", "Sea pearl", 90, "A pearl from the drowned halls of the Water dungeon.")
mat("deepOre", "Deep ore", 100, "Ore from the roots of the world; refine it into mithril.")
mat("soulShard", "Soul shard", 120, "A sliver of something that was once alive. Cold to touch.")
# crafted materials (worth follows their recipes)
_row("rope", "Rope", "art", "Twisted grass rope. Half of all recipes ask for it.")
_row("leather", "Leather", "art", "Tanned leather for armour, bags and boots.")
_row("cloth", "Cloth", "art", "Woven cotton cloth.")
_row("paper", "Paper", "art", "Rough reed paper. Maps, scrolls and research need it.")
_row("candle", "Candle", "art", "A beeswax candle. The dead, they say, dislike the light.")
_row("brick", "Brick", "art", "A fired clay brick.")
_row("glass", "Glass", "art", "A pane of greenish glass.")
_row("oil", "Oil", "art", "Lamp oil pressed from resin. Greases machines, feeds fire bombs.")
_row("gunpowder", "Gunpowder", "art", "Saltpeter, sulfur and coal. Handle with care.")

# --- food -----------------------------------------------------------------------------------
food("berry", "Berries", "full:5,moist:2", "Sour wild berries. Better than nothing.")
food("apple", "Apple", "full:8,moist:4", "A crisp orchard apple.")
food("mushroom", "Mushroom", "full:6,san:-1", "An edible mushroom, probably.")
food("herb", "Herb", "hp:3", "A bitter healing herb. Chew it or brew it.")
food("potato", "Potato", "full:4,hp:-1", "Raw potato. Cook it, plant it, but do not eat it raw.")
food("carrot", "Carrot", "full:5,moist:2", "A sweet carrot. Rabbits cannot resist one.")
food("corn", "Corn", "full:6", "A cob of corn.")
food("pumpkin", "Pumpkin", "full:8", "A fat orange pumpkin.")
food("grape", "Grapes", "full:4,moist:4", "A bunch of dark grapes, made for wine.")
food("chili", "Chili", "full:1,temp:6", "A fiery red pepper. Eat one and feel the heat.", value=8)
food("honey", "Honey", "full:8,moist:2,san:3", "Wild honey in a wax comb.")
food("ice", "Ice", "moist:6,temp:-8", "A block of clear ice. Cools you on a summer day.")
food("snowLotus", "Snow lotus", "hp:30,san:20,moist:5",
     "A white flower that only opens above the snow line. Rare and precious.")

meat("meat", "Meat", 10, "Raw meat from small game. Cook it before you eat it.")
meat("bigMeat", "Game meat", 20, "A heavy cut of raw venison, boar or worse.")
meat("fish", "Fish", 12, "A fresh fish.")
meat("wing", "Wing", 8, "A raw bird wing.")
meat("frogLeg", "Frog leg", 8, "Raw frog legs. The witch says they taste like chicken.")
meat("humanMeat", "Strange meat", 5,
     "You know what this is. Ghouls carry it. Some staffs feed on it.")

# --- cooked dishes (cooker) -----------------------------------------------------------------
COOKED = [
    ("roastMeat", "Roast meat", "full:30,hp:5", "Meat roasted over an open fire."),
    ("grilledFish", "Grilled fish", "full:25,hp:5", "Fish grilled on a stick."),
    ("bakeWing", "Baked wing", "full:18,san:5", "Crispy baked wings. A small joy."),
    ("bakedPotato", "Baked potato", "full:20,temp:3", "Hot from the embers."),
    ("berryJam", "Berry jam", "full:15,san:8", "Berries cooked down with honey."),
    ("mushroomSoup", "Mushroom soup", "full:20,moist:15", "Earthy and filling."),
    ("mushroomSkewer", "Mushroom skewer", "full:20", "Mushrooms charred on a stick."),
    ("fishSoup", "Fish soup", "full:30,moist:20,hp:5", "The fisher's wife's recipe."),
    ("fishPie", "Fish pie", "full:45,hp:8", "Fish baked in a wheat crust."),
    ("meatStew", "Meat stew", "full:45,moist:10,hp:10", "Venison and potatoes, slowly stewed."),
    ("roastBigMeat", "Roast haunch", "full:50,hp:8", "A whole haunch, turned over the fire."),
    ("vegetableSoup", "Vegetable soup", "full:25,moist:20", "Carrots simmered in water."),
    ("cornCake", "Corn cake", "full:30", "Flat cakes of corn and wheat."),
    ("cornPorridge", "Corn porridge", "full:25,moist:10", "Warm and plain."),
    ("pumpkinPie", "Pumpkin pie", "full:45,san:10", "The orchard widow's pride."),
    ("pumpkinSoup", "Pumpkin soup", "full:35,moist:15,temp:5", "Thick, golden and warming."),
    ("applePie", "Apple pie", "full:40,san:8", "Sweet apple under a wheat crust."),
    ("honeyCake", "Honey cake", "full:30,san:15", "Sticky honey cake."),
    ("jerky", "Jerky", "full:25", "Salted dried meat. Keeps forever."),
    ("chiliStew", "Chili stew", "full:35,moist:-5,temp:25", "Fire in a bowl. Made for winter."),
    ("frogSoup", "Frog soup", "full:25,hp:10", "Better than it sounds."),
    ("strangeStew", "Strange stew", "full:50,san:-20", "Do not ask what is in it."),
    ("lotusSoup", "Lotus soup", "hp:40,san:30", "The mountain monks' healing broth."),
]
for _id, _name, _eff, _desc in COOKED:
    food(_id, _name, _eff, _desc, type="cooked")
food("juice", "Juice", "full:5,moist:35,temp:-5", "Fresh apple juice.", drink=True,
     type="cooked")
food("flowerTea", "Flower tea", "moist:30,san:15,temp:5", "Tea steeped with meadow flowers.",
     drink=True, type="cooked")
food("herbTea", "Herb tea", "moist:25,hp:8", "Bitter, but it mends you.", drink=True,
     type="cooked")
food("snowCone", "Snow cone", "moist:20,temp:-15", "Shaved ice with crushed berries.",
     type="cooked")

# --- brews (brewery) ------------------------------------------------------------------------
food("beer", "Beer", "full:5,moist:25,san:10", "Cloudy home-brewed beer.", drink=True,
     type="cooked")
food("fruitAlco", "Cider", "moist:20,san:15,hp:5", "Apple cider, sweet and strong.",
     drink=True, type="cooked")
food("wine", "Wine", "moist:15,san:25", "Dark wine from orchard grapes.", drink=True,
     type="cooked")
food("warmAlco", "Fire spirit", "moist:10,san:8,temp:25",
     "Chili spirit. One cup and winter steps back.", drink=True, type="cooked")
food("iceAlco", "Frost liquor", "moist:20,san:8,temp:-25",
     "Brewed on ice. A summer saviour.", drink=True, type="cooked")
food("mead", "Mead", "moist:10,san:20,hp:10", "Honey wine of the old songs.", drink=True,
     type="cooked")
food("herbWine", "Herb wine", "moist:10,san:10,hp:25", "Medicine that tastes like wine.",
     drink=True, type="cooked")

# --- potions (alchemy) ----------------------------------------------------------------------
food("healPotion", "Healing potion", "hp:40", "Red and thick. Closes wounds.", drink=True,
     type="poizon")
food("bighpPotion", "Great healing potion", "hp:100", "Brings the dying back to their feet.",
     drink=True, type="poizon")
food("psPotion", "Stamina potion", "ps:60", "A bitter green tonic that banishes fatigue.",
     drink=True, type="poizon")
food("smallSanPotion", "Calming draught", "san:30", "Flower essence that quiets the mind.",
     drink=True, type="poizon")
food("bigSanPotion", "Clarity elixir", "san:80", "Clears even the Dark from your thoughts.",
     drink=True, type="poizon")
food("fireTonic", "Fire tonic", "temp:35,moist:-5", "Drink it before you walk into a blizzard.",
     drink=True, type="poizon", value=40)

# --- tools ----------------------------------------------------------------------------------
tool("pickaxe", "Pickaxe", "Breaks stone and ore at the quarry and in caves.", 40)
tool("shovel", "Shovel", "Digs clay, sand, sulfur and worse.", 40)
tool("sickle", "Sickle", "Cuts wild wheat and cotton.", 40)
tool("fishingRod", "Fishing rod", "A rod, a line and patience.", 30)
tool("torch", "Torch", "Burns for a while. Lights caves, smokes out bees.", 8)
tool("scroll", "Return scroll", "Read it inside a dungeon to be carried home at once.",
     canuse=True)
# Worth half a sky feather: the key collector in the dungeon takes a run's spare plunder for one.
tool("dungeonKey", "Dungeon key", "A heavy key. Opens the stairs down, and locked chests.",
     value=40)
tool("dungeonRope", "Dungeon rope", "A long knotted rope. Climb straight down to the deepest "
     "floor you have reached.")
tool("energyBall", "Energy orb", "Restores every magic weapon you carry to full strength.",
     durablerec="magic", sound="pick", canuse=True)
tool("durableBall", "Repair kit", "Restores every tool and non-magic weapon to full strength.",
     durablerec="normal", sound="pick", canuse=True)

# --- weapons and ammunition -----------------------------------------------------------------
weapon("noWeapon", "Bare hands", "melee", 3, 0, 0, "ps:1", "Your fists.")
weapon("woodClub", "Wooden club", "melee", 6, 1, 30, "ps:2", "A knotted branch.")
weapon("stoneSpear", "Stone spear", "melee", 10, 2, 40, "ps:3",
       "A sharpened stone lashed to a pole. Keeps wolves at a distance.")
weapon("boneClub", "Bone club", "melee", 15, 1, 50, "ps:3", "Heavy and grim. Blocks now and then.",
       block=0.15)
weapon("sling", "Sling", "shoot", 7, 5, 50, "ps:2", "Throws stones faster than a hand can.",
       bullet="stone")
weapon("bow", "Hunting bow", "shoot", 15, 7, 60, "ps:2", "The hunter's bow. Needs arrows.",
       bullet="arrow")
weapon("ironSword", "Iron sword", "melee", 26, 2, 100, "ps:4", "A real sword, town-forged.")
weapon("ironSpear", "Iron spear", "melee", 22, 4, 90, "ps:4", "Long reach, sure strike.")
weapon("crossbow", "Crossbow", "shoot", 32, 8, 100, "ps:2", "Slow to load, cruel to be hit by.",
       bullet="bolt")
weapon("musket", "Musket", "shoot", 60, 10, 120, "ps:3", "Thunder and smoke. Needs musket balls.",
       bullet="musketBall", fear=0.15)
weapon("flyKnife", "Throwing knife", "shoot", 10, 6, 0, "0",
       "Thrown and gone. The knife staff loves a bag full of them.")
weapon("fireBumb", "Fire bomb", "shoot", 48, 4, 0, "0", "A flask of oil and powder. Frightens "
       "anything that lives.", fear=0.3)
weapon("iceBumb", "Ice bomb", "shoot", 36, 4, 0, "0", "Bursts into frost that freezes the target.",
       frozen=0.6)
weapon("fireStaff", "Fire staff", "magic", 30, 6, 70, "san:4", "A staff crowned with a fire core.",
       fear=0.1)
weapon("frostWand", "Frost wand", "magic", 24, 6, 70, "san:4", "Its bolts freeze flesh solid.",
       frozen=0.35)
weapon("knifeStaff", "Knife staff", "magic", 12, 5, 80, "san:5",
       "Every throwing knife in your bag flies with each spell.")
weapon("deadStaff", "Necromancer staff", "magic", 20, 5, 80, "san:6",
       "Feeds on the strange meat in your bag: the more you carry, the harder it strikes.")
weapon("stormStaff", "Storm staff", "magic", 70, 9, 150, "san:8", "Calls down sky lightning.")
weapon("mithrilSword", "Mithril sword", "melee", 60, 3, 200, "ps:5", "Light, bright and keen.")
weapon("dragonBow", "Dragon bow", "shoot", 75, 10, 200, "ps:3", "Strung with dragon sinew.",
       bullet="arrow")
weapon("evilSpear", "Evil spear", "melee", 95, 5, 250, "ps:6",
       "It wounds by the size of its victim and feeds you what it takes.", curse=0.03,
       dmgto="hp:0.05")
weapon("darkBlade", "Dark blade", "melee", 140, 4, 300, "ps:8",
       "The more it is worn, the deeper it cuts.", durabledec=True, curse=0.02)
weapon("soulStaff", "Soul staff", "magic", 130, 8, 250, "san:10",
       "Every strike returns a little of your mind.", dmgto="san:0.05")
weapon("sunLance", "Sun lance", "melee", 120, 6, 400, "ps:8",
       "Forged around a sealed heart. It grows with every generation of your line.",
       reitodmg=25)
_row("arrow", "Arrow", "bullet", "Feather-fletched arrow for bows.")
_row("bolt", "Bolt", "bullet", "Iron-tipped crossbow bolt.")
_row("musketBall", "Musket ball", "bullet", "Lead and powder for the musket.")

# --- equipment ------------------------------------------------------------------------------
equip("strawHat", "Straw hat", "head", "Shade for summer days.", tempbuff=-6, tempupmul=0.8)
equip("furHat", "Fur hat", "head", "Keeps your ears on in winter.", tempbuff=6, tempdownmul=0.85)
equip("leatherCap", "Leather cap", "head", "A padded cap.", dmgmul=0.94, tempbuff=2)
equip("ironHelmet", "Iron helmet", "head", "Heavy, cold, and worth it.", dmgmul=0.85,
      tempbuff=-2)
equip("minerLamp", "Miner's lamp", "head", "Light on your brow: you find more and dig faster.",
      rewardchancemul=0.9, collectspeed=0.1)
equip("fearlessHat", "Fearless helm", "head",
      "A dragon-scale helm. The fresher you are, the less blows hurt.", dmgmul=0.78, pstodef=0.15)
equip("darkCrown", "Dark crown", "head", "Whispers spells into your ear.", magicmul=0.3,
      magiccostdec=0.2, dmgmul=0.85)
equip("grassCloak", "Grass cloak", "body", "Better than shivering.", tempbuff=5)
equip("summerShirt", "Linen shirt", "body", "Light cloth for the heat.", tempbuff=-8,
      tempupmul=0.7)
equip("furCoat", "Fur coat", "body", "The coat that gets you through your first winter.",
      tempbuff=16, tempdownmul=0.7)
equip("leatherArmor", "Leather armour", "body", "Stops teeth and claws, mostly.", dmgmul=0.88,
      tempbuff=3)
equip("ninjaJacket", "Ninja jacket", "body",
      "The thief's own jacket. Quick feet, quiet steps, easy escapes.", value=800, agileinc=6,
      battlechancemul=1.05, runchancemul=0.6)
equip("ironArmor", "Iron armour", "body", "Plates of town iron. Slows you down a little.",
      dmgmul=0.72, agileinc=-2)
equip("dragonScaleArmor", "Dragon scale armour", "body", "Fire and frost slide off it.",
      dmgmul=0.6, tempbuff=8, tempdownmul=0.8)
equip("mithrilMail", "Mithril mail", "body", "A shirt of silver rings, light as cloth.",
      dmgmul=0.55, agileinc=3)
equip("darkRobe", "Dark robe", "body", "Spells come easier in its folds.", magicmul=0.5,
      magiccostdec=0.3, dmgmul=0.8)
equip("leatherGloves", "Leather gloves", "hand", "Work goes quicker without blisters.",
      collectspeed=0.15)
equip("ironGauntlet", "Iron gauntlet", "hand", "Puts weight behind every blow.", meleemul=0.25,
      dmgmul=0.95)
equip("archerBracer", "Archer's bracer", "hand", "Steadies the bow arm.", shootmul=0.3,
      shootcostdec=0.3)
equip("mageGlove", "Mage glove", "hand", "Crystal-stitched. Focuses the will.", magicmul=0.3,
      magiccostdec=0.25)
equip("fearlessArm", "Fearless gauntlet", "hand", "Dragon bone and mithril. Every swing is free.",
      meleemul=0.6, meleecostdec=0.35, agileinc=2)
equip("strawSandals", "Straw sandals", "foot", "Lighter steps on the road.", movefaster=0.9)
equip("furBoots", "Fur boots", "foot", "Warm feet, steady steps.", tempbuff=5, movefaster=0.95)
equip("leatherBoots", "Leather boots", "foot", "Good boots make short roads.", movefaster=0.8,
      agileinc=1)
equip("stealthBoots", "Soft boots", "foot", "Felt soles. Monsters hear you less often.",
      battlechancemul=1.04, agileinc=2)
equip("windBoots", "Wind boots", "foot", "Sky feathers in the heels. You barely touch the road.",
      movefaster=0.6, agileinc=5, runchancemul=0.7)
equip("luckyCharm", "Lucky charm", "neck", "A bone charm with a gem eye. Treasure finds you.",
      rewardchancemul=0.85)
equip("herbPouch", "Herb pouch", "neck", "Healing herbs worn at the throat; you mend as you walk.",
      rec="hp:1")
equip("frostAmulet", "Frost amulet", "neck", "An aura of cold that can freeze attackers.",
      frozenarm=0.15, tempbuff=-4)
equip("emberAmulet", "Ember amulet", "neck", "A fire core on a chain. Winter cannot reach you.",
      tempbuff=12, tempdownmul=0.8)
equip("pearlAmulet", "Pearl amulet", "neck", "You will never go thirsty.", rec="moist:1")
equip("soulPendant", "Soul pendant", "neck", "A calm, cold voice in your chest.", rec="san:1")
equip("bloodAmulet", "Blood amulet", "neck", "Every wound you deal feeds you.", dmgto="hp:0.08")
equip("heartAmulet", "Heart amulet", "neck",
      "A splinter of the sealed heart. It remembers every life of your line.", reitoatk=0.15,
      reitodef=3, rec="ps:1")

# --- skill books and wonders (reading raises a skill) ---------------------------------------
special("farmManual", "Farmer's almanac", "farm", 300, "Read it: better harvests.")
special("brewersNotes", "Brewer's notes", "alco", 300, "Read it: more from every cask.")
special("merchantLedger", "Merchant's ledger", "seller", 500, "Read it: traders deal in bulk.")
special("swordManual", "Sword manual", "melee", 400, "Read it: melee weapons hit harder.")
special("archeryManual", "Archery manual", "shoot", 400, "Read it: shooting weapons hit harder.")
special("spellbook", "Spellbook", "magic", 400, "Read it: magic hits harder.")
special("shieldManual", "Shield manual", "def", 400, "Read it: take less damage.")
special("dancerScroll", "Dancer's scroll", "agile", 400, "Read it: move faster in battle.")
special("managerDiary", "Steward's diary", "manage", 1000,
        "Read it: farm, brewery, well and tank all work faster.")
special("scavengerGuide", "Scavenger's guide", "greedy", 1000,
        "Read it: every gathering and find yields more.")
special("fourLeafClover", "Four-leaf clover", "lucky", 1000, "Keep it close: monsters drop more.")
special("warriorCode", "Warrior's code", "fighter", 1000, "Read it: every weapon hits harder.")
special("giantFruit", "Giant's fruit", "physique", 1200,
        "Eat it: more health, satiety and hydration.")
special("enduranceTonic", "Endurance tonic", "durable", 1200,
        "Drink it: more stamina and sanity.", drink=True)

# --- quest items ----------------------------------------------------------------------------
quest("traces", "Traces", 0, "Muddy boot prints and a torn scrap of cloth. The robber's trail.")
quest("stoneSky", "Sky stone", 1500, "The first elemental stone, won in the Sky dungeon.")
quest("stoneWater", "Water stone", 1500, "The second elemental stone, from the Water dungeon.")
quest("stoneDeep", "Deep stone", 1500, "The third elemental stone, from the Deep dungeon.")
quest("stoneSoul", "Soul stone", 1500, "The fourth elemental stone, from the Soul dungeon.")
quest("stoneFire", "Fire stone", 1500, "The fifth elemental stone, from the Fire dungeon.")
quest("sauronHeart2", "Dark heart", 2000,
      "The still-beating heart of the Dark. Seal it, or spend it at the generation altar.")
