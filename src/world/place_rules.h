#pragma once
// The rules behind the place list and the place screen: which places are listed, what the two
// towns let a player do, which event entries a place offers today, the research-scaled gathering
// cost, and the draws of picking up and hunting. The screens only read these and show the result;
// every change goes to GameManager's PlayerData.
#include <optional>
#include <string>
#include <vector>

#include "core/ordered_dic.h"
#include "data/brelk_value.h"
#include "data/records.h"
#include "platform/clock.h"

struct PlayerPlaceData;

namespace PlaceRules {

inline constexpr const char* kHome = "home";
inline constexpr const char* kCamp = "camp";
inline constexpr const char* kFireTown = "fire";
inline constexpr const char* kIceTown = "ice";
inline constexpr const char* kDungeonGate = "dunguen";
// Stamina a pick-up costs, and the hours it takes.
inline constexpr const char* kPickRequire = "ps:3";
inline constexpr float kPickHours = 3;

// --- the place list ---------------------------------------------------------------------------
// Whether a place shows in the list now: never home; a season place only in its season; a place
// not yet open only when its research and event are done ("0" counts as done).
bool IsListed(const PlaceData& place);
// The listed places, in table order.
std::vector<const PlaceData*> ListedPlaces();

// --- the place screen -------------------------------------------------------------------------
// What a place lets the player do, by the town the player joined. Events are offered unless the
// place is a town that shows monsters only.
struct CampSwitches {
  bool events = true;
  bool resourcesAndThings = true;
  bool monsters = true;
};
CampSwitches GetCampSwitches(const std::string& placeId, const std::string& camp);

// Whether the quest `questId` listed at a place gets an entry today. The dated ids ("santa",
// "newYear", "chinaNewYear1", "chinaNewYear30") are taken out of the event list outside their
// date, so they can happen again at the next one.
bool OfferEventEntry(const std::string& questId, const platform::LocalDateTime& today);
// Whether `id` is one of the dated events, and whether `today` is its date.
bool IsDatedEvent(const std::string& id);
bool IsEventDate(const std::string& id, const platform::LocalDateTime& today);

// The contents record of a place, or nullptr when it was never opened.
PlayerPlaceData* Contents(const std::string& placeId);

// A gathering cost with every amount x 0.8^(research level "collectDec"), halves to even.
BrelkCountList ScaledRequire(const std::string& require);
// Hours of one gathering action: `timeneed` x (1 - collectspeed) for every worn item.
float GatherTime(float timeNeed);
// Multiplier of every gain: level of skill "greedy" + 1.
int GreedyMul();
// What one gathering action of `res` yields (its things, each count x GreedyMul()), kept in the
// journal with the action's name.
BrelkCountList GatherLoot(const PlaceResourceData& res);

// Holding the gathering button repeats the action; this says why the next repeat must not come
// ("" when it may): the resource `amountLeft` is used up, the cost cannot be paid, the bag could
// not take what the drop grid would then hold, or a player state would fall to zero by the end of
// the action (its cost, then its hours, worked out by the state preview).
std::string GatherRepeatStop(const PlaceResourceData& res, float amountLeft,
                             const OrderedDic<std::string, int>& dropGrid);

// Picks things up at a place: draws from the place's things, books the take against them (a
// thing at 0 or less leaves the list) and multiplies every count by GreedyMul().
BrelkWeightList TakeRandomThings(const std::string& placeId);
// Makes the monster list of a place match the place record: one entry per monster of the record,
// in record order, keeping stored numbers and giving a missing monster 1. Does nothing when the
// counts already agree.
void AlignMstList(const std::string& placeId, const PlaceData& place);
// Whether any monster of the place numbers 1 or more.
bool HasMstToHunt(const std::string& placeId);
// The monster met when hunting: a draw weighted by the numbers; "" when nothing is drawn.
std::string DrawMst(const std::string& placeId);
// One monster of that kind fewer at the place, not below 0.
void RemoveMst(const std::string& placeId, const std::string& mstId);

}  // namespace PlaceRules
