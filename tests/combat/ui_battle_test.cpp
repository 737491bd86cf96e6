// The battle screen through the scene: its rows, numbers, log, refusals and where a battle leads.
#include "combat/ui_battle.h"

#include "combat/ui_dungeon.h"
#include "combat_fixture.h"
#include "core/ui_ctrl.h"
#include "core/ui_game_over.h"
#include "core/ui_item.h"
#include "world/ui_place_resource.h"

namespace combat_test {
namespace {

// Opens battles on the real screen, presses its buttons by node path and reads the labels back
// along with the bag and the player's states. The usual order is to fill the bag and the
// remembered weapons, start the fight, queue the random draws, then press. The weapons come first
// because the rows choose their starting option when the battle opens, and the draws come before
// the press that uses them. Later tests follow a battle out to the loot, the game over screen or
// the callback of its caller.
class UIBattleTest : public CombatTest {
 protected:
  platform::Dropdown* Weapons(int row) {
    platform::Node* n =
        probe::Find(top(), "UIRoot/UIBattle/Choices/Choice" + std::to_string(row) + "/Weapon");
    return n ? n->GetComponent<platform::Dropdown>() : nullptr;
  }
  std::string Row(int row, const std::string& part) {
    return TextOf("UIBattle/Choices/Choice" + std::to_string(row) + "/" + part);
  }
};

TEST_F(UIBattleTest, WithNoWeaponsBothRowsOfferBareHands) {
  Fight(Monster("rat"));
  ASSERT_TRUE(IsShown("UIBattle"));
  for (int row : {1, 2}) {
    ASSERT_NE(Weapons(row), nullptr);
    EXPECT_EQ(Weapons(row)->options(), std::vector<std::string>{"Bare hands"});
  }
  EXPECT_EQ(TextOf("UIBattle/Characters/Player/Name"), "YOU");
  EXPECT_EQ(TextOf("UIBattle/Characters/Player/Hp"), "100/100");
  EXPECT_EQ(TextOf("UIBattle/Characters/Monster/Hp"), "20/20");
  EXPECT_FALSE(IsShown("UIBattle/Choices/RunChoice/Weapon"));
  EXPECT_EQ(TextOf("UIBattle/Choices/RunChoice/Numbers/Advantage"), "Escape 100%");
  EXPECT_EQ(TextOf("UIBattle/Choices/RunChoice/ActBtn"), "Run");
  // Meeting the monster is enough to enter it in the handbook, as no blow has been struck yet.
  EXPECT_EQ(data().mstHandbookIdList, std::vector<std::string>{"rat"});
}

TEST_F(UIBattleTest, RememberedWeaponsReturnOnlyWhileInTheBag) {
  Bag("gun", 1);
  data().weapon1 = "sword";  // no longer in the bag
  data().weapon2 = "gun";
  Fight(Monster("rat"));
  // The remembered sword is not among the options, so row 1 falls back to entry 0, bare hands. Row
  // 2 finds its gun at entry 1.
  EXPECT_EQ(Weapons(1)->value(), 0);
  EXPECT_EQ(Weapons(1)->options(), (std::vector<std::string>{"Bare hands", "Gun"}));
  EXPECT_EQ(Weapons(2)->value(), 1);
  EXPECT_EQ(battle().monsterData.id, "rat");
}

TEST_F(UIBattleTest, AGunShowsItsBulletAndASwordNoCost) {
  Bag("gun", 1);
  Bag("sword", 1);
  Bag("bullet", 3);
  data().weapon1 = "gun";
  Fight(Monster("turtle"));
  EXPECT_NE(Row(1, "Cost").find("Bullet"), std::string::npos) << Row(1, "Cost");
  // Entry 0 is bare hands and the gun is 1, which puts the sword at 2.
  Weapons(1)->SetValue(2);  // the sword
  EXPECT_EQ(Row(1, "Cost"), "");
  Draws({0.5f, 0.9f});
  ASSERT_TRUE(Press("UIBattle/Choices/Choice1/ActBtn"));
  // The row opened on the gun, yet the blow is paid for by the weapon now chosen, so no bullet
  // goes. The gun fired from row 2 below takes one, 3 to 2.
  EXPECT_EQ(BagCount("bullet"), 3);
  EXPECT_EQ(data().weapon1, "sword");
  Weapons(2)->SetValue(1);  // the gun, from row 2
  Draws({0.5f, 0.9f});
  ASSERT_TRUE(Press("UIBattle/Choices/Choice2/ActBtn"));
  EXPECT_EQ(BagCount("bullet"), 2);
  EXPECT_EQ(data().weapon2, "gun");
}

TEST_F(UIBattleTest, AnAttackThatCannotBePaidIsRefused) {
  Bag("gun", 1);
  data().weapon1 = "gun";
  Fight(Monster("turtle"));
  ASSERT_TRUE(Press("UIBattle/Choices/Choice1/ActBtn"));
  EXPECT_EQ(LastTip(), "Not enough Bullet");
  // A refused attack costs nothing on either side. The monster does not strike back, and no line
  // reaches the log.
  EXPECT_EQ(battle().monsterData.hp, 100);
  EXPECT_EQ(State("hp"), 100);
  EXPECT_EQ(TextOf("UIBattle/LogScroll/Log"), "");
}

TEST_F(UIBattleTest, AWeaponGoneFromTheBagCannotStrike) {
  Bag("sword", 1);
  data().weapon1 = "sword";
  Fight(Monster("turtle"));
  data().bagItemCountList.clear();  // gone without the row hearing of it
  // The row still offers the sword at this point, so the press itself has to look in the bag. It
  // strikes no blow and rebuilds the options.
  ASSERT_TRUE(Press("UIBattle/Choices/Choice1/ActBtn"));
  EXPECT_EQ(battle().monsterData.hp, 100);
  EXPECT_EQ(Weapons(1)->options(), std::vector<std::string>{"Bare hands"});
}

TEST_F(UIBattleTest, TheAdvantageLabelSaysWhoIsFaster) {
  Fight(Monster("rat"));  // speed 0 against bare hands 0
  EXPECT_EQ(Row(1, "Numbers/Advantage"), "Speed 0%");
  EXPECT_EQ(Row(1, "Numbers/Damage"), "3vs4");
  Skill("agile", 20);
  UIBattle::Instance().UpdateUI();
  EXPECT_EQ(Row(1, "Numbers/Advantage"), "Speed +50%");
  battle().monsterData.range = 40;
  // The monster was changed directly in the data, so the row shows the new speeds only after a
  // redraw.
  UIBattle::Instance().UpdateUI();
  EXPECT_EQ(Row(1, "Numbers/Advantage"), "Speed -50%");
}

TEST_F(UIBattleTest, TheNewestLogLineIsOnTop) {
  Fight(Monster("turtle"));
  // Each exchange of blows takes two draws, so two presses need four.
  Draws({0.5f, 0.9f, 0.5f, 0.9f});
  ASSERT_TRUE(Press("UIBattle/Choices/Choice1/ActBtn"));
  ASSERT_TRUE(Press("UIBattle/Choices/Choice1/ActBtn"));
  const std::string log = TextOf("UIBattle/LogScroll/Log");
  EXPECT_EQ(log, "You deal 2 damage. You take 6 damage.\nYou deal 2 damage. You take 6 damage.");
  // Two blows of 2 damage each leave 100 - 4 = 96.
  EXPECT_EQ(TextOf("UIBattle/Characters/Monster/Hp"), "96/100");
  EXPECT_EQ(State("ps"), 98);  // bare hands cost one stamina a blow
}

TEST_F(UIBattleTest, AWeaponUsedUpLeavesItsRow) {
  Bag("sword", 1);
  data().durableDic["sword"] = 4;  // one hit from breaking
  data().weapon1 = "sword";
  Fight(Monster("turtle"));
  Draws({0.5f, 0.9f});
  ASSERT_TRUE(Press("UIBattle/Choices/Choice1/ActBtn"));
  EXPECT_EQ(BagCount("sword"), 0);
  // The row drops the broken sword within the same press and shows the bare-handed numbers, the
  // same 2 and 6 that the log test sees.
  EXPECT_EQ(Weapons(1)->options(), std::vector<std::string>{"Bare hands"});
  EXPECT_EQ(Row(1, "Numbers/Damage"), "2vs6");
}

TEST_F(UIBattleTest, WinningInADungeonLeadsThroughTheLootToTheNextRoom) {
  dungeon().ComeDungeon(0);
  Bag("sword", 1);
  data().weapon1 = "sword";
  Draws({0.01f, 0.5f, 0.0f});  // a battle, the imp (band 1, not strong), no prefixes
  ASSERT_TRUE(Press("UIDungeon/MoveButtons/SearchBtn"));
  ASSERT_TRUE(IsShown("UIBattle"));
  EXPECT_FALSE(IsShown("UIDungeon"));
  // With 5 hp left the first blow wins. The monster never answers, so a single draw is enough
  // below.
  battle().monsterData.hp = 5;
  // The count is taken after the search has already led into this room, so the extra room checked
  // at the end comes from the battle and its loot alone.
  const int rooms = dungeon().roomCount;
  WaitAll();  // the waiting screen is modal: the battle is played once the search's hours passed
  Draws({0.5f});
  ASSERT_TRUE(Press("UIBattle/Choices/Choice1/ActBtn"));
  EXPECT_FALSE(IsShown("UIBattle"));
  ASSERT_TRUE(IsShown("UIPlaceResource"));
  EXPECT_EQ(UIPlaceResource::Instance().ItemCount("gold"), 1);
  ASSERT_TRUE(Press("UIPlaceResource/Buttons/GetAllBtn"));
  // Taking everything does not leave the loot screen. The dungeon comes back only after this
  // press.
  ASSERT_TRUE(Press("UIPlaceResource/BackBtn"));
  EXPECT_EQ(BagCount("gold"), 1);
  EXPECT_TRUE(IsShown("UIDungeon"));
  EXPECT_EQ(dungeon().roomCount, rooms + 1);
}

TEST_F(UIBattleTest, DyingLeadsToTheGameOverScreen) {
  // These draws make the turtle hit for 6 against bare hands, as in the log test, so 3 hp cannot
  // survive its answer.
  SetState("hp", 3);
  Fight(Monster("turtle"));
  Draws({0.5f, 0.9f});
  ASSERT_TRUE(Press("UIBattle/Choices/Choice1/ActBtn"));
  EXPECT_TRUE(game().IsDeath());
  EXPECT_TRUE(UIGameOver::Instance().IsShow());
}

TEST_F(UIBattleTest, RunningFromAPlaceHuntEndsWithoutAWin) {
  // The results are collected in a list rather than a flag, so the check below also proves that
  // the callback ran exactly once.
  std::vector<bool> ends;
  WorldHooks::Instance().startBattle(*DBManager::Instance().GetMstData("bat"),
                                     [&](bool won) { ends.push_back(won); });
  Draws({0.1f});  // below the 0.6 run chance
  ASSERT_TRUE(Press("UIBattle/Choices/RunChoice/ActBtn"));
  EXPECT_EQ(ends, std::vector<bool>{false});
  EXPECT_FALSE(IsShown("UIBattle"));
}

}  // namespace
}  // namespace combat_test

namespace combat_test {
namespace {

// In the pattern {0} stands for a prefix and {1} for the name built so far, applied from the last
// prefix back to the first. With "{1} {0}" the rat becomes "Cellar rat Swift", then "Cellar rat
// Swift Savage". That is why the prefixes appear reversed when they follow the name.
TEST_F(UIBattleTest, PrefixesJoinTheNameInTheLanguagesOrder) {
  struct Case {
    std::string pattern;
    std::string shown;
  };
  const Case cases[] = {
      {"{0} {1}", "Savage Swift Cellar rat"},
      {"{1} {0}", "Cellar rat Swift Savage"},
      {"{0}{1}", "SavageSwiftCellar rat"},
  };
  const std::string rat = DBManager::Instance().GetMstData("rat")->name;
  for (const Case& c : cases) {
    // The pattern is set before the fight starts, and each case opens a fresh battle so that the
    // name is built with it.
    Localization::Instance().SetText("mst_prefixed", c.pattern);
    Fight(Monster("rat", {"atk", "agile"}));
    std::string expected = c.shown;
    // The cases spell the name as "Cellar rat", 10 characters, and the table's own name is put in
    // its place. A case without that text would make replace throw, since find would return npos.
    expected.replace(expected.find("Cellar rat"), 10, rat);
    EXPECT_EQ(TextOf("UIBattle/Characters/Monster/Name"), expected) << c.pattern;
  }
}

}  // namespace
}  // namespace combat_test
