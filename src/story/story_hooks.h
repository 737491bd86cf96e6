#pragma once
// Plugs the story's screens (quests, towns, the robber, the tramp and the pastor, the stones)
// into the openers of the place screen and the hooks of the game rules, registers their item
// grids with the item cells' tap handler, and lists them for the reset of the interface.
// Start-up calls it once; calling it again changes nothing.
void InstallStoryHooks();
