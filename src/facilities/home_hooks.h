#pragma once
// Where the home screens meet the rest of the game.
//
// `InstallHomeHooks` plugs the home screens into the game rules' hooks (core/game_hooks.h): the
// bed tells whether the character sleeps at home (winter nights are mild then), and the game
// screen's message box shows the rules' notices (season announcements). It also tells the item
// cells' tap handler when the big box is open and how to redraw it, and lets the main screen
// controller take the box's cells back on a reset. It registers the building openers of the
// production screens (trap shed, farm, brewery, cooker, well, toilet), tells the item cells when
// the cooker and the toilet's tank take bag stacks and how the cooker, well and toilet redraw, and
// lists those screens among the ones a reset closes. Start-up calls it once, after the game state
// exists; calling it again changes nothing.
//
// `OpenHomeFacility` is the home part of the building dispatch: the main screen controller's
// OpenBuilding hands every building id to it.
//
//   if (!OpenHomeFacility(id)) { /* not a home building */ }
#include <string>

void InstallHomeHooks();

// Opens the screen of a home building this folder draws: "build" (build menu), "sleepPlace"
// (bed), "bigBox" (big box), "makeTable", "magicTable", "alchemyTable", "scienceTable" (the
// workshop in that mode), "farm" and "alco" (the production slots), "trap", "cooker", "well" and
// "toilet". Returns false, opening nothing, for any other id.
bool OpenHomeFacility(const std::string& buildingId);
