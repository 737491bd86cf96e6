/*
 * Carries out the two timed toilet actions on the player data held by GameManager. Each action
 * makes its refusal checks first, so a refused one changes nothing. It then writes the cool-down,
 * applies the gains and, for the shower, pays the cost; the hour is spent last.
 */
#include "facilities/toilet_rules.h"

#include <algorithm>

#include "core/game_manager.h"
#include "facilities/facility_util.h"

namespace ToiletRules {
namespace {

// The day's wait starts when the action's hour is over, so right after it the button shows 24.
void SetCoolDown(const char* id, float actionHours) {
  // Both actions store 24 + 1 = 25 here, overwriting an earlier entry, and must call this before
  // they spend their hour.
  GameManager::Instance().playerData.coolDownDic[id] = kCoolDownHours + actionHours;
}

// A gain list: player states rise, "shit" goes onto the pile.
void Gain(const std::string& list) {
  auto& game = GameManager::Instance();
  // With "san:2,shit:4" sanity gets 2 and the pile 4. A negative amount such as "temp:-10" is
  // passed on with its sign.
  for (const auto& gain : FacilityUtil::ParseCounts(list)) {
    if (gain.bKey == "shit") {
      game.playerData.toiletShitAmount += gain.bValue;
    } else {
      game.PlayerStateChange(gain.bKey, static_cast<float>(gain.bValue), false);
    }
  }
}

}  // namespace

int Level() {
  return GameManager::Instance().GetBuindingLevel(kBuilding);
}
bool HasShower() {
  return Level() >= kShowerLevel;
}
bool HasTank() {
  return Level() >= kTankLevel;
}
bool InWinter() {
  return GameManager::Instance().curSeason == "winter";
}

float CoolDownLeft(const std::string& id) {
  const auto& dic = GameManager::Instance().playerData.coolDownDic;
  auto it = dic.find(id);
  // An action never used has no entry and counts as ready, as does a value at or below zero.
  return it == dic.end() ? 0.0f : std::max(0.0f, it->second);
}

int CoolDownLabel(const std::string& id) {
  return FacilityUtil::CeilTolerant(CoolDownLeft(id));
}

RuleOutcome Relieve() {
  if (CoolDownLeft(kShitCoolDown) > 0) return RuleOutcome::No();
  SetCoolDown(kShitCoolDown, kShitNeedTime);
  Gain(kShitCanGet);
  auto& game = GameManager::Instance();
  // The hook may be unset, so it is tested before the call.
  if (game.hooks.showBuildingRedPoint) game.hooks.showBuildingRedPoint(kBuilding, false);
  game.UseTime(kShitNeedTime, {}, "");
  return RuleOutcome::Done();
}

std::string ShowerRequire() {
  return InWinter() ? kShowerWinterRequire : kShowerRequire;
}
std::string ShowerGain() {
  return InWinter() ? kShowerCanGetWinter : kShowerCanGet;
}

RuleOutcome Shower() {
  if (!HasShower() || CoolDownLeft(kShowerCoolDown) > 0) return RuleOutcome::No();
  // Read once, so the cost that was checked is the cost that is paid below.
  const std::string require = ShowerRequire();
  auto check = FacilityUtil::DescribeRequire(require, false, false);
  if (!check.conform) return RuleOutcome::No(check.notConformTip, 2);
  SetCoolDown(kShowerCoolDown, kShowerNeedTime);
  Gain(ShowerGain());
  auto& game = GameManager::Instance();
  for (const auto& need : FacilityUtil::ParseCounts(require)) {
    // Both shower costs name items only, so this loop has no branch for player states.
    game.UseItem(need.bKey, need.bValue, ItemUseSource::BagAndBox);
  }
  game.UseTime(kShowerNeedTime, {}, "");
  return RuleOutcome::Done();
}

}  // namespace ToiletRules
