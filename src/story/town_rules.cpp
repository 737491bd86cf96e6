/*
 * Looks up a town's fixed row by event id and stores the chosen side in playerData.camp, where "0"
 * means no side yet.
 */
#include "story/town_rules.h"

#include "core/game_manager.h"
#include "data/global_function.h"

namespace TownRules {

namespace {

// Values follow the field order of Town. The fourth value of one row repeats the first of the
// other, so a changed event id must change in both.
constexpr Town kTowns[] = {
    {"fireTownEvent", "fire", "ice", "iceTownEvent", "1", "absorb",
     "smallSanPotion:4,bighpPotion:2,fireBumb:2"},
    {"iceTownEvent", "ice", "fire", "fireTownEvent", "2", "blood",
     "healPotion:4,psPotion:4,iceBumb:2"},
};

}  // namespace

const Town* Find(const std::string& eventId) {
  for (const Town& town : kTowns) {
    if (eventId == town.eventId) return &town;
  }
  return nullptr;
}

bool HasJoined() {
  return GameManager::Instance().playerData.camp != "0";
}

std::string Join(const std::string& eventId) {
  const Town* town = Find(eventId);
  if (!town) return "not a town event: " + eventId;
  auto& game = GameManager::Instance();
  // The side is chosen once per life.
  if (HasJoined()) return "a side is already taken (camp " + game.playerData.camp + ")";
  // Refusals have returned by now, so camp and skill change together: "iceTownEvent" sets camp "2"
  // and raises "blood" by 1.
  game.playerData.camp = town->camp;
  game.AddSkillLevel(town->skill, 1);
  return "";
}

BrelkCountList Supplies(const Town& town) {
  return GlobalFunction::Instance().SplitStringBrelkValue(town.supplies);
}

void MarkReady(const std::string& eventId) {
  GameManager::Instance().AddEvent(eventId);
}

}  // namespace TownRules
