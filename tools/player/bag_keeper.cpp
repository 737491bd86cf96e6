#include "bag_keeper.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bag_moves.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "facilities/cooker_rules.h"
#include "home_care.h"
#include "home_works.h"
#include "late_story.h"
#include "outfitter.h"
#include "stock.h"
#include "story/quest_rules.h"
#include "story/stone_rules.h"
#include "town_story.h"
#include "world/place_rules.h"
#include "world/ui_place_resource.h"

using namespace Look;

bool BagKeeper::KeepInBag(const ItemData& row) {
  return row.type == UConst::ItemType_Tool || row.type == UConst::ItemType_Weaapon ||
         row.type == UConst::ItemType_Bullet || row.type == UConst::ItemType_Cooked ||
         row.type == UConst::ItemType_Food || row.type == UConst::ItemType_Potion;
}

bool BagKeeper::Store() {
  GameManager& gm = Gm();
  if (!gm.HasBuilding("bigBox") || gm.curPlaceId != PlaceRules::kHome) return false;
  // Back from an errand that changed a box stack for a bag stack: the two change back.
  bool swapped = false;
  for (const auto& [want, swap] : swapBack_) {
    const int left = gm.GetItemCount(want, true);
    const int boxed = gm.GetItemCount(swap, false) - gm.GetItemCount(swap, true);
    if (left > 0 && boxed > 0) {
      gm.UseItem(want, left, ItemUseSource::Bag);
      gm.UseItem(swap, boxed, ItemUseSource::Box);
      if (!gm.AddItem(want, left, false)) gm.AddItem(want, left, true);
      if (!gm.AddItem(swap, boxed, true)) gm.AddItem(swap, boxed, false);
      swapped = true;
    }
  }
  swapBack_.clear();
  if (swapped) {
    p_.frames.Settle(0.5);
    return true;
  }
  auto& db = DBManager::Instance();
  std::vector<std::pair<int, std::string>> dishes;
  for (const auto& e : gm.playerData.bagItemCountList) {
    const ItemData* row = db.GetItemData(e.bKey);
    if (row && Stock::FoodValue(*row) > 0) dishes.push_back({-Stock::FoodValue(*row), row->id});
  }
  std::sort(dishes.begin(), dishes.end());
  std::set<std::string> keep;
  for (size_t i = 0; i < dishes.size() && i < 2; ++i) keep.insert(dishes[i].second);
  bool moved = false;
  // A kind that stays in the bag and lies in the box too takes two cells: the box's part joins
  // the bag's stack (the water, the two dishes, the rounds and the potions).
  std::vector<std::string> joined;
  for (const auto& e : gm.playerData.bagItemCountList) {
    const ItemData* row = db.GetItemData(e.bKey);
    if (!row) continue;
    const bool stays = e.bKey == "water" || keep.contains(e.bKey) ||
                       row->type == UConst::ItemType_Bullet || row->type == UConst::ItemType_Potion;
    if (stays && gm.GetItemCount(e.bKey, false) > e.bValue) joined.push_back(e.bKey);
  }
  for (const std::string& id : joined) {
    const int boxed = gm.GetItemCount(id, false) - gm.GetItemCount(id, true);
    gm.UseItem(id, boxed, ItemUseSource::Box);
    if (!gm.AddItem(id, boxed, true)) gm.AddItem(id, boxed, false);
    moved = true;
  }
  for (const auto& row : db.GetItemDataArray()) {
    // A tool no gathering asks for (the dungeon's key, rope and return scroll) waits in the box
    // for the next run, which packs it: carried about, it takes the cell of the day's finds.
    // Only while the box has cells to spare: the run needs bag cells for them again.
    const auto& gathering = GatheringTools();
    const bool spareTool = row.type == UConst::ItemType_Tool && gm.GetBigBoxEmptyCount() > 2 &&
                           p_.late->Keep(row.id) <= 0 &&
                           std::find(gathering.begin(), gathering.end(), row.id) == gathering.end();
    const bool tool = (row.type == UConst::ItemType_Tool && !spareTool) ||
                      row.type == UConst::ItemType_Weaapon || row.type == UConst::ItemType_Bullet ||
                      row.type == UConst::ItemType_Potion;
    if (tool || row.id == "water" || keep.contains(row.id) || toLeave_.contains(row.id)) continue;
    const int n = gm.GetItemCount(row.id, true);
    if (n <= 0) continue;
    if (gm.GetBigBoxEmptyCount() <= 0 && gm.GetItemCount(row.id, false) == n) continue;
    if (!gm.AddItem(row.id, n, false)) continue;
    gm.UseItem(row.id, n, ItemUseSource::Bag);
    moved = true;
  }
  if (moved) p_.frames.Settle(0.5);
  return moved;
}

const std::vector<std::string>& BagKeeper::GatheringTools() {
  static const std::vector<std::string> tools = [] {
    std::vector<std::string> out;
    auto& db = DBManager::Instance();
    for (const auto& res : db.GetPlaceResourceDataArray()) {
      for (const auto& [id, n] : GlobalFunction::Instance().SplitStringBrelkValue(res.require)) {
        const ItemData* row = db.GetItemData(id);
        if (row && row->type == UConst::ItemType_Tool &&
            std::find(out.begin(), out.end(), id) == out.end())
          out.push_back(id);
      }
    }
    return out;
  }();
  return tools;
}

bool BagKeeper::ToolsOut() {
  GameManager& gm = Gm();
  if (!gm.HasBuilding("bigBox") || gm.curPlaceId != PlaceRules::kHome) return false;
  auto& db = DBManager::Instance();
  const auto& gathering = GatheringTools();
  // Only the axe, and only while the winter wood is short: every other tool carried costs a
  // cell the day's gathering wants, and the dungeon runs box them on purpose.
  if (Stock::StockNeeds("wood") <= 0) return false;
  for (const std::string& id : {std::string("axe")}) {
    const int boxed = gm.GetItemCount(id, false) - gm.GetItemCount(id, true);
    if (boxed <= 0 || gm.GetItemCount(id, true) > 0) continue;
    if (gm.GetBagEmptyCount() > 0) {
      gm.UseItem(id, boxed, ItemUseSource::Box);
      if (!gm.AddItem(id, boxed, true)) gm.AddItem(id, boxed, false);
      p_.frames.Settle(0.5);
      return true;
    }
    std::string out;
    int outRank = 1 << 30;
    for (const auto& e : gm.playerData.bagItemCountList) {
      const ItemData* row = db.GetItemData(e.bKey);
      if (!row || e.bKey == "water" || p_.late->Keep(e.bKey) > 0) continue;
      if (gm.GetItemCount(e.bKey, false) > e.bValue) continue;  // the box holds some too
      const bool spareTool =
          row->type == UConst::ItemType_Tool &&
          std::find(gathering.begin(), gathering.end(), e.bKey) == gathering.end();
      // A spare tool goes first; for the axe, also the least kept of the rest.
      const int rank = spareTool ? -1 : KeepRank(e.bKey);
      if (!spareTool && (id != "axe" || rank >= 1000)) continue;
      if (rank < outRank) {
        out = e.bKey;
        outRank = rank;
      }
    }
    if (out.empty()) continue;
    const int in = gm.GetItemCount(out, true);
    const bool toBag = BagMoves::Swap(id, boxed, out, in).toBag;
    p_.frames.MarkOnce("tool out of the box " + id);
    p_.frames.Settle(0.5);
    return toBag;
  }
  return false;
}

void BagKeeper::Pack(const std::string& placeId, bool swapStacks) {
  GameManager& gm = Gm();
  for (const MissionData* quest : p_.story->PayableQuests(placeId)) {
    std::set<std::string> wanted;
    for (const auto& [want, count] : QuestRules::Want(*quest, 1)) wanted.insert(want);
    for (const auto& [want, count] : QuestRules::Want(*quest, 1)) {
      const int missing = count - gm.GetItemCount(want, true);
      if (missing <= 0) continue;
      if (gm.AddItem(want, missing, true)) {
        gm.UseItem(want, missing, ItemUseSource::Box);
        continue;
      }
      if (!swapStacks || gm.curPlaceId != PlaceRules::kHome || !gm.HasBuilding("bigBox")) continue;
      const int boxed = gm.GetItemCount(want, false) - gm.GetItemCount(want, true);
      if (boxed < missing || gm.GetItemCount(want, true) > 0) continue;
      std::string swap;
      for (const auto& e : gm.playerData.bagItemCountList) {
        const ItemData* row = DBManager::Instance().GetItemData(e.bKey);
        if (!row || KeepInBag(*row) || e.bKey == "water" || wanted.contains(e.bKey)) continue;
        swap = e.bKey;
        break;
      }
      if (swap.empty()) continue;
      const int n = gm.GetItemCount(swap, true);
      const BagMoves::Swapped moved = BagMoves::Swap(want, boxed, swap, n);
      if (moved.toBag && moved.toBox) swapBack_.push_back({want, swap});
    }
  }
}

int BagKeeper::Cap(const ItemData& row) const {
  static const std::map<std::string, int> caps = {
      {"wood", 120},  {"stone", 40},  {"grass", 30}, {"rope", 12},   {"fur", 12},
      {"hide", 6},    {"iron", 24},   {"coal", 10},  {"salt", 6},    {"gold", 999},
      {"feather", 4}, {"leather", 8}, {"paper", 8},  {"cloth", 8},   {"crystal", 10},
      {"gem", 10},    {"part", 12},   {"wheat", 20}, {"potato", 12}, {"carrot", 12}};
  if (auto it = caps.find(row.id); it != caps.end()) return it->second;
  if (HandedIn(row)) return 0;
  if (row.type == UConst::ItemType_Quest || row.type == UConst::ItemType_Special) return 999;
  // Other materials only when a building, the axe or a quest here asks for them.
  if (row.type == UConst::ItemType_Art) return 0;
  if (row.type == UConst::ItemType_Tool || row.type == UConst::ItemType_Weaapon ||
      row.type == UConst::ItemType_Equip)
    return 1;
  return 40;  // food, drink, potions, ammunition
}

bool BagKeeper::Useful(const std::string& id) {
  const ItemData* row = DBManager::Instance().GetItemData(id);
  if (!row) return false;
  if (id == "water") return Gm().GetItemCount(id, false) < 40;
  if (dropped_.contains(id) && Gm().GetItemCount(id, false) == 0)
    return p_.works->GoalNeeds(id) > 0 || p_.story->StoryNeeds(id) > 0;
  if (Gm().GetItemCount(id, false) < Cap(*row)) return true;
  // The armourer's materials only while the bag has room to spare.
  return p_.works->GoalNeeds(id) > 0 || p_.story->QuestNeeds(id) > 0 || p_.late->Lacks(id) > 0 ||
         Stock::StorageNeeds(id) > 0 || (p_.care && p_.care->Lacks(id) > 0) ||
         (p_.outfitter->Keep(id) > Gm().GetItemCount(id, false) && Gm().GetBagEmptyCount() > 4);
}

void BagKeeper::TakeLoot(UIPlaceResource& screen) {
  GameManager& gm = Gm();
  std::vector<std::pair<std::string, int>> cells;
  for (const auto& [id, n] : screen.itemDic()) cells.push_back({id, n});
  for (const auto& [id, n] : cells) {
    if (n <= 0 || !Useful(id)) continue;
    if (gm.AddItem(id, n, true)) screen.RemoveItem(id, n);
  }
}

int BagKeeper::KeepRank(const std::string& id) {
  // The ranks change with the hour's needs, not within an hour: asked again and again by
  // the tidying, they are worked out once an hour.
  const int stamp = static_cast<int>(Gm().day * 100 + Gm().hour * 2) * 1000 +
                    static_cast<int>(Gm().playerData.eventList.size());
  if (stamp != rankStamp_) {
    rankStamp_ = stamp;
    ranks_.clear();
  }
  if (auto it = ranks_.find(id); it != ranks_.end()) return it->second;
  return ranks_[id] = WorkOutKeepRank(id);
}

bool BagKeeper::HandedIn(const ItemData& row) {
  if (row.type != UConst::ItemType_Quest || StoneRules::IsHeart(row.id)) return false;
  auto& db = DBManager::Instance();
  bool asked = false;
  for (const MissionData& quest : db.GetMissionDataArray()) {
    bool wants = false;
    for (const auto& [want, count] : QuestRules::Want(quest, 1)) wants = wants || want == row.id;
    if (!wants) continue;
    if (quest.forever || !QuestRules::IsDone(quest.id)) return false;
    asked = true;
  }
  if (!asked) return false;
  // Nor while a recipe asks for it.
  auto& gf = GlobalFunction::Instance();
  auto needs = [&](std::string_view require) {
    for (const auto& [want, count] : gf.SplitStringBrelkValue(require))
      if (want == row.id) return true;
    return false;
  };
  for (const auto& r : db.GetMakeTableDataArray())
    if (needs(r.require)) return false;
  for (const auto& r : db.GetAlchemyTableDataArray())
    if (needs(r.require)) return false;
  for (const auto& r : db.GetMagicTableDataArray())
    if (needs(r.require)) return false;
  return true;
}

int BagKeeper::WorkOutKeepRank(const std::string& id) {
  const ItemData* row = DBManager::Instance().GetItemData(id);
  if (!row) return 0;
  // A quest's find once every quest that asked for it is handed in (the robber's traces after
  // the sheriff's notice): a cell held for nothing.
  if (HandedIn(*row) && p_.late->Keep(id) <= 0) return 10;
  if (id == "water" || row->type == UConst::ItemType_Tool ||
      row->type == UConst::ItemType_Weaapon || row->type == UConst::ItemType_Bullet ||
      row->type == UConst::ItemType_Potion || row->type == UConst::ItemType_Quest ||
      row->type == UConst::ItemType_Special)
    return 1000;
  if (row->type == UConst::ItemType_Equip) return 500;
  if (p_.story->StoryWant(id) > 0 || p_.story->StoryNeeds(id) > 0 || p_.works->GoalNeeds(id) > 0 ||
      Stock::StockTarget(id) > 0 || Stock::StorageNeeds(id) > 0)
    return 400;
  static const std::set<std::string> core = {"wood",  "stone",   "grass", "rope",  "fur",
                                             "iron",  "coal",    "gold",  "torch", "wheat",
                                             "bread", "leather", "cloth", "paper", "crystal"};
  if (core.contains(id)) return 300;
  int food = 0;
  for (const auto& [state, gain] : GlobalFunction::Instance().SplitStringBrelkValue(row->effect))
    if ((state == "full" || state == "moist") && gain > 0) food += gain;
  if (row->canuse && food > 0) return 100 + std::min(150, food * Gm().GetItemCount(id, false) / 20);
  // Raw meat is the cooker's: a dish once roasted.
  if (row->type == UConst::ItemType_Met) return Gm().HasBuilding(CookerRules::kBuilding) ? 150 : 60;
  if (p_.story->QuestNeeds(id) > 0) return 80;
  if (dropped_.contains(id)) return 0;
  return Cap(*row) > 0 ? 40 : 0;
}

std::pair<std::string, int> BagKeeper::LeastKept(bool box, bool food) {
  GameManager& gm = Gm();
  const auto& list = box ? gm.playerData.bigBoxItemCountList : gm.playerData.bagItemCountList;
  std::pair<std::string, int> worst{"", 1 << 30};
  auto& gf = GlobalFunction::Instance();
  for (const auto& e : list) {
    if (!food) {
      const ItemData* row = DBManager::Instance().GetItemData(e.bKey);
      bool feeds = false;
      for (const auto& [state, gain] : gf.SplitStringBrelkValue(row ? row->effect : "0"))
        feeds = feeds || ((state == "full" || state == "moist") && gain > 0);
      if (feeds || (row && row->type == UConst::ItemType_Met)) continue;
    }
    const int rank = KeepRank(e.bKey);
    if (rank < worst.second) worst = {e.bKey, rank};
  }
  return worst;
}

bool BagKeeper::LeaveHere(const std::string& id, bool junk) {
  GameManager& gm = Gm();
  PlayerPlaceData* contents = PlaceRules::Contents(gm.curPlaceId);
  if (gm.curPlaceId == PlaceRules::kHome || !contents || contents->resList.empty()) return false;
  const int n = gm.GetItemCount(id, true);
  if (n <= 0) return false;
  UIPlaceResource& screen = UIPlaceResource::Instance();
  screen.Show(gm.curPlaceId, contents->resList.front().bKey);
  gm.UseItem(id, n, ItemUseSource::Bag);
  screen.AddItem(id, n);
  screen.BackBtnPress();
  p_.frames.Settle(0.5);
  if (screen.IsShow()) screen.Hide();
  if (junk) dropped_.insert(id);
  toLeave_.erase(id);
  p_.frames.MarkOnce("left behind " + id);
  return true;
}

bool BagKeeper::Tidy() {
  GameManager& gm = Gm();
  if (gm.curPlaceId == PlaceRules::kHome) return false;
  for (const std::string& id : std::vector<std::string>(toLeave_.begin(), toLeave_.end())) {
    if (gm.GetItemCount(id, true) <= 0) {
      // Eaten, used or boxed again on the way: nothing is left to leave (and a full home may
      // send out another stack).
      toLeave_.erase(id);
      forcedLeave_.erase(id);
      continue;
    }
    const bool forced = forcedLeave_.erase(id) > 0;
    if ((forced || KeepRank(id) < 100) && LeaveHere(id, !forced)) return true;
    toLeave_.erase(id);
  }
  if (gm.GetBagEmptyCount() > 1) return false;
  // Nearly full: junk goes. Full (and the box full too, or it would have taken the stack): the
  // thinnest food or a spare material goes, or the bag shuttles home and back with nothing.
  const auto [id, rank] = LeastKept(false);
  const bool stuck =
      gm.GetBagEmptyCount() <= 0 && gm.HasBuilding("bigBox") && gm.GetBigBoxEmptyCount() <= 0;
  if (!id.empty() && rank < 100) return LeaveHere(id);
  // Stuck: a spare material the box also holds none of goes (never food: the bag's food is
  // what the day is eaten from).
  if (stuck) {
    std::pair<std::string, int> spare{"", 1 << 30};
    for (const auto& e : gm.playerData.bagItemCountList) {
      const ItemData* row = DBManager::Instance().GetItemData(e.bKey);
      const int r = KeepRank(e.bKey);
      if (row && row->type == UConst::ItemType_Art && r < 400 && r < spare.second)
        spare = {e.bKey, r};
    }
    if (!spare.first.empty()) return LeaveHere(spare.first, false);
  }
  return false;
}

bool BagKeeper::ClearBox() {
  GameManager& gm = Gm();
  if (!gm.HasBuilding("bigBox") || gm.curPlaceId != PlaceRules::kHome) return false;
  if (gm.GetBigBoxEmptyCount() <= 0 && gm.GetBagEmptyCount() <= 0) return HomeFull();
  if (gm.GetBigBoxEmptyCount() > 1 || gm.GetBagEmptyCount() < 1) return false;
  const auto [id, rank] = LeastKept(true);
  if (id.empty() || rank >= 100 || toLeave_.contains(id)) return false;
  const int n = gm.GetItemCount(id, false) - gm.GetItemCount(id, true);
  if (n <= 0 || !gm.AddItem(id, n, true)) return false;
  gm.UseItem(id, n, ItemUseSource::Box);
  toLeave_.insert(id);
  p_.frames.Settle(0.5);
  return true;
}

bool BagKeeper::HomeFull() {
  GameManager& gm = Gm();
  if (!forcedLeave_.empty()) return false;
  // Never food or drink: a full home's larder is the winter's meals.
  const auto bag = LeastKept(false, false);
  const auto box = LeastKept(true, false);
  const bool fromBox = box.second < bag.second;
  const auto& [id, rank] = fromBox ? box : bag;
  if (id.empty() || rank >= 400) return false;
  if (fromBox) {
    if (bag.first.empty() || bag.second >= 500) return false;
    const int out = gm.GetItemCount(id, false) - gm.GetItemCount(id, true);
    const int in = gm.GetItemCount(bag.first, true);
    if (out <= 0 || in <= 0 || gm.GetItemCount(bag.first, false) > in) return false;
    gm.UseItem(id, out, ItemUseSource::Box);
    gm.UseItem(bag.first, in, ItemUseSource::Bag);
    if (!gm.AddItem(id, out, true) || !gm.AddItem(bag.first, in, false)) return false;
  }
  toLeave_.insert(id);
  forcedLeave_.insert(id);
  p_.frames.Settle(0.5);
  return true;
}

bool BagKeeper::Discard(bool urgent) {
  GameManager& gm = Gm();
  auto& db = DBManager::Instance();
  std::string worst;
  int worstScore = 1 << 30;
  for (const auto& e : gm.playerData.bagItemCountList) {
    const ItemData* row = db.GetItemData(e.bKey);
    if (!row || row->type == UConst::ItemType_Tool || row->type == UConst::ItemType_Weaapon ||
        row->type == UConst::ItemType_Quest)
      continue;
    // Nor the ammunition and the healing potions the dungeons need.
    if (row->type == UConst::ItemType_Bullet || row->type == UConst::ItemType_Potion) continue;
    // Building materials and water never: the next building and the winter need them.
    if (row->type == UConst::ItemType_Art && Cap(*row) > 0) continue;
    if (row->id == "water") continue;
    // Nor the late kit (its mithril, dragon and dark pieces and their materials).
    if (p_.late && p_.late->Guards(row->id)) continue;
    int score = 0;
    if (p_.works->GoalNeeds(row->id) > 0 || p_.story->QuestNeeds(row->id) > 0 ||
        Stock::StockNeeds(row->id) > 0 || Stock::StorageNeeds(row->id) > 0)
      score += 100;
    if (row->id == "water") score += 80;
    // Food by what its whole stack feeds: a big stack of a thin dish is days of meals.
    const int food = Stock::FoodValue(*row);
    if (food > 0) score += std::min(90, food * gm.GetItemCount(row->id, true) / 2);
    if (Useful(row->id)) score += 20;
    if (score < worstScore) {
      worstScore = score;
      worst = row->id;
    }
  }
  if (p_.trace)
    std::printf("  discard: %s (%d)%s\n", worst.c_str(), worstScore, urgent ? " urgent" : "");
  if (worst.empty() || (worstScore >= 100 && !urgent)) return false;
  PlayerPlaceData* contents = PlaceRules::Contents(gm.curPlaceId);
  if (!contents || contents->resList.empty()) return false;
  UIPlaceResource& screen = UIPlaceResource::Instance();
  screen.Show(gm.curPlaceId, contents->resList.front().bKey);
  const int n = gm.GetItemCount(worst, true);
  gm.UseItem(worst, n, ItemUseSource::Bag);
  screen.AddItem(worst, n);
  screen.BackBtnPress();
  p_.frames.Settle(0.5);
  if (screen.IsShow()) screen.Hide();
  p_.frames.MarkOnce("left behind " + worst);
  return true;
}

void BagKeeper::NewLife() {
  swapBack_.clear();
  dropped_.clear();
  toLeave_.clear();
  rankStamp_ = -1;
}
