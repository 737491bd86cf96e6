// GameManager: the six player states, their maximums and clamps, the death check.
#include <cmath>

#include "app/event_manager.h"
#include "app/localization.h"
#include "core/core_events.h"
#include "core/game_manager.h"
#include "core/rounding.h"
#include "data/global_function.h"
#include "platform/log.h"

namespace {
constexpr int kMaxState = 100;
}  // namespace

int GameManager::GetPlayerStateAmount(std::string_view id) const {
  auto it = playerData.playerStateAmountDic.find(id);
  // Rounding up keeps a state at 1 until it is really used up: 0.2 hp still reads as 1.
  return it == playerData.playerStateAmountDic.end() ? 0 : core::CeilToInt(it->second);
}

int GameManager::GetMaxState(std::string_view id) const {
  int level = 0;
  if (id == "full" || id == "moist" || id == "hp") {
    level = GetSkillLevel("physique");
  } else if (id == "ps" || id == "san") {
    level = GetSkillLevel("durable");
  }
  // Each skill level adds another 100, so physique 2 gives 300 for hp. States tied to neither
  // skill, such as "temp", stay at 100.
  int max = core::RoundHalfEven(static_cast<double>(kMaxState) * (level + 1));
  platform::log::Debug("状态{}最大值:{}", id, max);
  return max;
}

void GameManager::PlayerStateChange(const BrelkCountList& kvList, bool isNegative) {
  for (const auto& kv : kvList)
    PlayerStateChange(kv.bKey, static_cast<float>(kv.bValue), isNegative);
}

void GameManager::PlayerStateChange(std::string_view sKey, float sValue, bool isNegative) {
  auto& states = playerData.playerStateAmountDic;
  auto it = states.find(sKey);
  if (it == states.end()) return;
  float value = isNegative ? it->second - sValue : it->second + sValue;
  float max = static_cast<float>(GetMaxState(sKey));
  // Only the top is clamped for every state. Of the lower ends just "san" stops at 0, as "temp"
  // has to go below zero.
  if (value > max) value = max;
  it->second = value;
  auto san = states.find("san");
  if (san != states.end() && san->second < 0) san->second = 0;
  // Checked after the clamps and before the event, so listeners read final values and a current
  // death flag.
  isDeath = CheckDeath();
  PushEvent(core::events::StateChange());
}

bool GameManager::CheckDeath() {
  if (IsDebugMode()) return false;
  // A state the character does not have cannot run out (a save missing one must not kill).
  const auto& states = playerData.playerStateAmountDic;
  auto exhausted = [&](std::string_view id) {
    return states.contains(id) && GetPlayerStateAmount(id) <= 0;
  };
  const char* reason = nullptr;
  // The first exhausted state in this order names the reason. At hp 0 and ps 0, a temperature of
  // -25 is "cold" and gives "frozen", while -15 is only "cool" and gives "health".
  if (exhausted("hp")) {
    std::string word = GetTempDesc();
    bool cold = word == "cold" || word == "veryCold";
    reason = (GetPlayerStateAmount("ps") == 0 && cold) ? "frozen" : "health";
  } else if (exhausted("full")) {
    reason = "hunger";
  } else if (exhausted("moist")) {
    reason = "thirsty";
  }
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
  // The bands apply to the rounded-up value, so 20.3 reads as 21 and is "hot". A missing
  // temperature reads as 0, which is "nice".
  int t = GetPlayerStateAmount("temp");
  if (t >= 31) return "veryHot";
  if (t >= 21) return "hot";
  if (t >= 11) return "warm";
  if (t >= -9) return "nice";
  if (t >= -19) return "cool";
  if (t >= -29) return "cold";
  return "veryCold";
}
