/*
 * Tests what using, wearing and taking off an item does to the bag, the box, the character's
 * states, skills and worn-out gear. The fixture builds a tiny database from text with items picked
 * to reach different branches, records tips, sounds and openings of the equipment screen through
 * hooks, and starts a game with the states full. A test hands out items, calls ItemUseRules, and
 * reads back the counts and records. Because the states start full, a test that wants food to be
 * eaten has to lower one first.
 */
#include "core/item_use_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/localization.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "support/test_context.h"

namespace {

// Ends every line with a newline, the last included; the first line passed in is the header and
// the rest are rows.
std::string Tsv(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

class ItemUseRulesTest : public ContextTest {
 protected:
  void SetUp() override {
    // Each item row must fill the twelve header columns in order, with 0 for a value it does not
    // have. The header is two adjacent string literals that the language joins, so equiptyp and
    // the e after it form one column name.
    LoadResult loaded = DBManager::Instance().InitDateBaseFromTexts({
        {"Item", Tsv({
                     "id\tname\ttype\teffect\tcanuse\tupgrade\tisdrink\tsound\tdurablerec\tequiptyp"
                     "e\tweapontype\tdurable",
                     "bread\tBread\tcooked\tfull:30\ttrue\t0\tfalse\t0\t0\t0\t0\t0",
                     "water\tWater\tfood\tmoist:25\ttrue\t0\ttrue\t0\t0\t0\t0\t0",
                     "air\tAir\tfood\t0\ttrue\t0\tfalse\t0\t0\t0\t0\t0",
                     "poison\tPoison\tpoizon\thp:-20,san:5\ttrue\t0\ttrue\t0\t0\t0\t0\t0",
                     "book\tBook\tspecial\t0\ttrue\tread\tfalse\t0\t0\t0\t0\t0",
                     "charm\tCharm\tspecial\t0\ttrue\t0\ttrue\t0\t0\t0\t0\t0",
                     "scroll\tScroll\ttool\t0\ttrue\t0\tfalse\t0\t0\t0\t0\t0",
                     "rope\tRope\ttool\t0\tfalse\t0\tfalse\t0\t0\t0\t0\t0",
                     "durableBall\tRepair kit\ttool\t0\ttrue\t0\tfalse\thammer\tnormal\t0\t0\t0",
                     "energyBall\tMana orb\ttool\t0\ttrue\t0\tfalse\t0\tmagic\t0\t0\t0",
                     "axe\tAxe\ttool\t0\tfalse\t0\tfalse\t0\t0\t0\t0\t10",
                     "staff\tStaff\tweapon\t0\tfalse\t0\tfalse\t0\t0\t0\tmagic\t10",
                     "coat\tCoat\tequip\t0\tfalse\t0\tfalse\t0\t0\tbody\t0\t0",
                     "cape\tCape\tequip\t0\tfalse\t0\tfalse\t0\t0\tbody\t0\t0",
                     "stone\tStone\tart\t0\tfalse\t0\tfalse\t0\t0\t0\t0\t0",
                 })},
        {"Place", Tsv({"id\tname", "home\tHome", "cave\tCave"})},
        {"Skill", Tsv({"id\tname", "read\tReading"})},
    });
    ASSERT_TRUE(loaded.ok()) << loaded.Summary();
    // Short texts under the keys the rules look up, so that tests can compare whole tips; {0} is
    // filled with the item's name.
    Localization::Instance().SetTexts({
        {"no_need_use_item", "No need for {0}."},
        {"durable_cant_use", "Nothing to mend."},
        {"tip_cant_use_scroll_inbattle", "Not in battle."},
    });
    GlobalFunction::Instance().SetTipHandler([this](const std::string& text, float seconds) {
      tips.push_back({text, seconds});
    });
    game().hooks.playSound = [this](const std::string& name) { sounds.push_back(name); };
    // Counts the equipment screen alone; requests for other screens are ignored.
    game().hooks.openScreen = [this](const std::string& name) {
      if (name == "equip") ++equipOpened;
    };
    game().BringUpGame([](PlayerData& data) {
      data.playerStateAmountDic = {{"temp", 0.f}, {"full", 100.f}, {"moist", 100.f},
                                   {"hp", 100.f}, {"ps", 100.f},   {"san", 100.f}};
      data.dungeonDeepsetList = {1, 1, 1, 1, 1, 1};
      data.thiefBoolList = {false, false, false};
    });
  }

  GameManager& game() { return GameManager::Instance(); }
  PlayerData& data() { return game().playerData; }
  float State(const std::string& s) { return data().playerStateAmountDic.at(s); }
  // The second argument picks the store: true counts the bag, false the big box.
  int Bag(const std::string& id) { return game().GetItemCount(id, true); }
  // Appends a new stack directly, without merging it or checking for room, which lets a test fill
  // the bag to an exact number of stacks.
  void Give(const std::string& id, int n) { data().bagItemCountList.emplace_back(id, n); }
  // Gives an empty string while nothing has sounded, as back() on an empty vector is undefined.
  std::string LastSound() const { return sounds.empty() ? "" : sounds.back(); }

  struct Tip {
    std::string text;
    float seconds;
  };
  std::vector<Tip> tips;
  std::vector<std::string> sounds;
  int equipOpened = 0;
};

TEST_F(ItemUseRulesTest, FoodIsEatenOnlyWhenItHelpsAndAlwaysOneAtATime) {
  Give("bread", 3);
  // Asks for three, but with satiety full none is eaten.
  ItemUseRules::Use("bread", ItemUseSource::Bag, 3);
  EXPECT_EQ(Bag("bread"), 3);  // satiety is full
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].text, "No need for Bread.");
  EXPECT_FLOAT_EQ(tips[0].seconds, 1);

  data().playerStateAmountDic["full"] = 90;
  ItemUseRules::Use("bread", ItemUseSource::Bag, 3);
  // 90 + 30 would be 120; the state stops at 100. One loaf is gone although three were asked for.
  EXPECT_FLOAT_EQ(State("full"), 100);
  EXPECT_EQ(Bag("bread"), 2);
  EXPECT_EQ(LastSound(), "eat");

  data().playerStateAmountDic["moist"] = 10;
  Give("water", 1);
  ItemUseRules::Use("water", ItemUseSource::Bag, 1);
  // 10 + 25 = 35. Water has isdrink set, which picks the drink sound over the eating one.
  EXPECT_FLOAT_EQ(State("moist"), 35);
  EXPECT_EQ(LastSound(), "drink");

  // Food without an effect helps nothing.
  Give("air", 1);
  ItemUseRules::Use("air", ItemUseSource::Bag, 1);
  // Hydration is still only 35 here, so a low state alone is no reason to eat; the item must raise
  // it.
  EXPECT_EQ(Bag("air"), 1);
}

TEST_F(ItemUseRulesTest, PoisonIsDrunkWhenAnyOfItsStatesIsLow) {
  Give("poison", 2);
  // The loss of 20 health does not count as a use: with sanity full there is nothing to gain.
  ItemUseRules::Use("poison", ItemUseSource::Bag, 1);
  EXPECT_EQ(Bag("poison"), 2);  // everything full
  data().playerStateAmountDic["san"] = 90;
  ItemUseRules::Use("poison", ItemUseSource::Bag, 1);
  // Once sanity is at 90 the whole effect applies, the harm too: health 100 - 20 = 80 and sanity
  // 90 + 5 = 95.
  EXPECT_FLOAT_EQ(State("hp"), 80);
  EXPECT_FLOAT_EQ(State("san"), 95);
  EXPECT_EQ(Bag("poison"), 1);
  EXPECT_EQ(LastSound(), "drink");
}

TEST_F(ItemUseRulesTest, FoodFromTheBoxIsPaidFromTheBox) {
  data().bigBoxItemCountList.emplace_back("bread", 2);
  data().playerStateAmountDic["full"] = 50;
  ItemUseRules::Use("bread", ItemUseSource::Box, 1);
  EXPECT_EQ(game().GetItemCount("bread", false), 1);
}

TEST_F(ItemUseRulesTest, SpecialItemsRaiseTheirSkillByTheAmountUsed) {
  Give("book", 4);
  ItemUseRules::Use("book", ItemUseSource::Bag, 4);
  // Unlike food, all four books are spent in one call, one level each.
  EXPECT_EQ(game().GetSkillLevel("read"), 4);
  EXPECT_EQ(Bag("book"), 0);
  EXPECT_EQ(LastSound(), "scroll");
  // Without a skill to raise it is kept, but still makes its sound.
  Give("charm", 1);
  ItemUseRules::Use("charm", ItemUseSource::Bag, 1);
  // The charm's upgrade column is 0, so no skill is named and it is not spent. Its sound still
  // follows isdrink.
  EXPECT_EQ(Bag("charm"), 1);
  EXPECT_EQ(LastSound(), "drink");
}

TEST_F(ItemUseRulesTest, RepairItemsMendEveryWornThingOfTheirKind) {
  // An entry in durableDic marks a thing as worn. The staff has the weapon type magic, which the
  // durableBall, a repairer of the normal kind, leaves alone.
  data().durableDic["staff"] = 3;
  Give("durableBall", 1);
  ItemUseRules::Use("durableBall", ItemUseSource::Bag, 1);
  EXPECT_EQ(Bag("durableBall"), 1);  // only a magic weapon is worn
  EXPECT_EQ(tips.back().text, "Nothing to mend.");
  data().durableDic["axe"] = 4;
  data().durableDic["gone"] = 1;  // no item record: left alone
  ItemUseRules::Use("durableBall", ItemUseSource::Bag, 1);
  EXPECT_EQ(Bag("durableBall"), 0);
  // Mending erases the entry instead of writing a full value back.
  EXPECT_FALSE(data().durableDic.contains("axe"));
  EXPECT_TRUE(data().durableDic.contains("staff"));
  EXPECT_TRUE(data().durableDic.contains("gone"));
  EXPECT_EQ(LastSound(), "hammer");

  Give("energyBall", 1);
  ItemUseRules::Use("energyBall", ItemUseSource::Bag, 1);
  EXPECT_FALSE(data().durableDic.contains("staff"));
  EXPECT_EQ(Bag("energyBall"), 0);
  EXPECT_EQ(LastSound(), "pick");  // its sound is "0"
}

TEST_F(ItemUseRulesTest, AScrollTakesTheCharacterHomeOnlyFromADungeonAndNotInBattle) {
  Give("scroll", 2);
  // No dungeon hook has been set by this test yet, so the scroll is kept without even a tip.
  ItemUseRules::Use("scroll", ItemUseSource::Bag, 1);
  EXPECT_EQ(Bag("scroll"), 2);
  EXPECT_TRUE(tips.empty());

  bool inBattle = true;
  int left = 0;
  auto& hooks = GameManager::Instance().hooks;
  // Captures the flag by reference, so clearing inBattle further down changes the answer without a
  // new hook.
  hooks.inBattle = [&] { return inBattle; };
  hooks.inDungeon = [] { return true; };
  hooks.leaveDungeon = [&] { ++left; };
  game().curPlaceId = "cave";
  ItemUseRules::Use("scroll", ItemUseSource::Bag, 1);
  EXPECT_EQ(Bag("scroll"), 2);
  EXPECT_EQ(left, 0);
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].text, "Not in battle.");
  EXPECT_FLOAT_EQ(tips[0].seconds, 2);

  inBattle = false;
  ItemUseRules::Use("scroll", ItemUseSource::Bag, 1);
  // One use leaves the dungeon once, moves the character home and costs one scroll of the two.
  EXPECT_EQ(left, 1);
  EXPECT_EQ(game().curPlaceId, "home");
  EXPECT_EQ(Bag("scroll"), 1);
  EXPECT_EQ(LastSound(), "scroll");
}

TEST_F(ItemUseRulesTest, OtherItemsDoNothingAndEquipmentOpensItsScreen) {
  Give("rope", 1);
  Give("stone", 1);
  Give("coat", 1);
  ItemUseRules::Use("rope", ItemUseSource::Bag, 1);
  ItemUseRules::Use("stone", ItemUseSource::Bag, 1);
  // An id with no item record must be ignored too.
  ItemUseRules::Use("unknown", ItemUseSource::Bag, 1);
  EXPECT_EQ(Bag("rope"), 1);
  EXPECT_EQ(Bag("stone"), 1);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(equipOpened, 0);
  ItemUseRules::Use("coat", ItemUseSource::Bag, 1);
  // Using equipment opens the screen and nothing more; the coat stays in the bag until PutOn moves
  // it.
  EXPECT_EQ(equipOpened, 1);
  EXPECT_EQ(Bag("coat"), 1);
}

TEST_F(ItemUseRulesTest, WearingFillsTheSlotFromTheBagAndRefusesAnotherItem) {
  using R = ItemUseRules::WearResult;
  EXPECT_EQ(ItemUseRules::PutOn("coat", 1), R::NotInBag);
  // There is no bread in the bag either, yet the answer is NoItem: whether the item can be worn is
  // decided before the bag is searched.
  EXPECT_EQ(ItemUseRules::PutOn("bread", 1), R::NoItem);
  Give("coat", 2);
  Give("cape", 1);
  EXPECT_EQ(ItemUseRules::PutOn("coat", 1), R::Done);
  EXPECT_EQ(data().equipDic.at("body").bKey, "coat");
  EXPECT_EQ(Bag("coat"), 1);
  EXPECT_EQ(ItemUseRules::PutOn("coat", 1), R::Done);  // the same item: one more worn
  EXPECT_EQ(data().equipDic.at("body").bValue, 2);
  // Cape and coat share the body slot. A different item is refused, not swapped in, so the cape
  // stays in the bag.
  EXPECT_EQ(ItemUseRules::PutOn("cape", 1), R::SlotTaken);
  EXPECT_EQ(Bag("cape"), 1);
  EXPECT_EQ(data().equipDic.at("body").bKey, "coat");
}

TEST_F(ItemUseRulesTest, TakingOffNeedsRoomInTheBag) {
  using R = ItemUseRules::WearResult;
  data().equipDic["body"] = BrelkValue<std::string, int>("coat", 1);
  // Gives every stack its own id, so the bag is full and holds no coat stack that could take the
  // one coming off.
  for (int i = 0; i < game().bagSize; ++i) Give("junk" + std::to_string(i), 1);
  EXPECT_EQ(ItemUseRules::TakeOff("coat", 1), R::BagFull);
  EXPECT_EQ(data().equipDic.at("body").bKey, "coat");
  data().bagItemCountList.clear();
  EXPECT_EQ(ItemUseRules::TakeOff("coat", 1), R::Done);
  // Taking off the last piece removes the slot's entry, so an empty slot has no key at all.
  EXPECT_FALSE(data().equipDic.contains("body"));
  EXPECT_EQ(Bag("coat"), 1);
}

}  // namespace
