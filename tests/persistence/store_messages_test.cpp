// What the player reads when the saves cannot be kept is in the player's language: a save that
// fails says why in the language's words for the disk being full, a read-only or damaged file, a
// file of another version; the slot screen's problem and an unreadable slot likewise.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "persistence_fixture.h"
#include "platform/save_store_sqlite.h"

namespace {

namespace fs = std::filesystem;
using persistence_test::FillLateGame;
using persistence_test::PersistenceTest;
using platform::StoreProblem;

class StoreMessagesTest : public PersistenceTest {
 protected:
  void SetUp() override {
    PersistenceTest::SetUp();
    for (auto [key, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"store_cause_disk_full", "El disco está lleno."},
             {"store_cause_read_only", "Solo lectura: {0}"},
             {"store_cause_damaged", "Archivo dañado: {0}"},
             {"store_cause_other_version", "Otra versión: {0}"},
             {"store_cause_slot_damaged", "Está dañada."},
             {"store_not_kept", "No se guardan las partidas. {0}"},
             {"store_slot_not_saved", "La ranura {0} no se ha guardado. {1}"},
             {"store_slot_unreadable", "La ranura {0} no se puede leer. {1}"}}) {
      Localization::Instance().SetText(key, text);
    }
  }
};

TEST_F(StoreMessagesTest, AFailedSaveSaysWhyInThePlayersLanguage) {
  struct Case {
    StoreProblem kind;
    std::string said;
  };
  const std::vector<Case> cases = {
      {StoreProblem::kDiskFull, "La ranura 1 no se ha guardado. El disco está lleno."},
      {StoreProblem::kReadOnly, "La ranura 1 no se ha guardado. Solo lectura: "},
      {StoreProblem::kDamaged, "La ranura 1 no se ha guardado. Archivo dañado: "},
      {StoreProblem::kOtherVersion, "La ranura 1 no se ha guardado. Otra versión: "},
      // Trouble of no kind the game names keeps the store's own words.
      {StoreProblem::kOther, "La ranura 1 no se ha guardado. the lock was lost"},
  };
  archive().InitGame();
  for (const Case& c : cases) {
    store_->FailWrites("the lock was lost", c.kind);
    tips_.clear();
    EXPECT_FALSE(archive().SavePlayerData());
    ASSERT_EQ(tips_.size(), 1u);
    EXPECT_EQ(tips_[0].text, c.said);
  }
}

TEST_F(StoreMessagesTest, AnUnreadableSlotIsNamedInThePlayersLanguage) {
  archive().InitGame();
  FillLateGame(game());
  archive().curArchiveId = 2;
  ASSERT_TRUE(archive().SaveArchiveItem());
  store_->Damage("archive2", "it does not authenticate");
  EXPECT_EQ(archive().GetArchiveProblem(2), "La ranura 3 no se puede leer. Está dañada.");
}

TEST_F(StoreMessagesTest, AFileThatCanOnlyBeReadIsNamedOnTheSlotScreen) {
  std::string pattern = (fs::temp_directory_path() / "seasons-messages-XXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());
  platform::SqliteSaveStoreOptions options;
  options.file = dir / "saves.db";
  options.kdfIterations = 1000;
  std::string error;
  ASSERT_TRUE(platform::SqliteSaveStore::Open(options, &error)) << error;
  options.readOnly = true;
  auto store = platform::SqliteSaveStore::Open(options, &error);
  ASSERT_TRUE(store) << error;
  context_.SetService<platform::ISaveStore>(std::move(store));
  EXPECT_EQ(archive().StoreProblem(),
            "No se guardan las partidas. Solo lectura: " + options.file.string());
  // A database that cannot be opened at all is named by its kind too.
  fs::remove(options.file);
  { std::ofstream(options.file) << std::string(4096, 'x'); }
  StoreProblem kind = StoreProblem::kNone;
  options.readOnly = false;
  EXPECT_FALSE(platform::SqliteSaveStore::Open(options, &error, &kind));
  EXPECT_EQ(kind, StoreProblem::kDamaged) << error;
  context_.SetService<platform::ISaveStore>(std::make_unique<platform::MemorySaveStore>());
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
