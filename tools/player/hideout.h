#pragma once
// The player bot at the robbers' hideout: the sheriff's notice opened it, and the quest there is
// a fight (the robbers' chief, then the thief). The sheriff's thanks in the market town come
// after it: the defence skill's book, ten gold and the pattern of the stealth boots; the thief's
// own loot may hold the agility skill's book.
//
// It acts through the quest screen as a player does: the quest's button starts the fight with
// the chief, each turn the bag's best weapon that can be paid for, and the choice after it
// (give the thief up for his jacket, or fight him for his loot) through the screen's two buttons.
// It goes only when simulated fights with its kit are won surely for well under the health it
// has (the chief chases hard: running from him seldom works).
#include <string>

#include "player_kit.h"

class BagKeeper;
class BodyCare;
class Outfitter;

class Hideout {
 public:
  // What the class needs from the Player and its other parts.
  struct Parts {
    Frames frames;
    BodyCare* body = nullptr;  // eats and drinks up before the walk
    BagKeeper* bag = nullptr;  // what of the loot is worth a cell
    // Puts on the battle armour, brings the weapons from the box and says whether the kit wins
    // a fight (simulated battles).
    Outfitter* outfitter = nullptr;
  };

  explicit Hideout(Parts parts) : p_(std::move(parts)) {}

  // At home: walks to the hideout and plays its fights when the quest is open and due, the
  // season calm and the kit strong enough. True when it did something.
  bool Act();

  // A new generation begins.
  void NewLife() { nextTry_ = 0; }

 private:
  // Fights the battle the quest screen started, to its end. True when it was won.
  bool Fight();
  // The loot screen a won fight left open: what is worth it goes into the bag.
  void TakeLoot();

  Parts p_;
  int nextTry_ = 0;  // the first day of this life to try again after a lost or skipped fight
};
