#pragma once
// Plugs the home screens into the game rules' hooks (core/game_hooks.h): the bed tells whether
// the character sleeps at home (winter nights are mild then), and the game screen's message box
// shows the rules' notices (season announcements). Start-up calls this once, after the game
// state exists; calling it again changes nothing.
void InstallHomeHooks();
