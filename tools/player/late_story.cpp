#include "late_story.h"

#include <algorithm>
#include <sstream>

#include "bag_moves.h"
#include "core/game_manager.h"
#include "core/generation_rules.h"
#include "core/ui_generation.h"
#include "core/ui_generation_item.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "data/value_text.h"
#include "facilities/studio.h"
#include "facilities/studio_handle.h"
#include "platform/app_context.h"
#include "platform/clock.h"
#include "player_kit.h"
#include "story/quest_rules.h"
#include "story/stone_rules.h"
#include "story/ui_seal_heart.h"
#include "story/ui_stone.h"
#include "story/ui_stone_scroll.h"
#include "studio_moves.h"
#include "world/place_rules.h"
#include "world/ui_place.h"
#include "world/ui_place_item.h"

namespace {

GameManager& Gm() {
  return GameManager::Instance();
}

// The late places lie far out (the gate seven hours, the temple nine): the bot sets out by this
// hour so that it arrives before the night.
constexpr float kLeaveBy = 9.0f;

// The talents in the order the bot raises them: the larger limits of health, food and water keep
// a new life alive through its first winter; then the hits, the stamina, the loot.
const std::vector<std::string>& TalentOrder() {
  static const std::vector<std::string> order = {"physique", "fighter", "durable",
                                                 "lucky",    "greedy",  "manage"};
  return order;
}

int Hearts(bool bagOnly) {
  return Gm().GetItemCount(StoneRules::kHeart, bagOnly);
}

// What a trip never leaves at home: tools, weapons and their ammunition, food, drink, potions.
bool Carried(const ItemData& row) {
  return row.type == UConst::ItemType_Tool || row.type == UConst::ItemType_Weaapon ||
         row.type == UConst::ItemType_Bullet || row.type == UConst::ItemType_Cooked ||
         row.type == UConst::ItemType_Food || row.type == UConst::ItemType_Potion ||
         row.id == "water";
}

int Satiety(const ItemData& row) {
  int gain = 0;
  for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(row.effect))
    if (id == "full") gain += count;
  return gain;
}

bool IsStone(const std::string& id) {
  return std::find(StoneRules::kStones.begin(), StoneRules::kStones.end(), id) !=
         StoneRules::kStones.end();
}

bool HoldsStones(bool bagOnly) {
  for (const char* stone : StoneRules::kStones)
    if (Gm().GetItemCount(stone, bagOnly) < 1) return false;
  return true;
}

}  // namespace

const std::vector<std::string>& LateStory::Chain() {
  static const std::vector<std::string> chain = {"dungeonGuide",
                                                 "stoneScroll1",
                                                 "stoneScroll2",
                                                 StoneRules::kScrollQuest,
                                                 StoneRules::kAltarQuest,
                                                 "sealHeart1",
                                                 "sealHeart2",
                                                 "sealHeart3",
                                                 "sealHeart4",
                                                 StoneRules::kSealQuest,
                                                 "reincarnation"};
  return chain;
}

std::string LateStory::ChooseTalent(const std::vector<std::pair<std::string, bool>>& offered) {
  for (const std::string& want : TalentOrder())
    for (const auto& [id, affordable] : offered)
      if (id == want && affordable) return id;
  // A talent the order does not know: the first the bag pays for, in the altar's order.
  for (const auto& [id, affordable] : offered)
    if (affordable &&
        std::find(TalentOrder().begin(), TalentOrder().end(), id) == TalentOrder().end())
      return id;
  return "";
}

int LateStory::CheapestTalent() {
  int cheapest = 0;
  for (const SkillData& sd : DBManager::Instance().GetSkillDataArray()) {
    if (!sd.istalent) continue;
    const int cost = GenerationRules::Cost(sd);
    if (cheapest == 0 || cost < cheapest) cheapest = cost;
  }
  return cheapest;
}

std::string LateStory::PlaceOf(const std::string& questId) {
  for (const PlaceData& place : DBManager::Instance().GetPlaceDataArray()) {
    std::stringstream in(place.haveevent);
    for (std::string id; std::getline(in, id, ',');)
      if (id == questId) return place.id;
  }
  return "";
}

bool LateStory::Holds(const std::string& questId) const {
  GameManager& gm = Gm();
  if (questId == StoneRules::kAltarQuest) return HoldsStones(false);
  if (questId == StoneRules::kSealQuest) return Hearts(false) >= 1;
  // The altar of generations wakes with the seal (which takes the hearts laid in it).
  if (questId == "reincarnation")
    return StoneRules::IsSealed() && Hearts(false) >= std::max(1, CheapestTalent());
  const MissionData* quest = QuestRules::Find(questId);
  if (!quest) return false;
  if (!QuestRules::IsHandOver(QuestRules::TypeOf(*quest))) return true;
  for (const auto& [want, count] : QuestRules::Want(*quest, 1))
    if (gm.GetItemCount(want, false) < count) return false;
  return true;
}

bool LateStory::CarriesFor(const std::string& questId) const {
  GameManager& gm = Gm();
  if (questId == StoneRules::kAltarQuest) return HoldsStones(true);
  if (questId == StoneRules::kSealQuest) return Hearts(true) >= 1;
  if (questId == "reincarnation") return Hearts(true) >= std::max(1, CheapestTalent());
  const MissionData* quest = QuestRules::Find(questId);
  if (!quest || !QuestRules::IsHandOver(QuestRules::TypeOf(*quest))) return true;
  for (const auto& [want, count] : QuestRules::Want(*quest, 1))
    if (gm.GetItemCount(want, true) < count) return false;
  return true;
}

std::string LateStory::StepAt(const std::string& placeId) const {
  GameManager& gm = Gm();
  if (!PlaceRules::Contents(placeId)) return "";
  const platform::LocalDateTime today = platform::AppContext::Current().clock().Local();
  for (const std::string& id : Chain()) {
    if (PlaceOf(id) != placeId) continue;
    if (!PlaceRules::OfferEventEntry(id, today)) continue;
    // The scroll only names the stones: read once a life, it is done with the altar.
    if (id == StoneRules::kScrollQuest) {
      if (scrollDay_ < 0) return id;
      continue;
    }
    // The seal and the generation altar stay on offer: the seal until a heart lies in it.
    if (id == StoneRules::kSealQuest && StoneRules::IsSealed()) continue;
    if (id == "reincarnation" && !gm.HasEvent(StoneRules::kSealQuest)) continue;
    if (QuestRules::IsDone(id) && id != "reincarnation") continue;
    if (Holds(id)) return id;
  }
  return "";
}

int LateStory::Keep(const std::string& id) const {
  GameManager& gm = Gm();
  if (!gm.HasEvent("minerTale")) return 0;
  // Asked for every item many times an action: worked out once an hour and after each event.
  const long stamp = static_cast<long>(gm.day * 100 + gm.hour * 2) * 1000 +
                     static_cast<long>(gm.playerData.eventList.size());
  if (stamp != keepStamp_) {
    keepStamp_ = stamp;
    keep_.clear();
    // The chain's wants draw the bot's gathering only while it is well: the cave's crystal and
    // the far reeds cost nights away and sanity.
    const int san = gm.GetMaxState("san");
    drawn_ =
        (!hooks_.calm || hooks_.calm()) && san > 0 && gm.GetPlayerStateAmount("san") * 2 >= san;
    // The stones until they lie on the altar.
    if (!gm.HasEvent(StoneRules::kAltarQuest))
      for (const char* stone : StoneRules::kStones) keep_[stone] = 1;
    // What the open hand-overs of the chain ask for.
    const platform::LocalDateTime today = platform::AppContext::Current().clock().Local();
    for (const std::string& questId : Chain()) {
      const MissionData* quest = QuestRules::Find(questId);
      if (!quest || QuestRules::IsDone(questId)) continue;
      if (!QuestRules::IsHandOver(QuestRules::TypeOf(*quest))) continue;
      if (!PlaceRules::OfferEventEntry(questId, today)) continue;
      for (const auto& [want, count] : QuestRules::Want(*quest, 1))
        keep_[want] = std::max(keep_[want], count);
    }
    // What the make table turns into a lacking want (reeds for paper, wax and cotton for
    // candles), and the torch that lights the cave's crystal vein.
    auto& gf = GlobalFunction::Instance();
    std::map<std::string, int> more;
    for (const auto& [want, count] : keep_) {
      const int lack = count - gm.GetItemCount(want, false);
      if (lack <= 0) continue;
      StudioRecipe recipe;
      if (!drawn_ || !StudioRecipe::Find(UConst::StudioType_Make, want, recipe)) continue;
      for (const auto& [part, n] : gf.SplitStringBrelkValue(recipe.require))
        more[part] = std::max(more[part], n * lack);
    }
    for (const auto& [id2, n] : more) keep_[id2] = std::max(keep_[id2], n);
    // The tool a lacking good's stand asks for at an opened place (the torch that lights the
    // cave's crystal vein and smokes out the wild hive's wax): made, not hoarded.
    tools_.clear();
    for (const auto& [want, count] : keep_) {
      if (!drawn_ || count - gm.GetItemCount(want, false) <= 0) continue;
      for (const PlaceResourceData& res : DBManager::Instance().GetPlaceResourceDataArray()) {
        if (!PlaceRules::Contents(res.place) || valuetext::IsNone(res.require)) continue;
        bool yields = false;
        for (const auto& [thing, n] : gf.SplitStringBrelkValue(res.things))
          yields = yields || thing == want;
        if (!yields) continue;
        for (const auto& [tool, n] : gf.SplitStringBrelkValue(res.require)) {
          const ItemData* row = DBManager::Instance().GetItemData(tool);
          if (row && row->type == UConst::ItemType_Tool) tools_[tool] = std::max(tools_[tool], n);
        }
      }
    }
  }
  // The hearts always: the seal, then the generation altar.
  if (id == StoneRules::kHeart) return Hearts(false);
  // Bag and box both full: the character's day comes first, the chain's goods may be left
  // behind like any other stack (only the stones and the late kit's guarded stacks stay).
  const bool stuck =
      gm.GetBagEmptyCount() <= 0 && (!gm.HasBuilding("bigBox") || gm.GetBigBoxEmptyCount() <= 0);
  const int kit = hooks_.kitKeep ? hooks_.kitKeep(id) : 0;
  if (stuck && !IsStone(id)) return Guards(id) ? kit : 0;
  auto it = keep_.find(id);
  return std::max(kit, it == keep_.end() ? 0 : it->second);
}

bool LateStory::Guards(const std::string& id) const {
  if (IsStone(id) && !Gm().HasEvent(StoneRules::kAltarQuest))
    return Gm().GetItemCount(id, false) > 0;
  return hooks_.kitGuards && hooks_.kitGuards(id);
}

bool LateStory::Spares(const std::string& require) const {
  for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(require)) {
    const int keep = Keep(id);
    if (keep > 0 && Gm().GetItemCount(id, false) - count < keep) return false;
  }
  return true;
}

int LateStory::Lacks(const std::string& id) const {
  if (id == StoneRules::kHeart) return 0;
  for (const char* stone : StoneRules::kStones)
    if (id == stone) return 0;  // the keepers of the dungeons hold them
  const int keep = Keep(id);
  const int kit = hooks_.kitLacks ? hooks_.kitLacks(id) : 0;
  return std::max(kit, drawn_ ? std::max(0, keep - Gm().GetItemCount(id, false)) : 0);
}

bool LateStory::Make() {
  GameManager& gm = Gm();
  if (!gm.HasBuilding("makeTable") || makeDay_ == gm.day || gm.GetBagEmptyCount() < 1) return false;
  (void)Keep("");  // brings the wants up to date
  if (!drawn_) return false;
  std::map<std::string, int> make = keep_;
  for (const auto& [tool, n] : tools_) make[tool] = std::max(make[tool], n);
  for (const auto& [id, count] : make) {
    const int lack = count - gm.GetItemCount(id, false);
    StudioRecipe recipe;
    if (lack <= 0 || !StudioRecipe::Find(UConst::StudioType_Make, id, recipe)) continue;
    Studio& studio = Studio::Instance();
    studio.Show(UConst::StudioType_Make);
    const bool made = StudioMoves::MakeUpTo(UConst::StudioType_Make, id, lack, hooks_.settle);
    if (studio.IsShow()) studio.Hide();
    if (made) {
      hooks_.mark("made " + id + " for the late story");
      return true;
    }
  }
  makeDay_ = gm.day;  // nothing the table can make now: again tomorrow
  return false;
}

bool LateStory::PressEntry(const std::string& questId) {
  UIPlace& place = UIPlace::Instance();
  if (!place.IsShow()) place.Show();
  for (UIPlaceItem* item : place.ShownItems()) {
    if (item->kind() != UIPlaceItem::Kind::Event || item->curId() != questId) continue;
    item->ActBtnPress();
    hooks_.settle(0.5);
    return true;
  }
  return false;
}

void LateStory::Pack(const std::string& questId) {
  GameManager& gm = Gm();
  auto fetch = [&](const std::string& id, int count) {
    const int missing = count - gm.GetItemCount(id, true);
    const int boxed = gm.GetItemCount(id, false) - gm.GetItemCount(id, true);
    const int n = std::min(missing, boxed);
    if (n <= 0) return;
    if (gm.AddItem(id, n, true)) {
      gm.UseItem(id, n, ItemUseSource::Box);
      return;
    }
    // A full bag: the box's stack changes places with a bag stack the trip can do without, as
    // a player drags one onto the other.
    if (gm.GetItemCount(id, true) > 0) return;
    // Anything the trip does not use first; else the dish stack that feeds least, while
    // another dish stays in the bag. Tools, weapons, ammunition and water stay.
    std::string swap;
    int swapScore = 1 << 30;
    int dishes = 0;
    for (const auto& e : gm.playerData.bagItemCountList) {
      const ItemData* row = DBManager::Instance().GetItemData(e.bKey);
      if (row && (row->type == UConst::ItemType_Cooked || row->type == UConst::ItemType_Food))
        ++dishes;
    }
    for (const auto& e : gm.playerData.bagItemCountList) {
      const ItemData* row = DBManager::Instance().GetItemData(e.bKey);
      if (!row || row->id == "water" || row->id == id || Keep(e.bKey) > 0) continue;
      int score = 0;
      if (row->type == UConst::ItemType_Cooked || row->type == UConst::ItemType_Food) {
        if (dishes < 2) continue;
        score = 1000 + Satiety(*row) * e.bValue;
      } else if (row->type == UConst::ItemType_Tool) {
        score = 500;  // the gathering tools wait at home for the walk's length
      } else if (Carried(*row)) {
        continue;
      }
      if (score < swapScore) {
        swapScore = score;
        swap = e.bKey;
      }
    }
    if (swap.empty()) return;
    // The box must take the bag's stack once the wanted one has left it.
    const bool leaves = n == boxed;
    const bool joins = gm.GetItemCount(swap, false) == gm.GetItemCount(swap, true);
    if (gm.GetBigBoxEmptyCount() + (leaves ? 1 : 0) - (joins ? 1 : 0) < 0) return;
    const int bagged = gm.GetItemCount(swap, true);
    const BagMoves::Swapped moved = BagMoves::Swap(id, n, swap, bagged);
    if (moved.toBag && moved.toBox) boxedForTrip_.push_back(swap);
  };
  auto box = [&](const std::string& id, int keepInBag) {
    const int extra = gm.GetItemCount(id, true) - keepInBag;
    if (extra <= 0 || !gm.HasBuilding("bigBox")) return;
    if (gm.AddItem(id, extra, false)) gm.UseItem(id, extra, ItemUseSource::Bag);
  };
  if (questId == StoneRules::kAltarQuest) {
    for (const char* stone : StoneRules::kStones) fetch(stone, 1);
  } else if (questId == StoneRules::kSealQuest) {
    // The seal takes the whole stack laid in it: one heart goes, the rest wait in the box for
    // the generation altar.
    fetch(StoneRules::kHeart, 1);
    box(StoneRules::kHeart, 1);
  } else if (questId == "reincarnation") {
    fetch(StoneRules::kHeart, Hearts(false));
    PackInheritance();
  } else if (const MissionData* quest = QuestRules::Find(questId)) {
    if (QuestRules::IsHandOver(QuestRules::TypeOf(*quest)))
      for (const auto& [want, count] : QuestRules::Want(*quest, 1)) fetch(want, count);
  }
  hooks_.settle(0.5);
}

void LateStory::PackInheritance() {
  GameManager& gm = Gm();
  if (!gm.HasBuilding("bigBox")) return;
  auto& db = DBManager::Instance();
  // The next life inherits a tenth of every bag stack of eleven or more (the first twelve): the
  // box's big stacks go along to the altar, food and water first, then the building goods.
  auto worth = [&](const std::string& id) {
    const ItemData* row = db.GetItemData(id);
    if (!row) return 0;
    if (id == "water" || Satiety(*row) > 0) return 3;
    if (id == "wood" || id == "stone" || id == "grass" || id == "rope") return 2;
    return 1;
  };
  std::vector<std::pair<int, std::string>> boxed;
  for (const auto& e : gm.playerData.bigBoxItemCountList)
    if (e.bValue >= 11 && gm.GetItemCount(e.bKey, true) == 0)
      boxed.push_back({-(worth(e.bKey) * 100000 + e.bValue), e.bKey});
  std::sort(boxed.begin(), boxed.end());
  for (const auto& [score, id] : boxed) {
    const int n = gm.GetItemCount(id, false);
    if (gm.GetBagEmptyCount() <= 0) {
      // A bag stack that passes nothing (under eleven, not a heart) makes room.
      std::string out;
      for (const auto& e : gm.playerData.bagItemCountList)
        if (e.bValue < 11 && e.bKey != StoneRules::kHeart) out = e.bKey;
      if (out.empty()) break;
      const int m = gm.GetItemCount(out, true);
      const BagMoves::Swapped moved = BagMoves::Swap(id, n, out, m);
      if (moved.toBag && moved.toBox) boxedForTrip_.push_back(out);
      continue;
    }
    if (gm.AddItem(id, n, true)) gm.UseItem(id, n, ItemUseSource::Box);
  }
}

bool LateStory::ReadScroll() {
  GameManager& gm = Gm();
  if (!PressEntry(StoneRules::kScrollQuest)) return false;
  UIStoneScroll& scroll = UIStoneScroll::Instance();
  if (!scroll.IsShow()) return false;
  // The scroll's points name the stones the altar wants, in point order.
  for (int point = 1; point <= StoneRules::kPoints; ++point) scroll.PointBtnPress(point);
  hooks_.settle(0.5);
  scroll.BackBtnPress();
  hooks_.settle(0.5);
  scrollDay_ = gm.day;
  hooks_.mark("read the stone scroll");
  return true;
}

bool LateStory::LayStones() {
  GameManager& gm = Gm();
  if (altarDay_ == gm.day || !HoldsStones(true)) return false;
  altarDay_ = gm.day;
  if (!PressEntry(StoneRules::kAltarQuest)) return false;
  UIStone& altar = UIStone::Instance();
  if (!altar.IsShow()) return false;
  // Touch each stone in the bag, then the point the scroll names for it.
  for (int point = 1; point <= StoneRules::kPoints; ++point) {
    const std::string stone = StoneRules::kStones[static_cast<size_t>(point - 1)];
    altar.PutIn(stone, gm.GetItemCount(stone, true));
    altar.DoPutIn(point);
  }
  altar.ActBtnPress();
  hooks_.settle(1.5);
  // On success the stones are spent and the way to the seal opens; else back they go.
  altar.BackBtnPress();
  hooks_.settle(0.5);
  return true;
}

bool LateStory::SealHeart() {
  GameManager& gm = Gm();
  if (sealDay_ == gm.day || StoneRules::IsSealed() || Hearts(true) < 1) return false;
  sealDay_ = gm.day;
  if (!PressEntry(StoneRules::kSealQuest)) return false;
  UISealHeart& seal = UISealHeart::Instance();
  if (!seal.IsShow()) return false;
  seal.PutIn(StoneRules::kHeart, Hearts(true));
  seal.ActBtnPress();
  hooks_.settle(0.5);
  if (seal.IsShow()) seal.Hide();
  hooks_.settle(0.5);
  return true;
}

bool LateStory::UseAltar() {
  GameManager& gm = Gm();
  if (generationDay_ == gm.day || !StoneRules::IsSealed()) return false;
  if (Hearts(true) < std::max(1, CheapestTalent())) return false;
  generationDay_ = gm.day;
  if (!PressEntry("reincarnation")) return false;
  UIGeneration& screen = UIGeneration::Instance();
  if (!screen.IsShow()) return false;
  std::vector<std::pair<std::string, bool>> offered;
  const std::vector<UIGenerationItem*> items = screen.ShownItems();
  for (const UIGenerationItem* item : items)
    if (item->skillData()) offered.push_back({item->skillData()->id, item->conform()});
  const std::string talent = ChooseTalent(offered);
  if (talent.empty()) {
    screen.Hide();
    return true;
  }
  const int generation = gm.playerData.generation;
  for (UIGenerationItem* item : items) {
    if (!item->skillData() || item->skillData()->id != talent) continue;
    // Noted before the press: the day and the life it ends.
    const int cost = item->cost();
    hooks_.mark("generation altar: " + talent + " raised for " + std::to_string(cost) + " " +
                StoneRules::kHeart);
    item->GenerationBtnPress();
    break;
  }
  hooks_.settle(1.0);
  if (gm.playerData.generation > generation) ++altars_;
  if (screen.IsShow()) screen.Hide();
  return true;
}

bool LateStory::Trip() {
  GameManager& gm = Gm();
  if (gm.curPlaceId != PlaceRules::kHome || gm.hour > kLeaveBy) return false;
  // One long trip every other day at most (a new life starts its days again).
  if (gm.day >= tripDay_ && gm.day - tripDay_ < 2) return false;
  std::string placeId, step;
  for (const char* id : {PlaceRules::kDungeonGate, "temple"}) {
    if (std::find(gm.playerData.placeList.begin(), gm.playerData.placeList.end(), id) ==
        gm.playerData.placeList.end())
      continue;
    step = StepAt(id);
    if (!step.empty()) {
      placeId = id;
      break;
    }
  }
  if (placeId.empty()) return false;
  const PlaceData* place = DBManager::Instance().GetPlaceData(placeId);
  if (!place || (hooks_.calm && !hooks_.calm())) return false;
  // A day's walk there and back: the bot sets out fed and watered.
  if (const Look::WalkFood food = Look::FedForADaysWalk(hooks_.eat); food != Look::WalkFood::kReady)
    return food == Look::WalkFood::kAte;
  tripDay_ = gm.day;
  // Everything the place's steps ask for goes along (the scroll first, then the altar).
  for (const std::string& id : Chain())
    if (PlaceOf(id) == placeId && (id == step || Holds(id))) Pack(id);
  if (!CarriesFor(step)) return false;  // what did not fit in the bag makes the trip pointless
  const float hours = GlobalFunction::Instance().GetTimeNeedOnWay(place->timeneed);
  gm.UseTime(hours, [placeId] { UIPlace::Instance().Show(placeId); });
  hooks_.settle(GameManager::GetShowTime(hours) + 0.5);
  return true;
}

bool LateStory::Unpack() {
  GameManager& gm = Gm();
  if (boxedForTrip_.empty()) return false;
  // Back home: what made room for the trip's goods goes back into the bag, where it fits.
  for (const std::string& id : boxedForTrip_) {
    const int boxed = gm.GetItemCount(id, false) - gm.GetItemCount(id, true);
    if (boxed > 0 && gm.AddItem(id, boxed, true)) gm.UseItem(id, boxed, ItemUseSource::Box);
  }
  boxedForTrip_.clear();
  hooks_.settle(0.5);
  return true;
}

void LateStory::NewLife() {
  tripDay_ = -100;
  makeDay_ = scrollDay_ = altarDay_ = sealDay_ = generationDay_ = -1;
  boxedForTrip_.clear();
  keepStamp_ = -1;
}

bool LateStory::Act() {
  GameManager& gm = Gm();
  if (gm.curPlaceId == PlaceRules::kHome) return Unpack() || Make() || Trip();
  const std::string step = StepAt(gm.curPlaceId);
  if (step.empty()) return false;
  if (step == StoneRules::kScrollQuest) return ReadScroll();
  if (step == StoneRules::kAltarQuest) return LayStones();
  if (step == StoneRules::kSealQuest) return SealHeart();
  if (step == "reincarnation") return UseAltar();
  // A talk or a hand-over of the chain: taken before anything calls the bot home.
  return hooks_.quests && hooks_.quests();
}
