/*
 * Checks how the state of a running game is written into section texts and read back from them. A
 * test typically sets fields through data() or game(), calls a writer or reader of the fixture's
 * ArchiveSections, and compares the result with literal texts or values. Empty text is a case of
 * its own: many readers then look for a legacy settings key and otherwise set a new game's
 * defaults. Some sections also depend on state that another reader fills, so the order of calls
 * matters: the tramp value looks at the events, the marsh gas tank at the toilet level. A
 * parameterised suite at the end feeds malformed texts to the readers, and a last test pins the
 * exact round trip of player states.
 */
#include "persistence/archive_sections.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/rounding.h"
#include "persistence/section_text.h"
#include "persistence_fixture.h"

namespace {

using persistence_test::PersistenceTest;

// Gives each test a newly brought up game and one ArchiveSections to read and write it. Member
// initialisers run before SetUp, so s already exists when the game comes up and has to find the
// current player data at the time of each call.
class SectionsTest : public PersistenceTest {
 protected:
  void SetUp() override {
    PersistenceTest::SetUp();
    game().BringUpGame({});  // a fresh PlayerData, as every load starts from
  }
  // The label ends up in the messages of problems(), where a later test looks for it.
  ArchiveSections s{GameManager::Instance(), "slot 1"};
};

// --- numbers ---------------------------------------------------------------------------------

TEST(SectionText, RealsAreRoundedHalfToEvenAndWrittenShortest) {
  struct Case {
    float value;
    int decimals;
    const char* text;
  };
  // 12.25, 12.75 and 0.125 are exact in binary, so they are true ties: 12.25 goes down to the even
  // 12.2, 12.75 up to the even 12.8. The last two cases show that 99.96 carries over to 100
  // without a trailing ".0", and that -0.04 becomes a plain 0 without its sign.
  for (const Case& c : {Case{100, 1, "100"}, Case{12.5f, 1, "12.5"}, Case{12.25f, 1, "12.2"},
                        Case{12.75f, 1, "12.8"}, Case{0.125f, 2, "0.12"}, Case{-3.5f, 1, "-3.5"},
                        Case{2.0f, 2, "2"}, Case{99.96f, 1, "100"}, Case{-0.04f, 1, "0"}}) {
    EXPECT_EQ(sectiontext::Rounded(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
  }
  // Exact must give a text that reads back to the very same float, so the comparison below is
  // strict equality and not a tolerance.
  for (float v : {17.3f, 0.1f, 3.14159f, 1e-7f, 123456.78f, -2.5f}) {
    float back = 0;
    ASSERT_TRUE(sectiontext::ReadReal(sectiontext::Exact(v), back)) << sectiontext::Exact(v);
    EXPECT_EQ(back, v) << sectiontext::Exact(v);
    // Commas separate the entries of a section, so one inside a number would split it. Exponents
    // are ruled out too, even for 1e-7.
    EXPECT_EQ(sectiontext::Exact(v).find_first_of("eE,"), std::string::npos);
  }
}

TEST(SectionText, PairReadersSkipPiecesWithoutAColonAndTrim) {
  BrelkCountList counts;
  // "junk" has no colon and the piece after it is empty, so both are passed over without failing
  // the read; blanks around key and number are cut.
  ASSERT_TRUE(sectiontext::ReadCountPairs(" axe : 1,junk,,water:2,", counts));
  EXPECT_EQ(counts, (BrelkCountList{{"axe", 1}, {"water", 2}}));
  BrelkCountList bad;
  std::string piece;
  // A piece with a colon but an unreadable number is different: it fails the whole read, and the
  // optional last argument receives the offending piece.
  EXPECT_FALSE(sectiontext::ReadCountPairs("axe:1,wood:lots,", bad, &piece));
  EXPECT_EQ(piece, "wood:lots");
}

// --- core state and world --------------------------------------------------------------------

TEST_F(SectionsTest, AnEmptyBagWritesZeroAndAnEmptyTextIsTheNewGameBag) {
  data().bagItemCountList.clear();
  // An empty bag needs a text of its own, because an empty text is read as a new game and would
  // hand the player the starting items again.
  EXPECT_EQ(s.GetBagDataArchiveString(), "0");
  s.InitBagData("0");
  EXPECT_TRUE(data().bagItemCountList.empty());
  s.InitBagData("");
  EXPECT_EQ(data().bagItemCountList, (BrelkCountList{{"axe", 1}, {"water", 2}, {"bread", 2}}));
}

TEST_F(SectionsTest, BagAndBoxDropUnknownItemsAndEmptyStacks) {
  // Dropping goes piece by piece: wood:0 is left out, yet the later wood:4 still counts.
  s.InitBagData("axe:1,dragonEgg:3,wood:0,wood:4,");
  EXPECT_EQ(data().bagItemCountList, (BrelkCountList{{"axe", 1}, {"wood", 4}}));
  s.InitBigBoxData("stone:5,dragonEgg:3,fur:-1,");
  EXPECT_EQ(data().bigBoxItemCountList, (BrelkCountList{{"stone", 5}}));
  // Dropped items and empty stacks are not reported as problems, unlike numbers that cannot be
  // read.
  EXPECT_TRUE(s.problems().empty());
}

TEST_F(SectionsTest, APlaceWithNoContentsKeepsItsFlag) {
  data().placeList = {"town"};
  data().placeDataDic["town"] = {"old", {}, {}, {}};
  // A place text has four fields joined by dashes: the three lists, then the flag. With the lists
  // empty, only the three dashes and the flag remain.
  EXPECT_EQ(s.GetPlaceDataArchiveString("town"), "---old");
  // The place is filled first so that the read has to clear the old lists and replace the flag,
  // not just leave an empty place as it was.
  data().placeDataDic["town"] = {"new", {{"x", 1}}, {{"y", 1}}, {{"z", 1}}};
  s.InitPlaceData("town", "---old");
  const PlayerPlaceData& town = data().placeDataDic.at("town");
  EXPECT_EQ(town.isNew, "old");
  EXPECT_TRUE(town.resList.empty() && town.mstList.empty() && town.thingsList.empty());
}

TEST_F(SectionsTest, PlaceAmountsKeepTheirPrecision) {
  // The first list is written in full, while the second is rounded to two decimals, 2.256 becoming
  // 2.26. The 1.5 of the third list looks the same either way.
  data().placeDataDic["camp"] = {
      "old", {{"campBranches", 3.14159f}}, {{"rabbit", 2.256f}}, {{"wood", 1.5f}}};
  EXPECT_EQ(s.GetPlaceDataArchiveString("camp"),
            "campBranches:3.14159,-rabbit:2.26,-wood:1.5,-old");
}

TEST_F(SectionsTest, AnEmptyPlaceTextComesFromThePlaceTable) {
  s.InitPlaceData("camp", "");
  const PlayerPlaceData& camp = data().placeDataDic.at("camp");
  EXPECT_EQ(camp.isNew, "new");
  EXPECT_EQ(camp.thingsList,
            (BrelkWeightList{{"wheat", 6}, {"carrot", 4}, {"rope", 2}, {"wood", 6}, {"bread", 1}}));
  EXPECT_EQ(camp.mstList, (BrelkWeightList{{"rabbit", 6}, {"wildHen", 4}, {"snake", 2}}));
  ASSERT_FALSE(camp.resList.empty());
  EXPECT_EQ(camp.resList.front().bKey, "campBranches");
  // A place the table does not know stays empty.
  s.InitPlaceData("atlantis", "");
  EXPECT_TRUE(data().placeDataDic.at("atlantis") == PlayerPlaceData{});
}

TEST_F(SectionsTest, APlaceTextWithTooFewFieldsLeavesThePlaceEmpty) {
  data().placeDataDic["camp"] = {"old", {{"x", 1}}, {{"y", 1}}, {{"z", 1}}};
  // Splitting at the dashes gives three fields where four are needed. The lists are emptied
  // instead of being taken from the damaged text, and the flag keeps its earlier value.
  s.InitPlaceData("camp", "campBranches:3,-rabbit:1,-wood:1,");
  const PlayerPlaceData& camp = data().placeDataDic.at("camp");
  EXPECT_TRUE(camp.resList.empty() && camp.mstList.empty() && camp.thingsList.empty());
  EXPECT_EQ(camp.isNew, "old");
}

TEST_F(SectionsTest, TimeIsWrittenUnroundedAndReadBack) {
  game().day = 3;
  game().hour = 17.5f;
  game().seasonOffset = 1;
  EXPECT_EQ(s.GetCurTimeArchiveString(), "3,17.5,1");
  // The day is spoiled so that the check below can only pass if the text was really read.
  game().day = 0;
  s.InitTime("3,17.5,1");
  EXPECT_EQ(game().day, 3);
  EXPECT_EQ(game().hour, 17.5f);
  EXPECT_EQ(game().seasonOffset, 1);
  // The season is not part of the text, so it has to agree with the day that was read.
  EXPECT_EQ(game().curSeason, game().GetSeason(3));
}

TEST_F(SectionsTest, ANewGameStartsInSpringSixTimesInTen) {
  // InitTime draws this number when its text is empty, so it must be pushed beforehand. The
  // boundary lies at 0.4: 0.41 gives season offset 0, while exactly 0.4 gives 2. Day 1 and hour 6
  // are the same in both cases.
  random_->PushValue(0.41f);
  s.InitTime("");
  EXPECT_EQ(s.GetCurTimeArchiveString(), "1,6,0");
  random_->PushValue(0.4f);
  s.InitTime("");
  EXPECT_EQ(s.GetCurTimeArchiveString(), "1,6,2");
}

TEST_F(SectionsTest, EventTextsLoseBlanksAndEmptyEntries) {
  // Repeated events are kept, so "stone" appears twice; the handbook reader below keeps only the
  // first of equal entries.
  s.InitEvent("stone, tramp,,oldCook,stone,");
  EXPECT_EQ(data().eventList, (std::vector<std::string>{"stone", "tramp", "oldCook", "stone"}));
  s.InitScience("");
  EXPECT_TRUE(data().scienceList.empty());
}

TEST_F(SectionsTest, HandbooksOfANewGameAndOfASave) {
  s.InitItemHandbookData("");
  EXPECT_EQ(data().itemHandbookIdList, (std::vector<std::string>{"axe", "water", "bread"}));
  s.InitItemHandbookData("wood,,wood,axe,");
  EXPECT_EQ(data().itemHandbookIdList, (std::vector<std::string>{"wood", "axe"}));
  s.InitItemMstHandbookData("");
  EXPECT_TRUE(data().mstHandbookIdList.empty());
}

// The sections that hand out the text they wrote last while their part of the state is the same
// write it anew after any change of that part, in another game too.
TEST_F(SectionsTest, AKeptSectionTextFollowsEveryChangeOfItsPart) {
  struct Case {
    const char* section;
    std::string (ArchiveSections::*text)() const;
    std::function<void(PlayerData&)> change;
    std::string expected;  // after the change
  };
  // The changes differ in kind: values edited in place, entries appended, inserted, removed or
  // cleared. Big box, monster handbook, skills and buildings keep their number of entries, so
  // comparing sizes would not be enough to notice that a kept text is out of date.
  const std::vector<Case> cases = {
      {"big box", &ArchiveSections::GetBigBoxArchiveString,
       [](PlayerData& d) { d.bigBoxItemCountList.back().bValue = 9; }, "wood:3,stone:9,"},
      {"item handbook", &ArchiveSections::GetItemHandbookDataArchiveString,
       [](PlayerData& d) { d.itemHandbookIdList.push_back("fur"); }, "axe,wood,fur,"},
      {"monster handbook", &ArchiveSections::GetMstHandbookDataArchiveString,
       [](PlayerData& d) { d.mstHandbookIdList[0] = "bear"; }, "bear,"},
      {"events", &ArchiveSections::GetEventArchiveString,
       [](PlayerData& d) { d.eventList.pop_back(); }, "stone,"},
      {"science", &ArchiveSections::GetScienceArchiveString,
       [](PlayerData& d) { d.scienceList.clear(); }, ""},
      {"open places", &ArchiveSections::GetPlaceOpenDataArchiveString,
       [](PlayerData& d) { d.placeList.insert(d.placeList.begin(), "forest"); }, "forest,home,"},
      {"skills", &ArchiveSections::GetSkillArchiveString,
       [](PlayerData& d) { d.skillDic.Set("hunt", 3); }, "hunt:3,"},
      {"buildings", &ArchiveSections::GetBuildingDataArchiveString,
       [](PlayerData& d) { d.buildingUpdateDic.Set("well", 2); }, "well:2,"},
  };
  // Restores the same starting state for each case. The dictionaries are cleared before Set so
  // that nothing from an earlier case remains in them.
  auto fill = [](PlayerData& d) {
    d.bigBoxItemCountList = {{"wood", 3}, {"stone", 4}};
    d.itemHandbookIdList = {"axe", "wood"};
    d.mstHandbookIdList = {"wolf"};
    d.eventList = {"stone", "tramp"};
    d.scienceList = {"fire"};
    d.placeList = {"home"};
    d.skillDic.clear();
    d.skillDic.Set("hunt", 1);
    d.buildingUpdateDic.clear();
    d.buildingUpdateDic.Set("well", 1);
  };
  for (const Case& c : cases) {
    fill(data());
    const std::string before = (s.*c.text)();
    // The second call without a change in between must give the same text, whether it was kept or
    // written anew.
    EXPECT_EQ((s.*c.text)(), before) << c.section;
    c.change(data());
    EXPECT_EQ((s.*c.text)(), c.expected) << c.section;
    // Another game with the first one's part: its text again.
    game().BringUpGame({});
    // The text handed out last belongs to the changed state of the previous game. This new
    // PlayerData holds the original contents again, so the writer must return the first text and
    // not the last one.
    fill(data());
    EXPECT_EQ((s.*c.text)(), before) << c.section;
  }
}

TEST_F(SectionsTest, NewGameDefaultsOfTheCoreSections) {
  s.InitPlayerStateAmount("");
  EXPECT_EQ(s.GetPlayerStateAmountArchiveString(),
            "temp:0,full:100,moist:100,hp:100,ps:100,san:100,");
  s.InitBuildingData("");
  EXPECT_EQ(s.GetBuildingDataArchiveString(), "build:0,");
  s.InitPlaceOpenData(false, "");
  EXPECT_EQ(data().placeList, std::vector<std::string>{"camp"});
  EXPECT_FALSE(data().placeDataDic.contains("camp"));  // the slot load reads it next
  // With true, the reader also fills the data of the places it opens, so "forest" has an entry at
  // once; with false, above, only the list of open places was set.
  s.InitPlaceOpenData(true, " camp, forest,");
  EXPECT_EQ(data().placeDataDic.at("forest").isNew, "new");
  s.InitGeneration("");
  s.InitCamp("");
  EXPECT_EQ(data().generation, 0);
  EXPECT_EQ(data().camp, "0");
}

TEST_F(SectionsTest, EmptySectionsLookUpTheLegacyKeysFirst) {
  // The stored values differ from the new game defaults (well 10, generation 0, camp "0"), so a
  // reader that skipped the lookup would fail below. The keys must match letter for letter; the
  // one for the generation has no "save:" in front.
  settings().SetString("save:TestSavebag", "wood:5,");
  settings().SetInt("save:TestSavewell", 3);
  settings().SetInt("TestSavegeneration", 2);
  settings().SetString("save:TestSavecamp", "1");
  // The two dashes in a row enclose an empty second list.
  settings().SetString("save:TestSaveplacecamp", "campBranches:2,--wood:1,-old");
  s.InitBagData("");
  s.InitWellWaterAmount("");
  s.InitGeneration("");
  s.InitCamp("");
  s.InitPlaceData("camp", "");
  EXPECT_EQ(data().bagItemCountList, (BrelkCountList{{"wood", 5}}));
  EXPECT_EQ(data().wellWaterAmount, 3);
  EXPECT_EQ(data().generation, 2);
  EXPECT_EQ(data().camp, "1");
  EXPECT_EQ(data().placeDataDic.at("camp").isNew, "old");
  // A stored text wins over the legacy one; the seven-day gift has no legacy key.
  s.InitBagData("axe:1,");
  EXPECT_EQ(data().bagItemCountList, (BrelkCountList{{"axe", 1}}));
  // This is a well-formed claim, so the empty dictionary below shows that the key was not looked
  // up, not that its text was refused.
  settings().SetString("save:TestSavesevendaygift", "1_2026_1_1,");
  s.InitSevenDayGift("");
  EXPECT_TRUE(data().sevenDayGiftDic.empty());
}

TEST_F(SectionsTest, ANumberThatDoesNotReadFallsBackToTheDefaultAndIsReported) {
  // One bad number rejects the whole section: axe:1 can be read, yet the bag becomes the complete
  // new game bag.
  s.InitBagData("axe:1,wood:many,");
  EXPECT_EQ(data().bagItemCountList, (BrelkCountList{{"axe", 1}, {"water", 2}, {"bread", 2}}));
  s.InitWellWaterAmount("ten");
  EXPECT_EQ(data().wellWaterAmount, 10);
  // The bad hour discards the readable day as well, so the day is 1 and not 3.
  s.InitTime("3,noon,1");
  EXPECT_EQ(game().day, 1);
  // Problems add up over calls on the same object, one for each of the three failed reads. A
  // message names the slot label and the piece that failed.
  ASSERT_EQ(s.problems().size(), 3u);
  EXPECT_NE(s.problems()[0].find("slot 1"), std::string::npos);
  EXPECT_NE(s.problems()[0].find("wood:many"), std::string::npos);
}

// --- facilities and stories ---------------------------------------------------------------------

TEST_F(SectionsTest, ATrampWhoseStoryIsOverIsNeitherWrittenNorRead) {
  data().trampValue = 30;
  // "tramp" in the event list marks the story as over. Writer and reader both look at that list
  // when called, so a load has to read the events before the tramp value.
  data().eventList = {"tramp"};
  EXPECT_EQ(s.GetTrampValueArchiveString(), "");
  data().trampValue = 0;
  s.InitTrampValue("30");
  EXPECT_EQ(data().trampValue, 0);
  data().eventList.clear();
  s.InitTrampValue("30");
  EXPECT_EQ(data().trampValue, 30);
}

TEST_F(SectionsTest, ThiefFlagsAreAlwaysThreeReadByPosition) {
  // The thief story reads the three flags by position, so every text gives three.
  const std::pair<const char*, std::vector<bool>> cases[] = {
      {"", {false, false, false}},
      {"1,0,1,", {true, false, true}},
      {"1,", {true, false, false}},  // a short list: the missing flags are clear
      {"0,1", {false, true, false}},
      {",1,", {true, false, false}},  // damaged: empty pieces are dropped
  };
  for (const auto& [text, flags] : cases) {
    // Cleared so that the three flags must come from this text and not from the case before.
    data().thiefBoolList.clear();
    s.InitThiefBoolList(text);
    EXPECT_EQ(data().thiefBoolList, flags) << "\"" << text << "\"";
  }
  s.InitThiefBoolList("1,0,1,");
  EXPECT_EQ(s.GetThiefBoolListArchiveString(), "1,0,1,");
}

TEST_F(SectionsTest, RobberStolenCountsOfARepeatedItemAreSummed) {
  s.InitRobberData("");
  EXPECT_EQ(data().robberData.lastData, 50);
  EXPECT_EQ(data().robberData.robberMstId, "0");
  // The first two pieces are read by position, the rest as pairs. ":9" has no key and "fur" no
  // count, so both are skipped, and the two wood entries add up to 3 + 4 = 7.
  s.InitRobberData("80,bear,wood:3,:9,fur,wood:4,");
  EXPECT_EQ(data().robberData.lastData, 80);
  EXPECT_EQ(data().robberData.robberMstId, "bear");
  EXPECT_TRUE(data().robberData.stoledDic == (OrderedDic<std::string, int>{{"wood", 7}}));
  data().robberData.stoledDic = {{"wood", 7}, {"fur", 1}};
  EXPECT_EQ(s.GetRobberArchiveString(), "80,bear,wood:7,fur:1,");
}

TEST_F(SectionsTest, EquipmentPiecesOfTheWrongShapeAreSkipped) {
  // A piece needs exactly three parts: slot, item and number. The hat has two and the boots have
  // four, so only weapon and body remain.
  s.InitEquipData("weapon:ironSword:1,hat:furHat,boots:a:b:1,body:furCoat:2,");
  ASSERT_EQ(data().equipDic.size(), 2u);
  EXPECT_EQ(data().equipDic.at("weapon"), (BrelkValue<std::string, int>{"ironSword", 1}));
  EXPECT_EQ(data().equipDic.at("body"), (BrelkValue<std::string, int>{"furCoat", 2}));
  EXPECT_EQ(s.GetEquipArchiveString(), "weapon:ironSword:1,body:furCoat:2,");
}

TEST_F(SectionsTest, TheMarshGasTankFollowsTheToiletLevel) {
  // Below toilet level 2 the tank is neither written nor read, and its contents stay as they are.
  // The level therefore has to be in place before the tank is read.
  data().buildingUpdateDic["toilet"] = 1;
  data().marshGasTank = {{{"shit", 2}}, 4};
  EXPECT_EQ(s.GetMarshGasTankArchiveString(), "");
  s.InitMarshGasTankData("fertilizer:9,grass:1,");
  EXPECT_EQ(data().marshGasTank.fertilizerCount, 4);  // unchanged below level 2
  data().buildingUpdateDic["toilet"] = 2;
  EXPECT_EQ(s.GetMarshGasTankArchiveString(), "fertilizer:4,shit:2,");
  // For repeated fertilizer the last entry wins, so the count is 5 and not 6. The list is replaced
  // rather than added to: the earlier shit:2 is gone and only 3 remains.
  s.InitMarshGasTankData("fertilizer:1,grass:1,fertilizer:5,shit:3,");
  EXPECT_EQ(data().marshGasTank.fertilizerCount, 5);
  EXPECT_EQ(data().marshGasTank.thingsList, (BrelkCountList{{"grass", 1}, {"shit", 3}}));
  // A fertilizer count of zero is left out of the text altogether.
  data().marshGasTank.fertilizerCount = 0;
  EXPECT_EQ(s.GetMarshGasTankArchiveString(), "grass:1,shit:3,");
}

TEST_F(SectionsTest, Cooker) {
  data().cookerData.learnedList = {"1", "", "2"};
  data().cookerData.material1KV = {"meat", 2};
  // The three slots come first, an unset one as "0:0". The dash opens the learned list, from which
  // the empty entry is dropped.
  EXPECT_EQ(s.GetCookerDataArchiveString(), "meat:2,0:0,0:0,-1,2,");
  // Pairs fill the slots in order and a fourth is ignored. No piece starts with a dash, so the
  // learned list stays as it was.
  s.InitCookerData("fish:1,corn:2,fishSoup:1,extra:9,");
  EXPECT_EQ(data().cookerData.material1KV, (BrelkValue<std::string, int>{"fish", 1}));
  EXPECT_EQ(data().cookerData.material2KV, (BrelkValue<std::string, int>{"corn", 2}));
  EXPECT_EQ(data().cookerData.finishKV, (BrelkValue<std::string, int>{"fishSoup", 1}));
  EXPECT_EQ(data().cookerData.learnedList, (std::vector<std::string>{"1", "", "2"}));
  // Only the first slot has a pair here, so the second keeps its corn. The dash piece starts a new
  // learned list, and the empty piece between 4 and 5 is dropped.
  s.InitCookerData("wood:1,-4,,5,");
  EXPECT_EQ(data().cookerData.material1KV, (BrelkValue<std::string, int>{"wood", 1}));
  EXPECT_EQ(data().cookerData.material2KV, (BrelkValue<std::string, int>{"corn", 2}));
  EXPECT_EQ(data().cookerData.learnedList, (std::vector<std::string>{"4", "5"}));
}

TEST_F(SectionsTest, WeaponsDungeonsCooldownsAndTheWell) {
  s.InitDefaultWeapon("");
  EXPECT_EQ(s.GetDefaultWeaponArchiveString(), "noWeapon,noWeapon");
  s.InitDefaultWeapon("bow,");
  EXPECT_EQ(s.GetDefaultWeaponArchiveString(), "bow,noWeapon");
  // Without a comma there is no second field, and the text is ignored: the bow stays. "bow," above
  // does have one, but it is empty and so becomes noWeapon.
  s.InitDefaultWeapon("sling");
  EXPECT_EQ(s.GetDefaultWeaponArchiveString(), "bow,noWeapon");
  s.InitDungeonDeepset("");
  EXPECT_EQ(data().dungeonDeepsetList, (std::vector<int>{1, 1, 1, 1, 1, 1}));
  // Empty pieces are dropped and the list is not filled up to the six entries of a new game.
  s.InitDungeonDeepset("4,,9,");
  EXPECT_EQ(s.GetDungeonDeepsetArchiveString(), "4,9,");
  s.InitCoolDown("");
  EXPECT_EQ(s.GetCoolDownArchiveString(), "shit:0,shower:0,");
  data().coolDownDic.clear();
  EXPECT_EQ(s.GetCoolDownArchiveString(), "");
  // Cooldowns are written with one decimal, and the tie 2.25 goes to the even 2.2.
  data().coolDownDic["shit"] = 2.25f;
  EXPECT_EQ(s.GetCoolDownArchiveString(), "shit:2.2,");
  s.InitWellWaterAmount("");
  s.InitToiletData("");
  EXPECT_EQ(data().wellWaterAmount, 10);
  EXPECT_EQ(data().toiletShitAmount, 0);
}

TEST_F(SectionsTest, TradesAtZeroAreNotWritten) {
  // The negative count is left out as well, so only amounts above zero reach the text.
  data().tradeDic = {{"wood", 0}, {"iron", 12}, {"part", -1}};
  EXPECT_EQ(s.GetTradeArchiveString(), "iron:12,");
  s.InitTradeData("");
  EXPECT_TRUE(data().tradeDic.empty());
}

TEST_F(SectionsTest, SevenDayGiftClaims) {
  EXPECT_EQ(s.GetSevenDayGiftArchiveString(), "");
  // A claim has four parts: its number, then year, month and day. The second piece lacks the day
  // and "x" has a single part, so both are skipped. BrelkDate takes the date the other way round,
  // as day, month, year.
  s.InitSevenDayGift("1_2026_12_20,2_2026_12,x,3_2027_1_2,");
  ASSERT_EQ(data().sevenDayGiftDic.size(), 2u);
  EXPECT_EQ(data().sevenDayGiftDic.at(1), BrelkDate(20, 12, 2026));
  EXPECT_EQ(data().sevenDayGiftDic.at(3), BrelkDate(2, 1, 2027));
  EXPECT_EQ(s.GetSevenDayGiftArchiveString(), "1_2026_12_20,3_2027_1_2,");
}

}  // namespace

namespace {

// Texts no game writes: every reader takes them without crashing and leaves a usable game.
class OddTextTest : public SectionsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OddTextTest, EveryReaderCopes) {
  const std::string text = GetParam();
  // The level must be at least 2, or the marsh gas reader would return before looking at the text.
  // For the same reason the building reader, which may change the level, is called after it.
  data().buildingUpdateDic["toilet"] = 3;
  s.InitItemHandbookData(text);
  s.InitItemMstHandbookData(text);
  s.InitGeneration(text);
  s.InitCamp(text);
  s.InitTime(text);
  s.InitPlayerStateAmount(text);
  s.InitBagData(text);
  s.InitBigBoxData(text);
  s.InitTrapData(text);
  s.InitCropData(text);
  s.InitAlcoData(text);
  s.InitScience(text);
  s.InitEvent(text);
  s.InitPlaceOpenData(true, text);
  s.InitPlaceData("camp", text);
  s.InitItemDurableData(text);
  s.InitSkillData(text);
  s.InitTradeData(text);
  s.InitEquipData(text);
  s.InitCoolDown(text);
  s.InitToiletData(text);
  s.InitCookerData(text);
  s.InitDefaultWeapon(text);
  s.InitDungeonDeepset(text);
  s.InitThiefBoolList(text);
  s.InitRobberData(text);
  s.InitTrampValue(text);
  s.InitMarshGasTankData(text);
  s.InitSevenDayGift(text);
  s.InitWellWaterAmount(text);
  s.InitBuildingData(text);
  // The whole archive reader gets the same text last, on top of whatever state the single readers
  // left behind.
  ArchiveSections(game()).ApplyGameArchive(text);
  // This also catches an hour that is not a number, since any ordered comparison with NaN is
  // false.
  EXPECT_GE(game().hour, 0.f);
  EXPECT_FALSE(s.GetGameArchiveString().empty());
}

// The texts aim at different steps of reading: bare separators that give only empty fields, counts
// too large for an int, "nan" and "inf" where a number is expected, pairs with too many parts, and
// bytes outside ASCII.
INSTANTIATE_TEST_SUITE_P(Texts, OddTextTest,
                         ::testing::Values("-", ":", ",,,", "a:b:c", "@|#&", "-1", "----",
                                           "99999999999999", "axe:99999999999,", "1,2", "x_y_z_w,",
                                           "nan", "inf:inf,", "#&#&", "bag#&",
                                           "placeData#|@@|x|y@&", " , : - ",
                                           "fertilizer:-5,shit:2,", "\xff\xfe\x00z"));

}  // namespace

// A state reads back exactly as it was, so what the bar showed before the save it shows after,
// and a character alive by a hair stays alive. Older saves wrote one decimal; those still read.
TEST_F(SectionsTest, PlayerStatesReadBackToTheSameValue) {
  // Many of these would change if written with one decimal: 94.96 would become 95, while 0.04,
  // 0.0001 and 1e-30 would become 0. 1e20 and 1e-30 also cover the far ends, where a number is
  // long without an exponent.
  const std::vector<float> values = {94.96f, 94.04f, 0.04f,   0.0001f, 1e-30f, -0.04f, 99.95f,
                                     100.f,  0.f,    33.333f, 1e20f,   -2.55f, 0.05f,  7.25f};
  for (float v : values) {
    data().playerStateAmountDic.clear();
    data().playerStateAmountDic["san"] = v;
    data().playerStateAmountDic["hp"] = v;
    const std::string text = s.GetPlayerStateAmountArchiveString();
    // Emptied so that the values checked below can only come from the text.
    data().playerStateAmountDic.clear();
    s.InitPlayerStateAmount(text);
    EXPECT_EQ(data().playerStateAmountDic.at("san"), v) << text;
    EXPECT_EQ(data().playerStateAmountDic.at("hp"), v) << text;
    // Compares the value rounded up to a whole number. 94.04 gives 95, but had it been saved as 94
    // it would give 94 after loading.
    EXPECT_EQ(core::CeilToInt(data().playerStateAmountDic.at("san")), core::CeilToInt(v)) << text;
    if (v > 0) {
      EXPECT_GT(data().playerStateAmountDic.at("hp"), 0.f) << text << ": died in the save";
    }
    EXPECT_TRUE(s.problems().empty()) << text;
  }
  struct Old {
    const char* text;
    float hp;
  };
  // The short texts name only hp, and the value must be the float nearest to the written decimal,
  // negative ones included.
  for (const Old& old : {Old{"hp:94.9,", 94.9f}, Old{"hp:0.1,", 0.1f}, Old{"hp:100,", 100.f},
                         Old{"hp:-0.5,", -0.5f}}) {
    s.InitPlayerStateAmount(old.text);
    EXPECT_EQ(data().playerStateAmountDic.at("hp"), old.hp) << old.text;
  }
}
