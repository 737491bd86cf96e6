#include <cmath>

#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/u_const.h"

namespace {
// A tenth of `amount` in single precision, rounded up, when that tenth is above 1; else 0.
// (11 -> 2, 20 -> 2, 21 -> 3; 10 -> 0, since 10 x 0.1f is exactly 1.)
int InheritedTenth(int amount) {
  float tenth = static_cast<float>(amount) * UConst::Generation_Mul;
  return tenth > 1.0f ? static_cast<int>(std::ceil(tenth)) : 0;
}

constexpr size_t kMaxInheritedBagEntries = 12;
}  // namespace

void GameManager::Generation() {
  if (hooks.hideAllScreens) hooks.hideAllScreens();
  PlayerData old = std::move(playerData);
  BringUpGame([&](PlayerData& fresh) {
    if (hooks.readNewGame) hooks.readNewGame();
    fresh.generation = old.generation;

    // The new-game starting items are dropped; big stacks pass a tenth.
    fresh.bagItemCountList.clear();
    for (const auto& entry : old.bagItemCountList) {
      if (fresh.bagItemCountList.size() >= kMaxInheritedBagEntries) break;
      if (int count = InheritedTenth(entry.bValue); count > 0) {
        fresh.bagItemCountList.push_back({entry.bKey, count});
      }
    }

    // Talents stay whole; other skills keep a tenth of a level above 10.
    fresh.skillDic.clear();
    for (const auto& [id, level] : old.skillDic) {
      const SkillData* skill = DBManager::Instance().GetSkillData(id);
      int kept = skill && skill->istalent ? level : InheritedTenth(level);
      if (kept > 0) fresh.skillDic[id] = kept;
    }

    fresh.itemHandbookIdList = std::move(old.itemHandbookIdList);
    fresh.mstHandbookIdList = std::move(old.mstHandbookIdList);
  });
}
