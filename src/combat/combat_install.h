#pragma once
// Plugs the dungeon and battle screens into the hooks of the rules and of the other subsystems:
// the hunt and the dungeon entry of a place, the loot screen closing inside a dungeon, the return
// scroll, the release of a run and a battle when a game is loaded, and the dungeon grid of the
// item cells' tap handler. Start-up calls it once; calling it again changes nothing.
void InstallCombat();
