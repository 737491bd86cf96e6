/*
 * Works out from a quest's record what it asks, gives and opens, and applies the outcome through
 * GameManager. CheckWant and HandOver both go through Want, so the requirement shown and the items
 * taken come from the same scaled list. DrawRewards only builds a list, which AddToGrid can merge
 * into a grid the caller owns. Handing over, drawing, opening places and marking done are separate
 * calls, so their order is up to the caller.
 */
#include "story/quest_rules.h"

#include <climits>
#include <cstdint>

#include "app/localization.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/value_text.h"
#include "platform/app_context.h"
#include "platform/log.h"

namespace QuestRules {

namespace {

// The product is formed in 64 bits, where two ints cannot overflow, and then clamped: 2000000000 x
// 2 gives INT_MAX instead of wrapping.
int SaturatingMul(int a, int b) {
  const int64_t v = static_cast<int64_t>(a) * b;
  return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

// A record field counts as unset when it is empty or exactly "0".
bool None(const std::string& text) {
  return text.empty() || text == "0";
}

}  // namespace

const MissionData* Find(const std::string& questId) {
  return DBManager::Instance().GetMissionData(questId);
}

QuestType TypeOf(const MissionData& quest) {
  return static_cast<QuestType>(quest.questtype);
}

bool IsDone(const std::string& questId) {
  return GameManager::Instance().HasEvent(questId);
}

void MarkDone(const std::string& questId) {
  auto& game = GameManager::Instance();
  // Must be read before AddEvent puts the id in the list; it limits the journal note to the first
  // completion.
  const bool first = !game.HasEvent(questId);
  game.AddEvent(questId);
  if (!first) return;
  const MissionData* quest = Find(questId);
  if (quest && !None(quest->name)) {
    game.Note(Localization::Instance().Format("journal_quest_done", quest->name));
  }
}

bool IsHandOver(QuestType type) {
  const int t = static_cast<int>(type);
  // Relies on the hand-over types staying contiguous in QuestType, from Want2Cook to Want2Learn.
  return t >= static_cast<int>(QuestType::Want2Cook) &&
         t <= static_cast<int>(QuestType::Want2Learn);
}

BrelkCountList Want(const MissionData& quest, int actionCount) {
  BrelkCountList want = None(quest.want)
                            ? BrelkCountList{}
                            : GlobalFunction::Instance().SplitStringBrelkValue(quest.want);
  for (auto& entry : want) entry.bValue = SaturatingMul(entry.bValue, actionCount);
  return want;
}

Requirement CheckWant(const MissionData& quest, int actionCount) {
  Requirement r;
  const std::string desc = GlobalFunction::Instance().GetRequireItemDesc(
      Want(quest, actionCount), true, false, r.conform, r.tip);
  r.label = Localization::Instance().Format("give", desc);
  return r;
}

std::string HandOver(const MissionData& quest, int actionCount) {
  Requirement r = CheckWant(quest, actionCount);
  // The whole list is checked before the first UseItem, so one missing item leaves everything in
  // the bag.
  if (!r.conform) return r.tip;
  auto& game = GameManager::Instance();
  for (const auto& [id, count] : Want(quest, actionCount)) {
    game.UseItem(id, count, ItemUseSource::Bag);
  }
  return "";
}

BrelkCountList DrawRewards(const MissionData& quest, int actionCount) {
  auto& gf = GlobalFunction::Instance();
  BrelkCountList rewards = None(quest.get) ? BrelkCountList{} : gf.SplitStringBrelkValue(quest.get);
  if (!None(quest.chanceget)) {
    auto& random = platform::AppContext::Current().random();
    for (const auto& [id, chance] : gf.SplitStringBrelkValueFloat(quest.chanceget)) {
      // One draw is made per entry, even for a certain one, and it decides the whole batch: with
      // chance 0.3 and action count 10, a draw of 0.29 gives 10 of the item and a draw of 0.3
      // gives none.
      const float u = random.Value();
      if (chance >= 1.0f || chance > u) rewards.emplace_back(id, 1);
    }
  }
  for (auto& entry : rewards) entry.bValue = SaturatingMul(entry.bValue, actionCount);
  return rewards;
}

void AddToGrid(OrderedDic<std::string, int>& grid, const BrelkCountList& rewards) {
  for (const auto& [id, count] : rewards) {
    // Skipped before grid[id] is touched, so such rewards leave no entry behind.
    if (id.empty() || count <= 0) continue;
    int& held = grid[id];
    held = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(held) + count, INT_MAX));
  }
}

namespace {

std::string PlacesOf(const MissionData& quest, bool open) {
  if (None(quest.place)) return "";
  auto& db = DBManager::Instance();
  auto& game = GameManager::Instance();
  std::string names;
  bool unknown = false;
  for (std::string_view piece : valuetext::Split(quest.place, ',')) {
    const std::string id(valuetext::Trim(piece));
    if (id.empty()) continue;
    const PlaceData* place = db.GetPlaceData(id);
    if (!place) {
      if (open) platform::log::Error("quest {} opens a place with no record: {}", quest.id, id);
      // One unknown id switches the returned text to the raw field, but the loop goes on and the
      // known places still open.
      unknown = true;
      continue;
    }
    if (!names.empty()) names += ",";
    names += place->name;
    if (open) game.AddNewPlace(id);
  }
  return unknown ? quest.place.str() : names;
}

}  // namespace

std::string OpenPlaces(const MissionData& quest) {
  return PlacesOf(quest, true);
}

std::string PlaceNames(const MissionData& quest) {
  return PlacesOf(quest, false);
}

bool DialogDoneOnRead(const MissionData& quest) {
  const std::string& season = quest.seasontrigger;
  // The empty test comes first because back() needs at least one character. A season trigger
  // ending in '0' counts as no season.
  return None(quest.buildingtrigger) && (season.empty() || season.back() == '0');
}

std::string LearntRecipesText(const std::string& questId) {
  auto& gf = GlobalFunction::Instance();
  // The heading is returned even when the quest teaches no recipe.
  std::string text = Localization::Instance().GetString("formula_get_tip") + "\n\n";
  for (const CookData* cook : gf.GetMissionOpenCookDatas(questId)) {
    text += gf.GetCookDataString(*cook);
    text += "\n";
  }
  return text;
}

CountStep Multiply(int count, int factor) {
  const int64_t v = static_cast<int64_t>(count) * factor;
  // Landing exactly on the cap also reports capped: 500000 x 2 gives {1000000, true}. Results
  // below 1 are raised to 1.
  if (v >= kMaxActionCount) return {kMaxActionCount, true};
  return {static_cast<int>(v < 1 ? 1 : v), false};
}

void UpdateQuests() {
  auto& game = GameManager::Instance();
  for (const MissionData& quest : DBManager::Instance().GetMissionDataArray()) {
    if (None(quest.buildingtrigger) || game.HasEvent(quest.id)) continue;
    // Uses AddEvent rather than MarkDone, so this catching up writes no journal notes.
    if (game.HasBuilding(quest.buildingtrigger)) game.AddEvent(quest.id);
  }
  if (game.HasEvent("stone")) game.AddEvent("stoneScroll3");
}

void ResetMarket() {
  auto& game = GameManager::Instance();
  game.InitDefaultTradeData();
  // The hook may be unset, so it is tested first; it runs after the new offers are in place.
  if (game.hooks.showTradeRedPoint) game.hooks.showTradeRedPoint();
}

}  // namespace QuestRules
