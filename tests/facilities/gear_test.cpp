// The blacksmith, the equipment screen and the skill screen.
#include <gtest/gtest.h>

#include "app/localization.h"
#include "core/detial.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "facilities/blacksmith_rules.h"
#include "facilities/equip_rules.h"
#include "facilities/gear_install.h"
#include "facilities/skill_rules.h"
#include "facilities/ui_blacksmith.h"
#include "facilities/ui_equip.h"
#include "facilities/ui_skill.h"
#include "support/game_test.h"

namespace {

// The names and percentages expected in the tests below come from the rows and texts of SetUp, so
// a change there means changing those strings too.
class GearTest : public GameTest {
 protected:
  void SetUp() override {
    // Each table is a header row and tab-separated rows, so a new column needs a cell in every
    // row. By column, the cloak carries agileinc 2 and battlechancemul 0.5, and the crown
    // meleecostdec 0.2, meleemul 0.1, reitoatk 0.05 and reitodef 10.
    ASSERT_TRUE(LoadTables({
        {"Item",
         "id\tname\ttype\tequiptype\tmeleecostdec\tagileinc\tbattlechancemul\tmeleemul\t"
         "reitoatk\treitodef\tweapontype\tdamage\tdurable\n"
         "sword\tSword\tweapon\t0\t0\t0\t0\t0\t0\t0\tmelee\t5\t20\n"
         "bow\tBow\tweapon\t0\t0\t0\t0\t0\t0\t0\tshoot\t4\t20\n"
         "staff\tStaff\tweapon\t0\t0\t0\t0\t0\t0\t0\tmagic\t6\t20\n"
         "bread\tBread\tfood\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n"
         "cloak\tCloak\tequip\tbody\t0\t2\t0.5\t0\t0\t0\t0\t0\t0\n"
         "crown\tCrown\tequip\thead\t0.2\t0\t0\t0.1\t0.05\t10\t0\t0\t0\n"},
        {"Mission", "id\tname\tdesc\tquesttype\nblacksmith\tThe smith\tHammers.\t6\n"},
        {"Building",
         "id\tname\tdesc\trequire\ttimeneed\tbuilding\ttip\nbuild\tHome\t."
         "\t0\t0\t0\t\nmakeTable\tBench\t.\t0\t1\tbuild\t\n"},
        {"Skill",
         "id\tistalent\tname\tdesc\tbuff\n"
         "def\tfalse\tGuard\tTougher.\t0.9\n"
         "melee\tfalse\tBlade\tSharper.\t0.1\n"
         "agile\tfalse\tQuick\tFaster.\t2\n"
         "seller\tfalse\tTrader\tBetter deals.\t1\n"},
    }));
    // The leading space in blacksmith_dialog_1_ad matters: the text is joined straight onto the
    // greeting, giving "Hello. Watch an ad." There is no skill_desc_seller entry, and the seller's
    // effect line is expected to be empty.
    Localization::Instance().SetTexts({
        {"back", "Back"},
        {"btn_repair", "Repair"},
        {"quest_name", "[{0}]"},
        {"blacksmith_dialog_1_1", "Hello."},
        {"blacksmith_dialog_1_2", "A bench, eh?"},
        {"blacksmith_dialog_1_ad", " Watch an ad."},
        {"blacksmith_weapon_tip", "Ordinary weapons only."},
        {"pastor_weapon_cannot_repair", "It is not worn."},
        {"pastor_weapon_finish", "Good as new."},
        {"equip", "Equipment"},
        {"equip_body", "Body"},
        {"equip_neck", "Neck"},
        {"equip_head", "Head"},
        {"equip_foot", "Feet"},
        {"equip_hand", "Hands"},
        {"equip_effect_agile", "Agility {0}"},
        {"equip_effect_battlechance", "Battle {0}% (normally {1}%)"},
        {"equip_effect_melee", "Melee +{0}%"},
        {"equip_effect_melee_cost", "Melee cost -{0}%"},
        {"equip_effect_reitoatk", "Damage +{0}% a generation (generation {1}: +{2}%)"},
        {"equip_effect_reitodef", "Taken -{0}% a generation (generation {1}: -{2}%)"},
        {"skill_title", "Skills"},
        {"desc_title", "What it does"},
        {"tip_no_skill", "No skills yet."},
        {"skill_desc_def", "Damage taken -{0}%"},
        {"skill_desc_melee", "Melee +{0}%"},
        {"skill_desc_agile", "Speed +{0}"},
    });
    RecordTips();
    InstallGearScreens();
    BringUpNewGame();
    game().InitAllSizes();
  }

  std::string LastTip() const { return tips.empty() ? "" : tips.back(); }
};

// Each row is one visit to the smith: put the item in the bag, tap it, press repair, leave. Being
// taken onto the cell and being mended are separate: the sword without wear is accepted, yet gets
// no advert and only a tip.
TEST_F(GearTest, TheBlacksmithTakesOnlyOrdinaryWeaponsAndMendsOnlyWornOnes) {
  struct Case {
    const char* name;
    const char* item;
    int wear;  // -1: no wear entry
    bool onCell;
    bool adShown;
    bool mended;
    const char* tip;
  } const cases[] = {
      {"a worn sword", "sword", 7, true, true, true, "Good as new."},
      {"a worn bow", "bow", 1, true, true, true, "Good as new."},
      {"a sword without wear", "sword", -1, true, false, false, "It is not worn."},
      {"a magic staff", "staff", 7, false, false, false, "Ordinary weapons only."},
      {"bread", "bread", -1, false, false, false, "Ordinary weapons only."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one game, so bag, wear and tips are emptied first; a tip left from the row
    // before could otherwise pass for this one's.
    data().bagItemCountList.clear();
    data().durableDic.clear();
    tips.clear();
    int ads = 0;
    // This advert pays out within the call, so the repair is finished by the time ActBtnPress
    // returns. The next test holds the reward back instead.
    game().hooks.showRewardedAd = [&ads](std::function<void()> onReward) {
      ++ads;
      onReward();
    };
    data().bagItemCountList.emplace_back(c.item, 1);
    if (c.wear >= 0) data().durableDic[c.item] = c.wear;
    auto& smith = UIBlacksmith::Instance();
    smith.Show();
    TapBagStack(c.item);
    EXPECT_EQ(smith.weaponId(), c.onCell ? c.item : "");
    EXPECT_EQ(probe::IsShown(top(), "UIRoot/UIBlacksmith/Cell/UIItem/Root"), c.onCell);
    // Called directly whatever the cell holds, so for the staff and the bread this is a press with
    // an empty cell: no advert may start and the last tip must still be the refusal.
    smith.ActBtnPress();
    EXPECT_EQ(ads, c.adShown ? 1 : 0);
    // Mending removes the wear entry instead of writing a number. The sword with 7 ends without
    // one, the staff keeps its entry, and the bread never had one.
    EXPECT_EQ(data().durableDic.contains(c.item), c.wear >= 0 && !c.mended);
    EXPECT_EQ(LastTip(), c.tip);
    smith.BackBtnPress();
  }
}

TEST_F(GearTest, AnAdvertNotWatchedToTheEndMendsNothing) {
  data().bagItemCountList.emplace_back("sword", 1);
  data().durableDic["sword"] = 9;
  std::function<void()> pending;
  game().hooks.showRewardedAd = [&pending](std::function<void()> onReward) { pending = onReward; };
  auto& smith = UIBlacksmith::Instance();
  smith.Show();
  EXPECT_EQ(TextOf("UIBlacksmith/Name"), "[The smith]");
  EXPECT_EQ(TextOf("UIBlacksmith/Dialog"), "Hello. Watch an ad.");
  TapBagStack("sword");
  ASSERT_TRUE(Press("UIBlacksmith/RepairBtn"));
  EXPECT_EQ(data().durableDic.at("sword"), 9);  // still waiting for the advert
  // The player leaves before the advert pays out: nothing happens when it does.
  smith.BackBtnPress();
  // Calling an empty std::function throws, so stop here if the press never asked for an advert.
  ASSERT_TRUE(pending);
  pending();
  EXPECT_EQ(data().durableDic.at("sword"), 9);
  // A tap on the cell empties it.
  smith.Show();
  TapBagStack("sword");
  ASSERT_TRUE(Press("UIBlacksmith/Cell/UIItem"));
  EXPECT_EQ(smith.weaponId(), "");
}

TEST_F(GearTest, TheEquipmentScreenShowsTheFiveSlotsInOrderWithWhatEachItemDoes) {
  data().generation = 3;
  data().equipDic["body"] = BrelkValue<std::string, int>("cloak", 1);
  data().equipDic["head"] = BrelkValue<std::string, int>("crown", 1);
  UICtrl::Instance().Open("equip");
  ASSERT_TRUE(IsShown("UIEquip"));
  auto* panel = top().Find("UIRoot/UIEquip");
  std::vector<std::string> rows;
  for (const auto& child : panel->children()) {
    if (child->name().rfind("Slot_", 0) == 0) rows.push_back(child->name());
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"Slot_body", "Slot_neck", "Slot_head", "Slot_foot",
                                            "Slot_hand"}));
  EXPECT_EQ(TextOf("UIEquip/Slot_body/Title"), "Body");
  EXPECT_EQ(TextOf("UIEquip/Slot_hand/Title"), "Hands");
  EXPECT_EQ(TextOf("UIEquip/Slot_body/Cell/UIItem/Root/Name"), "Cloak");
  // 1 - (1 - 0.6) x 0.5 = 0.8: the chance the dungeon rules use for a searched room.
  EXPECT_EQ(TextOf("UIEquip/Slot_body/Effects"), "Agility +2\nBattle 80% (normally 60%)");
  // Generation-scaled bonuses at generation 3: 5% x 3 and 1 - 0.9^3.
  EXPECT_EQ(TextOf("UIEquip/Slot_head/Effects"),
            "Melee +10%\nDamage +5% a generation (generation 3: +15%)\nMelee cost -20%\n"
            "Taken -10% a generation (generation 3: -27.1%)");
  EXPECT_FALSE(IsShown("UIEquip/Slot_neck/Effects"));
  EXPECT_FALSE(IsShown("UIEquip/Slot_neck/Cell/UIItem/Root"));
}

TEST_F(GearTest, EquipmentGoesOnFromTheBagAndComesOffIntoItThroughTheDetails) {
  data().bagItemCountList.emplace_back("cloak", 1);
  auto& details = Detial::Instance();
  details.Init();
  UICtrl::Instance().Open("equip");
  TapBagStack("cloak");  // the details show it with the wear button
  // OnUseItem both puts on and takes off; which one depends on how the details were opened, here
  // from a bag stack.
  details.OnUseItem();
  EXPECT_EQ(data().equipDic.at("body").bKey, "cloak");
  EXPECT_EQ(game().GetItemCount("cloak", true), 0);
  EXPECT_EQ(TextOf("UIEquip/Slot_body/Cell/UIItem/Root/Name"), "Cloak");
  EXPECT_NE(TextOf("UIEquip/Slot_body/Effects").find("Battle 80%"), std::string::npos);

  ASSERT_TRUE(Press("UIEquip/Slot_body/Cell/UIItem"));  // shown as worn
  // Pressing the worn item must set onEquip, or the next OnUseItem would not be a test of taking
  // off.
  ASSERT_TRUE(details.onEquip);
  details.OnUseItem();
  // The key is erased, not left with an empty item, and the cloak is back in the bag as one piece.
  EXPECT_FALSE(data().equipDic.contains("body"));
  EXPECT_EQ(game().GetItemCount("cloak", true), 1);
  EXPECT_FALSE(IsShown("UIEquip/Slot_body/Cell/UIItem/Root"));
}

// The buff values repeat the Skill table, but EffectLine gets them as arguments. Melee and agile
// grow linearly, 0.1 x 3 = 30% and 2 x 4 = 8, while def works on the damage still taken, so its
// line is 100 minus a rounded percentage.
TEST_F(GearTest, SkillEffectLinesFollowTheLevelAndDefAtLevelZeroShowsZero) {
  struct Case {
    const char* skill;
    float buff;
    int level;
    const char* line;
  } const cases[] = {
      {"def", 0.9f, 0, "Damage taken -0%"},
      // 100 - round(100 x (10/15 x 0.05 + 0.9^5 x 0.95)) = 100 - round(59.43) = 41
      {"def", 0.9f, 5, "Damage taken -41%"},
      {"melee", 0.1f, 3, "Melee +30%"},
      {"agile", 2.f, 4, "Speed +8"},
      {"seller", 1.f, 2, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SkillRules::EffectLine(c.skill, c.buff, c.level), c.line) << c.skill << c.level;
  }
}

TEST_F(GearTest, TheSkillScreenListsSkillsInTheOrderLearntAndClearsTheMark) {
  std::vector<bool> marks;
  game().hooks.showSkillRedPoint = [&marks](bool on) { marks.push_back(on); };
  UICtrl::Instance().Open("skill");
  EXPECT_TRUE(IsShown("UISkill/NoSkillTip"));
  EXPECT_EQ(TextOf("UISkill/NoSkillTip"), "No skills yet.");
  EXPECT_FALSE(IsShown("UISkill/Titles"));
  EXPECT_TRUE(UISkill::Instance().ShownSkills().empty());
  ASSERT_TRUE(Press("UISkill/BackBtn"));

  // A second gain adds to the level, 2 + 1 = 3, and leaves melee in its first place; def at level
  // 0 counts as learnt and is listed.
  game().AddSkillLevel("melee", 2);
  game().AddSkillLevel("def", 0);
  game().AddSkillLevel("melee", 1);
  UICtrl::Instance().Open("skill");
  // Only the last call counts: whatever the mark did while skills were added, opening the screen
  // leaves it off.
  EXPECT_EQ(marks.back(), false);
  EXPECT_FALSE(IsShown("UISkill/NoSkillTip"));
  EXPECT_EQ(UISkill::Instance().ShownSkills(), (std::vector<std::string>{"melee", "def"}));
  EXPECT_EQ(TextOf("UISkill/Items/UISkillItem/Name"), "Blade Lv:3");
  EXPECT_EQ(TextOf("UISkill/Items/UISkillItem/Desc"), "Sharper.\nMelee +30%");
  EXPECT_EQ(TextOf("UISkill/Items/UISkillItem#1/Desc"), "Tougher.\nDamage taken -0%");
  EXPECT_EQ(SkillRules::GetSkillDesc("unknown"), "");
}

}  // namespace
