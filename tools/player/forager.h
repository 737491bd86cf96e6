#pragma once
// The player bot out of doors and in the yard: gathering at the places, searching their ground,
// hunting their game, the traps and the farm, the water runs, and the choice of where to go next.
// It acts through the place, gathering, hunt and trap screens and the farm's rules.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/records.h"
#include "player_kit.h"

class BagKeeper;
class BodyCare;
class HomeCare;
class HomeWorks;
class LateStory;
class TownStory;

class Forager {
 public:
  // What the class needs from the Player and its other parts.
  struct Parts {
    Frames frames;
    bool hunt = true;            // whether it hunts the places' game at all
    bool trace = false;          // prints what it gathers
    BodyCare* body = nullptr;    // whether the bed waits tonight
    BagKeeper* bag = nullptr;    // what is worth a cell, the discard, the packing
    TownStory* story = nullptr;  // the quests' and the story's wants, the errands
    HomeWorks* works = nullptr;  // what the next building needs
    LateStory* late = nullptr;   // what the story past the gate lacks
    HomeCare* care = nullptr;    // what the bed's next level lacks
  };

  explicit Forager(Parts parts) : p_(std::move(parts)) {}

  // Collects every trap's catch, then baits the free slots with the cheapest bait in bag and
  // box, as the trap shed's sheet does.
  bool Traps();
  // Harvests what the farm has grown.
  bool Harvest();
  // Sows the free farm plots outside winter with the crop whose seed the bag and box hold most
  // of, keeping a flask of water to drink.
  bool Farm();
  // Hunts the place's game when food runs short and the character is fit, as the hunt entry
  // does; each turn the weapon with the most damage it can pay for, running when hurt.
  bool Hunt();
  // Searches the place's ground (the camp's tents) while something lies there, as the place
  // screen's search entry does.
  bool PickUp();
  // Gathers here what the bot wants most (water when thirsty, food when hungry, what the next
  // building, the stock or the story lacks, else the scarcest thing), back by nightfall; with the
  // bag full, something is left here or the bot goes home.
  bool Gather();
  // Back home from a place, as its screen's home button does.
  void GoHome();
  // Goes to the nearest opened place with water to draw; false when there is none or the bot
  // is already at one.
  bool WaterRun();
  // Goes from home to the place most worth a trip of at most a few hours (or on an errand); from
  // elsewhere, home.
  void Travel();
  // A new generation begins.
  void NewLife();

 private:
  // Whether the warm clothes of the make table still lack fur: hunting brings it.
  bool WantsFur();
  // The bag count of the least held thing a resource gives: the bot gathers what it lacks.
  bool TakeLootAndClose();
  int Scarcity(const PlaceResourceData& res) const;
  // How much the bot wants what a resource gives now: water when thirsty, food when hungry.
  int Want(const PlaceResourceData& res) const;
  // Whether the bot leaves a resource alone to regrow: a stand cut to nothing comes back at a
  // tenth of a unit a day, one left at half comes back fastest. Winter regrows nothing, so then
  // (and when the character is starving or parched) it takes what is there.
  bool Spare(const PlaceResourceData& res, float amount) const;
  // Whether a resource of the place here gives `id` now.
  bool Gives(const std::string& id) const;
  // How worth a trip a place is now: what can be gathered there, food counted high when hungry,
  // what lies on the ground, and the quests the bot can hand in there.
  int Worth(const PlaceData& place);

  Parts p_;
  std::map<std::string, int> pickedDay_;
  std::map<std::string, int> huntedDay_;
  std::set<int> trapsSeen_;
  // Whether the bot keeps away from game `mstId` for now.
  bool TooStrong(const std::string& mstId) const;
  // Game the bot ran from or lost to, and the day it tries again: a weapon made since, or a
  // character grown stronger, may beat it then (the fight's own outlook runs away at once when
  // it still cannot).
  std::map<std::string, int> tooStrong_;
  // The logs at home below which the heated bed takes no one tonight (a few kept for the cooker).
  static constexpr int kNightWood = 2;
  static constexpr int kFledDays = 15;
  static constexpr int kLostDays = 60;
  std::set<std::string> sownSeen_;
  bool harvested_ = false;
  bool leftFull_ = false;  // the last trip from home set out with no free bag cell
};
