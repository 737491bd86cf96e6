#pragma once
// The rules of quests: what a quest asks and gives, which places it opens, when reading it counts
// as done, the action count of repeatable errands, and what leaving certain quests sets off. The
// quest screen reads these and shows the result; every change goes through GameManager.
//
// A quest's whole lasting state is whether its id is in the event list: "done" below means that.
#include <string>

#include "core/ordered_dic.h"
#include "data/brelk_value.h"
#include "data/records.h"

namespace QuestRules {

// The action count of a repeatable errand never goes past this.
inline constexpr int kMaxActionCount = 1000000;
inline constexpr const char* kGuide = "guide";
inline constexpr const char* kTrade = "trade";
inline constexpr const char* kGraveEvent = "graveEvent";
inline constexpr const char* kTramp = "tramp";

const MissionData* Find(const std::string& questId);
QuestType TypeOf(const MissionData& quest);
bool IsDone(const std::string& questId);
// Adds the id to the event list (never twice).
void MarkDone(const std::string& questId);

// Types 0 to 5: the player hands over `want` to complete them.
bool IsHandOver(QuestType type);

// --- handing over ------------------------------------------------------------------------------
// The quest's `want`, every count multiplied by `actionCount` (saturating at the int range).
BrelkCountList Want(const MissionData& quest, int actionCount);
struct Requirement {
  std::string label;  // "give" filled with the description of what is asked
  bool conform = true;
  std::string tip;  // why not, when something is missing
};
// Checks `want` x `actionCount` against the bag alone.
Requirement CheckWant(const MissionData& quest, int actionCount);
// Hands the items over: `want` x `actionCount` leaves the bag. Returns why not (nothing is taken
// then) or an empty text. The quest is not marked done here.
std::string HandOver(const MissionData& quest, int actionCount);

// --- rewards -----------------------------------------------------------------------------------
// The quest's `get`, plus one of every `chanceget` item whose chance beats a fresh uniform draw
// (a chance of 1 or more always wins, 0 never), each count multiplied by `actionCount`.
BrelkCountList DrawRewards(const MissionData& quest, int actionCount);
// Adds `rewards` into `grid`, saturating counts at the int range.
void AddToGrid(OrderedDic<std::string, int>& grid, const BrelkCountList& rewards);

// --- places ------------------------------------------------------------------------------------
// Opens every place the quest names and returns their names joined by ","; when one of the ids
// has no place record, the text is the whole `place` field. A place that is already open keeps
// its one entry in the open-place list and gets fresh contents.
std::string OpenPlaces(const MissionData& quest);
// The same text without opening anything.
std::string PlaceNames(const MissionData& quest);

// Whether reading a Dialog quest completes it: not when a building or a season starts it.
bool DialogDoneOnRead(const MissionData& quest);

// The cooking recipes the quest teaches, one description per line, after the "formula_get_tip"
// heading.
std::string LearntRecipesText(const std::string& questId);

// --- action count ------------------------------------------------------------------------------
struct CountStep {
  int count = 1;
  bool capped = false;  // the cap was hit
};
// `count` x `factor`, capped at kMaxActionCount.
CountStep Multiply(int count, int factor);

// --- bookkeeping -------------------------------------------------------------------------------
// After a game is brought up: a quest started by a building that exists is in the event list,
// and a solved stone altar has its scroll read as well.
void UpdateQuests();
// Leaving the "trade" quest: the market's default offers are set again and the home screen's
// market mark is re-evaluated.
void ResetMarket();

}  // namespace QuestRules
