// GameManager: the six player states, their maximums and clamps, the death check.
#include <cmath>

#include "app/event_manager.h"
#include "app/localization.h"
#include "core/core_events.h"
#include "core/game_manager.h"
#include "core/rounding.h"
#include "core/state_step.h"
#include "data/global_function.h"
#include "platform/log.h"

namespace {
constexpr int kMaxState = 100;
}  // namespace

// Rounding up means a state at 0.2 still reads as 1, and an absent one reads as 0.
int GameManager::GetPlayerStateAmount(std::string_view id) const {
  auto it = playerData.playerStateAmountDic.find(id);
  return it == playerData.playerStateAmountDic.end() ? 0 : core::CeilToInt(it->second);
}

// Each skill level adds another 100: level 0 gives 100, level 2 gives 300. States outside both
// groups, such as "temp", stay at 100.
int GameManager::GetMaxState(std::string_view id) const {
  int level = 0;
  if (id == "full" || id == "moist" || id == "hp") {
    level = GetSkillLevel("physique");
  } else if (id == "ps" || id == "san") {
    level = GetSkillLevel("durable");
  }
  int max = core::RoundHalfEven(static_cast<double>(kMaxState) * (level + 1));
  platform::log::Debug("状态{}最大值:{}", id, max);
  return max;
}

// Entries are applied one by one, so each applied change runs its own death check and event, and
// an early entry can kill before later ones count.
void GameManager::PlayerStateChange(const BrelkCountList& kvList, bool isNegative) {
  for (const auto& kv : kvList)
    PlayerStateChange(kv.bKey, static_cast<float>(kv.bValue), isNegative);
}

void GameManager::PlayerStateChange(std::string_view sKey, float sValue, bool isNegative) {
  if (!core::ClampedStateChange(playerData.playerStateAmountDic, sKey, sValue, isNegative,
                                static_cast<float>(GetMaxState(sKey)))) {
    return;
  }
  // The flag is set before the event goes out, so handlers already see whether the character died.
  isDeath = CheckDeath();
  PushEvent(core::events::StateChange());
}

// Not a plain query: each call that finds a cause of death writes the journal and opens the
// game-over screen again. Use IsDeath to just ask.
bool GameManager::CheckDeath() {
  if (IsDebugMode()) return false;
  const char* reason = core::DeathReasonOf(playerData.playerStateAmountDic);
  if (!reason) return false;
  HandleDeath(reason);
  return true;
}

void GameManager::HandleDeath(const std::string& reason) {
  std::string desc = GlobalFunction::Instance().GetDeathReasonDesc(reason);
  platform::log::Info("死亡原因: {}", desc.empty() ? reason : desc);
  Note(Localization::Instance().Format("journal_death", desc.empty() ? reason : desc));
  if (hooks.showGameOver) hooks.showGameOver(desc);
}

std::string GameManager::GetTempDesc() const {
  return core::TempWord(GetPlayerStateAmount("temp"));
}
