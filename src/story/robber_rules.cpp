/*
 * Turns the saved robbery and thief state into report text and views, and records how the thief
 * story ended. Both endings add the same event, so whichever comes first is the one noted in the
 * journal.
 */
#include "story/robber_rules.h"

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/journal.h"
#include "data/db_manager.h"

namespace RobberRules {

std::string TakeStolenReport() {
  auto& stolen = GameManager::Instance().playerData.robberData.stoledDic;
  auto& db = DBManager::Instance();
  std::string text;
  for (const auto& [id, count] : stolen) {
    const ItemData* item = db.GetItemData(id);
    if (!item) continue;
    text += item->name + ":" + std::to_string(count) + " ";
  }
  // The note needs the table's contents, so it is written before the clear below; a second call
  // finds nothing and returns an empty text.
  if (!stolen.empty()) {
    GameManager::Instance().Note(
        Localization::Instance().Format("journal_stolen_back", Journal::ItemsText(stolen)));
  }
  stolen.clear();
  return text;
}

ThiefFlags ThiefFlags::FromSave() {
  const auto& saved = GameManager::Instance().playerData.thiefBoolList;
  // The bounds check lets a short or empty saved list read as clear flags.
  auto at = [&](size_t i) { return i < saved.size() && saved[i]; };
  return ThiefFlags{at(0), at(1), at(2)};
}

ThiefView ChooseView(ThiefFlags& flags) {
  if (!flags.killingRobber) return ThiefView::Fight;
  if (!flags.give) {
    flags.killingRobber = true;
    return ThiefView::Choice;
  }
  // The battle flag counts only once the thief was given up; before that the choice view wins.
  if (flags.battle) return ThiefView::Battle;
  return ThiefView::AfterGive;
}

void GiveUpThief(ThiefFlags& flags) {
  flags.give = true;
  auto& game = GameManager::Instance();
  if (!game.HasEvent(kThiefDone))
    game.Note(Localization::Instance().GetString("journal_thief_let_go"));
  game.AddEvent(kThiefDone);
}

void ThiefBeaten() {
  auto& game = GameManager::Instance();
  if (!game.HasEvent(kThiefDone))
    game.Note(Localization::Instance().GetString("journal_thief_beaten"));
  game.AddEvent(kThiefDone);
}

}  // namespace RobberRules
