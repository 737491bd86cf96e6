#pragma once
// The trap shed ("trap"): baited traps set into trap slots. Once a day every waiting trap rolls
// for a catch (the day change of GameManager does that); a trap that caught something waits until
// its catch is collected, which frees the slot. Traps unlocked by research also guard the home:
// when a robber comes while the player is away, they spring and nothing is stolen.
#include <string>
#include <vector>

#include "data/brelk_value.h"
#include "data/records.h"
#include "facilities/rule_outcome.h"

namespace TrapRules {

inline constexpr const char* kBuilding = "trap";
inline constexpr int kBaseSlots = 2;
// Slot states.
inline constexpr int kCaughtFirst = 0;
inline constexpr int kCaughtSecond = 1;
inline constexpr int kWaiting = 2;

// 2 plus the research of "trapSizeBonus".
int SlotCount();
int FreeSlots();
// The traps the list offers, in table order: those without a research, and those whose research
// is done.
std::vector<const TrapData*> ListedTraps();
bool IsListed(const TrapData& trap);
// The trap's chance to catch something on one day: chance x (0.5 x "trapChance" research + 1).
float DailyChance(const TrapData& trap);
// What a collected catch is multiplied by: 0.5 x "trapGet" research + 1.
float CatchMul();
// A catch of base amount `base` as collected now: floor(CatchMul() x base).
int CatchAmount(int base);
// The trap's possible catches (item id, base amount).
BrelkCountList Catches(const TrapData& trap);
// The catch label: "meat:3 / fur:1" with the amounts as collected now.
std::string CatchLabel(const TrapData& trap);
// Whether the trap in `slot` holds a catch, and whether any does.
bool HasCatch(size_t slot);
bool AnyCaught();

// Sets a trap of id `trapId`: refused for a trap the list does not offer, with the missing bait
// when it is not in bag and box, silently when no slot is free; otherwise pays the bait and adds
// the waiting trap. Spends no time.
RuleOutcome Set(int trapId);
// Collects the catch of the trap in `slot` into the bag; nothing happens without a catch, and a
// catch that does not fit in the bag stays in its slot.
RuleOutcome Collect(size_t slot);

}  // namespace TrapRules
