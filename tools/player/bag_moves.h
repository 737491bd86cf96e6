#pragma once
// The bot's moves of whole stacks between the bag and the big box, as a player makes them on the
// box sheet: one stack tapped across, or one dragged onto another so that the two change places.
// The Player and its modules all move stacks through these.
#include <algorithm>
#include <string>

#include "core/game_manager.h"

namespace BagMoves {

// Moves up to `count` of `id` from the box into the bag; the count moved (0 when the bag has no
// cell for it).
inline int FromBox(const std::string& id, int count) {
  GameManager& gm = GameManager::Instance();
  const int boxed = gm.GetItemCount(id, false) - gm.GetItemCount(id, true);
  const int n = std::min(boxed, count);
  if (n <= 0 || !gm.AddItem(id, n, true)) return 0;
  gm.UseItem(id, n, ItemUseSource::Box);
  return n;
}

struct Swapped {
  bool toBag = false;  // the box's stack is in the bag
  bool toBox = false;  // the bag's stack is in the box
};

// The box's `boxCount` of `boxId` and the bag's `bagCount` of `bagId` change places; a stack
// that finds no cell on the other side goes back where it was.
inline Swapped Swap(const std::string& boxId, int boxCount, const std::string& bagId,
                    int bagCount) {
  GameManager& gm = GameManager::Instance();
  gm.UseItem(boxId, boxCount, ItemUseSource::Box);
  gm.UseItem(bagId, bagCount, ItemUseSource::Bag);
  Swapped out;
  out.toBag = gm.AddItem(boxId, boxCount, true);
  out.toBox = gm.AddItem(bagId, bagCount, false);
  if (!out.toBag) gm.AddItem(boxId, boxCount, false);
  if (!out.toBox) gm.AddItem(bagId, bagCount, true);
  return out;
}

}  // namespace BagMoves
