#pragma once
// The farm ("farm") and the brewery ("alco"): production slots that each hold one running batch.
// Starting a batch pays its inputs and a little time and takes a free slot; the batch grows while
// game time passes (the time step of GameManager does that); a ready batch is harvested into the
// bag, which frees its slot. Both facilities work alike, from the `Crop` and the `Alco` table.
#include <string>
#include <vector>

#include "data/brelk_value.h"
#include "facilities/rule_outcome.h"

namespace ProductionRules {

inline constexpr const char* kFarm = "farm";
inline constexpr const char* kAlco = "alco";
inline constexpr int kBaseSlots = 2;

// One row of the facility's table (crop and brew rows have the same fields).
struct BatchKind {
  int id = 0;
  std::string desc;
  int timemax = 0;
  float timeneed = 0;
  std::string require;
  std::string itemget;
  int itemamount = 0;
};

bool IsProductionBuilding(const std::string& buildingId);
// The facility's running batches (kind id as text, progress in whole hours), in slot order.
BrelkCountList& Batches(const std::string& buildingId);
// 2 plus the research of "farmSizeBonus" or "alcoSizeBonus".
int SlotCount(const std::string& buildingId);
int FreeSlots(const std::string& buildingId);
// Every kind the facility can start, in table order.
std::vector<BatchKind> Kinds(const std::string& buildingId);
// The kind of a slot's batch (stored as its id in decimal), or false when there is none.
bool FindKind(const std::string& buildingId, const std::string& kindId, BatchKind& out);
// What a harvest of `kind` yields now: ceil((buff x skill + 1) x itemamount x (manage + 1)), the
// skill being "farm" or "alco".
int HarvestAmount(const std::string& buildingId, const BatchKind& kind);
// Whether the batch in `slot` has grown to its kind's time.
bool IsReady(const std::string& buildingId, size_t slot);
bool AnyReady(const std::string& buildingId);

// Starts a batch of kind `kindId`: refused (with the missing input) when the inputs are not in
// the bag and box, silently when no slot is free; otherwise pays, spends the kind's hours and
// appends the batch with progress 0.
RuleOutcome Start(const std::string& buildingId, int kindId);
// Harvests the batch in `slot` into the bag; a batch that is not ready is left alone, and one
// that does not fit in the bag stays ready in its slot.
RuleOutcome Harvest(const std::string& buildingId, size_t slot);

}  // namespace ProductionRules
