#pragma once
// What every part of the player bot shares: the frames and milestones the Player keeps, and the
// plain reads of the character and the calendar the parts judge by.
#include <functional>
#include <string>

#include "core/game_manager.h"

// The Player's frames and milestones, as the parts call them.
struct Frames {
  // Lets `seconds` of frames pass (waiting screens, fly tips).
  std::function<void(double seconds)> settle;
  // Notes a milestone (the caller keeps the day).
  std::function<void(const std::string& what)> mark;
  // Notes a milestone that may happen again and again: only its first time.
  std::function<void(const std::string& what)> markOnce;
  // Notes "made X" or "wears X" the first time for X, whichever part made or put it on.
  std::function<void(const std::string& what)> markKit;

  void Settle(double seconds) const { settle(seconds); }
  // Lets the frames of `hours` of game time pass.
  void SettleHours(float hours) const { settle(GameManager::GetShowTime(hours) + 0.5); }
  void Mark(const std::string& what) const { mark(what); }
  void MarkOnce(const std::string& what) const { markOnce(what); }
  void MarkKit(const std::string& what) const { markKit(what); }
};

// The character's states and the season, as the state bar and the clock show them.
namespace Look {

inline GameManager& Gm() {
  return GameManager::Instance();
}

inline int State(const char* id) {
  return Gm().GetPlayerStateAmount(id);
}

// A state's share of its most (1 for a state without a most).
inline double Share(const char* id) {
  const int max = Gm().GetMaxState(id);
  return max > 0 ? static_cast<double>(State(id)) / max : 1.0;
}

inline bool Winter() {
  return Gm().curSeason == "winter";
}

// Days until the next winter starts (0 in winter).
inline int DaysToWinter() {
  GameManager& gm = Gm();
  if (Winter()) return 0;
  for (int d = gm.day + 1; d < gm.day + 61; ++d) {
    if (gm.GetSeason(d) == "winter") {
      gm.GetSeason(gm.day);  // puts the season fields back
      return d - gm.day;
    }
  }
  return 60;
}

// Days until the winter under way ends (0 out of winter).
inline int WinterDaysLeft() {
  GameManager& gm = Gm();
  if (!Winter()) return 0;
  for (int d = gm.day + 1; d < gm.day + 40; ++d) {
    if (gm.GetSeason(d) != "winter") {
      gm.GetSeason(gm.day);  // puts the season fields back
      return d - gm.day;
    }
  }
  gm.GetSeason(gm.day);
  return 0;
}

// Before a day's walk there and back the bot sets out fed and watered: below 80 % of the stomach
// or the flasks it eats (`eat` true: the hour's step is spent eating), below half it stays.
enum class WalkFood { kAte, kTooLow, kReady };
inline WalkFood FedForADaysWalk(const std::function<bool(const std::string& state)>& eat) {
  for (const char* state : {"full", "moist"}) {
    const double share = Share(state);
    if (share < 0.8 && eat && eat(state)) return WalkFood::kAte;
    if (share < 0.5) return WalkFood::kTooLow;
  }
  return WalkFood::kReady;
}

// Whether the character owns `id` anywhere: bag, box or worn.
inline bool Owns(const std::string& id) {
  GameManager& gm = Gm();
  if (gm.GetItemCount(id, false) > 0) return true;
  for (const auto& [slot, worn] : gm.playerData.equipDic) {
    if (worn.bKey == id) return true;
  }
  return false;
}

}  // namespace Look
