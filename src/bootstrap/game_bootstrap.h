#pragma once
// The start-up wiring: what happens once `Main` has started and before the player sees the game.
//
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

namespace GameBootstrap {

// False with a message for the player when the game cannot run (damaged tables).
bool Prepare(std::string* problem);
// Plugs every subsystem's screens into the others' hooks; safe to call again.
void InstallHooks();
// The app shell's part: game code's fly tips (GlobalFunction::ShowTip) reach the UI manager.
void InstallShellHooks();
// Opens the save store named by the settings (a memory store carrying the problem when it cannot
// be opened, so nothing on disk is touched).
void OpenSaves();
void StartGame();

}  // namespace GameBootstrap
