/*
 * Tests the journal from its saved text up to its screen. The first group needs no game: it writes
 * entries to text, reads them back, and checks the size limit, the refusal of broken text and the
 * clock format. The second group runs on the game fixture, where a robbery or a shown tip adds an
 * entry stamped with the current day and hour, and the screen lists those entries after an update.
 */
#include "core/journal.h"

#include <gtest/gtest.h>

#include "core/ui_journal.h"
#include "core_fixture.h"
#include "data/global_function.h"
#include "support/ui_probe.h"

namespace {

// --- the saved text ----------------------------------------------------------------------------

TEST(JournalText, EveryEntryComesBackAsItWasWritten) {
  // The days are deliberately out of order, since entries come back in the order they were added.
  // The texts hold the separators of the format, line breaks and non-ASCII characters, which all
  // have to survive the round trip.
  const std::vector<JournalEntry> entries = {
      {0, 0.f, "plain"},
      {3, 14.5f, "Gathered: wood \u00d72, stone \u00d71"},
      {12, 23.75f, "a;b,c#d&e|f@g%h"},
      {40, 6.f, "two\nlines\tand a tab"},
      {7, 9.25f, "\u5f3a\u76d7\u5077\u8d70\u4e86\uff1a\u82f9\u679c \u00d71"},
      {8, 1.f, "%41 is not unescaped twice"},
  };
  Journal journal;
  for (const auto& e : entries) journal.Add(e.day, e.hour, e.text);
  std::string problem;
  auto back = Journal::FromText(journal.ToText(), &problem);
  // Fatal, because the result is dereferenced next. The problem text then says why the reading
  // failed.
  ASSERT_TRUE(back) << problem;
  EXPECT_EQ(std::vector<JournalEntry>(back->entries().begin(), back->entries().end()), entries);
  // No entry can break the section or the archive text around it.
  EXPECT_EQ(journal.ToText().find_first_of("#&|@\n"), std::string::npos);
}

TEST(JournalText, AnEmptyTextIsAnEmptyJournal) {
  auto back = Journal::FromText("");
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->empty());
}

// Of the entries 0 to 204, the last 200 remain, so the front is entry 5. Had the empty text been
// stored, it would have pushed out entry 5 and become the back itself.
TEST(JournalText, OnlyTheLatestEntriesAreKept) {
  Journal journal;
  for (int i = 0; i < 205; ++i) journal.Add(i, 1.f, "entry " + std::to_string(i));
  journal.Add(300, 2.f, "");  // empty texts are dropped
  ASSERT_EQ(journal.size(), Journal::kMaxEntries);
  EXPECT_EQ(journal.entries().front().text, "entry 5");
  EXPECT_EQ(journal.entries().back().text, "entry 204");
  auto back = Journal::FromText(journal.ToText());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->size(), Journal::kMaxEntries);
}

struct BadText {
  const char* text;
  // A part of the expected message, not the whole of it, as the test searches for it with find.
  const char* problem;
};

class JournalBadText : public ::testing::TestWithParam<BadText> {};

TEST_P(JournalBadText, IsRefusedWithWhereItWentWrong) {
  std::string problem;
  EXPECT_FALSE(Journal::FromText(GetParam().text, &problem));
  EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
}

// Entries are counted from 1 in the messages. The hour must be at least 0 and below 24, and nan is
// refused although it parses as a float. A percent sign needs two hex digits after it, so both
// "50%" and "%G1" count as cut short.
INSTANTIATE_TEST_SUITE_P(Cases, JournalBadText,
                         ::testing::Values(BadText{"3,14.5,cut off", "entry 1: it does not end"},
                                           BadText{"1,2,ok;3,4;",
                                                   "entry 2: it is not day,hour,text"},
                                           BadText{"x,2,t;", "the day is not a number"},
                                           BadText{"-1,2,t;", "the day is not a number"},
                                           BadText{"1,24,t;", "the hour is not a time of day"},
                                           BadText{"1,nan,t;", "the hour is not a time of day"},
                                           BadText{"1,2,50%;", "the text is cut short"},
                                           BadText{"1,2,%G1;", "the text is cut short"}));

// Rounding can carry over midnight: 23.999 hours are 1439.94 minutes, which round to 1440 and must
// wrap to 00:00, not show 24:00.
TEST(JournalText, ClockTextRoundsToTheMinute) {
  EXPECT_EQ(Journal::ClockText(0.f), "00:00");
  EXPECT_EQ(Journal::ClockText(7.5f), "07:30");
  EXPECT_EQ(Journal::ClockText(23.999f), "00:00");
  EXPECT_EQ(Journal::ClockText(13.25f), "13:15");
}

// --- what the rules write ---------------------------------------------------------------------

class JournalTest : public CoreTest {
 protected:
  // The texts are set here so that the expected strings do not depend on the game's own wording.
  void SetUp() override {
    CoreTest::SetUp();
    Localization::Instance().SetTexts({
        {"journal_robbed", "A robber stole: {0}"},
        {"journal_robber_trapped", "A robber was caught."},
        {"journal_when", "Day {0}, {1}"},
        {"journal_empty", "Nothing yet."},
        {"journal_title", "Journal"},
        {"back", "Back"},
    });
  }
  // Needs at least one entry, so tests check the size first.
  const JournalEntry& Last() { return game().journal.entries().back(); }
};

// The player is in the forest and not at home when the day ends. Of the four stacks in the box,
// only the two that lost something appear in the text, each with the amount taken.
TEST_F(JournalTest, ARobberyWhileAwayIsWrittenWithWhatWasTaken) {
  game().curPlaceId = "forest";
  game().hour = 23.5f;
  data().bigBoxItemCountList = {{"apple", 16}, {"wood", 10}, {"meat", 4}, {"stew", 1}};
  // The code under test draws these values in exactly this order. An additional or missing draw
  // shifts all the later ones and changes what is stolen.
  for (float v : {1.f, 0.f, 0.5f, 0.5f, 0.f}) random_->PushValue(v);
  game().HandleDayOver(21);
  ASSERT_EQ(game().journal.size(), 1u);
  EXPECT_EQ(Last().text, "A robber stole: Apple \u00d71, Meat \u00d71");
  EXPECT_EQ(Last().day, game().day);
  EXPECT_FLOAT_EQ(Last().hour, 23.5f);
}

TEST_F(JournalTest, ANightWithoutARobberyWritesNothing) {
  data().robberData.lastData = 0;
  game().curPlaceId = "forest";
  random_->PushValue(1);  // the robber's days are not up
  random_->PushValue(0);
  game().HandleDayOver(13);
  EXPECT_TRUE(game().journal.empty());
}

// The empty tip must leave no entry, which is why the size is still 1 after two calls.
TEST_F(JournalTest, EveryTipShownIsKeptAndANewGameStartsAfresh) {
  InstallJournal();
  game().day = 4;
  game().hour = 9.f;
  GlobalFunction::Instance().ShowTip("Your bag is full.");
  GlobalFunction::Instance().ShowTip("");
  ASSERT_EQ(game().journal.size(), 1u);
  EXPECT_EQ(Last(), (JournalEntry{4, 9.f, "Your bag is full."}));
  NewGame();
  // GoogleTest evaluates the streamed message only when the check fails, so front() is not called
  // on an empty journal.
  EXPECT_TRUE(game().journal.empty()) << game().journal.entries().front().text;
  // The recorder is set on a singleton that outlives this test, so it is removed to keep later
  // tips out of the journal.
  GlobalFunction::Instance().SetTipRecorder({});
}

// Lines are numbered from the newest entry, so Entry#0 is the one added last. The test calls
// UpdateUI after each change to bring the lines and the empty notice up to date.
TEST_F(JournalTest, TheScreenListsTheNewestFirstAndSaysWhenEmpty) {
  auto& screen = UIJournal::Instance();
  screen.Show();
  platform::Node& root = *screen.root();
  EXPECT_TRUE(probe::IsShown(root, "Empty"));
  EXPECT_EQ(probe::TextOf(root, "Empty"), "Nothing yet.");
  game().journal.Add(2, 8.f, "first");
  game().journal.Add(3, 14.5f, "second");
  screen.UpdateUI();
  EXPECT_FALSE(probe::IsShown(root, "Empty"));
  EXPECT_EQ(probe::TextOf(root, "List/Entry#0"), "Day 3, 14:30  second");
  EXPECT_EQ(probe::TextOf(root, "List/Entry#1"), "Day 2, 08:00  first");
  // Shown again with fewer entries (another slot): the extra lines go.
  game().journal.Clear();
  game().journal.Add(1, 6.f, "only");
  screen.UpdateUI();
  EXPECT_TRUE(probe::IsShown(root, "List/Entry#0"));
  // The second line may still exist as a node, so the test asks whether it is shown.
  EXPECT_FALSE(probe::IsShown(root, "List/Entry#1"));
  EXPECT_TRUE(probe::Press(root, "BackBtn"));
  EXPECT_FALSE(screen.IsShow());
}

}  // namespace
