#pragma once
// Plugs the gear screens in: the equipment and skill screens behind the home buttons ("equip",
// "skill"), the blacksmith behind a place's event entry, their cells in the item cells' tap
// handler, and closing them when the interface is reset. Start-up calls it once.
void InstallGearScreens();
