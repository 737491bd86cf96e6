#pragma once
// What the player states will be when an action of some hours ends: the state steps of a time
// step (core/state_step.h) run on a copy of the states, after the gains the action adds first
// (the bed's). Nothing of the game changes. Screens show the result beside an action's hours, so
// the player sees before confirming whether the action leaves them starving, frozen or dead.
#include <string>
#include <string_view>

#include "core/state_step.h"
#include "data/brelk_value.h"

namespace StatePreview {

struct Result {
  core::StateDic states;  // the states when the action ends
  bool dies = false;
  std::string reason;  // why it kills: "health", "frozen", "hunger" or "thirsty"
  int Amount(std::string_view key) const { return core::StateAmount(states, key); }
};

// The states after `gains` are added (with the usual caps) and then `hours` pass, as the action's
// own time step will move them: same clock, season, place, weather, worn items and skills. In the
// debug mode nothing dies, as in the game.
// `placeId`, when given, is where the hours are spent instead of the current place (the way home
// from a place the screen shows).
Result Run(float hours, const BrelkCountList& gains = {}, const std::string& placeId = {});

// Whether an action of `hours` gets a preview: only those longer than one hour.
bool Wanted(float hours);

// The line a screen shows: the states in the order of the state bar, and "dies" in red when the
// action kills.
std::string Text(const Result& result);

// Text(Run(hours, gains)) for actions that Wanted(), "" for the others.
std::string Line(float hours, const BrelkCountList& gains = {}, const std::string& placeId = {});

}  // namespace StatePreview
