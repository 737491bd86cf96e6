/*
 * Reports what a robber stole and picks the view for the thief's story. The view depends on three
 * flags that FromSave copies out of the save; changes to that copy are not written back here,
 * while the lasting outcome is recorded as the kThiefDone event.
 */
#include "story/robber_rules.h"

#include "core/game_manager.h"
#include "data/db_manager.h"

namespace RobberRules {

// Reading empties the list, so a second call returns an empty text. Items with no record are left
// out of the text but cleared as well.
std::string TakeStolenReport() {
  auto& stolen = GameManager::Instance().playerData.robberData.stoledDic;
  auto& db = DBManager::Instance();
  std::string text;
  for (const auto& [id, count] : stolen) {
    const ItemData* item = db.GetItemData(id);
    if (!item) continue;
    text += item->name + ":" + std::to_string(count) + " ";
  }
  stolen.clear();
  return text;
}

ThiefFlags ThiefFlags::FromSave() {
  const auto& saved = GameManager::Instance().playerData.thiefBoolList;
  // A shorter or empty saved list reads as false for the absent flags.
  auto at = [&](size_t i) { return i < saved.size() && saved[i]; };
  return ThiefFlags{at(0), at(1), at(2)};
}

// Order matters: killingRobber is tested first, then give, and battle counts only once both are
// set.
ThiefView ChooseView(ThiefFlags& flags) {
  if (!flags.killingRobber) return ThiefView::Fight;
  if (!flags.give) {
    flags.killingRobber = true;
    return ThiefView::Choice;
  }
  if (flags.battle) return ThiefView::Battle;
  return ThiefView::AfterGive;
}

void GiveUpThief(ThiefFlags& flags) {
  flags.give = true;
  GameManager::Instance().AddEvent(kThiefDone);
}

void ThiefBeaten() {
  GameManager::Instance().AddEvent(kThiefDone);
}

}  // namespace RobberRules
