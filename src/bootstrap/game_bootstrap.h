#pragma once
// The start-up wiring: what happens once `Main` has started and before the player sees the game.
//
//   GameBootstrap::ReserveStartHeap();                           // first thing
//   std::string problem;
//   if (!GameBootstrap::Prepare(&problem)) { show it; stop; }   // tables, texts, hooks
//   GameBootstrap::OpenSaves();                                  // before the server starts
//   LogoPanel::Instance().Show();
//   LogoPanel::Instance().nextScene = [] { GameBootstrap::StartGame(); };
//
// `Prepare` loads the tables (all or nothing), makes the shell's managers and plugs every
// subsystem's screens into the hooks of the others. `OpenSaves` opens the save store before
// anything can reach the slots; stretching its key takes a moment on its own thread, which the logo
// covers. `StartGame` hands over to the archive manager, which shows the slot screen (or carries an
// earlier version's game over into slot 0 and plays it).
#include <string>

#include "platform/save_store.h"

namespace GameBootstrap {

// Makes the heap the start is about to fill ready on a thread of its own: the start's first
// use of a fresh memory page costs a page fault (a few microseconds each, several hundred of them
// for the tables), taken here in bulk and beside the start instead. Call it before the start
// allocates much; its memory stays the game's.
void ReserveStartHeap();

// False with a message for the player when the game cannot run (damaged tables).
bool Prepare(std::string* problem);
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
