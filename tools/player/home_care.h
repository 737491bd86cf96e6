#pragma once
// The player bot's care of the mind and the body at home: the toilet (relief every day, the
// shower when the mind needs it and the weather and the water allow), the bed's and the toilet's
// upgrades when they leave the winter's stock whole, the dishes and draughts that lift the mind,
// the food and potions that heal, and the hours: home before the night falls (a night hour away
// costs sanity, at home it costs nothing) and in bed early rather than out on a late trip.
//
// It acts through the facility screens (the toilet, the bed), the item use of the bag and box,
// and the Player's own sleep and walk home, handed over as callbacks.
#include <functional>
#include <map>
#include <string>

class HomeCare {
 public:
  // What the class needs from the Player.
  struct Hooks {
    // Lets `seconds` of frames pass (waiting screens, fly tips).
    std::function<void(double seconds)> settle;
    // Notes a milestone (the caller keeps the day).
    std::function<void(const std::string& what)> mark;
    // How many of `id` the Player keeps in stock for the season ahead (the winter's wood and
    // water); what the home spends leaves at least that much.
    std::function<int(const std::string& id)> stock;
    // Whether paying `require` leaves what the Player keeps besides (the story's wants).
    std::function<bool(const std::string& require)> spares;
    // Whether the larder is short for the season (no food is then eaten but for the stomach).
    std::function<bool()> larderShort;
    // How many of `id` the Player keeps uneaten (the quests' wants).
    std::function<int(const std::string& id)> keep;
    // Sleeps `hours` in the bed (the bed screen open through them).
    std::function<void(int hours)> rest;
    // Whether the bed takes the character tonight (it stands, and in the winter the wood lasts).
    std::function<bool()> canSleep;
    // Walks home from wherever the character is.
    std::function<void()> goHome;
  };

  explicit HomeCare(Hooks hooks) : hooks_(std::move(hooks)) {}

  // One step at home: heals, eats or drinks what lifts the mind, relieves itself, showers, or
  // upgrades the bed or the toilet. True when it did something.
  bool Act();

  // At home in the evening: to bed for the night (or, in a winter evening, an hour by the
  // home's fire) rather than out on a trip that would end after nightfall. True when it did.
  bool Evening();

  // Away from home: walks home when the night is falling or has fallen (while the bed takes the
  // character). True when it set out.
  bool Curfew();

  // Whether a shower that moves the body's temperature by `delta` leaves it better or no worse
  // off: not past the frost's or the heat's edge in the direction it moves.
  static bool ShowerSuits(int bodyTemp, int delta);

  // How many of `id` the bed's (or, before its shower, the toilet's) next level still lacks,
  // counted as what is gathered: the cloth's cotton, the rope's grass. The forager weighs it.
  int Lacks(const std::string& id) const;

  // A new generation begins.
  void NewLife() { triedDay_.clear(); }

  // The hour from which the bot stays home and goes to bed, and the hour it wants to be home by.
  static constexpr float kBedtime = 21.0f;
  static constexpr float kHomeBy = 21.5f;

 private:
  bool Heal();
  bool LiftMind();
  bool Relieve();
  bool Shower();
  bool Upgrade(const char* building);
  // Makes at the make table the cloth or rope the bed's next level lacks, from what is in hand.
  bool MakeForBed();
  bool Make(const std::string& id, int count);
  // The cost of the next level of the bed ("" at the top level).
  static std::string NextBedCost();
  // Whether the home is settled enough for the bed's comforts.
  static bool Settled();
  // Eats (or drinks) the bag's or box's item giving most of `state` that harms neither health
  // nor the mind nor the body's warmth, and is not kept; potions only when `potions`.
  bool EatFor(const std::string& state, bool potions);
  // Whether paying `require` leaves the Player's stock and wants.
  bool Affords(const std::string& require) const;
  int Today() const;

  Hooks hooks_;
  std::map<std::string, int> triedDay_;  // building or made item -> the day last tried
};
