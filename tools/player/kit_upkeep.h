#pragma once
// The upkeep of the late kit, as the player bot plays it: the weapons of mithril, dragon or dark
// work wear out in the deep dungeons, their arrows and the healing potions are spent, and
// nothing else renews them. A repair kit (the alchemy table's iron and oil) mends every ordinary
// weapon carried, an energy orb (the magic table's crystals and gem) every magic one; without
// either, the blacksmith of Ember and Frost town mends an ordinary weapon for an advert, the
// pastor of the market town a magic one. The make table turns wood and feathers into
// arrows, the alchemy table herbs and moss into potions; a late weapon lost (broken, left behind)
// is made again when its materials are at hand. The late materials (mithril and its deep ore,
// dragon bones and scales, the dark gold and dust, soul shards) are kept for that.
//
// All of it waits for the late kit: a new game without a late piece plays as if this class
// were not there. It acts only through the place screen's entries, the blacksmith's and the
// pastor's screens and the studio, as a player taps them.
#include <functional>
#include <set>
#include <string>
#include <vector>

class KitUpkeep {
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
    // Whether the armourer counts `id` in the kit (the best piece of its slot or kind).
    std::function<bool(const std::string& id)> inKit;
  };

  explicit KitUpkeep(Hooks hooks) : hooks_(std::move(hooks)) {}

  // Whether `id` is a late material or a weapon or piece of equipment made from one.
  static bool LatePiece(const std::string& id);
  // Whether `id` is one of the late materials (a piece's own input, not the piece).
  static bool LateMaterial(const std::string& id);
  // Whether the late kit is in play: the five stones laid, or a late piece held. The sky
  // feathers' pieces (storm staff, wind boots) do not count: the Sky's second band makes them,
  // and a new game's upkeep is the armourer's and the Player's until the deep dungeons.
  static bool LateKit();

  // How many of `id` bag and box keep for the late kit (0 outside the late game): every late
  // piece held, the late materials up to what a second sword, bow or armour asks, the feathers,
  // herbs and moss the arrows and potions still lack, the arrows and potions themselves.
  int Keep(const std::string& id) const;
  // How many of `id` bag and box lack for that (what draws the loot and the gathering).
  int Lacks(const std::string& id) const;
  // Whether a stack of `id` is never left behind, not even from a full bag: a late piece or
  // material held, and once the stones are laid every piece of the armourer's kit.
  bool Guards(const std::string& id) const;

  // One step of the upkeep: at home, the worn weapons mended with a kit or a piece made anew,
  // else a trip to the mender; at the mender's place, the worn weapons mended. True when it did
  // something.
  bool Act();

  // The floor of dungeon type `type` a run goes to for the late kit's loot (0: none): the Deep's
  // last floor above its keeper while a late weapon lost, or worn with no repair kit at hand,
  // asks more mithril than bag and box hold or their deep ore refines into.
  int LootFloor(int type) const;

  // The weapons held (bag and box) worn to half or more, ordinary (`magic` false: the
  // blacksmith's) or magic (the pastor's), of the kit.
  std::vector<std::string> Worn(bool magic) const;

  // A new generation began: what this life held is forgotten.
  void NewLife();

 private:
  // Where the mender of `magic` weapons stands ("" when no such place is open).
  static std::string MenderPlace(bool magic);
  // Makes up to `count` of `id` at the studio of `mode`; true when one was made.
  bool Make(int mode, const std::string& id, int count);
  // Makes the lacking inputs of `count` of `id` that a table makes (the oil of a repair kit,
  // the mithril of a sword, the ropes of the dungeon rope): true when one was made.
  bool MakeParts(const std::string& id, int count);
  // Whether bag or box hold a late weapon that wears, ordinary (`magic` false) or magic.
  bool HoldsLateWeapon(bool magic) const;
  // Whether a repair kit and its oil are kept ahead of the wear: in the Dark (the stones laid),
  // with a late ordinary weapon held. Before it, a kit is made once a weapon is worn.
  bool KitAhead() const;
  bool Renew();
  bool MendTrip();
  bool MendHere();
  // Moves the weapons to mend from the box into the bag (the mender takes them from the bag).
  void PackWorn(const std::vector<std::string>& ids);

  Hooks hooks_;
  std::set<std::string> held_;  // the late weapons this life held: made again when lost
  int renewDay_ = -1;
  int tripDay_ = -100;
  int mendDay_ = -1;
  std::string mendAt_;      // the place of today's mending trip
  bool advertsPay_ = true;  // false once a mender's advert did not play
};
