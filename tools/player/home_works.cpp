#include "home_works.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "facilities/cooker_rules.h"
#include "facilities/studio.h"
#include "facilities/studio_handle.h"
#include "facilities/studio_item.h"
#include "facilities/ui_big_box.h"
#include "facilities/ui_build.h"
#include "facilities/ui_build_item.h"
#include "late_story.h"
#include "platform/scene/components.h"
#include "stock.h"
#include "town_story.h"

using namespace Look;

bool HomeWorks::CanBuildSomething() {
  return buildFailedDay_ != Gm().day && PickBuilding() != nullptr;
}

int HomeWorks::Priority(const std::string& id) const {
  // Winter near and no heated bed yet: the science table comes right after the cooker.
  if (id == "scienceTable" && !Gm().HasScience("heatedBed") && DaysToWinter() <= 14) return 5;
  return BasePriority(id) * 2;
}

int HomeWorks::BasePriority(const std::string& id) {
  static const std::vector<std::string> order = {
      "sleepPlace", "makeTable", "cooker", "bigBox", "scienceTable", "farm",
      "trap",       "well",      "toilet", "alco",   "alchemyTable", "magicTable"};
  auto it = std::find(order.begin(), order.end(), id);
  return static_cast<int>(it - order.begin());
}

const BuildingData* HomeWorks::Goal() {
  UIBuild& build = UIBuild::Instance();
  build.UpdateUI();
  const BuildingData* best = nullptr;
  for (UIBuildItem* item : build.ShownItems()) {
    const BuildingData* data = DBManager::Instance().GetBuildingData(item->id);
    if (data && (!best || Priority(data->id) < Priority(best->id))) best = data;
  }
  return best;
}

UIBuildItem* HomeWorks::PickBuilding() {
  UIBuild& build = UIBuild::Instance();
  build.UpdateUI();
  UIBuildItem* pick = nullptr;
  // Past the bed and the make table, nothing is built before the axe: the camp's fallen
  // branches are all the wood there is without it.
  const bool axe = Owns("axe");
  for (UIBuildItem* item : build.ShownItems()) {
    item->Init(item->id);
    if (!item->conform) continue;
    if (!axe && item->id != "sleepPlace" && item->id != "makeTable") continue;
    // The bed before anything but the make table: without it stamina never comes back.
    if (!Gm().HasBuilding("sleepPlace") && item->id != "sleepPlace" && item->id != "makeTable")
      continue;
    // The science table is the way to the heated bed: it may dig into the winter wood.
    // So is the rest of the first home (the cooker and the box): a winter without them is worse
    // than one with fewer logs.
    const bool forBed = item->id == "scienceTable" && !Gm().HasScience("heatedBed");
    const bool firstHome = BasePriority(item->id) <= 4;
    if (item->buildingData && !forBed && !firstHome &&
        !Stock::SparesStock(item->buildingData->require))
      continue;
    // The first home goes up in order (bed, make table, cooker, box, science table): a farm
    // or a trap shed bought first leaves the cooker or the box unpaid for days.
    if (BasePriority(item->id) > 4 && !FirstHomeStands()) continue;
    if (!pick || Priority(item->id) < Priority(pick->id)) pick = item;
  }
  return pick;
}

bool HomeWorks::UpgradeBox() {
  GameManager& gm = Gm();
  if (!gm.HasBuilding("bigBox") || gm.GetBigBoxEmptyCount() > 2) return false;
  if (upgradeTriedDay_ == gm.day) return false;
  upgradeTriedDay_ = gm.day;
  UIBigBox& box = UIBigBox::Instance();
  box.Show();
  box.UpdateUI();
  bool done = false;
  const BuildingUpdateData* row = box.upgrade.updateData();
  if (row && box.upgrade.conform() && Stock::SparesStock(row->require)) {
    const int before = gm.GetBuindingLevel("bigBox");
    box.Upgrade();
    p_.frames.SettleHours(row->timeneed);
    done = gm.GetBuindingLevel("bigBox") > before;
    if (done) p_.frames.Mark("upgrade " + row->id);
  }
  if (box.IsShow()) box.Hide();
  return done;
}

int HomeWorks::BuildingLevels() {
  int sum = 0;
  for (const auto& row : DBManager::Instance().GetBuildingDataArray())
    sum += Gm().GetBuindingLevel(row.id);
  return sum;
}

bool HomeWorks::FirstHomeStands() {
  for (const char* id : {"sleepPlace", "makeTable", "cooker", "bigBox", "scienceTable"})
    if (!Gm().HasBuilding(id)) return false;
  return true;
}

bool HomeWorks::Build() {
  UIBuild& build = UIBuild::Instance();
  build.Show();
  UIBuildItem* pick = PickBuilding();
  const size_t before = Gm().playerData.buildingUpdateDic.size();
  const int levels = BuildingLevels();
  if (pick) pick->OnBuildBtn();
  if (build.IsShow()) build.Hide();
  if (pick) p_.frames.Settle(8.0);
  if (pick && Gm().playerData.buildingUpdateDic.size() == before && BuildingLevels() == levels)
    buildFailedDay_ = Gm().day;
  return pick != nullptr;
}

int HomeWorks::GoalNeeds(const std::string& id) {
  // Before the second winter matters anything else: the heated bed.
  GameManager& gm = Gm();
  if (gm.HasBuilding("scienceTable") && !gm.HasScience("heatedBed") &&
      gm.HasEvent("woodsmanGrave")) {
    StudioRecipe bed;
    if (StudioRecipe::Find(UConst::StudioType_Science, "heatedBed", bed)) {
      for (const auto& [need, count] :
           GlobalFunction::Instance().SplitStringBrelkValue(bed.require)) {
        if (need == id && count > gm.GetItemCount(id, false))
          return count - gm.GetItemCount(id, false);
      }
    }
  }
  // The axe before more buildings: the pines are the wood for the rest of the year. A new
  // generation starts without one: the bed comes first there, or the stamina runs out.
  if (gm.HasBuilding("makeTable") && gm.HasBuilding("sleepPlace") && !Owns("axe")) {
    if (const MakeTableData* axe = DBManager::Instance().GetMakeTableData("axe")) {
      for (const auto& [need, count] :
           GlobalFunction::Instance().SplitStringBrelkValue(axe->require)) {
        if (need == id) return std::max(0, count - gm.GetItemCount(id, false));
      }
      return 0;
    }
  }
  const BuildingData* goal = Goal();
  if (!goal) return 0;
  for (const auto& [need, count] :
       GlobalFunction::Instance().SplitStringBrelkValue(goal->require)) {
    if (need == id) return std::max(0, count - Gm().GetItemCount(id, false));
  }
  return 0;
}

bool HomeWorks::Research() {
  GameManager& gm = Gm();
  if (!gm.HasBuilding("scienceTable") || !Owns("axe")) return false;
  Studio& studio = Studio::Instance();
  studio.Show(UConst::StudioType_Science);
  studio.UpdateUI();
  std::string pick;
  for (StudioItem* item : studio.ShownItems()) {
    item->Init(item->id, UConst::StudioType_Science);
    if (!item->conform || gm.HasScience(item->id)) continue;
    // Past the heated bed and the survey, research waits for the first home to stand.
    if (item->id != "heatedBed" && item->id != "survey" && !FirstHomeStands()) continue;
    StudioRecipe recipe;
    if (item->id != "heatedBed" &&
        StudioRecipe::Find(UConst::StudioType_Science, item->id, recipe) &&
        (!Stock::SparesStock(recipe.require) || !p_.late->Spares(recipe.require)))
      continue;
    // The heated bed first; the survey next while stone is short (it opens the quarry).
    if (pick.empty() || item->id == "heatedBed" || (item->id == "survey" && pick != "heatedBed"))
      pick = item->id;
  }
  // Save up for the heated bed rather than spend its wood and stone on other research.
  if (pick != "heatedBed" && pick != "survey" && !gm.HasScience("heatedBed") &&
      gm.HasEvent("woodsmanGrave")) {
    pick.clear();
  }
  bool done = false;
  if (!pick.empty()) {
    StudioHandle& handle = StudioHandle::Instance();
    handle.Open(UConst::StudioType_Science, pick);
    handle.Handle();
    p_.frames.Settle(4.0);
    if (handle.IsShow()) handle.Hide();
    done = gm.HasScience(pick);
    if (done) p_.frames.Mark("research " + pick);
  }
  if (studio.IsShow()) studio.Hide();
  return done;
}

bool HomeWorks::Craft() {
  GameManager& gm = Gm();
  if (!gm.HasBuilding("makeTable")) return false;
  static const std::vector<std::string> wanted = {
      "axe",     "pickaxe", "grassCloak", "stoneSpear", "furBoots", "furHat",
      "furCoat", "sling",   "strawHat",   "shovel",     "sickle",   "summerShirt"};
  Studio& studio = Studio::Instance();
  studio.Show(UConst::StudioType_Make);
  studio.UpdateUI();
  std::string pick;
  int count = 1;
  // The make table lists tools, weapons and gear on three tabs: look through each, as a
  // player taps them, and note what can be paid for.
  std::set<std::string> payable;
  for (const char* tab : {"Tabs/ToolTab", "Tabs/WeaponTab", "Tabs/EquipTab"}) {
    platform::Node* node = studio.root() ? studio.root()->Find(tab) : nullptr;
    if (auto* toggle = node ? node->GetComponent<platform::Toggle>() : nullptr) {
      toggle->SetIsOn(true);
    }
    for (StudioItem* item : studio.ShownItems()) {
      item->Init(item->id, UConst::StudioType_Make);
      if (item->conform) payable.insert(item->id);
    }
  }
  // A stock of rope first: the buildings, the tools, the traps and the research ask for it.
  if (gm.GetItemCount("rope", false) < 6 && payable.contains("rope")) {
    pick = "rope";
    count = std::max(1, std::min(6, gm.GetItemCount("grass", false) / 3));
  }
  // Torches when the story's next step asks for them (the miners' tale): wood and grass.
  if (pick.empty() && payable.contains("torch") && p_.story->StoryNeeds("torch") > 0) {
    pick = "torch";
    count =
        std::max(1, std::min({p_.story->StoryNeeds("torch"), gm.GetItemCount("grass", false) / 3,
                              gm.GetItemCount("wood", false) - 2}));
  }
  for (const std::string& id : wanted) {
    if (!pick.empty()) break;
    // The spade and the sickle wait for the big box: without it they take bag cells the
    // day's gathering needs.
    if ((id == "shovel" || id == "sickle") && !gm.HasBuilding("bigBox")) continue;
    if (!Owns(id) && payable.contains(id)) pick = id;
  }
  // A spare axe once the box stands: the axe wears out, and without one the pines are shut.
  if (pick.empty() && gm.HasBuilding("bigBox") && gm.GetItemCount("axe", false) < 2 &&
      payable.contains("axe") && Stock::SparesStock("wood:3"))
    pick = "axe";
  bool made = false;
  const int axesBefore = gm.GetItemCount("axe", false);
  if (!pick.empty() && gm.GetBagEmptyCount() > 0) {
    StudioHandle& handle = StudioHandle::Instance();
    handle.Open(UConst::StudioType_Make, pick);
    if (count > 1) handle.OnSliderValueChange(static_cast<float>(count));
    handle.Handle();
    p_.frames.Settle(4.0);
    if (handle.IsShow()) handle.Hide();
    made = Owns(pick) && (pick != "axe" || gm.GetItemCount("axe", false) > axesBefore);
    if (made) p_.frames.MarkKit("made " + pick);
  }
  if (studio.IsShow()) studio.Hide();
  return made;
}

bool HomeWorks::Cook() {
  GameManager& gm = Gm();
  if (!gm.HasBuilding(CookerRules::kBuilding)) return false;
  CookerData& cooker = gm.playerData.cookerData;
  // A dish left in the cooker (the bag was full when it was done) is taken first, into the bag
  // or the box beside it: while it lies there the cooker cooks nothing more.
  if (cooker.finishKV.bKey != "0" && cooker.finishKV.bValue > 0) {
    const std::string dish = cooker.finishKV.bKey;
    const int n = cooker.finishKV.bValue;
    if (gm.AddItem(dish, n, true) || (gm.HasBuilding("bigBox") && gm.AddItem(dish, n, false))) {
      cooker.finishKV = {"0", 0};
      p_.frames.Settle(0.5);
      return true;
    }
    return false;
  }
  if (cooker.material1KV.bKey != "0" || cooker.material2KV.bKey != "0") return false;
  for (const CookData* recipe : CookerRules::FormulaBook()) {
    std::vector<std::string> parts;
    std::stringstream in(recipe->require);
    for (std::string piece; std::getline(in, piece, ',');) parts.push_back(piece);
    if (parts.size() != 2 || parts[0] == parts[1]) continue;
    // Raw meat keeps only in the cooker's dish: roast it even from the last wood.
    const ItemData* first = DBManager::Instance().GetItemData(parts[0]);
    const bool raw = first && first->type == UConst::ItemType_Met;
    // Keep a flask of water to drink and some wood for the bed and the fire.
    // What the story's next quest asks for stays out of the pot, unless the dish itself is
    // what it still lacks (bread for the inn before wheat for the baker).
    const bool comfortable = Stock::Comfortable();
    const bool dishWanted =
        gm.GetItemCount(recipe->itemid, false) < p_.story->StoryWant(recipe->itemid);
    auto spare = [&](const std::string& id) {
      const int have = gm.GetItemCount(id, false);
      int keep = (id == "water") ? 6 : (id == "wood") ? (raw ? 2 : 6) : 0;
      if (comfortable && !dishWanted && id != "water" && id != "wood")
        keep += p_.story->StoryWant(id);
      if (comfortable && p_.story->StoryNeeds(id) > 0) keep += Stock::SeedKeep(id);
      return have - keep;
    };
    const int n = std::min({spare(parts[0]), spare(parts[1]), 5});
    if (n <= 0) continue;
    gm.UseItem(parts[0], n, ItemUseSource::BagAndBox);
    gm.UseItem(parts[1], n, ItemUseSource::BagAndBox);
    cooker.material1KV = {parts[0], n};
    cooker.material2KV = {parts[1], n};
    if (!CookerRules::Cook(n)) {
      gm.AddItem(parts[0], cooker.material1KV.bValue, true);
      gm.AddItem(parts[1], cooker.material2KV.bValue, true);
      cooker.material1KV = {"0", 0};
      cooker.material2KV = {"0", 0};
      continue;
    }
    p_.frames.Settle(6.0);
    if (cooker.finishKV.bKey != "0" && cooker.finishKV.bValue > 0 &&
        gm.AddItem(cooker.finishKV.bKey, cooker.finishKV.bValue, true)) {
      cooker.finishKV = {"0", 0};
    }
    return true;
  }
  return false;
}
