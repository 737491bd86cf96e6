#pragma once
// The player bot's building, research, making and cooking at home: the home raised in the order
// a careful player raises it, the bigger box, the science table's research, the make table's
// tools, weapons and warm clothes, and the cooker's dishes. It acts through the build screen, the
// box sheet's upgrade area, the workshop screens and the cooker's slots.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/records.h"
#include "player_kit.h"

class LateStory;
class TownStory;
class UIBuildItem;

class HomeWorks {
 public:
  // What the class needs from the Player and its other parts.
  struct Parts {
    Frames frames;
    TownStory* story = nullptr;  // what the story keeps out of the pot and asks to be made
    LateStory* late = nullptr;   // what the story past the gate keeps
  };

  explicit HomeWorks(Parts parts) : p_(std::move(parts)) {}

  // A building the bot went home for and could not raise there does not call it home again
  // for the rest of the day.
  bool CanBuildSomething();
  // A bigger box when the box is nearly full, through the box sheet's upgrade area.
  bool UpgradeBox();
  static bool FirstHomeStands();
  bool Build();
  // How many of `id` the goal building still needs.
  int GoalNeeds(const std::string& id);
  // Researches at the science table: the heated bed first (winter nights), then whatever the
  // table offers and the bag and box pay for, in table order.
  bool Research();
  // Makes one of each tool, weapon and piece of warm clothing the make table offers and the bag
  // pays for, in the order a player needs them.
  bool Craft();
  // Cooks every dish the formula book allows from what the bag and box hold, one recipe at a
  // time, through the cooker's slots as the cooker screen fills them, and takes the dishes.
  bool Cook();
  // A new generation begins.
  void NewLife() { upgradeTriedDay_ = -1; }

 private:
  // The order a careful player raises the home: a bed before anything, then the tools.
  int Priority(const std::string& id) const;
  static int BasePriority(const std::string& id);
  // The building the bot saves up for: the first on offer in priority order.
  const BuildingData* Goal();
  // Builds what is on offer and paid for, the most wanted first.
  UIBuildItem* PickBuilding();
  static int BuildingLevels();

  Parts p_;
  int upgradeTriedDay_ = -1;
  int buildFailedDay_ = -1;
};
