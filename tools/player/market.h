#pragma once
// The player bot at the home market: what it would buy (food for a short larder, what the story,
// the next building, the winter stock or the armourer lack) and what it can part with, traded
// through the market's list and offer screens.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/records.h"
#include "player_kit.h"

class BagKeeper;
class DungeonRun;
class HomeWorks;
class Outfitter;
class TownStory;

class Market {
 public:
  // What the class needs from the Player and its other parts.
  struct Parts {
    Frames frames;
    TownStory* story = nullptr;      // the story's wants and needs
    HomeWorks* works = nullptr;      // what the next building needs
    BagKeeper* bag = nullptr;        // the keep ranks
    Outfitter* outfitter = nullptr;  // the armourer's materials
    DungeonRun* dungeon = nullptr;   // the next run's rope and scroll
  };

  explicit Market(Parts parts) : p_(std::move(parts)) {}

  // Trades at the home market, as its list and offer screens do: for the offer of something it
  // wants, the bot taps its spare goods into the grid, the cheapest first, until the reply buys
  // what it wants (or the deal's cap), makes the deal and takes the goods.
  bool Trade();
  // A new generation begins.
  void NewLife() { marketStamp_ = -100; }
  // Healing potions for the dungeon runs, from the travelling doctor: kPotions are held once the
  // gate is known and the larder is full, their stack started only with kPotionRoom free bag
  // cells (it stays in the bag).
  static constexpr int kPotions = 4;
  static constexpr int kPotionRoom = 2;
  static int PotionWant(const std::string& id);

 private:
  // How many of `id` the bot would buy at the market now: food for a short larder or an empty
  // stomach, what the story, the next building or the winter stock still lack.
  int MarketWant(const std::string& id);
  // How many of `id` the bot can part with at the market: junk, and what lies beyond its needs
  // of gold, fur and iron.
  int MarketSpare(const std::string& id);

  Parts p_;
  int marketStamp_ = -100;
};
