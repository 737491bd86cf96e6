/*
 * Drives the save slots from start-up to loading, against a store that can be told to fail or to
 * hold damaged data. InitGame comes first: it sets up or repairs the list of slot titles, moves a
 * legacy game into slot 0, or shows the slots. After that curArchiveId names the slot that saving,
 * clearing and loading work on. A save writes the running game as text under one key per section,
 * and a load reads each section by itself, with a default where one is absent or does not read.
 */
#include "persistence/archive_manager.h"

#include <gtest/gtest.h>

#include "persistence/ui_select_archive.h"
#include "persistence_fixture.h"
#include "world/world_hooks.h"

namespace {

using persistence_test::ExpectSameGame;
using persistence_test::FillLateGame;
using persistence_test::GameSnapshot;
using persistence_test::PersistenceTest;
namespace keys = archivekeys;

class ArchiveManagerTest : public PersistenceTest {
 protected:
  // HasInstance is asked first, so a screen that was never made counts as hidden.
  bool SelectShown() {
    return UISelectArchive::HasInstance() && UISelectArchive::Instance().IsShow();
  }
  // Forgets the running game, as a new start of the app would.
  void ForgetGame() {
    // The journal is not reset here, so a load that follows has to replace the entries still in
    // memory.
    game().playerData = PlayerData{};
    game().day = 0;
    game().hour = 0;
    game().seasonOffset = 0;
  }
  // Loads slot `id` as the select screen does.
  void Load(int id) {
    // The id has to be set before the restore, which takes no argument. It stays set, so a later
    // save goes to the same slot.
    archive().curArchiveId = id;
    archive().RestoeGameDataV2();
  }
  // A legacy game as the earlier version left it in the settings store.
  void WriteLegacyGame() {
    // The generation and the go-out switch lack the save prefix of the other game keys, so the
    // prefix alone does not find the whole legacy game. The language is an app setting that has to
    // survive the move.
    auto& st = settings();
    st.SetString("save:TestSavetime", "40,9.5,1");
    st.SetString("save:TestSavebag", "wood:9,axe:1,");
    st.SetString("save:TestSavebuilding", "build:0,well:1,toilet:2,");
    st.SetString("save:TestSaveplaceopen", "camp,forest,");
    // A place is four parts split by dashes, and an empty part keeps its dash, as the second does
    // here. The first part is read into resList.
    st.SetString("save:TestSaveplaceforest", "forestTrees:4.5,--wheat:1,-old");
    st.SetString("save:TestSavemarshgastank", "fertilizer:2,shit:3,");
    st.SetString("save:TestSaveevent", "campSmoke,");
    st.SetInt("save:TestSavewell", 4);
    st.SetInt("save:TestSavetramp", 12);
    st.SetInt("TestSavegeneration", 1);
    st.SetInt("gooutsavegame", 0);
    st.SetString("systemLanguage", "English");
  }
};

// --- start-up ----------------------------------------------------------------------------------

TEST_F(ArchiveManagerTest, AStoreInstalledLaterIsTheOneSlotsAreWrittenTo) {
  // The manager ran once before any store was there (a request right after start-up), then the
  // start-up installed the real store: every later write must reach the real one, and nothing
  // may keep pointing at the stand-in.
  platform::AppContext bare;
  auto& early = ArchiveManager::Instance();
  early.Init();
  EXPECT_NE(early.Store().OpenProblem(), "");  // the stand-in says saves are not kept
  auto* installed =
      bare.SetService<platform::ISaveStore>(std::make_unique<platform::MemorySaveStore>());
  // Compared by address: Store() has to give the store installed now, not one remembered from
  // Init.
  EXPECT_EQ(&early.Store(), installed);
  early.CreateArchiveRoot();
  EXPECT_TRUE(installed->Exists("archiveroot"));
  // Replacing it again (a second install) frees the first; writes go to the newest.
  auto* replaced =
      bare.SetService<platform::ISaveStore>(std::make_unique<platform::MemorySaveStore>());
  ASSERT_TRUE(early.CreateNewArchiveItem(2));
  EXPECT_TRUE(replaced->Exists("archive2"));
}

// A missing root makes a run the first one. The titles exist from the start while the slots do
// not, so all five still count as empty.
TEST_F(ArchiveManagerTest, TheFirstRunMakesFivePlaceholderTitlesAndShowsTheSlots) {
  archive().InitGame();
  EXPECT_TRUE(store_->Exists("archiveroot"));
  for (int id = 0; id < 5; ++id) {
    EXPECT_EQ(archive().GetArchiveItemTitle(id), "Empty slot");
    EXPECT_TRUE(archive().IsArchiveIsEmpty(id));
  }
  EXPECT_TRUE(SelectShown());
  EXPECT_EQ(mainScreenShown_, 0);
  // A second start finds the root and writes nothing more.
  int commits = store_->commits();
  archive().InitGame();
  EXPECT_EQ(store_->commits(), commits);
}

// The sections go over with their text unchanged and only the key renamed: save:TestSavebag
// becomes save:0bag.
TEST_F(ArchiveManagerTest, TheMigrationMovesTheLegacyGameIntoSlotZeroOnce) {
  WriteLegacyGame();
  archive().InitGame();
  EXPECT_FALSE(SelectShown());
  EXPECT_EQ(mainScreenShown_, 1);
  EXPECT_EQ(archive().curArchiveId, 0);
  EXPECT_EQ(game().day, 40);
  EXPECT_EQ(data().marshGasTank.fertilizerCount, 2);  // read after the buildings
  EXPECT_EQ(data().placeDataDic.at("forest").resList, (BrelkWeightList{{"forestTrees", 4.5f}}));
  // Slot 0 holds it, with its title, and the go-out switch came along.
  EXPECT_EQ(Stored(0, keys::kTime), "40,9.5,1");
  EXPECT_EQ(Stored(0, keys::kBag), "wood:9,axe:1,");
  EXPECT_EQ(Stored(0, keys::kWell), "4");
  EXPECT_EQ(Stored(0, keys::kGeneration), "1");
  EXPECT_EQ(Stored(0, keys::kMarshGasTank), "fertilizer:2,shit:3,");
  EXPECT_EQ(Stored(0, keys::kPlace, "forest"), "forestTrees:4.5,--wheat:1,-old");
  EXPECT_EQ(archive().GetArchiveItemTitle(0), game().GetCurArchiveTitle());
  EXPECT_FALSE(archive().GoOutSave());
  // The legacy game is gone; the app's own settings are not.
  for (const char* key : {"save:TestSavetime", "save:TestSavebag", "save:TestSaveplaceforest",
                          "save:TestSavewell", "TestSavegeneration", "gooutsavegame"}) {
    EXPECT_FALSE(settings().HasKey(key)) << key;
  }
  EXPECT_EQ(settings().GetString("systemLanguage"), "English");
  EXPECT_TRUE(tips_.empty());  // the migration saves without the tip
  // The next start shows the slots.
  archive().InitGame();
  EXPECT_TRUE(SelectShown());
}

// The slot list decides: once it exists, a legacy game is neither moved nor deleted, and slot 0
// stays free.
TEST_F(ArchiveManagerTest, WithSlotsAlreadyThereTheLegacyGameIsLeftAlone) {
  archive().CreateArchiveRoot();
  WriteLegacyGame();
  archive().InitGame();
  EXPECT_TRUE(SelectShown());
  EXPECT_EQ(settings().GetString("save:TestSavetime"), "40,9.5,1");
  EXPECT_TRUE(archive().IsArchiveIsEmpty(0));
}

// This store lives in memory and carries the reason why saves are not kept. The legacy keys would
// be the only lasting copy, so moving the game into such a store must not delete them.
TEST_F(ArchiveManagerTest, AStoreThatCannotKeepSavesNeverCostsTheLegacyGame) {
  context_.SetService<platform::ISaveStore>(
      std::make_unique<platform::MemorySaveStore>("Saves cannot be stored: the disk is full."));
  WriteLegacyGame();
  archive().InitGame();
  EXPECT_EQ(game().day, 40);                                         // played
  EXPECT_EQ(settings().GetString("save:TestSavetime"), "40,9.5,1");  // and still there
  ASSERT_FALSE(tips_.empty());
  EXPECT_NE(tips_.back().text.find("disk is full"), std::string::npos);
}

TEST_F(ArchiveManagerTest, AMigrationThatCannotBeSavedIsTriedAgainNextTime) {
  WriteLegacyGame();
  // Init runs before the failure is switched on, so it is the writes of InitGame that fail. The
  // legacy keys stay, and with them the next start can try again.
  archive().Init();
  store_->FailWrites("the disk is full");
  archive().InitGame();
  EXPECT_EQ(settings().GetString("save:TestSavetime"), "40,9.5,1");
  ASSERT_FALSE(tips_.empty());
  EXPECT_NE(tips_.back().text.find("disk is full"), std::string::npos);
}

// --- slots -------------------------------------------------------------------------------------

TEST_F(ArchiveManagerTest, AChosenEmptySlotReadsEveryNewGameDefault) {
  archive().InitGame();
  // Making the slot gives it no values, yet it stops being empty: empty means that the slot does
  // not exist.
  ASSERT_TRUE(archive().CreateNewArchiveItem(2));
  EXPECT_FALSE(archive().IsArchiveIsEmpty(2));
  random_->PushValue(0.9f);
  Load(2);
  EXPECT_EQ(mainScreenShown_, 1);
  // A section that is absent takes its default and is not reported as a problem.
  EXPECT_TRUE(archive().lastLoadProblems().empty());
  EXPECT_EQ(data().bagItemCountList, (BrelkCountList{{"axe", 1}, {"water", 2}, {"bread", 2}}));
  EXPECT_EQ(data().placeList, std::vector<std::string>{"camp"});
  EXPECT_EQ(data().placeDataDic.at("camp").isNew, "new");
  EXPECT_EQ(data().wellWaterAmount, 10);
  EXPECT_EQ(data().dungeonDeepsetList, (std::vector<int>{1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(data().robberData.lastData, 50);
  EXPECT_EQ(game().day, 1);
  EXPECT_EQ(game().hour, 6.f);
  EXPECT_EQ(game().seasonOffset, 0);
  EXPECT_EQ(game().bagSize, 12);
  EXPECT_EQ(game().bigBoxSize, 16);
  EXPECT_EQ(game().trapSize, 2);
}

TEST_F(ArchiveManagerTest, ALateGameSurvivesSaveAndLoadFieldByField) {
  archive().InitGame();
  archive().curArchiveId = 3;
  FillLateGame(game());
  GameSnapshot before = GameSnapshot::Of(game());
  ASSERT_TRUE(archive().SavePlayerData());
  ASSERT_EQ(tips_.size(), 1u);
  EXPECT_EQ(tips_[0].text, "Game saved");
  EXPECT_FLOAT_EQ(tips_[0].seconds, 1.2f);
  EXPECT_EQ(archive().GetArchiveItemTitle(3), game().GetCurArchiveTitle());
  // Given position 0, rfind looks only at the start, so 0 means that the title begins with this
  // text.
  EXPECT_EQ(archive().GetArchiveItemTitle(3).rfind("[Gen 3][", 0), 0u);
  ForgetGame();
  Load(3);
  EXPECT_TRUE(archive().lastLoadProblems().empty());
  ExpectSameGame(before, GameSnapshot::Of(game()));
  // Both limits fit what was loaded: 12 plus 1 for each of two researches, and 16 plus 8 for a box
  // at level 2.
  EXPECT_EQ(game().bagSize, 14);     // two bag researches
  EXPECT_EQ(game().bigBoxSize, 24);  // big box level 2
}

// An empty section is stored as empty text and not left out, because an absent one reads as its
// default: a player with an empty bag would get the starting items again.
TEST_F(ArchiveManagerTest, ASaveWritesEverySectionEvenTheEmptyOnes) {
  archive().InitGame();
  FillLateGame(game());
  data().eventList.push_back("tramp");
  data().sevenDayGiftDic.clear();
  ASSERT_TRUE(archive().SaveArchiveItem());
  platform::SaveValues values = store_->Reader("archive0").values();
  // Every section, every open place, the slot's own copy of its title and its save time.
  EXPECT_EQ(values.size(), std::size(keys::kReadOrder) + data().placeList.size() + 2);
  for (const char* pattern : keys::kReadOrder) {
    EXPECT_TRUE(Stored(0, pattern).has_value()) << pattern;
  }
  EXPECT_EQ(Stored(0, keys::kTramp), "");
  EXPECT_EQ(Stored(0, keys::kSevenDayGift), "");
  // The first and third parts are empty, and their dashes keep the other two in place.
  EXPECT_EQ(Stored(0, keys::kPlace, "lake"), "-wolf:1,--new");
}

TEST_F(ArchiveManagerTest, AMissingGenerationKeyReadsZero) {
  archive().InitGame();
  archive().curArchiveId = 1;
  FillLateGame(game());
  ASSERT_TRUE(archive().SaveArchiveItem());
  platform::SaveValues values = store_->Reader("archive1").values();
  // Makes sure that the key was there, or the test would prove nothing. It has no save prefix,
  // unlike the bag's or the journal's key.
  ASSERT_EQ(values.erase("1generation"), 1u);
  // Deleted first, so the key taken out cannot remain from the old contents when the values go
  // back.
  ASSERT_TRUE(store_->Delete("archive1"));
  ASSERT_TRUE(store_->Apply("archive1", values, platform::WriteMode::kKeepExisting));
  ForgetGame();
  Load(1);
  EXPECT_EQ(data().generation, 0);
  EXPECT_EQ(data().camp, "2");
  EXPECT_EQ(game().day, 87);
}

// Clearing empties the slot but does not remove it, so it does not count as free, and its title in
// the list stays. Loading it gives the defaults and leaves the title alone.
TEST_F(ArchiveManagerTest, RestartKeepsTheTitleAndLoadsTheDefaults) {
  archive().InitGame();
  archive().curArchiveId = 1;
  FillLateGame(game());
  ASSERT_TRUE(archive().SavePlayerData());
  std::string title = archive().GetArchiveItemTitle(1);
  ASSERT_TRUE(archive().ClearArchiveItem());
  EXPECT_FALSE(archive().IsArchiveIsEmpty(1));
  EXPECT_TRUE(store_->Reader("archive1").values().empty());
  Load(1);
  EXPECT_EQ(archive().GetArchiveItemTitle(1), title);
  EXPECT_EQ(data().generation, 0);
  EXPECT_EQ(data().bagItemCountList.size(), 3u);
}

TEST_F(ArchiveManagerTest, TheGoOutSwitchIsOnUntilSetAndReachesTheWorldHooks) {
  archive().InitGame();
  InstallPersistenceHooks();
  auto& hooks = WorldHooks::Instance();
  // Calling an empty std::function throws, so both hooks are checked before use.
  ASSERT_TRUE(hooks.goOutSaveOn && hooks.saveGame);
  EXPECT_TRUE(hooks.goOutSaveOn());
  ASSERT_TRUE(archive().SetGoOutSave(false));
  EXPECT_FALSE(hooks.goOutSaveOn());
  FillLateGame(game());
  // No slot was chosen in this test, and the save goes to slot 0.
  hooks.saveGame();
  EXPECT_EQ(Stored(0, keys::kWell), "6");
}

TEST_F(ArchiveManagerTest, TheGameRulesReachTheSlotsThroughTheirHooks) {
  archive().InitGame();
  InstallPersistenceHooks();
  archive().curArchiveId = 2;
  FillLateGame(game());
  auto& hooks = game().hooks;
  int hidden = 0;
  hooks.hideAllScreens = [&] { ++hidden; };
  data().itemHandbookIdList = {"sauronHeart2", "ironSword"};
  data().mstHandbookIdList = {"wolf"};
  hooks.saveGame();
  EXPECT_EQ(Stored(2, keys::kGeneration), "3");
  EXPECT_EQ(tips_.back().text, "Game saved");

  data().generation = 7;  // played on after the save, then died
  hooks.reloadSlot();     // continue: the slot as last saved
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(mainScreenShown_, 1);
  EXPECT_EQ(data().generation, 3);

  // Unlike a reload, this empties the slot and so reads the defaults. The slot stays empty until
  // the new game is saved.
  hooks.replaySlot();  // game over: the same slot, a new game
  EXPECT_EQ(hidden, 2);
  EXPECT_EQ(mainScreenShown_, 2);
  EXPECT_EQ(data().generation, 0);
  // Only the new game's own starting items are in its handbook; nothing of the old life.
  for (const std::string& id : data().itemHandbookIdList) {
    EXPECT_TRUE(id != "ironSword" && id != "sauronHeart2") << id;
  }
  EXPECT_TRUE(data().mstHandbookIdList.empty());
  EXPECT_TRUE(store_->Reader("archive2").values().empty());
  EXPECT_EQ(archive().curArchiveId, 2);

  FillLateGame(game());
  ASSERT_TRUE(archive().SaveArchiveItem());
  hooks.clearAndReadSlot();  // a new generation starts from the defaults
  EXPECT_TRUE(store_->Reader("archive2").values().empty());
  EXPECT_EQ(data().bagItemCountList.size(), 3u);
  EXPECT_EQ(data().wellWaterAmount, 10);
}

TEST_F(ArchiveManagerTest, ANewLifeReadsTheDefaultsAndLeavesTheSavedSlotUntilItIsSaved) {
  archive().InitGame();
  InstallPersistenceHooks();
  archive().curArchiveId = 1;
  FillLateGame(game());
  ASSERT_TRUE(archive().SaveArchiveItem());
  auto savedGeneration = Stored(1, keys::kGeneration);
  // Without this check two absent values would compare equal further down.
  ASSERT_TRUE(savedGeneration.has_value());
  // Reads the defaults without touching the slot, where clearAndReadSlot empties it.
  game().hooks.readNewGame();
  // The defaults, as a cleared slot gives them...
  EXPECT_EQ(data().bagItemCountList.size(), 3u);
  EXPECT_EQ(data().wellWaterAmount, 10);
  EXPECT_EQ(data().generation, 0);
  // ...while the slot still holds the old life, so a failed save loses nothing.
  EXPECT_EQ(Stored(1, keys::kGeneration), savedGeneration);
  EXPECT_FALSE(store_->Reader("archive1").values().empty());
}

// --- slots that cannot be read -----------------------------------------------------------------

TEST_F(ArchiveManagerTest, ADamagedSlotIsReportedByNameAndNeverOverwrittenSilently) {
  archive().InitGame();
  archive().curArchiveId = 0;
  FillLateGame(game());
  ASSERT_TRUE(archive().SaveArchiveItem());
  archive().curArchiveId = 1;
  ASSERT_TRUE(archive().SaveArchiveItem());
  store_->Damage("archive1", "it does not authenticate");

  // A damaged slot must not look free, or a new game could be put over it. Messages count slots
  // from 1, so id 1 is slot 2.
  EXPECT_FALSE(archive().IsArchiveIsEmpty(1));
  EXPECT_TRUE(archive().IsArchiveDamaged(1));
  EXPECT_NE(archive().GetArchiveProblem(1).find("slot 2"), std::string::npos);
  EXPECT_FALSE(archive().IsArchiveDamaged(0));

  Load(1);  // plays from the defaults, and says why
  ASSERT_FALSE(archive().lastLoadProblems().empty());
  EXPECT_NE(archive().lastLoadProblems()[0].find("slot 2"), std::string::npos);
  // The game now runs on defaults, so a save would put them over the damaged data. It is refused,
  // and the tip shows the same message as the result.
  platform::SaveResult saved = archive().SavePlayerData();
  EXPECT_FALSE(saved);
  EXPECT_NE(saved.message.find("Slot 2"), std::string::npos);
  ASSERT_FALSE(tips_.empty());
  EXPECT_EQ(tips_.back().text, saved.message);
  EXPECT_TRUE(archive().IsArchiveDamaged(1));
  EXPECT_EQ(Stored(0, keys::kWell), "6");  // the other slots stay playable

  // Only the player's choice replaces it.
  ASSERT_TRUE(archive().StartArchiveAfresh(1));
  EXPECT_FALSE(archive().IsArchiveDamaged(1));
  EXPECT_TRUE(archive().SaveArchiveItem());
}

TEST_F(ArchiveManagerTest, ASectionThatDoesNotReadFallsBackAndThePlayerIsTold) {
  archive().InitGame();
  archive().curArchiveId = 2;
  FillLateGame(game());
  ASSERT_TRUE(archive().SaveArchiveItem());
  platform::SaveWriter writer = store_->Writer("archive2");
  // One bad item makes the whole section fall back: the 87 in the time is readable, yet the day
  // becomes 1. The generation has its own key and stays 3.
  writer.Write("save:2bag", "axe:1,wood:lots,");
  writer.Write("save:2time", "87,late,2");
  ASSERT_TRUE(writer.Commit());
  ForgetGame();
  random_->PushValue(0.9f);
  Load(2);
  EXPECT_EQ(data().bagItemCountList, (BrelkCountList{{"axe", 1}, {"water", 2}, {"bread", 2}}));
  EXPECT_EQ(game().day, 1);
  EXPECT_EQ(data().generation, 3);  // the rest of the slot is read as saved
  ASSERT_EQ(archive().lastLoadProblems().size(), 2u);
  ASSERT_FALSE(tips_.empty());
  // The tip quotes the first problem and counts the others, 2 - 1 = 1 more. The time's problem
  // comes before the bag's, so its text is the one shown.
  EXPECT_NE(tips_.back().text.find("slot 3"), std::string::npos);
  EXPECT_NE(tips_.back().text.find("87,late,2"), std::string::npos);
  EXPECT_NE(tips_.back().text.find("1 more"), std::string::npos);
  EXPECT_NE(archive().lastLoadProblems()[1].find("wood:lots"), std::string::npos);
}

// --- the journal -------------------------------------------------------------------------------

TEST_F(ArchiveManagerTest, TheJournalIsKeptPerSlot) {
  archive().InitGame();
  archive().curArchiveId = 1;
  FillLateGame(game());
  // The two texts contain a comma, a semicolon, # and &, which have to survive being packed with
  // other values. The escape takes exactly four digits, so the last 1 is plain text after the
  // multiplication sign.
  game().journal.Add(80, 7.5f, "A robber stole: Apple \u00d71");
  game().journal.Add(87, 17.3f, "Traded; got 2, for #3 & more");
  // A copy, since the journal is cleared before the comparison.
  const auto kept = game().journal.entries();
  ASSERT_TRUE(archive().SaveArchiveItem());
  archive().curArchiveId = 2;
  game().journal.Clear();
  game().journal.Add(1, 6.f, "another slot");
  ASSERT_TRUE(archive().SaveArchiveItem());
  ForgetGame();
  Load(1);
  EXPECT_TRUE(archive().lastLoadProblems().empty());
  EXPECT_EQ(game().journal.entries(), kept);
  Load(2);
  ASSERT_EQ(game().journal.size(), 1u);
  EXPECT_EQ(game().journal.entries().front().text, "another slot");
}

// A save without the journal key is complete, so no problem is reported. The entry still in memory
// has to go as well.
TEST_F(ArchiveManagerTest, ASaveFromBeforeTheJournalLoadsWithAnEmptyOne) {
  archive().InitGame();
  archive().curArchiveId = 1;
  FillLateGame(game());
  game().journal.Add(80, 7.5f, "kept");
  ASSERT_TRUE(archive().SaveArchiveItem());
  platform::SaveValues values = store_->Reader("archive1").values();
  ASSERT_EQ(values.erase("save:1journal"), 1u);
  ASSERT_TRUE(store_->Delete("archive1"));
  ASSERT_TRUE(store_->Apply("archive1", values, platform::WriteMode::kKeepExisting));
  ForgetGame();
  Load(1);
  EXPECT_TRUE(archive().lastLoadProblems().empty());
  EXPECT_TRUE(game().journal.empty());
  EXPECT_EQ(game().day, 87);
}

TEST_F(ArchiveManagerTest, AJournalThatDoesNotReadCostsNothingElse) {
  archive().InitGame();
  archive().curArchiveId = 2;
  FillLateGame(game());
  ASSERT_TRUE(archive().SaveArchiveItem());
  platform::SaveWriter writer = store_->Writer("archive2");
  writer.Write("save:2journal", "3,14.5,cut off");
  ASSERT_TRUE(writer.Commit());
  ForgetGame();
  Load(2);
  // The broken journal ends up empty and counts as one problem, while the day still comes from the
  // save.
  EXPECT_TRUE(game().journal.empty());
  EXPECT_EQ(game().day, 87);
  ASSERT_EQ(archive().lastLoadProblems().size(), 1u);
  EXPECT_NE(archive().lastLoadProblems()[0].find("journal"), std::string::npos);
  // The unreadable text stays in the slot until the player saves over it.
  EXPECT_EQ(Stored(2, keys::kJournal), "3,14.5,cut off");
}

TEST_F(ArchiveManagerTest, WithoutAnOpenedStoreTheSlotScreenSaysNothingIsKept) {
  // Installing null leaves the context without a store, so the manager has to cope with none.
  context_.SetService<platform::ISaveStore>(nullptr);
  archive().InitGame();
  EXPECT_NE(archive().StoreProblem().find("not kept"), std::string::npos);
}

TEST_F(ArchiveManagerTest, ASaveThatCannotBeWrittenSaysSoInsteadOfSaved) {
  archive().InitGame();
  store_->FailWrites("the disk is full");
  platform::SaveResult saved = archive().SavePlayerData();
  EXPECT_FALSE(saved);
  // Exactly one tip: the failure takes the place of the saved message and is not added to it.
  ASSERT_EQ(tips_.size(), 1u);
  EXPECT_NE(tips_[0].text.find("disk is full"), std::string::npos);
}

// --- quests after a load -------------------------------------------------------------------------

class CheckMissionTest : public ArchiveManagerTest {
 protected:
  void SetUp() override {
    // Called in place of the base SetUp, with a table holding one quest. The third field from its
    // end names the building that triggers it, the well.
    SetUpWith({{"Mission",
                "wellQuest\tThe well\tA "
                "well.\t1\t0\t0\t0\t0\t0\t0\tdeep\tdone\t0\tGo\t0\t0\tfalse\twell\t0\t0\n"}});
  }
};

TEST_F(CheckMissionTest, BuildingTriggersAndTheStoneScrollAreCaughtUpAfterALoad) {
  archive().InitGame();
  FillLateGame(game());
  data().eventList = {"stone"};
  ASSERT_TRUE(archive().SaveArchiveItem());
  // The load does the catching up itself: the late game has a well, which brings the quest, and
  // the stone event brings the scroll.
  Load(0);
  EXPECT_EQ(data().eventList, (std::vector<std::string>{"stone", "wellQuest", "stoneScroll3"}));
  // Once is enough.
  archive().CheckMissionData();
  EXPECT_EQ(data().eventList.size(), 3u);
  // Without the building nothing is triggered.
  data().eventList.clear();
  data().buildingUpdateDic.erase("well");
  archive().CheckMissionData();
  EXPECT_TRUE(data().eventList.empty());
}

}  // namespace

// --- the slot list and the slots stay in step --------------------------------------------------

namespace {

// Adds nothing to its base and only gives these tests a group of their own. An unnamed namespace
// reopened in the same source file is the same one, so the base class and the keys alias are in
// reach.
class ArchiveListTest : public ArchiveManagerTest {};

TEST_F(ArchiveListTest, ASaveStoresTheSlotAndItsTitleInOneCommit) {
  archive().InitGame();
  Load(1);
  game().AddTime(30.0f);
  int commits = store_->commits();
  ASSERT_TRUE(archive().SaveArchiveItem());
  // One commit holds both, so an interruption cannot leave the list with a title that does not
  // match the slot.
  EXPECT_EQ(store_->commits(), commits + 1);
  EXPECT_EQ(archive().GetArchiveItemTitle(1), game().GetCurArchiveTitle());
  EXPECT_EQ(Stored(1, keys::kSlotTitleCopy), game().GetCurArchiveTitle());
}

// The titles come from three sources: the copy stored in slot 0, the time and generation of slot
// 3, and the placeholder for slots 1, 2 and 4. The unreadable slot does not stop the others from
// being recovered.
TEST_F(ArchiveListTest, ADamagedSlotListIsRebuiltFromTheSlotsAtTheNextStart) {
  archive().InitGame();
  // Slot 0 saved with its title copy, slot 3 as an older version saved it (time and generation
  // only), slot 4 unreadable.
  Load(0);
  game().AddTime(50.0f);
  ASSERT_TRUE(archive().SaveArchiveItem());
  const std::string title0 = game().GetCurArchiveTitle();
  archive().CreateNewArchiveItem(3);
  {
    platform::SaveWriter w = store_->Writer(keys::SlotRoot(3));
    w.Write(keys::Format(keys::kTime, "3"), "87,14.5,2");
    w.Write(keys::Format(keys::kGeneration, "3"), "2");
    ASSERT_TRUE(w.Commit());
  }
  archive().CreateNewArchiveItem(4);
  store_->Damage(keys::SlotRoot(4), "bytes damaged");
  store_->Damage(keys::kArchiveRoot, "bytes damaged");
  ForgetGame();
  // Cleared so that the tip checked below comes from the next start.
  tips_.clear();

  archive().InitGame();
  EXPECT_EQ(archive().StoreProblem(), "");
  EXPECT_EQ(archive().GetArchiveItemTitle(0), title0);
  // Sets the game to what slot 3 holds, so that GetCurArchiveTitle gives the expected text.
  // Assigning the day does not update the season, which is worked out once day and offset are in
  // place.
  game().day = 87;
  game().hour = 14.5f;
  game().seasonOffset = 2;
  game().curSeason = game().GetSeason(87);
  data().generation = 2;
  EXPECT_EQ(archive().GetArchiveItemTitle(3), game().GetCurArchiveTitle());
  for (int id : {1, 2, 4}) EXPECT_EQ(archive().GetArchiveItemTitle(id), "Empty slot") << id;
  ASSERT_FALSE(tips_.empty());
  EXPECT_EQ(tips_.back().text, Localization::Instance().GetString("archive_list_rebuilt"));
  // Titles are written again from then on.
  ForgetGame();
  Load(3);
  ASSERT_TRUE(archive().SaveArchiveItem());
  EXPECT_EQ(archive().GetArchiveItemTitle(3), game().GetCurArchiveTitle());
}

// Here the save itself repairs the list, without a restart. The new title has to be in it, and the
// list has to read as undamaged.
TEST_F(ArchiveListTest, ASaveOverADamagedListRebuildsItAndKeepsTheSave) {
  archive().InitGame();
  Load(2);
  store_->Damage(keys::kArchiveRoot, "bytes damaged");
  ASSERT_TRUE(archive().SaveArchiveItem());
  EXPECT_EQ(archive().GetArchiveItemTitle(2), game().GetCurArchiveTitle());
  EXPECT_FALSE(store_->Reader(keys::kArchiveRoot).damaged());
}

}  // namespace
