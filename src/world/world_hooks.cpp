#include "world/world_hooks.h"

#include "world/ui_place_resource.h"

void InstallWorldHooks() {
  UIPlaceResource::RegisterItemGrid();
}
