#pragma once
// The five save slots and their root record in the save store, and the moments a game is loaded
// and saved: start-up (with the one-time migration of a game an earlier version kept in the
// settings store), the slot load, the legacy load, the archive-text import, and the save.
//
// Public entry points (start-up wiring, src/bootstrap/game_bootstrap.*):
//
//   platform::InstallSaveStore(context);   // early, while the logo shows: opens the encrypted
//                                          // database and starts the key stretch off-thread
//   InstallPersistenceHooks();             // once: the go-out save, game over, generations
//   ArchiveManager::Instance().InitGame(); // once, after the tables and texts are loaded:
//                                          // migrates a legacy game into slot 0 and plays it,
//                                          // or shows UISelectArchive (first run, or slots exist)
//
// Used by the game's screens:
//
//   ArchiveManager::Instance().SavePlayerData();     // settings save button, going out, after a
//                                                    // generation change (shows "game_save_tip")
//   ArchiveManager::Instance().ClearArchiveItem();   // restart / replay, then RestoeGameDataV2()
//   ArchiveManager::Instance().GoOutSave();          // the go-out switch (SetGoOutSave to change)
//   ArchiveManager::Instance().GetGameArchiveString();  // the whole game as one text (copy)
//   ArchiveManager::Instance().ReadGameArchive(text);   // and its import (developer tools)
//
// The section encoders and readers themselves are in archive_sections.h.
//
// The password every root is sealed with is the start-up setting "savePassword" (or the
// environment variable SEASONS_SAVE_PASSWORD), default "mzqt"; it is never logged.
//
// Nothing here loses a save quietly: a slot that cannot be read is reported by name and is only
// replaced when the player chooses to start it afresh (`StartArchiveAfresh`); a save that could
// not be written says so instead of showing the "saved" tip; the legacy game is only wiped after
// its migrated copy was committed to a store that keeps it.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/singleton.h"
#include "platform/save_store.h"

class ArchiveSections;

// Plugs the archive manager into the hooks of the world's screens (the go-out save switch and
// the save made when the character goes out) and of the game rules (saveGame, replaySlot,
// clearAndReadSlot of GameHooks). Calling it again changes nothing.
void InstallPersistenceHooks();

class ArchiveManager : public Singleton<ArchiveManager> {
 public:
  static constexpr int kSlotCount = 5;

  // The slot being played; set by the archive select screen.
  int curArchiveId = 0;

  // --- the store and its slots -------------------------------------------------------------
  // Uses the context's save store (a memory store, with a warning, when none is registered).
  void Init();
  // Writes the five placeholder titles when "archiveroot" does not exist yet.
  void CreateArchiveRoot();
  platform::SaveResult SetArchiveItemTitle(int id, const std::string& title);
  // The title the slot screen shows: a saved game's title composed in the current language from
  // the slot's time and generation; the stored title otherwise (a slot started over, damaged).
  std::string GetArchiveItemShownTitle(int id);
  std::string GetArchiveItemTitle(int id);
  // True when the slot's root does not exist (a root with no keys is not empty).
  bool IsArchiveIsEmpty(int id);
  platform::SaveResult CreateNewArchiveItem(int id);
  // Deletes the current slot and creates it again, empty. Its title stays until the next save.
  platform::SaveResult ClearArchiveItem();
  // `pattern` with the current slot number for "{0}" (and `place` for "{1}").
  std::string GetCurArchiveSaveKey(const std::string& pattern, const std::string& place = "") const;
  // Writes every section of the running game into the current slot and the slot's title into
  // the slot list, in one transaction.
  platform::SaveResult SaveArchiveItem();
  // The slot list cannot be read: writes it again from the slots themselves (their titles, the
  // go-out switch back to on). Returns what happened, for the player.
  platform::SaveResult RebuildArchiveRoot();
  // Reads every section of the current slot, in the order later sections depend on, then the
  // container sizes.
  void ReadArchiveItem();
  // Reads every section's new-game default, as a cleared slot would give, without touching the
  // stored slot.
  void ReadNewGame();
  // The "save when going out" switch (on when never set).
  bool GoOutSave();
  platform::SaveResult SetGoOutSave(bool on);

  // --- earlier saves -------------------------------------------------------------------------
  // Every save of a slot keeps the slot as it stood before as an earlier save, the newest
  // `keptVersions` of them (a restart keeps the game it clears the same way).
  static constexpr int kKeptVersions = 3;
  int keptVersions = kKeptVersions;
  struct EarlierSave {
    int64_t version = 0;  // the store's id of it
    bool readable = false;
    std::string title;  // in the player's language of now where it can be composed
    std::string when;   // local date and time it was saved ("2027-01-02 09:34")
  };
  // The slot's earlier saves, newest first.
  std::vector<EarlierSave> GetEarlierSaves(int id);
  // The newest earlier save that reads, for a slot that does not.
  std::optional<EarlierSave> NewestReadableEarlierSave(int id);
  // Puts an earlier save back into the slot, with its title in the slot list, in one
  // transaction; the save it replaces becomes an earlier save (nothing is lost).
  platform::SaveResult RestoreEarlierSave(int id, int64_t version);

  // What the slot screen shows of a slot. Worked out once (reading a slot opens its seal) and
  // kept until a slot or the slot list is written, the store is replaced or the language
  // changes.
  struct SlotSummary {
    bool empty = true;
    bool damaged = false;
    std::string title;
    std::vector<EarlierSave> earlier;
  };
  const SlotSummary& GetSlotSummary(int id);
  void ForgetSlotSummaries();

  // --- slots that cannot be read ------------------------------------------------------------
  bool IsArchiveDamaged(int id);
  // Why the slot cannot be read ("" when it can).
  std::string GetArchiveProblem(int id);
  // The player chose to give up an unreadable slot: it becomes an empty slot.
  platform::SaveResult StartArchiveAfresh(int id);
  // A problem with the store as a whole (cannot be opened, wrong password, damaged file), or "",
  // in the player's language.
  std::string StoreProblem();
  // The player's words for a store's trouble of `kind` (the store's own English `words` where it
  // is of no kind the game names).
  std::string StoreCauseText(platform::StoreProblem kind, const std::string& words);
  // `result` with its message in the player's words.
  platform::SaveResult Told(platform::SaveResult result);
  // What the last load could not read (sections that fell back to their defaults).
  const std::vector<std::string>& lastLoadProblems() const { return lastLoadProblems_; }

  // --- bringing a game up and saving it -------------------------------------------------------
  // Start-up: migrates a legacy game into slot 0 and plays it, or opens the slot screen.
  void InitGame();
  // Loads the current slot (choice of a slot, restart, replay).
  void RestoeGameDataV2();
  // Loads the game an earlier version kept in the settings store (the migration only).
  void RestoeGameData();
  // Every section reader with an empty text, in the legacy order; then the marsh-gas tank and
  // the container sizes.
  void InitPlayerData();
  void InitGameData();
  // Quest triggers that a load has to catch up with.
  void CheckMissionData();
  // Saves the current slot and tells the player how it went.
  platform::SaveResult SavePlayerData();
  // The whole game as one text, and its import.
  std::string GetGameArchiveString();
  void ReadGameArchive(const std::string& text);
  // Why `text` cannot be brought in as a game ("" when it reads whole): it holds no section the
  // game knows, a piece that is not "name#text", or a section that does not read. Nothing of the
  // running game changes.
  std::string CheckGameArchive(const std::string& text);
  // Replaces the current slot with the game of `text`: checked first (nothing changes when it
  // does not read), then brought up and saved into the slot. Returns the problem, or "".
  std::string ImportGameArchive(const std::string& text);
  // Starts the current slot over (settings screen, replay after death): the slot is emptied,
  // every screen hidden and the empty slot loaded, which begins a new game. When the slot cannot
  // be emptied nothing else happens and the player is told why.
  platform::SaveResult RestartCurrentSlot();

  platform::ISaveStore& Store();

 private:
  void RunLegacySections(ArchiveSections& sections);
  void RunGameDataSections(ArchiveSections& sections);
  void ReadArchiveSections(ArchiveSections& sections);
  // Runs every section's reader on the texts `text(pattern, place)` gives.
  void ReadSections(ArchiveSections& sections,
                    const std::function<std::string(const char*, const std::string&)>& text);
  void KeepProblems(const ArchiveSections& sections);
  // Removes the keys of the legacy game from the settings store (and only those).
  void DeleteLegacyGame();
  void ShowSelectArchive();
  // A fly tip naming what the last load could not read, when anything.
  void TellLoadProblems();
  std::string SlotName(int id) const;
  // The title of a stored slot, from its own title copy or from its time and generation.
  // The title of a saved slot from its time and generation sections; nullopt without them.
  std::optional<std::string> ComposeSlotTitle(const platform::SaveReader& slot, int id);
  std::string TitleOfStoredSlot(const platform::SaveReader& slot, int id);

  // Used only while no store is installed in the context (never handed to the context).
  std::unique_ptr<platform::MemorySaveStore> fallback_;
  std::vector<std::string> lastLoadProblems_;
  std::array<std::optional<SlotSummary>, kSlotCount> summaries_;
  // Every section's key and text as the last save of each slot committed them, with the slot's
  // WriteStamp after it: while the stamp is the same, a save writes only the texts that differ
  // (the store refuses such a save when anything else touched the slot, and the save is then
  // written whole).
  struct Committed {
    uint64_t stamp = 0;
    // In the order the save writes them; the keys are the slot's in `keys_`.
    std::vector<std::pair<const std::string*, std::string>> texts;
  };
  std::array<Committed, kSlotCount> committed_;
  // The section keys of each slot, made the first time they are written (by key pattern, and
  // the places' by place id); the entries of a std::map stay where they are.
  struct SlotKeys {
    std::map<const char*, std::string> fixed;
    std::map<std::string, std::string, std::less<>> places;
  };
  std::array<SlotKeys, kSlotCount> keys_;
  const platform::ISaveStore* summaryStore_ = nullptr;
  uint64_t summaryLanguage_ = ~uint64_t{0};  // the texts' revision they were made with
};
