#pragma once
// The story past the dungeon gate, as the player bot plays it: the gate keeper, the hermit's way
// to the temple, the monks' scroll, the stone altar (five elemental stones, each on its own
// point), the seal of the heart, and the generation altar, where the character ends its life,
// raises a talent and begins the next generation on the same slot.
//
// It acts only through the place screen's entries and the screens they open (UIStoneScroll,
// UIStone, UISealHeart, UIGeneration), as a player taps them. The talks and hand-overs of the
// chain (the gate keeper, the hermit, the monks) are ordinary quests: the Player's quest loop
// hands them in where the bot stands; this class brings the bot there with what they ask.
#include <functional>
#include <map>
#include <string>
#include <vector>

class LateStory {
 public:
  // What the class needs from the Player.
  struct Hooks {
    // Lets `seconds` of frames pass (waiting screens, fly tips).
    std::function<void(double seconds)> settle;
    // Notes a milestone of this life (the first time only).
    std::function<void(const std::string& what)> mark;
    // Whether a long trip is safe now: fed, watered, out of the winter.
    std::function<bool()> calm;
    // Eats or drinks for the state ("full", "moist") from the bag; false when nothing helps.
    std::function<bool(const std::string& state)> eat;
    // Takes the quests the bot can do where it stands (the talks and hand-overs of the chain).
    std::function<bool()> quests;
    // What the late kit's upkeep keeps and lacks (its pieces, materials, arrows and potions),
    // and whether a stack of it is never left behind.
    std::function<int(const std::string& id)> kitKeep;
    std::function<int(const std::string& id)> kitLacks;
    std::function<bool(const std::string& id)> kitGuards;
  };

  explicit LateStory(Hooks hooks) : hooks_(std::move(hooks)) {}

  // One step of the late story: at a late place, the screens its entries open (the stone scroll,
  // the altar, the seal, the generation altar); at home, a trip to the late place where the next
  // step can be done with what bag and box hold. True when it did something.
  bool Act();

  // How many of `id` the late story keeps for its next steps (never eaten, sold or left behind):
  // the stones, the dark hearts, and what the next hand-over of the chain asks for.
  int Keep(const std::string& id) const;

  // Whether bag and box can pay `require` ("paper:2,wood:5") and still hold what the late story
  // keeps (the research table's paper is the monks' paper too).
  bool Spares(const std::string& require) const;

  // How many of `id` bag and box lack for the chain's next hand-overs (what draws the bot's
  // gathering): not the stones nor the hearts, which the dungeons hold. With the late kit, also
  // what its upkeep lacks.
  int Lacks(const std::string& id) const;

  // Whether a stack of `id` stays even when bag and box are full: a stone before the altar, or
  // a late piece or material of the kit.
  bool Guards(const std::string& id) const;

  // The late quests of the chain, in story order.
  static const std::vector<std::string>& Chain();

  // The talent the bot raises at the generation altar: the first affordable one of its order of
  // preference, or "" when the bag pays for none.
  static std::string ChooseTalent(const std::vector<std::pair<std::string, bool>>& offered);

  // The least "sauronHeart2" any talent costs now.
  static int CheapestTalent();

  // A new generation began: the steps of this life start again (the scroll is read anew).
  void NewLife();

  // The generation altar was used this many times by this bot.
  int altars() const { return altars_; }

 private:
  // The late step that can be done at `placeId` now (an id of Chain()), or "".
  std::string StepAt(const std::string& placeId) const;
  // The place of a late quest ("dunguen" or "temple"), or "".
  static std::string PlaceOf(const std::string& questId);
  // Whether bag and box hold what `questId` asks for.
  bool Holds(const std::string& questId) const;
  // Whether the bag (alone) holds it, ready for the trip.
  bool CarriesFor(const std::string& questId) const;
  // Whether the place screen shows the entry of `questId` (and presses it when `press`).
  bool PressEntry(const std::string& questId);
  // Moves from the box into the bag what the step asks for.
  void Pack(const std::string& questId);

  // Before the last walk to the generation altar: the box's big stacks into the bag, where the
  // next life inherits a tenth of them.
  void PackInheritance();
  // At home after a trip: the stacks boxed to make room go back into the bag.
  bool Unpack();
  // At home: makes at the make table what the chain's hand-overs lack (paper, candles).
  bool Make();
  bool ReadScroll();
  bool LayStones();
  bool SealHeart();
  bool UseAltar();
  bool Trip();

  Hooks hooks_;
  std::vector<std::string> boxedForTrip_;
  mutable long keepStamp_ = -1;
  mutable std::map<std::string, int> keep_;
  mutable bool drawn_ = false;
  mutable std::map<std::string, int> tools_;  // tools the stands of lacking goods ask for
  int tripDay_ = -100;
  int makeDay_ = -1;
  int scrollDay_ = -1;
  int altarDay_ = -1;
  int sealDay_ = -1;
  int generationDay_ = -1;
  int altars_ = 0;
};
