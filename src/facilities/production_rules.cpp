/*
 * Runs the farm and the brewery on two batch lists kept in the player data. A batch is a pair of
 * kind id and progress: Start appends it at 0, IsReady compares its progress with the kind's
 * timemax, and Harvest turns it into items and erases it. The list's size is the number of busy
 * slots, so no separate slot state has to be kept in step. The helpers treat any id other than the
 * farm's as the brewery, which is why Start and Harvest check the building id first.
 */
#include "facilities/production_rules.h"

#include <algorithm>

#include "core/game_manager.h"
#include "data/db_manager.h"
#include "facilities/facility_util.h"

namespace ProductionRules {
namespace {

// Serves both tables, whose rows share these field names. The values are positional, so their
// order must follow the fields of BatchKind.
template <class Row>
BatchKind KindOf(const Row& row) {
  return BatchKind{row.id,      row.desc,    row.timemax,   row.timeneed,
                   row.require, row.itemget, row.itemamount};
}

bool IsFarm(const std::string& buildingId) {
  return buildingId == kFarm;
}

}  // namespace

bool IsProductionBuilding(const std::string& buildingId) {
  return buildingId == kFarm || buildingId == kAlco;
}

BrelkCountList& Batches(const std::string& buildingId) {
  auto& data = GameManager::Instance().playerData;
  return IsFarm(buildingId) ? data.cropDataList : data.alcoDataList;
}

int SlotCount(const std::string& buildingId) {
  const char* science = IsFarm(buildingId) ? "farmSizeBonus" : "alcoSizeBonus";
  return kBaseSlots + GameManager::Instance().GetScienceLevel(science);
}

int FreeSlots(const std::string& buildingId) {
  // Turns negative if the list holds more batches than there are slots, so callers should test for
  // <= 0 and not for 0.
  return SlotCount(buildingId) - static_cast<int>(Batches(buildingId).size());
}

std::vector<BatchKind> Kinds(const std::string& buildingId) {
  std::vector<BatchKind> out;
  auto& db = DBManager::Instance();
  if (IsFarm(buildingId)) {
    for (const auto& row : db.GetCropDataArray()) out.push_back(KindOf(row));
  } else {
    for (const auto& row : db.GetAlcoDataArray()) out.push_back(KindOf(row));
  }
  return out;
}

bool FindKind(const std::string& buildingId, const std::string& kindId, BatchKind& out) {
  auto& db = DBManager::Instance();
  if (IsFarm(buildingId)) {
    if (const CropData* row = db.GetCropData(kindId)) {
      out = KindOf(*row);
      return true;
    }
  } else if (const AlcoData* row = db.GetAlcoData(kindId)) {
    out = KindOf(*row);
    return true;
  }
  return false;
}

int HarvestAmount(const std::string& buildingId, const BatchKind& kind) {
  auto& game = GameManager::Instance();
  const std::string skillId = IsFarm(buildingId) ? "farm" : "alco";
  const SkillData* skill = DBManager::Instance().GetSkillData(skillId);
  const double buff = skill ? skill->buff : 0.0;
  const double s = game.GetSkillLevel(skillId);
  const double m = game.GetSkillLevel("manage");
  // With buff 0.1, skill level 2, itemamount 5 and manage level 1 this is 1.2 x 5 x 2 = 12. The
  // tolerant ceiling keeps float noise from making it 13. Without a skill row the buff is 0 and
  // the facility's skill adds nothing.
  return FacilityUtil::CeilTolerant((buff * s + 1) * kind.itemamount * (m + 1));
}

bool IsReady(const std::string& buildingId, size_t slot) {
  const auto& batches = Batches(buildingId);
  if (slot >= batches.size()) return false;
  BatchKind kind;
  // A batch whose kind has no table row never counts as ready.
  if (!FindKind(buildingId, batches[slot].bKey, kind)) return false;
  return batches[slot].bValue >= kind.timemax;
}

bool AnyReady(const std::string& buildingId) {
  for (size_t i = 0; i < Batches(buildingId).size(); ++i) {
    if (IsReady(buildingId, i)) return true;
  }
  return false;
}

RuleOutcome Start(const std::string& buildingId, int kindId) {
  if (!IsProductionBuilding(buildingId)) return RuleOutcome::No();
  BatchKind kind;
  if (!FindKind(buildingId, std::to_string(kindId), kind)) return RuleOutcome::No();
  // Nothing is paid until the inputs and the free slot are both confirmed, so a refusal costs the
  // player nothing.
  auto check = FacilityUtil::DescribeRequire(kind.require, false, false);
  if (!check.conform) return RuleOutcome::No(check.notConformTip, 1);
  if (FreeSlots(buildingId) <= 0) return RuleOutcome::No();
  auto& game = GameManager::Instance();
  for (const auto& need : FacilityUtil::ParseCounts(kind.require)) {
    // A key missing from the item table is taken as a player state.
    if (FacilityUtil::IsItem(need.bKey)) {
      game.UseItem(need.bKey, need.bValue, ItemUseSource::BagAndBox);
    } else {
      game.PlayerStateChange(need.bKey, static_cast<float>(need.bValue), true);
    }
  }
  // The hours pass before the batch joins the list, so they let the older batches grow but not the
  // new one.
  game.UseTime(kind.timeneed, {}, "");
  Batches(buildingId).emplace_back(std::to_string(kind.id), 0);
  return RuleOutcome::Done();
}

RuleOutcome Harvest(const std::string& buildingId, size_t slot) {
  if (!IsProductionBuilding(buildingId) || !IsReady(buildingId, slot)) return RuleOutcome::No();
  auto& batches = Batches(buildingId);
  BatchKind kind;
  // IsReady has already found this kind, so the lookup succeeds here.
  FindKind(buildingId, batches[slot].bKey, kind);
  const int amount = HarvestAmount(buildingId, kind);
  // A full bag refuses with its own message; the batch stays ready.
  if (!GameManager::Instance().AddItem(kind.itemget, amount, true)) return RuleOutcome::No();
  // Later batches move down one slot, so slot numbers taken before a harvest are stale after it.
  batches.erase(batches.begin() + static_cast<std::ptrdiff_t>(slot));
  return RuleOutcome::Done();
}

}  // namespace ProductionRules
