// The whole game as one text (the settings screen's copy) and its import.
#include <gtest/gtest.h>

#include "persistence/archive_manager.h"
#include "persistence/archive_sections.h"
#include "persistence_fixture.h"

namespace {

using persistence_test::ExpectSameGame;
using persistence_test::FillLateGame;
using persistence_test::GameSnapshot;
using persistence_test::PersistenceTest;

class ArchiveTextTest : public PersistenceTest {
 protected:
  // The names of the entries of an archive text, in order.
  static std::vector<std::string> Names(const std::string& text) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('&', start);
      if (end == std::string::npos) end = text.size();
      std::string piece = text.substr(start, end - start);
      names.push_back(piece.substr(0, piece.find('#')));
      start = end + 1;
    }
    return names;
  }
  static bool Has(const std::string& text, const std::string& entry) {
    return text.rfind(entry, 0) == 0 || text.find("&" + entry) != std::string::npos;
  }
};

TEST_F(ArchiveTextTest, ALateGameIsOneTextOfNamedEntriesInTheFixedOrder) {
  FillLateGame(game());
  std::string text = archive().GetGameArchiveString();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '&');
  EXPECT_EQ(Names(text), (std::vector<std::string>{
                             "trampValue",   "robberData",  "thiefBoolList", "dungeonDeepest",
                             "weapon",       "weelWater",   "coolDown",      "toilet",
                             "marshGas",     "cooker",      "equip",         "trade",
                             "skill",        "durable",     "placeOpen",     "placeData",
                             "trap",         "crop",        "alco",          "event",
                             "science",      "playerstate", "bigbox",        "bag",
                             "building",     "time",        "camp",          "genration",
                             "itemhandbook", "msthandbook"}));
  EXPECT_TRUE(Has(text, "weapon#ironSword,noWeapon&"));
  EXPECT_TRUE(Has(text,
                  "placeData#camp|campBranches:3.14159,campStones:0.1,-rabbit:2.25,snake:0.5,"
                  "-wood:4,rope:1.75,-old@forest|"));
  EXPECT_EQ(text.find("sevendaygift"), std::string::npos);
  EXPECT_EQ(text.find("2026"), std::string::npos);  // the seven-day gift is not in it
}

TEST_F(ArchiveTextTest, AnEmptyBagIsCarriedAsZeroAndNoTradesLeaveTheEntryOut) {
  FillLateGame(game());
  data().bagItemCountList.clear();
  data().tradeDic = {{"wood", 0}};
  data().bigBoxItemCountList.clear();
  std::string text = archive().GetGameArchiveString();
  EXPECT_TRUE(Has(text, "bag#0&"));
  EXPECT_FALSE(Has(text, "trade#"));
  EXPECT_FALSE(Has(text, "bigbox#"));
  EXPECT_EQ(ArchiveSections::GetArchiveString("trade", ""), "");

  archive().ReadGameArchive(text);
  EXPECT_TRUE(data().bagItemCountList.empty());  // not the new-game bag
  EXPECT_TRUE(data().tradeDic.empty());
}

TEST_F(ArchiveTextTest, ALateGameReadsBackFromItsTextFieldByField) {
  FillLateGame(game());
  GameSnapshot before = GameSnapshot::Of(game());
  before.data.sevenDayGiftDic.clear();  // not carried by the text
  std::string text = archive().GetGameArchiveString();
  game().playerData = PlayerData{};
  archive().ReadGameArchive(text);
  EXPECT_EQ(mainScreenShown_, 1);
  EXPECT_TRUE(archive().lastLoadProblems().empty());
  ExpectSameGame(before, GameSnapshot::Of(game()));
}

// The text lists the tank before the buildings; read in that order the tank would meet the
// new-game toilet (level 0) and be dropped.
TEST_F(ArchiveTextTest, TheMarshGasTankSurvivesAlthoughItStandsBeforeTheBuildings) {
  FillLateGame(game());
  std::string text = archive().GetGameArchiveString();
  ASSERT_LT(text.find("marshGas#"), text.find("building#"));
  archive().ReadGameArchive(text);
  EXPECT_EQ(game().GetBuindingLevel("toilet"), 3);
  EXPECT_EQ(data().marshGasTank.fertilizerCount, 3);
  EXPECT_EQ(data().marshGasTank.thingsList,
            (BrelkCountList{{"shit", 2}, {"grass", 5}, {"shit", 1}}));
}

TEST_F(ArchiveTextTest, TheTankEntryAloneMeetsTheNewGameToiletAndIsDropped) {
  // Why the import cannot simply follow the text: the tank's reader looks at the toilet level.
  archive().ReadGameArchive("");
  ArchiveSections sections(game());
  sections.SetGameArchive("marshGas", "fertilizer:3,shit:2,");
  EXPECT_EQ(data().marshGasTank.fertilizerCount, 0);
  sections.ApplyGameArchive("marshGas#fertilizer:3,shit:2,&building#build:0,toilet:2,&");
  EXPECT_EQ(data().marshGasTank.fertilizerCount, 3);
}

TEST_F(ArchiveTextTest, ATrampWhoseStoryIsOverComesBackAtZero) {
  FillLateGame(game());
  data().eventList.push_back("tramp");
  std::string text = archive().GetGameArchiveString();
  EXPECT_FALSE(Has(text, "trampValue#"));
  // Even a text that names a value (written by hand, or before the story ended) keeps it at 0,
  // because the events are read first.
  archive().ReadGameArchive("trampValue#45&" + text);
  EXPECT_EQ(data().trampValue, 0);
}

TEST_F(ArchiveTextTest, PiecesOfTheWrongShapeAreSkippedAndTheRestIsRead) {
  random_->PushValue(0.9f);
  archive().ReadGameArchive(
      "junk&bag#axe:1,&a#b#c&nosuchsection#1&placeOpen#camp,forest,&"
      "placeData#forest|forestTrees:2,--wheat:1,-old@broken@&weelWater#3");
  EXPECT_EQ(data().bagItemCountList, (BrelkCountList{{"axe", 1}}));
  EXPECT_EQ(data().wellWaterAmount, 3);
  EXPECT_EQ(data().placeList, (std::vector<std::string>{"camp", "forest"}));
  EXPECT_EQ(data().placeDataDic.at("forest").resList, (BrelkWeightList{{"forestTrees", 2}}));
  EXPECT_EQ(data().placeDataDic.at("camp").isNew, "new");  // from the place table
  EXPECT_EQ(data().robberData.lastData, 50);               // untouched sections: defaults
  EXPECT_EQ(game().day, 1);
}

TEST_F(ArchiveTextTest, AnEmptyTextIsANewGame) {
  random_->PushValue(0.9f);
  archive().ReadGameArchive("");
  EXPECT_EQ(data().bagItemCountList, (BrelkCountList{{"axe", 1}, {"water", 2}, {"bread", 2}}));
  EXPECT_EQ(data().placeList, std::vector<std::string>{"camp"});
  EXPECT_EQ(game().bagSize, 12);
}

}  // namespace
