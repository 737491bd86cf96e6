#pragma once
// The two rival towns, "fire" and "ice". The first time the player takes part in a town's event
// they join that town for the rest of this life: the camp is stored and the town's skill rises.
// From then on their own town hands out supplies for the fight against the other, and the other
// town shows only its monsters (PlaceRules::GetCampSwitches).
#include <string>

#include "data/brelk_value.h"

namespace TownRules {

struct Town {
  const char* eventId;
  const char* place;
  const char* otherPlace;
  const char* otherEventId;
  const char* camp;
  const char* skill;
  const char* supplies;
};

// The town of an event id ("fireTownEvent", "iceTownEvent"); nullptr for any other id.
const Town* Find(const std::string& eventId);
// Whether the player has joined a town in this life.
bool HasJoined();
// Joins the town of `eventId`: the camp is set and the town's skill rises by one level. Returns
// why not (an unknown event, or a side already taken), or an empty text.
std::string Join(const std::string& eventId);
// The supplies the town hands out, as a pair list.
BrelkCountList Supplies(const Town& town);
// The supplies were taken up: the event is done.
void MarkReady(const std::string& eventId);

}  // namespace TownRules
