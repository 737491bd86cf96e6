#pragma once
// The start-up wiring: what happens once `Main` has started and before the player sees the game.
//
//   auto tables = GameBootstrap::TableLoad::Begin();            // on a thread of its own
//   ...                                                          // the rest of the start
//   std::string problem;
//   if (!GameBootstrap::Prepare(std::move(tables), &problem)) { show it; stop; }
//   GameBootstrap::OpenSaves();                                  // before the server starts
//   LogoPanel::Instance().Show();
//   LogoPanel::Instance().nextScene = [] { GameBootstrap::StartGame(); };
//
// `TableLoad::Begin` reads and checks the table files on a thread of its own (the longest part of
// the start); `Prepare` reads the language file meanwhile, then installs the tables (all or
// nothing), makes the shell's managers and plugs every
// subsystem's screens into the hooks of the others. `OpenSaves` opens the save store before
// anything can reach the slots; stretching its key takes a moment on its own thread, which the logo
// covers. `StartGame` hands over to the archive manager, which shows the slot screen (or carries an
// earlier version's game over into slot 0 and plays it).
#include <memory>
#include <string>

#include "data/table_loader.h"
#include "platform/save_store.h"

namespace GameBootstrap {

// The tables of AssetDir()/"tables" read and checked (TableLoader::FromFolder) by whichever
// comes first: a thread started for it, or the thread that needs them (`Take`), which then
// does not wait for a thread the system has not yet run. It only reads: what it found is
// reported when `Prepare` installs the tables. Dropped untaken, it waits for a load under way.
class TableLoad {
 public:
  // Starts the thread.
  static TableLoad Begin();
  TableLoad(TableLoad&&) = default;
  TableLoad& operator=(TableLoad&&) = delete;
  ~TableLoad();

  // Whether the thread has taken the load on (it may still be at it).
  bool Underway() const;
  // The tables: loaded here when the thread has not begun, else waited for. Once.
  TableLoadOutput Take();

 private:
  struct Job;
  explicit TableLoad(std::shared_ptr<Job> job) : job_(std::move(job)) {}
  std::shared_ptr<Job> job_;
};

// False with a message for the player when the game cannot run (damaged tables).
bool Prepare(std::string* problem);
// The same with the tables of a `TableLoad`: the language file is read while they load, and the
// outcome (the messages, their order, the log) is that of the call above.
bool Prepare(TableLoad tables, std::string* problem);
// Plugs every subsystem's screens into the others' hooks; safe to call again.
void InstallHooks();
// From now on a change of language puts the tables' texts into it and every shown screen
// writes its texts again; applies the current language at once.
void FollowLanguage();
// The app shell's part: game code's fly tips (GlobalFunction::ShowTip) reach the UI manager.
void InstallShellHooks();
// Opens the save store named by the settings (a memory store carrying the problem when it cannot
// be opened, so nothing on disk is touched).
void OpenSaves();
// The same with a file opened beforehand (platform::OpenSaveStore, on another thread while
// `Prepare` runs).
void OpenSaves(platform::OpenedSaveStore opened);
void StartGame();

// Automation (the manual-clock route POST /api/archive): replaces slot `slot` (-1: the current
// one) with the game of the archive text `text` and brings the game up from it, at whatever
// point the start has reached (logo, slot screen, a game running). A text that does not read is
// refused with status 422 and nothing changed.
struct ArchiveTextLoad {
  int status = 200;  // 200, 422 (the text or slot is refused), 500 (the slot could not be written)
  std::string problem;
  int slot = -1;
};
ArchiveTextLoad LoadArchiveText(const std::string& text, int slot = -1);

}  // namespace GameBootstrap
