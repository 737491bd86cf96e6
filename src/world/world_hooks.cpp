/*
 * Points the item cells and the loot hook at the shared gathering screen.
 */
#include "world/world_hooks.h"

#include "world/ui_place_resource.h"

void InstallWorldHooks() {
  UIPlaceResource::RegisterItemGrid();
  WorldHooks::Instance().showLoot = [](const BrelkWeightList& things) {
    UIPlaceResource::Instance().ShowThings(things);
  };
}
