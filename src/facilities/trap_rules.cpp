/*
 * Works on playerData.trapDataList, where an entry pairs a trap id, kept as text, with a state
 * that is either waiting or the index of the catch it holds. Set checks, takes the bait and
 * appends a waiting entry; Collect turns the state into an item for the bag and erases the entry,
 * which moves later slots down by one. Slot count and catch amounts are worked out from the
 * research levels on every call, so nothing here needs refreshing after research.
 */
#include "facilities/trap_rules.h"

#include "app/localization.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/value_text.h"
#include "facilities/facility_util.h"

namespace TrapRules {

int SlotCount() {
  return kBaseSlots + GameManager::Instance().GetScienceLevel("trapSizeBonus");
}

int FreeSlots() {
  // The size is cast to int so that a list longer than the slot count gives a negative number
  // instead of wrapping round; Set therefore tests for <= 0.
  return SlotCount() - static_cast<int>(GameManager::Instance().playerData.trapDataList.size());
}

bool IsListed(const TrapData& trap) {
  return valuetext::IsNone(trap.science) || GameManager::Instance().HasScience(trap.science);
}

std::vector<const TrapData*> ListedTraps() {
  std::vector<const TrapData*> out;
  for (const auto& trap : DBManager::Instance().GetTrapDataArray()) {
    if (IsListed(trap)) out.push_back(&trap);
  }
  return out;
}

float DailyChance(const TrapData& trap) {
  return GameManager::Instance().TrapDailyChance(trap);
}

float CatchMul() {
  return static_cast<float>(GameManager::Instance().GetScienceLevel("trapGet")) * 0.5f + 1.0f;
}

int CatchAmount(int base) {
  // With "trapGet" at level 1 the factor is 1.5, so a base of 3 gives 4.5 and yields 4, while a
  // base of 1 still yields 1.
  return FacilityUtil::FloorTolerant(static_cast<double>(CatchMul()) * base);
}

BrelkCountList Catches(const TrapData& trap) {
  return FacilityUtil::ParseCounts(trap.itemget);
}

std::string CatchLabel(const TrapData& trap) {
  auto& db = DBManager::Instance();
  const auto catches = Catches(trap);
  std::string label;
  for (size_t i = 0; i < catches.size(); ++i) {
    const ItemData* item = db.GetItemData(catches[i].bKey);
    const std::string name = item ? item->name.str() : catches[i].bKey;
    const std::string amount = std::to_string(CatchAmount(catches[i].bValue));
    if (i == 0) {
      label = Localization::FormatText("{0}:{1}", {name, amount});
    } else {
      label += Localization::FormatText("{0}{1}:{2}",
                                        {Localization::Instance().GetString("or"), name, amount});
    }
  }
  return label;
}

bool HasCatch(size_t slot) {
  const auto& traps = GameManager::Instance().playerData.trapDataList;
  // The bound is tested before the entry is read, so a slot past the end simply reports no catch.
  return slot < traps.size() &&
         (traps[slot].bValue == kCaughtFirst || traps[slot].bValue == kCaughtSecond);
}

bool AnyCaught() {
  const auto& traps = GameManager::Instance().playerData.trapDataList;
  for (size_t i = 0; i < traps.size(); ++i) {
    if (HasCatch(i)) return true;
  }
  return false;
}

RuleOutcome Set(int trapId) {
  const TrapData* trap = DBManager::Instance().GetTrapData(trapId);
  if (!trap || !IsListed(*trap)) return RuleOutcome::No();
  auto check = FacilityUtil::DescribeRequire(trap->require, false, true);
  if (!check.conform) return RuleOutcome::No(check.notConformTip, 1);
  // This is the last check before anything is taken, so a refusal costs nothing. As the bait is
  // tested first, a full shed with bait missing still reports the bait.
  if (FreeSlots() <= 0) return RuleOutcome::No();
  auto& game = GameManager::Instance();
  for (const auto& need : FacilityUtil::ParseCounts(trap->require)) {
    if (FacilityUtil::IsItem(need.bKey)) {
      game.UseItem(need.bKey, need.bValue, ItemUseSource::BagAndBox);
    } else {
      game.PlayerStateChange(need.bKey, static_cast<float>(need.bValue), true);
    }
  }
  game.playerData.trapDataList.emplace_back(std::to_string(trap->id), kWaiting);
  return RuleOutcome::Done();
}

RuleOutcome Collect(size_t slot) {
  if (!HasCatch(slot)) return RuleOutcome::No();
  auto& game = GameManager::Instance();
  auto& traps = game.playerData.trapDataList;
  const TrapData* trap = DBManager::Instance().GetTrapData(traps[slot].bKey);
  if (!trap) return RuleOutcome::No();  // unknown to the tables: kept as it was saved
  const BrelkCountList catches = Catches(*trap);
  // The state doubles as the index into the trap's catches: 0 takes the first, 1 the second. A row
  // with a single catch and a state of 1 ends in the branch below.
  const size_t which = static_cast<size_t>(traps[slot].bValue);
  if (which >= catches.size()) {
    // The table lost the catch this trap holds: nothing to give, but the slot must not stay
    // stuck, so the empty trap is taken out.
    traps.erase(traps.begin() + static_cast<std::ptrdiff_t>(slot));
    return RuleOutcome::Done();
  }
  // The item must be in the bag before the entry is erased; the other way round, a full bag would
  // lose the catch.
  if (!game.AddItem(catches[which].bKey, CatchAmount(catches[which].bValue), true)) {
    return RuleOutcome::No();
  }
  traps.erase(traps.begin() + static_cast<std::ptrdiff_t>(slot));
  return RuleOutcome::Done();
}

}  // namespace TrapRules
