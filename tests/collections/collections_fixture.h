/*
 * Brings up a new game whose tables, texts and date are fixed in the source, so a test's expected
 * lists and counts can be worked out from the rows below. SetUp goes from data to game: tables,
 * texts, clock, collection screens, and the new game last, when what it may read is in place. The
 * context owns the clock, and the fixture keeps a plain pointer to it so that a test can change
 * the date while the game runs.
 */
#pragma once
// A small game for the collection screens: tables written out here (a few items, places,
// monsters, recipes and dungeon rows), English texts, the device's date on a fixed clock, and the
// handbooks and the seven-day gift plugged in as start-up plugs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/localization.h"
#include "collections/collections_install.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "platform/clock.h"
#include "support/game_test.h"

namespace collections_test {

class CollectionsTest : public GameTest {
 protected:
  void SetUp() override {
    // Rows refer to one another by id, so a renamed id must be followed through the other tables:
    // wolf has its Mst row and is named by forest, hill and dungeon rows 1 and 2, while golem is
    // named by dungeon rows 2 and 3 and by no place. A failed load returns from SetUp here,
    // leaving clock_ null and the game not brought up.
    ASSERT_TRUE(LoadTables({
        {"Item",
         "id\tname\ttype\tvalueof\tdesc\tequiptype\tweapontype\n"
         "wood\tWood\tmet\t2\tLogs.\t0\t0\n"
         "iron\tIron\tart\t5\tOre.\t0\t0\n"
         "ironBar\tIron bar\tart\t9\tA bar.\t0\t0\n"
         "axe\tAxe\ttool\t0\tChops.\t0\t0\n"
         "sword\tSword\tweapon\t0\tSharp.\t0\tmelee\n"
         "hat\tHat\tequip\t0\tWarm.\thead\t0\n"
         "meat\tMeat\tmet\t0\tRaw.\t0\t0\n"
         "bread\tBread\tfood\t0\tBaked.\t0\t0\n"
         "apple\tApple\tfood\t0\tRed.\t0\t0\n"
         "soup\tSoup\tcooked\t0\tHot.\t0\t0\n"
         "fur\tFur\tart\t0\tSoft.\t0\t0\n"
         "gem\tGem\tart\t0\tShiny.\t0\t0\n"
         "part\tPart\tart\t0\tA part.\t0\t0\n"
         "dungeonKey\tKey\ttool\t0\tOpens.\t0\t0\n"
         "dungeonRope\tRope\ttool\t0\tClimbs.\t0\t0\n"
         "scroll\tScroll\ttool\t0\tHome.\t0\t0\n"
         "fruitAlco\tCider\tcooked\t0\tSweet.\t0\t0\n"
         "warmAlco\tMead\tcooked\t0\tWarm.\t0\t0\n"
         "iceAlco\tIce wine\tcooked\t0\tCold.\t0\t0\n"},
        {"Building",
         "id\tname\tdesc\trequire\ttimeneed\tbuilding\ttip\n"
         "build\tHome\tHome.\t0\t0\t0\t\n"
         "makeTable\tWorkbench\tMake.\t0\t1\tbuild\t\n"
         "cooker\tStove\tCook.\t0\t1\tbuild\t\n"
         "farm\tField\tGrow.\t0\t1\tbuild\t\n"},
        {"MakeTable", "id\ttimeneed\trequire\tstudiotype\naxe\t1\twood:3,iron:1\t0\n"},
        {"Cook", "id\titemid\trequire\trequireevent\n1\tsoup\tmeat,iron\t0\n"},
        {"Crop",
         "id\tdesc\ttimemax\ttimeneed\trequire\titemget\titemamount\n1\tWheat\t9\t1\t0\tbread\t2"
         "\n"},
        {"Trade",
         "id\tname\tgive\tmax\ttime\tday\tseason\ttype\nbreads\tBaker\tbread\t5\t9\t0\t0\t0\n"},
        {"Place",
         "id\tname\tthings\tmst\ttimeneed\n"
         "home\tHome\t0\t0\t0\n"
         "forest\tForest\twood:4,ironBar:1\twolf:3,bear:1\t1\n"
         "hill\tHill\tironBar:2\twolf:1\t1\n"
         "mine\tMine\tgem:1\t0\t2\n"},
        {"PlaceResource",
         "id\tplace\tname\tthings\tinitamount\n"
         "mineIron\tmine\tVein\tiron:2\t10\n"
         "forestIron\tforest\tRocks\tiron:1\t5\n"
         "hillIron\thill\tStones\tiron:1\t5\n"},
        {"Mst",
         "id\tmaxhp\tname\tdamage\treward\tchanceget\n"
         "wolf\t30\tWolf\t4\tmeat:2,fur:1\tgem:0.1\n"
         "bear\t80\tBear\t9\tmeat:5\t0\n"
         "golem\t120\tGolem\t12\tiron:3,axe:1\t0\n"},
        {"Dungeon",
         "id\tdungeontype\tlevel\tmst\treward\n"
         "1\t0\t1\twolf:2\t0\n"
         "2\t0\t2\twolf:3,golem:1\t0\n"
         "3\t1\t1\tgolem:1\t0\n"},
    }));
    // {0} and {1} are filled in by position: handbook_list_join with Wood and Iron gives "Wood,
    // Iron".
    Localization::Instance().SetTexts({
        {"back", "Back"},
        {"place", "Places"},
        {"place_new", "new"},
        {"mst_drop", "Dropped by"},
        {"trade_title", "Market"},
        {"desc_title", "About"},
        {"source_title", "Sources"},
        {"handbook_list_join", "{0}, {1}"},
        {"handbook_class_all", "All"},
        {"handbook_class_other", "Other"},
        {"item_handbook_title", "Items {0}/{1}"},
        {"mst_handbook_title", "Bestiary {0}/{1}"},
        {"mst_info_attr", "Stats"},
        {"mst_info_hp", "HP: {0}, "},
        {"mst_info_atk", "Attack: {0}"},
        {"mst_info_place", "Found in"},
        {"mst_info_drop", "Drops"},
        {"mst_info_chance_drop", "Rare drops"},
        {"seven_day_title", "Gift {0}/7"},
        {"saven_day", "Day {0}"},
        {"seven_day_get", "Claim"},
        {"seven_day_get2", "Claimed"},
        {"food", "Food"},
        {"weapon", "Weapon"},
        {"dungeon_sky", "Sky tower"},
        {"dungeon_fire", "Fire cave"},
    });
    // The raw pointer has to be taken before the move, since the unique_ptr is empty once the
    // context has the clock.
    auto clock = std::make_unique<platform::FixedClock>();
    clock_ = clock.get();
    context_.SetClock(std::move(clock));
    // Needs clock_, and comes before BringUpNewGame so that the new game already starts on this
    // date.
    SetDate(2026, 12, 24);
    InstallCollections();
    BringUpNewGame();
  }

  // Sets the time to 10:00 on the given day, with months counted from 1. It changes the clock
  // alone and redraws no screen.
  void SetDate(int year, int month, int day) {
    clock_->SetLocal(platform::LocalDateTime{year, month, day, 10, 0, 0});
  }

  // Not owned: it points into the context's clock and is null until SetUp has got past the tables.
  platform::FixedClock* clock_ = nullptr;
};

}  // namespace collections_test
