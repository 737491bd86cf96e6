#pragma once
// Plugs the collections in: both handbooks behind their home buttons ("itemHandbook",
// "mstHandbook") with their new-entry lists, the seven-day gift behind a place's event entry
// (handing gifts over on the world's loot screen), and closing them when the interface is reset.
// Start-up calls it once, after the main screen's hooks.
void InstallCollections();
