#pragma once
// The player bot's bag and big box: what stays in the bag and what waits in the box, which kinds
// it keeps (the keep ranks) and which it leaves at a place when the cells run short, the loot it
// takes, and the packing for a trip. It moves stacks as the box sheet and the gathering grids do.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/records.h"
#include "player_kit.h"

class HomeCare;
class HomeWorks;
class LateStory;
class Outfitter;
class TownStory;
class UIPlaceResource;

class BagKeeper {
 public:
  // What the class needs from the Player and its other parts.
  struct Parts {
    Frames frames;
    TownStory* story = nullptr;  // the quests' and the story's wants
    HomeWorks* works = nullptr;  // what the next building needs
    LateStory* late = nullptr;   // what the story past the gate keeps
    Outfitter* outfitter = nullptr;
    bool trace = false;        // prints what it leaves behind  // what the armourer keeps
    HomeCare* care = nullptr;  // what the bed's next level lacks
  };

  explicit BagKeeper(Parts parts) : p_(std::move(parts)) {}

  // What stays in the bag on the way out: the tools that gathering asks for, the weapons and
  // their ammunition, water and ready food. The rest waits in the big box.
  static bool KeepInBag(const ItemData& row);
  // Moves what the bag need not carry into the big box, as the box sheet does a stack at a time:
  // everything but the tools, weapons, water and the two most filling dishes (the bot fetches
  // the rest back when hungry).
  bool Store();
  // A gathering tool left in the box (a dungeon run's plunder filled the bag on the way home, or
  // the bag was full when the tool came back) comes back into the bag: a place asks for its tool
  // there, and without the axe in the bag no log is cut all autumn. With the bag full, a tool no
  // gathering asks for (the dungeon's key and rope, the return scroll; never what the late story
  // keeps) changes places with it, as a player drags one onto the other; the axe may also push
  // out the bag's least kept stack that is neither a tool nor water.
  bool ToolsOut();
  // Before a trip: what the quests there ask for goes from the box into the bag, as the box
  // sheet moves a stack.
  // With the bag full, the box's whole stack changes places with a bag stack the trip can do
  // without, as a player drags one onto the other.
  void Pack(const std::string& placeId, bool swapStacks = false);
  // How many of a material the bot keeps (bag and box): what its buildings, tools, research and
  // winter ask for. More of it is left lying, so the bag and the box stay free for food.
  int Cap(const ItemData& row) const;
  bool Useful(const std::string& id);
  // Takes from a loot or gathering grid what the bot has a use for, a cell at a time, as a
  // player touches the cells; the rest is left behind.
  void TakeLoot(UIPlaceResource& screen);
  // How much the bot wants to keep a kind it holds, for the cell its stack takes (stacks are
  // unbounded, cells are not): 0 is junk, below 100 is a kind it can do without.
  int KeepRank(const std::string& id);
  // Whether `row` is a quest's find that every quest asking for it has had, on for good, and no
  // recipe asks for (the robber's traces once the sheriff has seen one).
  static bool HandedIn(const ItemData& row);
  // Keeps cells free for the day's gathering: away from home, what was taken from the box to
  // be left goes first, then junk whenever the bag is nearly full.
  bool Tidy();
  // At home with the box full: its least kept stack (junk only) goes into the bag, to be left at
  // the next place, so the box has a cell for what the bag brings home.
  bool ClearBox();
  // With a full bag and no box: the stack the bot needs least is left at this place, as a player
  // drops it into the gathering grid and walks away from it. Food counts by what its whole stack
  // feeds. `urgent` (parched with no cell for water): the least needed stack goes even when it
  // is needed; never a tool, a weapon, ammunition, a potion or a quest item.
  bool Discard(bool urgent = false);
  // A new generation begins: what was left behind and what waits to be left are forgotten.
  void NewLife();

 private:
  // The tools the places' gathering asks for in the bag (the axe for the pines, the pickaxe, the
  // shovel, ...), in table order.
  static const std::vector<std::string>& GatheringTools();
  int WorkOutKeepRank(const std::string& id);
  // The bag stack (or, at home, the box stack) the bot would part with first, and its rank.
  // With `food` false, nothing that feeds or quenches (nor raw meat) is named.
  std::pair<std::string, int> LeastKept(bool box, bool food = true);
  // Leaves the bag stack `id` at this place, as a player drops it into a gathering grid and
  // walks away from it. Its kind is picked up again only when something asks for it.
  bool LeaveHere(const std::string& id, bool junk = true);
  // Bag and box both full at home: no cell to take off armour for the warm clothes, to take
  // wood from the box or to bring a find home. The least kept stack of either (no tool, no
  // clothes, nothing the story, the next building or the winter stock asks for) goes out with
  // the bot and is left at the next place; one in the box first changes places with the bag's
  // least kept stack, as a player drags one onto the other.
  bool HomeFull();

  Parts p_;
  // The exchanges of an errand's packing: {box stack taken, bag stack boxed}.
  std::vector<std::pair<std::string, std::string>> swapBack_;
  std::set<std::string> dropped_;      // kinds left behind as junk, not picked up unasked
  std::set<std::string> toLeave_;      // box junk carried out to be left at the next place
  std::set<std::string> forcedLeave_;  // carried out from a full home, whatever its rank
  std::map<std::string, int> ranks_;
  int rankStamp_ = -1;
};
