/*
 * Decides from the player data and the data tables what a place offers, and carries out gathering,
 * picking up and hunting there. Contents gives the pick-up and hunting functions a pointer into
 * the player data, so what they change through it stays changed. Hunting goes through one monster
 * list: AlignMstList fits it to the table, HasMstToHunt and DrawMst read it, and RemoveMst lowers
 * a number. GatherRepeatStop forecasts a further gathering action with the same cost, time and
 * multiplier helpers as the action itself.
 */
#include "world/place_rules.h"

#include <algorithm>
#include <cmath>

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/journal.h"
#include "core/state_preview.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "data/value_text.h"
#include "platform/log.h"

namespace PlaceRules {

namespace {

// An id of "0" or an empty one means no requirement, so it passes without a lookup. `science`
// picks whether the id is looked up as research or as an event.
bool Done(const std::string& id, bool science) {
  if (id == "0" || id.empty()) return true;
  auto& gm = GameManager::Instance();
  return science ? gm.HasScience(id) : gm.HasEvent(id);
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

bool IsListed(const PlaceData& place) {
  if (place.id == kHome) return false;
  auto& gm = GameManager::Instance();
  // The season test comes before the test of the opened places, so a place the player has already
  // opened is still hidden out of its season.
  if (place.season != "0" && !place.season.empty() && place.season != gm.curSeason) return false;
  // An opened place skips the research and event requirements below.
  if (Contains(gm.playerData.placeList, place.id)) return true;
  return Done(place.science, true) && Done(place.requireevent, false);
}

std::vector<const PlaceData*> ListedPlaces() {
  std::vector<const PlaceData*> out;
  for (const PlaceData& place : DBManager::Instance().GetPlaceDataArray()) {
    if (IsListed(place)) out.push_back(&place);
  }
  return out;
}

// The switches mirror each other: camp "1" is a member in the fire town and sees only monsters in
// the ice town, camp "2" the other way round. Places that are neither town keep the defaults, with
// everything on.
CampSwitches GetCampSwitches(const std::string& placeId, const std::string& camp) {
  const bool fire = placeId == kFireTown;
  const bool ice = placeId == kIceTown;
  if (!fire && !ice) return {};
  // The flags stand in the field order of CampSwitches: events, resourcesAndThings, monsters.
  constexpr CampSwitches kEventsOnly{true, false, false};
  constexpr CampSwitches kMonstersOnly{false, false, true};
  constexpr CampSwitches kMember{true, true, false};
  if (camp == "1") return fire ? kMember : kMonstersOnly;
  if (camp == "2") return ice ? kMember : kMonstersOnly;
  return kEventsOnly;  // no town joined (or an unreadable value)
}

bool IsDatedEvent(const std::string& id) {
  return id == "santa" || id == "newYear" || id == "chinaNewYear1" || id == "chinaNewYear30";
}

bool IsEventDate(const std::string& id, const platform::LocalDateTime& today) {
  if (id == "santa") return today.day == 24 || (today.month == 12 && today.day == 25);
  if (id == "newYear") return today.month == 1 && today.day == 1;
  if (id == "chinaNewYear1") return today.year == 2019 && today.month == 2 && today.day == 5;
  if (id == "chinaNewYear30") return today.year == 2019 && today.month == 2 && today.day == 4;
  return false;
}

bool OfferEventEntry(const std::string& questId, const platform::LocalDateTime& today) {
  const MissionData* quest = DBManager::Instance().GetMissionData(questId);
  if (!quest) return false;
  auto& gm = GameManager::Instance();
  const bool requireMet = Done(quest->requireevent, false);
  const bool happened = gm.HasEvent(questId);
  // A `forever` quest can come again after it has happened; another quest is used up once its
  // event is recorded.
  const bool available = quest->forever ? requireMet : (!happened && requireMet);
  if (IsDatedEvent(questId)) {
    if (!IsEventDate(questId, today)) {
      auto& events = gm.playerData.eventList;
      // This question also writes: asked outside the date, it drops every copy of the id from the
      // player's event list.
      events.erase(std::remove(events.begin(), events.end(), questId), events.end());
      return false;
    }
    return !(happened && !available);
  }
  return available;
}

// Uses find, so asking about a place that was never opened does not create an empty record for it.
PlayerPlaceData* Contents(const std::string& placeId) {
  auto& dic = GameManager::Instance().playerData.placeDataDic;
  auto it = dic.find(placeId);
  return it == dic.end() ? nullptr : &it->second;
}

BrelkCountList ScaledRequire(const std::string& require) {
  auto& gf = GlobalFunction::Instance();
  BrelkCountList list = gf.SplitStringBrelkValue(require);
  const int level = GameManager::Instance().GetScienceLevel(UConst::ScienceType_CollectDec);
  // At level 2 the factor is 0.8 x 0.8 = 0.64, so an amount of 10 comes to 6.4 and is rounded to
  // 6. At level 0 the list stays as parsed.
  if (level > 0) gf.BrelkValueListMul(list, std::pow(0.8f, static_cast<float>(level)));
  return list;
}

// The reductions multiply and do not add up: 10 hours with items of 0.1 and 0.2 give 10 x 0.9 x
// 0.8 = 7.2 hours, not 7.
float GatherTime(float timeNeed) {
  float time = timeNeed;
  for (const ItemData* item : GameManager::Instance().playerData.GetEquipList()) {
    time *= 1.0f - item->collectspeed;
  }
  return time;
}

int GreedyMul() {
  return GameManager::Instance().GetSkillLevel(UConst::Skill_Greedy) + 1;
}

// Writes a journal entry on each call, so call it once per finished action and not to preview a
// yield. It does not put the things in the bag; the returned list is for the caller to hand out.
BrelkCountList GatherLoot(const PlaceResourceData& res) {
  const int mul = GreedyMul();
  BrelkCountList got;
  for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(res.things)) {
    got.emplace_back(id, count * mul);
  }
  GameManager::Instance().Note(
      Localization::Instance().Format("journal_gather", res.action, Journal::ItemsText(got)));
  return got;
}

// The checks run in a fixed order and the first that fails supplies the message: cost, amount
// left, bag space, player states.
std::string GatherRepeatStop(const PlaceResourceData& res, float amountLeft,
                             const OrderedDic<std::string, int>& dropGrid) {
  auto& gm = GameManager::Instance();
  auto& gf = GlobalFunction::Instance();
  auto& loc = Localization::Instance();
  if (!valuetext::IsNone(res.require)) {
    bool conform = true;
    std::string tip;
    gf.GetRequireItemDesc(res.require, true, false, conform, tip);
    if (!conform) return tip;
  }
  if (amountLeft < 1) return loc.GetString("tip_total_count_not");

  // The bag must be able to take the grid as it would be after this action: every kind without a
  // stack in the bag needs a free cell.
  const int mul = GreedyMul();
  std::vector<std::string> kinds;
  // Collects each kind once, and only if the bag has no stack of it. With wood in the bag, a grid
  // of wood and stone and a yield of wood and berries leave stone and berries, so two free cells
  // are needed.
  auto count = [&](const std::string& id) {
    if (std::find(kinds.begin(), kinds.end(), id) != kinds.end()) return;
    const auto& bag = gm.playerData.bagItemCountList;
    bool stacked = std::any_of(bag.begin(), bag.end(), [&](const auto& e) { return e.bKey == id; });
    if (!stacked) kinds.push_back(id);
  };
  for (const auto& [id, n] : dropGrid) {
    if (n > 0) count(id);
  }
  for (const auto& [id, n] : gf.SplitStringBrelkValue(res.things)) {
    if (n * mul > 0) count(id);
  }
  if (static_cast<int>(kinds.size()) > gm.GetBagEmptyCount()) return loc.GetString("tip_bag_full");

  // The cost falls on the states first, then the hours pass.
  BrelkCountList cost;
  // The preview takes changes, not prices, so a cost of 3 goes in as -3.
  for (const auto& [key, n] : ScaledRequire(res.require)) cost.emplace_back(key, -n);
  const StatePreview::Result after = StatePreview::Run(GatherTime(res.timeneed), cost);
  // A state missing from the preview's result is passed over. If several would run out, the first
  // in this order is the one named.
  for (const char* state : {"hp", "full", "moist", "ps", "san"}) {
    if (after.states.contains(state) && after.Amount(state) <= 0) {
      return loc.Format("hold_stop_state", gf.GetPlayerStateName(state));
    }
  }
  return {};
}

BrelkWeightList TakeRandomThings(const std::string& placeId) {
  PlayerPlaceData* contents = Contents(placeId);
  if (!contents) return {};
  auto& gf = GlobalFunction::Instance();
  // A reference, not a copy: the booking below must reach the stored list.
  BrelkWeightList& things = contents->thingsList;
  const float total = gf.GetThingsTotalAmout(things);
  // The fraction is cut off before 2 is added: a total of 35 gives 3 + 2 = 5 draws, and a total of
  // 4 still gives 2.
  const int draws = static_cast<int>(total / 10) + 2;
  BrelkWeightList take = gf.GetRandomThings(things, draws);
  // Booking: the take leaves the ground once more; a thing at 0 or less is gone.
  for (const auto& [id, count] : take) {
    // The index is looked up afresh for each thing, because an erase shifts the entries behind it.
    int at = GlobalFunction::BrelkValueListIndex(id, things);
    if (at < 0) continue;
    things[at].bValue -= count;
    if (things[at].bValue <= 0) things.erase(things.begin() + at);
  }
  const float mul = static_cast<float>(GreedyMul());
  // Multiplied only after the booking, so the bonus is not charged to the place: with a multiplier
  // of 3, a booked count of 2 hands out 6.
  for (auto& entry : take) entry.bValue *= mul;
  return take;
}

// If the record names A, B and C and the place stores only B at 0, the result is A 1, B 0, C 1. A
// stored 0 is kept, so a hunted-out monster does not come back here, and stored monsters the
// record lacks are dropped.
void AlignMstList(const std::string& placeId, const PlaceData& place) {
  PlayerPlaceData* contents = Contents(placeId);
  if (!contents) return;
  BrelkWeightList record = GlobalFunction::Instance().SplitStringBrelkValueFloat(place.mst);
  if (contents->mstList.size() == record.size()) return;
  BrelkWeightList aligned;
  aligned.reserve(record.size());
  for (const auto& pair : record) {
    int at = GlobalFunction::BrelkValueListIndex(pair.bKey, contents->mstList);
    aligned.emplace_back(pair.bKey, at >= 0 ? contents->mstList[at].bValue : 1.0f);
  }
  contents->mstList = std::move(aligned);
}

// A fraction below 1 does not count as a monster: a list holding only 0.5 gives false.
bool HasMstToHunt(const std::string& placeId) {
  const PlayerPlaceData* contents = Contents(placeId);
  if (!contents) return false;
  return std::any_of(contents->mstList.begin(), contents->mstList.end(),
                     [](const auto& entry) { return entry.bValue >= 1; });
}

// Only draws; the number stays as it is until RemoveMst is called with the drawn id.
std::string DrawMst(const std::string& placeId) {
  const PlayerPlaceData* contents = Contents(placeId);
  if (!contents) return "";
  return GlobalFunction::Instance().GetRandomThing(contents->mstList);
}

void RemoveMst(const std::string& placeId, const std::string& mstId) {
  PlayerPlaceData* contents = Contents(placeId);
  if (!contents) return;
  int at = GlobalFunction::BrelkValueListIndex(mstId, contents->mstList);
  if (at < 0) return;
  float& number = contents->mstList[at].bValue;
  // The entry stays in the list at 0. Erasing it would make the list shorter than the place
  // record, and the next AlignMstList would bring the monster back with 1.
  number = std::max(0.0f, number - 1);
}

}  // namespace PlaceRules
