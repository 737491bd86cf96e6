#pragma once
// The player bot's care of the body: eating and drinking from bag (and, at home, box), sleeping
// through the night in the bed (the heated bed's logs counted in winter), and dressing for the
// weather as the equipment grid does.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/records.h"
#include "player_kit.h"

class Forager;
class TownStory;

class BodyCare {
 public:
  // What the class needs from the Player and its other parts.
  struct Parts {
    Frames frames;
    TownStory* story = nullptr;  // what the story keeps uneaten
    Forager* forager = nullptr;  // the way home to the bed
  };

  explicit BodyCare(Parts parts) : p_(std::move(parts)) {}

  // Eats or drinks the bag item that gives most of `state`; false when the bag has none.
  bool Eat(const std::string& state);
  // Dresses for the weather, as the equipment grid does: in the cold (and from a few days before
  // winter) the warm clothes go on, in the heat they come off and the summer clothes go on.
  bool Wear();
  // The body's first needs, before anything else: eats or drinks when the stomach or the flasks
  // run low (a dish for health when hurt), and sleeps at home through the night or when tired.
  // True when it did something this step (went home to sleep included).
  bool Tend();

  // The day the bed refused or the wood ran short for a night in it: the bot stays up and
  // works that day ( -1 when none).
  int noSleepDay() const { return noSleepDay_; }

  // A new generation begins.
  void NewLife() { noSleepDay_ = -1; }

  // Sleeps `hours` in the bed, the bed screen open through them (walks home first when away).
  void Rest(int hours);

 private:
  // Below this share of the stomach the bot eats what it would otherwise leave: the mushroom
  // that dims the mind, and (with at least kStarvingWater flasks and the thirst quenched) a
  // warming food for a hot body up to a body temperature of kStarvingHeat.
  static constexpr double kStarving = 0.25;
  static constexpr int kStarvingWater = 6;
  static constexpr int kStarvingHeat = 36;

  Parts p_;
  int noSleepDay_ = -1;
};
