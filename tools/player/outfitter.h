#pragma once
// The player bot's armourer: researches, makes and wears the gear the dungeons ask for as the
// recipes unlock (weapons, their ammunition, armour, amulets, potions, bombs), reads the skill
// books it finds, and answers whether the character is ready for a band of a dungeon type.
//
// It acts only through the workshop screens (the science, make, magic and alchemy tables), the
// equipment rules the equipment grid uses and the item use of the bag. It makes only what the
// kit lacks and keeps small stocks: one weapon of each kind (melee, shooting, magic) better than
// the one owned, the best piece per armour slot, a few dozen rounds per shooting weapon, a
// handful of knives, bombs and potions.
//
// The readiness answer fights simulated battles (combat/battle_simulator, as seasons_balance
// does) with the weapons the character owns, its worn armour and its skills, on a copy of the
// game's state and with a random source of its own: the game and its draws are left as they were.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

struct SimKit;

class Outfitter {
 public:
  // What the class needs from the Player.
  struct Hooks {
    // Lets `seconds` of frames pass (waiting screens, fly tips).
    std::function<void(double seconds)> settle;
    // Notes a milestone (the caller keeps the day).
    std::function<void(const std::string& what)> mark;
    // Whether paying `require` ("iron:4,wood:2") leaves what the Player keeps (the winter's
    // stock, the story's wants).
    std::function<bool(const std::string& require)> spares;
    // Whether the home's first needs are met, so gear may take materials.
    std::function<bool()> settled;
    // The weather the Player dresses for: kCold, kHot, both (too hot in the winter) or 0.
    std::function<int()> weather;
    // How much the Player keeps a kind (below 100 junk, 400 what the story, the next building
    // or the winter stock ask for, 500 clothes, 1000 tools and weapons). With it, a battle piece
    // in the bag may change places with a stack of junk in the full box.
    std::function<int(const std::string& id)> keepRank;
    // How many of `id` the Player keeps for itself whatever the armourer makes (the winter's
    // stock, the story's wants, the runs' rope and scrolls): a piece is paid from above it, so
    // its materials are kept and bought on top of it.
    std::function<int(const std::string& id)> reserve;
  };
  static constexpr int kCold = 1;
  static constexpr int kHot = 2;

  // Whether the character is ready for a band, and why not.
  struct Readiness {
    bool ready = false;
    double winRate = 0;  // share of the simulated battles won
    double hpLost = 0;   // average hit points lost in a battle won
    int healing = 0;     // healing potions in the bag
    std::string lacks;   // what stands in the way ("" when ready)
  };

  explicit Outfitter(Hooks hooks) : hooks_(std::move(hooks)) {}

  // One step at home: reads a skill book, researches a gear science, makes a piece (or a
  // material it lacks) or changes a worn piece for a better one. True when it did something.
  bool Act();

  // Whether the kit the character owns (weapons with their rounds, bag and box; the best armour
  // it owns; its skills) and the potions in its bag are enough for band `band` of dungeon type
  // `type` (0 Sky, 1 Fire, 2 Water, 3 Deep, 4 Soul, 5 Dark; band 0 is the keeper's floor).
  // Answers are kept until the kit changes.
  Readiness ReadyFor(int type, int band);

  // Whether the same kit wins a fight with monster `mstId` (a story's fight, begun with full
  // health) surely, losing at most `hpShare` of the health the character has now. Answers are
  // kept until the kit changes.
  Readiness ReadyForFight(const std::string& mstId, double hpShare);

  // The readiness for every band of every dungeon type, a line each (for the developer).
  void PrintReadiness(std::ostream& out);

  // The number of bands of `type`, the keeper's not counted.
  static int Bands(int type);

  // The weapon to attack with in the battle running now: the bag's weapon with the most
  // expected damage against this monster that the bag and the states can pay for
  // ("noWeapon" when none can).
  static std::string BattleWeapon();

  // Before a dungeon: puts on the best battle armour owned, whatever the weather (the Player's
  // dressing changes it back at home), and brings the kit (weapons, rounds, potions, bombs)
  // from the box into the bag as far as the bag has room. True when anything changed.
  bool GearUp();
  // Runs `judge` as if the best battle armour owned were worn (the judgement of a run before
  // GearUp), and puts the pieces worn back after it.
  void InArmour(const std::function<void()>& judge);

  // How many of `id` the next pieces wanted take in all, their made materials' inputs counted,
  // and the science that opens a better battle piece (the Player picks them up, and may leave
  // them uneaten and unsold), on top of what the Player keeps of it for itself.
  int Keep(const std::string& id) const;

  // Whether `id` belongs to the kit the armourer keeps: the best weapon owned of each kind and
  // the rounds it fires, the best battle piece owned for each slot, the healing potions. Its
  // battle pieces wait in the box between runs, where the Player's discard cannot reach them.
  bool InKit(const std::string& id) const;

  // How many of `id` the quests that teach gear still ask for once the dungeons are open: the
  // doctor's potions (with the alchemy table standing), the hunter's bow and the librarian's sword
  // manual (the melee skill's book), while their place is
  // open and they are not done. The Player keeps these uneaten and unsold, so the wants come to
  // hand and its errands take them to the quest.
  int QuestKeep(const std::string& id) const;

 private:
  struct Want {
    int mode;  // UConst::StudioType_*
    std::string id;
    int count;
  };
  std::vector<Want> Wants() const;
  bool ReadBooks();
  bool Stow();
  bool SwapIntoBox();
  bool Research();
  bool MakeSomething();
  bool MakeOrMaterial(const Want& want, int depth);
  bool Make(int mode, const std::string& id, int count);
  bool Dress(bool battle);
  // What a piece is worth on the way and in a battle (Dress at home, the pieces made).
  double WearScore(const std::string& id) const;
  // What a piece is worth in a battle alone: protection, agility, the help to the main weapon's
  // kind, the recovery an amulet gives (the battle kit, Dress before a run).
  double BattleScore(const std::string& id) const;
  // The materials of the worn pieces the tables could make once a science is learnt (wind
  // boots after storm lore, mithril mail after mithril working): the science's cost and the
  // piece's, kept while the science waits.
  void WorkOutWornKeep();
  // The weapons that count in the kit: held, with rounds enough, throwing weapons by the handful.
  static std::vector<std::string> KitWeapons();
  // The best battle piece owned for `slot` ("" when none).
  std::string BestPiece(const char* slot) const;
  std::map<std::string, int> WorkOutQuestKeep() const;
  std::string KitKey(int type, int band) const;
  // Runs `fight` with the kit owned (weapons, skills) on a copy of the game's state seeded by
  // `key`, the character alive and in the best battle armour owned, as GearUp dresses it before
  // a dungeon. Empty when the battles were fought, else why not.
  std::string Simulate(const std::string& key, const std::function<void(const SimKit& kit)>& fight);

  Hooks hooks_;
  // The kind of the strongest weapon owned, as of the last public call (it weighs the gear).
  std::string mainKind_ = "melee";
  std::map<std::string, Readiness> readiness_;
  std::map<std::string, int> keep_;
  std::map<std::string, int> wornKeep_;  // WorkOutWornKeep's answer, and its day
  int wornKeepDay_ = -1;
  mutable std::map<std::string, int> questKeep_;  // QuestKeep's answers, and when they were
  mutable long questStamp_ = -1;                  // worked out
  std::map<std::string, int> failedDay_;
  int idleHour_ = -1;     // the hour of the last call that found nothing to do, and its bag
  size_t idleStamp_ = 0;  // want id -> day it could not be made
};
