"""Quests and story events (table Mission).

Quest types: Want2Cook 0, Want2Place 1, Want2Quest 2, Want2Get 3, Want2GetAndMst 4,
Want2Learn 5, Special 6, GetAndPlace 7, Get 8, Place 9, Skill 10, ThiefEvent 11, Guide 12,
Dialog 13, Developer 14, OpenUrl 15.

Where each quest is offered is the `haveevent` list of its place (world.py). "guide" opens by
itself in a new game; "developer2" is set by the clock when the first winter is over and is
never offered at a place. Dialogue uses the two characters backslash-n for line breaks.
"""

WANT2COOK, WANT2PLACE, WANT2QUEST, WANT2GET, WANT2GETANDMST, WANT2LEARN, SPECIAL = range(7)
GETANDPLACE, GET, PLACE, SKILL, THIEFEVENT, GUIDE, DIALOG = range(7, 14)

MISSIONS = []


def m(id, name, desc, qtype, d_1, d_2="0", want="0", get="0", chanceget="0", learn="0",
      place="0", req="0", btn="Talk", mst="0", forever=False, buildingtrigger="0"):
    MISSIONS.append(dict(id=id, name=name, desc=desc, questtype=qtype, want=want, skill="0",
                         get=get, chanceget=chanceget, learn=learn, place=place, d_1=d_1,
                         d_2=d_2, requireevent=req, btn=btn, givedesc="0", mst=mst,
                         forever=forever, buildingtrigger=buildingtrigger, url="0",
                         seasontrigger="0"))


N = "\\n"  # a line break inside a dialogue text

# --- the first day --------------------------------------------------------------------------
m("guide", "A cold morning", "You wake up at home.", GUIDE,
  "You wake on a cold floor. Beside you: an axe, two flasks of water, two loaves of bread. "
  "The house is yours; the world outside is not." + N + N +
  "Every action costs hours, and every hour makes you hungrier and thirstier. Night away from "
  "home frays your nerves. Seasons turn every fifteen days, and winter is merciless: nothing "
  "grows, the cold eats your strength, and only a heated bed lets you sleep." + N + N +
  "Go out to the old camp nearby. Gather branches and stones, build a make table and a bed, "
  "and keep your bag full of food and water. Good luck.", btn="Read")

m("campSmoke", "Smoke on the ridge", "A thin column of smoke rises behind the camp.",
  WANT2PLACE,
  "Behind the camp the ground climbs to a ridge. From up there you could see the whole "
  "valley, if you had a fire to warm your hands while you looked." + N + N +
  "Pile up wood and stones for a cairn and a signal fire.",
  "The fire crackles on the ridge. To the north, a dark pine forest; to the east, the grey "
  "glint of a lake. Someone else's smoke answers yours from the far shore.",
  want="wood:8,stone:4", place="forest,lake", btn="Climb")

m("oldCook", "The camp cook", "An old man stirs an empty pot by the camp fire.", WANT2COOK,
  "\"Forty years I cooked for the logging crews,\" the old man says, \"and now look at me: "
  "an empty pot.\"" + N + "\"Bring me two pieces of roast meat and I will show you how a "
  "real cook makes a little go a long way.\"",
  want="roastMeat:2", btn="Sit down")

m("trapperMara", "Mara the trapper", "A woman is mending snares at the edge of the camp.",
  WANT2LEARN,
  "Mara does not look up from her snares. \"You are the one from the house on the hill. "
  "You will not last the winter throwing stones with your hands.\"" + N +
  "\"Bring me three pieces of meat and two ropes, and I will teach you the sling.\"",
  "She ties off the last knot and hands you a leather pouch on two cords. \"Stone in the "
  "cup, swing twice, let go of one cord. Rabbits first. Then wolves.\"",
  want="meat:3,rope:2", learn="the sling (make table, weapons)", btn="Talk")

m("sevenDayGift", "Seven-day gift", "A supply crate with seven compartments, one for each day.",
  SPECIAL, "Someone has left a crate for survivors. One compartment opens each day.",
  btn="Open", forever=True)

m("firstSpring", "The thaw", "Meltwater runs through the camp.", GET,
  "You made it. The snow slides off the tents in wet sheets, and Mara laughs for the first "
  "time since you met her." + N + "\"Most don't see their first spring. Take these: plant "
  "early, spring doubles everything that grows.\"",
  get="potato:4,carrot:4,wheat:6,healPotion:1", req="developer2", btn="Look around")

m("developer2", "The first winter", "You survived your first winter.", DIALOG,
  "Your first winter is behind you. The days grow long again.", btn="Read")

# --- dated events (offered only on their date) ----------------------------------------------
m("santa", "A red sleigh", "Bells in the night, and tracks in the snow.", GET,
  "At dawn you find a sack by the camp fire, tied with a red ribbon. The tracks around it "
  "are not quite reindeer.", get="gold:3,bread:5,juice:3", chanceget="fourLeafClover:0.3",
  btn="Open the sack")
m("newYear", "New Year", "The first day of the year.", GET,
  "Someone has hung paper lanterns over the camp. Tonight everyone drinks to a kinder year.",
  get="warmAlco:3,gold:5,honeyCake:3", btn="Celebrate")
m("chinaNewYear1", "Spring Festival", "Red envelopes are pinned to the tents.", GET,
  "Firecrackers drive off the old year's bad luck. A red envelope has your name on it.",
  get="gold:8,bakeWing:5", chanceget="fourLeafClover:0.5", btn="Open the envelope")
m("chinaNewYear30", "New Year's Eve", "A long table is set at the camp.", GET,
  "The reunion dinner: everyone who is still alive sits at one table. They leave a seat "
  "for you.", get="meatStew:3,fruitAlco:3,pumpkinPie:2", btn="Sit down")

# --- forest ---------------------------------------------------------------------------------
m("woodsmanGrave", "The woodsman's grave", "A cairn with an axe handle driven into it.",
  DIALOG,
  "Under the stones lies a woodsman. A notebook in oilcloth is tucked into the cairn." + N + N +
  "\"Third week of frost. The bed by the wall is warm at last: a bed of flat stones over a "
  "trench of embers, fed with one log every hour. Without it I would be under the snow like "
  "the others. If you read this, build one before the first snow.\"",
  btn="Read the notebook")

m("hunterLodge", "The hunter's lodge", "A lodge hung with antlers and drying hides.",
  WANT2LEARN,
  "The hunter is a broad man with a crooked nose. \"Spears are for people who like to get "
  "bitten. A bow kills from where the wolf can't reach you.\"" + N +
  "\"Two furs and two haunches of game meat, and I'll teach you to make a bow, arrows and a "
  "bracer.\"",
  "He turns a yew stave in his hands and shows you where the wood wants to bend. \"Feathers "
  "for the fletching. Birds give them, if you are quicker than the birds.\"",
  want="fur:2,bigMeat:2", learn="the bow, arrows and the archer's bracer", btn="Knock")

m("abandonedCart", "An abandoned cart", "A cart lies on its side in a ditch.", GET,
  "The horse is long gone. Under the tarpaulin: rope, a sack of seed potatoes, some carrots "
  "and a bundle of wheat. The owner won't need them.",
  get="rope:3,potato:4,carrot:2,wheat:4", btn="Search")

# --- lake -----------------------------------------------------------------------------------
m("oldFisher", "The old fisher", "A fisher sits on an upturned boat, line in the water.",
  WANT2LEARN,
  "\"Shh. You'll scare them.\" The old fisher pulls in an empty hook. \"Well, they're scared "
  "now.\"" + N + "\"My rod broke last week. Bring me six wood and three ropes for a new one, "
  "and I'll show you how to make your own.\"",
  "He splits the wood with a thumbnail-thin knife and binds a rod in minutes. \"Patience, "
  "bait, and don't fish where the turtle lives.\"",
  want="wood:6,rope:3", learn="the fishing rod", btn="Sit down")

m("fisherWife", "The fisher's wife", "A woman scrubs a cooking pot by the boats.", WANT2COOK,
  "\"He catches them, I cook them, and he complains,\" she says. \"Bring me two grilled fish "
  "and I'll teach you three dishes that will shut any man up.\"",
  want="grilledFish:2", req="oldFisher", btn="Talk")

m("riverPath", "The river path", "A path follows the river out of the lake.", PLACE,
  "The fisher points downstream with his pipe. \"Follow the river half a day and you reach "
  "the meadow. Wild wheat, cotton, bees. And a tramp who sleeps under the old bridge; give "
  "him something if you can spare it.\"",
  place="meadow", req="oldFisher", btn="Follow the river")

# --- meadow ---------------------------------------------------------------------------------
m("tramp", "The tramp", "A ragged man sleeps under the old bridge.", SPECIAL,
  "The tramp opens one eye. \"Food?\"", btn="Wake him")

m("beekeeper", "The beekeeper", "An old beekeeper watches a wild hive with longing.", WANT2GET,
  "\"The swarm moved into that dead oak. My hives rotted in the rain.\" The beekeeper sighs. "
  "\"Ten wood and two ropes for a new hive box, and I'll share the first honey, teach you to "
  "smoke a wild hive, and a recipe or two.\"",
  "The bees settle into the new box with an angry hum. \"Smoke calms them: a torch, and "
  "slow hands. Honey makes jam of berries, and cake of wheat.\"",
  want="wood:10,rope:2", get="honey:3,wax:3", btn="Help")

m("oldFarmer", "The old farmer", "A farmer leans on a broken fence.", WANT2PLACE,
  "\"My orchard is over the hill. The robbers took my seed grain, and my legs won't take me "
  "that far anymore.\"" + N + "\"Bring me eight wheat and four carrots to sow, and the "
  "orchard is yours to pick. Apples, grapes, pumpkins, whatever the crows leave.\"",
  "He scatters the grain with a practised swing. \"Up the hill, past the dead well. Mind the "
  "scarecrow. It moves.\"",
  want="wheat:8,carrot:4", place="orchard", btn="Talk")

# --- quarry and cave ------------------------------------------------------------------------
m("miner", "The lone miner", "A miner is eating his last crust on a rock.", WANT2LEARN,
  "\"Iron? Oh, there is iron in this hill. Right where the rock goes red.\" The miner eyes "
  "your bag. \"Two breads and three flasks of water, and I'll show you the vein.\"",
  "He chalks a cross on the red rock. \"Swing low and steady. And if you hear the hill "
  "humming, there's a cave behind it. Crystals. Bats. Worse.\"",
  want="bread:2,water:3", learn="where the iron vein runs (quarry)", btn="Share a meal")

m("echoCave", "The humming rock", "The rock behind the iron vein hums.", PLACE,
  "Past the iron vein a crack in the rock breathes warm air and echoes every step. A "
  "cave: coal, crystals, saltpeter under the bats.", place="cave", req="miner",
  btn="Squeeze through")

m("lostMiner", "The lost miner", "Someone is calling from deep in the cave.", WANT2GET,
  "A miner sits in the dark with a dead lamp. \"Three days. Three days I've been down here. "
  "Bread, water, a torch, please, and I'll give you everything I dug.\"",
  "He eats like a wolf, lights the torch and grins. \"A lamp on your head is worth two in "
  "your hand. Here's how to make one.\"",
  want="bread:3,water:3,torch:1", get="gem:2,iron:6", btn="Help")

# --- orchard --------------------------------------------------------------------------------
m("orchardWidow", "The orchard widow", "A woman in black sits on the porch of the farmhouse.",
  WANT2COOK,
  "\"My husband baked the bread; I made everything else.\" She looks at her empty oven. "
  "\"Three loaves of bread, and I'll teach you my pies, and the juice the children loved.\"",
  want="bread:3", btn="Talk")

m("scarecrowTale", "The scarecrow's coat", "A scarecrow stands in the corn, half undressed.",
  WANT2GET,
  "The farmer's note on the gate: \"Whoever dresses my scarecrow may take what it guards.\" "
  "It needs three lengths of cloth and a bundle of grass for stuffing.",
  "Dressed again, the scarecrow keeps the crows off. In the shed behind it you find corn, "
  "pumpkins and a farmer's almanac, with a page on corn cakes and corn porridge.",
  want="cloth:3,grass:10", get="corn:4,pumpkin:2,farmManual:1", btn="Dress it")

# --- town -----------------------------------------------------------------------------------
m("trade", "The merchant", "A merchant in a fur hat is packing up his stall.", WANT2QUEST,
  "\"No customers, no goods, no market,\" the merchant grumbles. \"Nobody comes out here "
  "since the roads went bad.\"" + N + "\"Bring me three furs and fifteen wood to rebuild my "
  "stall, and I'll put the word out. Traders will come to you, and you can deal with them "
  "from home.\"",
  "The stall stands again. \"Timber, iron and parts I always have. Others will pass through: "
  "spring seeds, summer ice, winter furs. Check your market every day.\"",
  want="fur:3,wood:15", btn="Talk")

m("pastor", "The pastor", "The chapel door is open; a pastor tends the candles.", SPECIAL,
  "The pastor smiles.", btn="Enter", forever=True)

m("herbalist", "The herbalist", "A herbalist's stall smells of drying leaves.", WANT2PLACE,
  "\"Flowers for the spirit, herbs for the body,\" the herbalist chants. \"Bring me six "
  "flowers and four herbs, and I'll tell you where the real medicine grows.\"",
  "\"The black swamp, south of town. Moss, sulfur, frogs, and a witch who knows more than I "
  "do. Don't drink the water.\"",
  want="flower:6,herb:4", place="swamp", btn="Browse")

m("doctor", "The town doctor", "The doctor's sign creaks: potions, poultices, teeth.",
  WANT2LEARN,
  "\"An alchemy table, have you? Then you can make what I make.\" The doctor taps a jar. "
  "\"Eight herbs and four mushrooms, and I'll teach you healing, stamina and calming "
  "draughts.\"",
  "He writes the recipes on the back of an old prescription. \"Moss from the swamp, honey "
  "from the meadow. And don't mix them up.\"",
  want="herb:8,mushroom:4", learn="healing, stamina and calming potions (alchemy table)",
  btn="Consult")

m("townRumor", "Talk at the inn", "The innkeeper knows everything, for a price.", WANT2PLACE,
  "\"Two towns up the valley,\" the innkeeper says, wiping a glass. \"Ember town, all forges "
  "and fire mages. Frost town, ice and furs. They hate each other. Both pay well for a good "
  "blade.\"" + N + "\"Four breads for the road and a gold coin for me, and I'll draw you the "
  "way.\"",
  "The map is drawn in beer on a napkin. \"Pick a side before they pick one for you.\"",
  want="bread:4,gold:1", place="fire,ice", req="trade", btn="Buy a drink")

m("pastorCandles", "Candles for the dead", "The pastor is short of candles.", WANT2PLACE,
  "\"The old graveyard beyond the hill has gone dark,\" the pastor says quietly. \"No one "
  "lights the candles anymore, and things walk there at night.\"" + N + "\"Bring me four "
  "candles and I'll show you the way, and bless your steps.\"",
  "\"Walk with the light. And if a grave is open, do not look into it.\"",
  want="candle:4", place="graveyard", btn="Talk")

m("gravekeeperThanks", "The pastor's thanks", "The pastor waits for you at the chapel door.",
  GET,
  "\"You laid the warden to rest.\" The pastor presses a small bundle into your hands. \"For "
  "the nights when the dead still visit you in dreams.\"",
  get="smallSanPotion:3,gold:3", req="graveEvent", btn="Accept")

m("thief_1", "The sheriff's notice", "A notice on the town hall: robbers in the valley.",
  WANT2PLACE,
  "The sheriff is a tired woman with a crossbow on the desk. \"Robbers break into homes "
  "while folks are out. If they hit yours, they'll leave traces. Bring me any trace, a boot "
  "print, a scrap of cloth, and I'll find their hideout.\"",
  "She studies the scrap and the mud for a long time. \"Red clay: the old mill in the "
  "hills. That's their den. Be careful: the chief is a brute, and the thief is quicker than "
  "you.\"",
  want="traces:1", place="hideout", btn="Read the notice")

m("thief_2", "The robbers' hideout", "Voices and firelight inside the old mill.", THIEFEVENT,
  "The robbers' hideout.", req="thief_1", btn="Go in")

m("thief_3", "Justice", "The sheriff wants to hear what happened at the mill.", GET,
  "\"The valley sleeps easier tonight.\" The sheriff pays you from the town purse and slides "
  "a pattern across the desk. \"Felt-soled boots, how the thief walked so quietly. Make "
  "yourself a pair.\"",
  get="gold:10,shieldManual:1", req="thief_2", btn="Report")

m("bakeryOrder", "The baker buys wheat", "The baker needs wheat, every day.", WANT2GET,
  "\"Ten wheat, one gold coin. Every day, as much as you like.\"",
  "\"Same again tomorrow?\"", want="wheat:10", get="gold:1", req="trade", btn="Sell",
  forever=True)

m("libraryBooks", "The librarian", "The town library is down to its last shelf.", WANT2GET,
  "\"Rain got into the stacks. Ten sheets of paper and two candles, and I'll let you keep "
  "the old sword manual nobody reads.\"",
  "\"Read it by candlelight. And return it never, since nobody else will.\"",
  want="paper:10,candle:2", get="swordManual:1", btn="Enter")

# --- crossroads -----------------------------------------------------------------------------
m("brokenWagon", "The broken wagon", "A merchant's wagon with a smashed wheel.", GET,
  "Robbers got here first, but they were in a hurry. Under the seat: parts, iron bars and "
  "a sack of potatoes.", get="part:3,iron:2,potato:5", btn="Search")

m("peddler", "The peddler", "A peddler with a tray of scrolls.", WANT2GET,
  "\"Return scrolls! Read one in a dungeon and you are home for supper. Two gold apiece.\"",
  "\"Pleasure doing business.\"", want="gold:2", get="scroll:1", btn="Buy", forever=True)

# --- swamp ----------------------------------------------------------------------------------
m("witch", "The swamp witch", "A hut on stilts; green smoke from the chimney.", WANT2LEARN,
  "The witch has one eye and a lot of opinions. \"Potions are for doctors. I make things that "
  "go bang.\"" + N + "\"Four frog legs and six handfuls of moss, dearie, and I'll teach you "
  "powder, bombs of fire and ice, and a tonic that laughs at winter.\"",
  "\"Saltpeter from dung or bat roosts, sulfur from the springs, coal from anywhere. Mix it "
  "far from the fire.\" She cackles.",
  want="frogLeg:4,moss:6", learn="gunpowder, fire and ice bombs, the fire tonic (alchemy)",
  btn="Knock")

m("swampHermit", "The swamp hermit", "A hermit sits on a stump, talking to the fog.", DIALOG,
  "\"Five stones,\" the hermit mutters. \"Sky, water, deep, soul, fire. Five dungeons under "
  "the gate, one stone at the bottom of each. Lay them on the altar and the sixth door "
  "opens.\"" + N + "\"Behind it, the Dark, and the heart that beats in it. Don't go. You'll "
  "go anyway. They all go.\"",
  btn="Listen")

# --- graveyard ------------------------------------------------------------------------------
m("gravekeeper", "The gravekeeper", "An old gravekeeper leans on his spade.", DIALOG,
  "\"I dig them in, and lately something digs them out.\" The gravekeeper points at a fresh "
  "mound at the far wall. \"The warden's grave. He kept this place for sixty years, and he "
  "doesn't want to stop.\"" + N + "\"Light a candle for him. Then run.\"",
  btn="Talk")

m("graveEvent", "The open grave", "The earth over the warden's grave is torn open.",
  WANT2QUEST,
  "The grave is open from the inside. Clawed earth, a broken coffin lid, and the smell of old "
  "wax. Two candles would light it enough to see what is down there.",
  "The candle flames lean towards the grave as if something breathes them in. A hand grips "
  "the edge. The warden climbs out, sixty years of keeping in his empty eyes.",
  want="candle:2", mst="graveWarden", req="gravekeeper", btn="Light the candles")

# --- ruins ----------------------------------------------------------------------------------
m("oldRobot", "The old robot", "A robot sits in the rubble, repeating one word.", WANT2GET,
  "\"RE-PAIR. RE-PAIR.\" Its chest plate hangs open: missing gears and dry joints. Six parts "
  "and two oil would do it.",
  "It whirs, stands, bows stiffly, and opens a compartment full of repair kits. \"THANK. "
  "YOU.\" Then it walks into the ruins and does not come back.",
  want="part:6,oil:2", get="durableBall:2,gold:2", chanceget="scavengerGuide:0.2",
  btn="Look closer")

m("radioTower", "The radio tower", "A rusted tower still stands over the ruins.", WANT2LEARN,
  "At the top of the tower a dead radio set, and a manual pinned to the wall: how to send a "
  "signal that traders follow. It needs ten parts, four panes of glass and five iron to "
  "rebuild the set.",
  "The set crackles. Far away, someone answers. You copy the manual: a beacon at home would "
  "bring traders every day.",
  want="part:10,glass:4,iron:5", learn="the signal beacon (science table)", btn="Climb")

m("oldMap", "A surveyor's map", "A map case in a collapsed office.", GETANDPLACE,
  "Inside the case: a survey map of the White mountain, with the climbers' huts marked, and "
  "two clean sheets of paper.", get="paper:2", place="mountain", btn="Open the case")

# --- the two towns --------------------------------------------------------------------------
m("fireTownEvent", "Ember town council", "The council of Ember town is recruiting.", SPECIAL,
  "The council hall is hot as a forge.", btn="Enter")
m("iceTownEvent", "Frost town council", "The council of Frost town is recruiting.", SPECIAL,
  "The council hall is cold as a cellar.", btn="Enter")
m("blacksmith", "The blacksmith", "Hammer blows ring from the smithy.", SPECIAL,
  "The blacksmith wipes her hands.", btn="Enter", forever=True)

m("smithTrial", "The smith's trial", "The town smith is looking for an apprentice.",
  WANT2LEARN,
  "\"Anyone can hit iron. Few can make it hold an edge.\" The smith looks you over. \"Bring "
  "me eight iron and six coal. If your iron is good, I'll teach you swords, spears, "
  "crossbows and armour.\"",
  "\"Not bad.\" The smith hands back a blade that rings like a bell. \"Heat, hammer, quench. "
  "And never quench in oil you can't spare.\"",
  want="iron:8,coal:6", learn="iron weapons and armour (make table)", btn="Talk")

m("minerTale", "The miners' tale", "Old miners drink in silence at the back of the tavern.",
  WANT2PLACE,
  "\"We dug too deep,\" the oldest miner says. \"Found a gate. Stairs going down, down. "
  "Five ways, each worse than the last. We came back with half the crew.\"" + N +
  "\"Three torches, four breads and two iron for a rope, and I'll show you where. You'll need "
  "keys down there; the dungeon hands them out to those who keep looking.\"",
  "He draws the way to the gate. \"Take rope. Take scrolls. Take your time.\"",
  want="torch:3,bread:4,iron:2", place="dunguen", btn="Buy a round")

m("flameKeeper", "The flame keeper", "A mage keeps a fire that has burned for a century.",
  WANT2LEARN,
  "\"Fire remembers.\" The flame keeper does not blink. \"Bring me two fire cores from the "
  "Fire dungeon and ten coal to feed the flame, and I'll teach you the fire staff and the "
  "ember amulet.\"",
  "\"Carry the ember at your throat and winter will not touch you.\"",
  want="fireCore:2,coal:10", learn="the fire staff and the ember amulet (magic table)",
  btn="Bow")

m("fireArmory", "The Ember armoury", "The armoury pays in bolts for raw iron.", WANT2GET,
  "\"Two iron and two coal, five bolts. The war eats bolts.\"", "\"Next.\"",
  want="iron:2,coal:2", get="bolt:5", btn="Trade", forever=True)

m("iceScholar", "The frost scholar", "A scholar writes in a frozen library.", WANT2LEARN,
  "\"Cold is not the absence of heat. It is a presence.\" The scholar's breath is white. "
  "\"Four crystals and six sheets of paper for my notes, and I'll teach you the frost wand "
  "and the frost amulet.\"",
  "\"The cold will answer when you call it.\"",
  want="crystal:4,paper:6", learn="the frost wand and the frost amulet (magic table)",
  btn="Listen")

m("iceFurTrade", "The fur exchange", "Frost town buys furs by the bundle.", WANT2GET,
  "\"Four furs, one gold. Winter is long up here.\"", "\"Warm hands, warm hearts.\"",
  want="fur:4", get="gold:1", btn="Sell", forever=True)

# --- the dungeon gate -----------------------------------------------------------------------
m("dungeonGuide", "The gate keeper", "An old soldier keeps watch at the dungeon gate.", DIALOG,
  "\"Five stairs: Sky, Fire, Water, Deep and Soul.\" The gate keeper counts them on his "
  "fingers." + N + "\"Every floor is rooms. Sneak and you meet fewer monsters; search and "
  "you find more treasure, and more trouble. Keys open the way down and the locked chests. "
  "A rope takes you straight back to the deepest floor you reached. A scroll brings you home "
  "from anywhere.\"" + N + "\"And every keeper at the bottom guards a stone.\"",
  btn="Listen")

m("stoneScroll1", "The hermit of the gate", "A hermit sits by the gate, polishing a stone.",
  WANT2PLACE,
  "\"You have heard of the five stones.\" The hermit does not look up. \"There is a temple "
  "in the mountains where they belong. I will show you the way for five crystals and five "
  "gold, to pay the monks for your bed.\"",
  "\"The monks keep the altar and the scroll that names the stones. Go.\"",
  want="crystal:5,gold:5", place="temple", req="dungeonGuide", btn="Talk")

# --- mountain -------------------------------------------------------------------------------
m("mountainMonk", "The mountain monk", "A monk meditates in the snow, barely dressed.",
  WANT2LEARN,
  "\"The cold cannot reach a quiet mind.\" The monk opens one eye. \"Two snow lotus and four "
  "candles for the shrine, and I will teach you our healing broth and the soul pendant.\"",
  "\"Breathe. The mountain breathes with you.\"",
  want="snowLotus:2,candle:4", learn="lotus soup and the soul pendant", btn="Sit with him")

m("lostClimber", "The frozen climber", "A climber's camp, abandoned in a hurry.", GET,
  "The tent is empty, the climber long gone. A fur coat, two dungeon ropes and two fire "
  "tonics are still packed by the door.", get="dungeonRope:2,furCoat:1,fireTonic:2",
  btn="Search")

# --- the temple of stones -------------------------------------------------------------------
m("stoneScroll2", "The scroll of stones", "An old monk guards a crumbling scroll.", WANT2QUEST,
  "\"The scroll is falling apart,\" the old monk says. \"Six sheets of paper and four candles "
  "to work by, and I will copy it for you. Then the altar will know you.\"",
  "He copies through the night. At dawn the new scroll glows faintly: five names, five "
  "points on the altar.",
  want="paper:6,candle:4", btn="Ask")

m("stoneScroll3", "The stone scroll", "The copied scroll of stones.", SPECIAL,
  "The scroll names the five elemental stones.", req="stoneScroll2", btn="Read")

m("stone", "The stone altar", "Five hollows in a black altar.", SPECIAL,
  "Lay each stone on its point.", req="stoneScroll2", btn="Approach")

m("sealHeart1", "The sixth door", "A cold wind blows from the dungeon gate.", DIALOG,
  "The monks gather at the altar. \"The Dark stair is open,\" the old monk says. \"Ninety-nine "
  "floors. At the bottom lives what our order sealed a thousand years ago, and its heart "
  "still beats.\"" + N + "\"If you bring a heart back, do not keep it. We can seal it, and "
  "with it sealed, the altar of generations will wake.\"",
  req="stone", btn="Listen")

m("sealHeart2", "The words of binding", "The monk wants dark dust for the binding ink.",
  WANT2LEARN,
  "\"The seal is written in ink of dark dust. Bring ten measures from the Dark stair, and I "
  "will teach you the words.\"",
  "He grinds the dust into ink and writes. The words crawl on the page.",
  want="darkDust:10", learn="the words of binding", req="sealHeart1", btn="Ask")

m("sealHeart3", "The seal ring", "The seal needs a ring of dark gold.", WANT2QUEST,
  "\"The words need a ring to live in. Five dark gold and five candles, and I will forge it "
  "in the temple fire.\"",
  "The ring is forged. It is heavier than gold should be.",
  want="darkGold:5,candle:5", req="sealHeart2", btn="Ask")

m("sealHeart4", "The monk's warning", "The old monk waits by the seal.", DIALOG,
  "\"The seal is ready. Bring me a dark heart from the Dark stair. Do not listen to it on the "
  "way.\"" + N + "\"Once it is sealed, the altar of generations wakes. There you may end this "
  "life and begin a stronger one, paying with the hearts you win.\"",
  req="sealHeart3", btn="Listen")

m("sealHeart5", "The seal of the heart", "The seal lies open on the altar.", SPECIAL,
  "The heart is sealed. Its beat is slow and far away now. The altar of generations is "
  "awake.", req="sealHeart4", btn="Approach", forever=True)

m("reincarnation", "The altar of generations", "An altar carved with a thousand faces.",
  SPECIAL, "Every face is a life.", req="sealHeart5", btn="Approach", forever=True)
