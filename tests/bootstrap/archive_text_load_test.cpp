// Bringing a game up from an archive text (the automation route's work), at each point of the
// start: the logo, the slot screen, a game already running.
#include <gtest/gtest.h>

#include "app/logo_panel.h"
#include "bootstrap/game_bootstrap.h"
#include "core/game_manager.h"
#include "persistence/archive_manager.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "support/test_context.h"
#include "support/ui_probe.h"

namespace {

// Drives GameBootstrap::LoadArchiveText from different points of the start and checks its result,
// the screens left showing and the save store. SetUp must prepare the game and install an
// in-memory store first, so a test can see which slots were written and how often. The accepted
// loads get their text from PlayedGameText, which serializes an altered game and then resets the
// altered day and player data, so the expected values have to come from the load. The refused
// loads reuse the same fixture with parameters and check that a running game in slot 1 stays as it
// was.
class ArchiveTextLoadTest : public ContextTest {
 protected:
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(GameBootstrap::Prepare(&problem)) << problem;
    auto store = std::make_unique<platform::MemorySaveStore>();
    // The raw pointer has to be taken before the move, since the context owns the store
    // afterwards.
    store_ = store.get();
    context_.SetService<platform::ISaveStore>(std::move(store));
  }
  platform::Node& top() { return scene().top(); }
  GameManager& game() { return GameManager::Instance(); }

  // The text of a game some days in, a generation on; the slots are left as they were.
  std::string PlayedGameText() {
    // The order matters: the text is made while the played values are in place, and only then are
    // they reset. Without the reset, the later checks for day 12 and generation 3 would pass even
    // if nothing were loaded.
    game().day = 12;
    game().hour = 9.5f;
    game().playerData.generation = 3;
    std::string text = ArchiveManager::Instance().GetGameArchiveString();
    game().playerData = PlayerData{};
    game().day = 0;
    return text;
  }

  // Not owned: it points into the store handed to the context and is for looking at slots and
  // commits.
  platform::MemorySaveStore* store_ = nullptr;
};

TEST_F(ArchiveTextLoadTest, FromTheSlotScreenTheSlotHoldsTheGameAndTheHomeScreenShowsIt) {
  GameBootstrap::StartGame();
  ASSERT_TRUE(probe::IsShown(top(), "UIRoot/UISelectArchive"));
  std::string text = PlayedGameText();

  GameBootstrap::ArchiveTextLoad load = GameBootstrap::LoadArchiveText(text, 2);
  ASSERT_EQ(load.status, 200) << load.problem;
  EXPECT_EQ(load.slot, 2);
  EXPECT_FALSE(probe::IsShown(top(), "UIRoot/UISelectArchive"));
  EXPECT_TRUE(probe::IsShown(top(), "UIRoot/UIMain"));
  EXPECT_EQ(game().day, 12);
  EXPECT_EQ(game().playerData.generation, 3);
  // Saved into that slot: loading it again gives the same game.
  ASSERT_TRUE(store_->Exists("archive2"));
  // The day is spoiled on purpose, so the 12 checked next has to come back out of the saved slot
  // and not from memory.
  game().day = 0;
  ArchiveManager::Instance().RestoeGameDataV2();
  EXPECT_EQ(game().day, 12);
}

TEST_F(ArchiveTextLoadTest, DuringTheLogoTheStartIsMadeOnceAndDoesNotComeBackOverTheGame) {
  int starts = 0;
  // Stands in for the step after the logo. It counts its runs and also starts the game, so a late
  // call would both raise the count and bring the slot screen back.
  LogoPanel::Instance().nextScene = [&] {
    ++starts;
    GameBootstrap::StartGame();
  };
  LogoPanel::Instance().Show();
  std::string text = PlayedGameText();
  ASSERT_EQ(GameBootstrap::LoadArchiveText(text).status, 200);
  loop().Advance(5);  // past the logo's time
  // Zero means the logo's own callback did not run even after its time had passed; the start was
  // made within LoadArchiveText.
  EXPECT_EQ(starts, 0);
  EXPECT_FALSE(probe::IsShown(top(), "UIRoot/LogoPanel"));
  EXPECT_FALSE(probe::IsShown(top(), "UIRoot/UISelectArchive"));
  EXPECT_TRUE(probe::IsShown(top(), "UIRoot/UIMain"));
  EXPECT_EQ(game().day, 12);
  EXPECT_TRUE(store_->Exists("archive0"));  // the current slot before any was chosen
}

struct RefusedCase {
  const char* name;
  // The name becomes the test's suffix, so names must be unique and use letters, digits and
  // underscores.
  std::string text;
  int slot;
};

class ArchiveTextRefused : public ArchiveTextLoadTest,
                           public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ArchiveTextRefused, IsRefusedAndChangesNothing) {
  GameBootstrap::StartGame();
  ASSERT_TRUE(probe::Press(top(), "UIRoot/UISelectArchive/List/UISelectArchiveItem1"));
  game().day = 3;
  // Counted after the slot was chosen, so that saves made by opening the game are not charged to
  // the refused load.
  int commits = store_->commits();
  GameBootstrap::ArchiveTextLoad load =
      GameBootstrap::LoadArchiveText(GetParam().text, GetParam().slot);
  EXPECT_EQ(load.status, 422);
  EXPECT_FALSE(load.problem.empty());
  EXPECT_EQ(store_->commits(), commits);
  EXPECT_EQ(game().day, 3);
  EXPECT_EQ(ArchiveManager::Instance().curArchiveId, 1);
  EXPECT_TRUE(probe::IsShown(top(), "UIRoot/UIMain"));
}

// The first four cases vary the text and pass -1 as the slot. The last two share one text and
// differ in the slot alone, 5 and -2, so a refusal there is down to the slot.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveTextRefused,
    ::testing::Values(RefusedCase{"empty", "", -1}, RefusedCase{"prose", "hello there", -1},
                      RefusedCase{"unknown_section", "nosuchsection#1,2,3", -1},
                      RefusedCase{"damaged_section", "time#soon,late,0", -1},
                      RefusedCase{"slot_out_of_range", "time#4,9.5,0", 5},
                      RefusedCase{"negative_slot", "time#4,9.5,0", -2}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
