/*
 * Judges what the home should hold and what it may spend, from the season, the buildings and the
 * counts in bag and box. StockTarget sets the wanted water and wood, and StockNeeds and
 * SparesStock measure the holdings against it. FoodInHand adds up satiety, which Comfortable and
 * LarderShort compare with the size of the stomach. Steps picks the next storage works for
 * StorageSteps and StorageNeeds. Nothing is kept between calls, so an answer follows the state of
 * the moment.
 */
#include "stock.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "facilities/production_rules.h"
#include "facilities/studio.h"
#include "player_kit.h"
#include "story/quest_rules.h"

using namespace Look;

namespace Stock {

int StockNeeds(const std::string& id) {
  return std::max(0, StockTarget(id) - Gm().GetItemCount(id, false));
}

int StockTarget(const std::string& id) {
  GameManager& gm = Gm();
  // Water: a flask or two a day, and the streams stop in winter (nothing regrows then).
  // In the summer heat a flask lasts a few hours.
  if (id == "water")
    return (Winter() || DaysToWinter() <= 8) ? 30 : (Gm().curSeason == "summer" ? 20 : 8);
  if (id != "wood") return 0;
  int want = 12;
  if (gm.HasScience("heatedBed") || gm.HasEvent("woodsmanGrave")) {
    // A winter in the heated bed burns a log an hour: laid in from the summer on.
    const int days = DaysToWinter();
    // Winter has to be asked first: DaysToWinter is 0 in winter, which would pass the 12-day test
    // and ask for 80 logs instead of 40. Further off than 25 days the base of 12 stays.
    if (Winter())
      want = 40;
    else if (days <= 12)
      want = 80;
    else if (days <= 25)
      want = 40;
  }
  return want;
}

bool SparesStock(const std::string& require) {
  for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(require)) {
    const int target = StockTarget(id);
    // Targets of 12 or less may be spent to nothing. Above that the rest must still reach the
    // target: with 45 logs and a target of 40, paying 5 passes and paying 6 fails.
    if (target > 12 && Gm().GetItemCount(id, false) - count < target) return false;
  }
  return true;
}

int FoodValue(const ItemData& row) {
  int gain = 0;
  for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(row.effect))
    if (id == "full") gain += count;
  return gain;
}

// The first crop whose needs name `id` decides: one seed a plot and four free plots keep four. No
// free plot, no farm or winter keeps none.
int SeedKeep(const std::string& id) {
  if (!Gm().HasBuilding(ProductionRules::kFarm) || Winter()) return 0;
  for (const auto& kind : ProductionRules::Kinds(ProductionRules::kFarm)) {
    for (const auto& [need, count] :
         GlobalFunction::Instance().SplitStringBrelkValue(kind.require)) {
      if (need == id && need != "water" && need != "fertilizer")
        return count * ProductionRules::FreeSlots(ProductionRules::kFarm);
    }
  }
  return 0;
}

bool Comfortable() {
  GameManager& gm = Gm();
  if (Winter() || DaysToWinter() <= 12 || gm.GetItemCount("water", false) < 8) return false;
  return FoodInHand() >= 2 * gm.GetMaxState("full");
}

int FoodInHand() {
  GameManager& gm = Gm();
  int food = 0;
  auto& db = DBManager::Instance();
  // A hot body eats no warming food (the body care refuses it), so a box of chilies feeds no
  // summer: it counts only while the body is not hot.
  const std::string word = gm.GetTempDesc();
  const bool hot = word == "hot" || word == "veryHot";
  auto& gf = GlobalFunction::Instance();
  for (const auto* list : {&gm.playerData.bagItemCountList, &gm.playerData.bigBoxItemCountList})
    for (const auto& e : *list) {
      const ItemData* row = db.GetItemData(e.bKey);
      if (!row || !row->canuse) continue;
      bool warms = false;
      if (hot)
        for (const auto& [id, count] : gf.SplitStringBrelkValue(row->effect))
          warms = warms || (id == "temp" && count > 0);
      // Counted by the piece: a stack of 4 that gives 20 each adds 80.
      if (!warms) food += FoodValue(*row) * e.bValue;
    }
  return food;
}

bool LarderShort() {
  const int days = DaysToWinter();
  // Asking for days above 0 rules out the winter itself, where the days left decide instead. With
  // a stomach of 100 the larder is short below 900 when lean, else below 300.
  const bool lean = (days > 0 && days <= 14) || (Winter() && WinterDaysLeft() > 6);
  return FoodInHand() < (lean ? 9 : 3) * Gm().GetMaxState("full");
}

bool RepeatPays(const MissionData& quest) {
  if (!quest.forever || !QuestRules::IsHandOver(QuestRules::TypeOf(quest))) return false;
  GameManager& gm = Gm();
  bool gold = false;
  for (const auto& [item, count] : GlobalFunction::Instance().SplitStringBrelkValue(quest.get))
    gold = gold || (item == "gold" && count > 0);
  // Enough gold in hand ends the repeats, and TownStory::OpenQuests then drops the done quest from
  // its list.
  if (!gold || gm.GetItemCount("gold", false) >= kRepeatGold) return false;
  for (const auto& [item, count] : QuestRules::Want(quest, 1)) {
    const ItemData* row = DBManager::Instance().GetItemData(item);
    if (!row || FoodValue(*row) > 0 || item == "gold") return false;
    // The surplus is asked of each wanted item by itself: a want of 3 needs 15 held.
    if (gm.GetItemCount(item, false) < count + kRepeatSurplus) return false;
  }
  return true;
}

int ScrollNeeds(const std::string& id) {
  GameManager& gm = Gm();
  if (!gm.HasEvent("minerTale") || !gm.HasBuilding("magicTable") ||
      gm.GetItemCount("scroll", false) > 0)
    return 0;
  StudioRecipe recipe;
  if (!StudioRecipe::Find(UConst::StudioType_Magic, "scroll", recipe)) return 0;
  // Reckoned for a single scroll: a recipe count of 3 with 1 held leaves 2.
  for (const auto& [need, count] : GlobalFunction::Instance().SplitStringBrelkValue(recipe.require))
    if (need == id) return std::max(0, count - gm.GetItemCount(id, false));
  return 0;
}

namespace {

// Whether the bot can come by every material of `require`: held in full, or on a home market
// stall's list.
bool Reachable(std::string_view require) {
  auto& db = DBManager::Instance();
  for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(require)) {
    if (Gm().GetItemCount(id, false) >= count) continue;
    bool sold = false;
    for (const TradeData& row : db.GetTradeDataArray())
      sold = sold || (row.give == id && (row.type == "0" || row.type.empty()));
    if (!sold) return false;
  }
  return true;
}

// The step's rows wanted now, with their materials.
std::vector<std::pair<std::string, std::string>> Steps() {
  GameManager& gm = Gm();
  auto& db = DBManager::Instance();
  std::vector<std::pair<std::string, std::string>> out;
  if (gm.HasBuilding("bigBox")) {
    const int next = gm.GetBuindingLevel("bigBox") + 1;
    for (const auto& row : db.GetBuildingUpdateDataArray())
      if (row.building == "bigBox" && row.level == next && Reachable(row.require))
        out.push_back({row.id, row.require});
  }
  if (gm.HasBuilding("scienceTable")) {
    for (const auto& row : db.GetScienceTableDataArray()) {
      // Table order decides the next pocket: researched rows are passed over, and the first one
      // left ends the scan even when it is not open or reachable, so no later pocket is offered
      // ahead of it.
      if (row.type != "bagSizeBonus" || gm.HasScience(row.id)) continue;
      const bool opened = row.science == "0" || row.science.empty() || gm.HasScience(row.science);
      if (opened && Reachable(row.require)) out.push_back({row.id, row.require});
      break;  // the pockets come one after the other
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> StorageSteps() {
  std::vector<std::string> out;
  for (const auto& [id, require] : Steps()) out.push_back(id);
  return out;
}

int StorageNeeds(const std::string& id) {
  int need = 0;
  // The steps draw on the same holdings, so their wants are summed before the held count comes
  // off: 5 and 3 wanted with 6 held leaves 2.
  for (const auto& [step, require] : Steps())
    for (const auto& [want, count] : GlobalFunction::Instance().SplitStringBrelkValue(require))
      if (want == id) need += count;
  return std::max(0, need - Gm().GetItemCount(id, false));
}

}  // namespace Stock
