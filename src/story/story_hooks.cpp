/*
 * Connects the place screen, combat, the game rules and the interface reset to the story screens
 * by storing functions that look a screen up when they are called. The world and game hooks open
 * screens directly, while UICtrl opens the quest and tramp screens by name. The grid registrations
 * let item taps reach the screens, and the hideables close those that exist. Each hook has to be
 * in place before it is first used.
 */
#include "story/story_hooks.h"

#include "combat/combat_hooks.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "story/quest_rules.h"
#include "story/ui_pastor.h"
#include "story/ui_quest.h"
#include "story/ui_robber.h"
#include "story/ui_seal_heart.h"
#include "story/ui_stone.h"
#include "story/ui_stone_scroll.h"
#include "story/ui_town_event.h"
#include "story/ui_tramp.h"
#include "world/world_hooks.h"

namespace {

// The quest entries that open a screen of their own instead of the quest screen.
void OpenQuest(const std::string& questId) {
  // The tramp has a quest id but its own screen, so both ways in, the openQuest hook and the
  // "quest" opener, go through this choice.
  if (questId == QuestRules::kTramp) {
    UITramp::Instance().Show(questId);
  } else {
    UIQuest::Instance().Show(questId);
  }
}

}  // namespace

void InstallStoryHooks() {
  auto& world = WorldHooks::Instance();
  world.openQuest = OpenQuest;
  world.openTownEvent = [](const std::string& id) { UITownEvent::Instance().Show(id); };
  world.openPastor = [] { UIPastor::Instance().Show(); };
  world.openStoneScroll = [] { UIStoneScroll::Instance().Show(); };
  world.openStone = [] { UIStone::Instance().Show(); };
  world.openSealHeart = [] { UISealHeart::Instance().Show(); };
  CombatHooks::Instance().thiefEventWon = [] {
    // Taking the outcome also clears it, so a second call for the same win gets None. The
    // HasInstance test keeps a win from creating the quest screen just to ask it.
    return UIQuest::HasInstance() ? UIQuest::Instance().TakeThiefWinOutcome()
                                  : ThiefEventOutcome::None;
  };

  auto& hooks = GameManager::Instance().hooks;
  hooks.openRobber = [] { UIRobber::Instance().Show(); };
  hooks.updateQuests = [] { QuestRules::UpdateQuests(); };

  UIQuest::RegisterItemGrid();
  UITownEvent::RegisterItemGrid();
  UIRobber::RegisterItemGrid();
  UITramp::RegisterItemGrid();
  UIPastor::RegisterItemGrid();
  UIStone::RegisterItemGrid();
  UISealHeart::RegisterItemGrid();

  auto& ctrl = UICtrl::Instance();
  ctrl.SetOpener("quest", [](const std::string& id) { OpenQuest(id); });
  ctrl.SetOpener("tramp", [](const std::string& id) { UITramp::Instance().Show(id); });
  // The reset of the interface closes them without what leaving them normally sets off.
  ctrl.AddHideable("tramp", [] {
    // HasInstance is asked first so that a reset does not create a screen merely to close it; the
    // entries below do the same.
    if (UITramp::HasInstance()) UITramp::Instance().Release();
  });
  ctrl.AddHideable("quest", [] {
    if (UIQuest::HasInstance()) UIQuest::Instance().Release();
  });
  ctrl.AddHideable("townEvent", [] {
    if (UITownEvent::HasInstance()) UITownEvent::Instance().Release();
  });
  ctrl.AddHideable("robber", [] {
    if (UIRobber::HasInstance()) UIRobber::Instance().Hide();
  });
  ctrl.AddHideable("pastor", [] {
    if (UIPastor::HasInstance()) UIPastor::Instance().Hide();
  });
  ctrl.AddHideable("stone", [] {
    if (UIStone::HasInstance()) UIStone::Instance().Release();
  });
  ctrl.AddHideable("stoneScroll", [] {
    if (UIStoneScroll::HasInstance()) UIStoneScroll::Instance().Hide();
  });
  ctrl.AddHideable("sealHeart", [] {
    if (UISealHeart::HasInstance()) UISealHeart::Instance().Hide();
  });
}
