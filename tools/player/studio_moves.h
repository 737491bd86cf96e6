#pragma once
// The bot's making at a workshop table, as a player does it on the recipe's sheet: the recipe
// opened, the slider set to the count, the make button pressed, the sheet closed again.
#include <algorithm>
#include <functional>
#include <string>

#include "core/game_manager.h"
#include "facilities/studio_handle.h"

namespace StudioMoves {

// Makes up to `count` of `id` at table `mode` (whose screen is open), as many as the materials
// and the bag allow, and lets the making's frames pass. True when more of `id` is owned after.
inline bool MakeUpTo(int mode, const std::string& id, int count,
                     const std::function<void(double seconds)>& settle) {
  GameManager& gm = GameManager::Instance();
  StudioHandle& handle = StudioHandle::Instance();
  handle.Open(mode, id);
  const int n = std::min(count, handle.GetMaxCount());
  bool made = false;
  if (handle.conform && n >= 1) {
    const int before = gm.GetItemCount(id, false);
    if (n > 1) handle.OnSliderValueChange(static_cast<float>(n));
    handle.Handle();
    settle(4.0);
    made = gm.GetItemCount(id, false) > before;
  }
  if (handle.IsShow()) handle.Hide();
  return made;
}

}  // namespace StudioMoves
