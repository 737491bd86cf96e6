/*
 * Carries the bot through the quests offered at the places it knows: it works a quest's screen,
 * feeds the tramp, and walks from home to a place where a hand-over can be paid. OpenQuests is the
 * common source of offers; the need counts, PayableQuests and Errand build on it. Goods are given
 * up only after the winter stock and the late story have been asked, or, for the tramp, beyond
 * what StoryWant keeps. Day stamps hold back repeated tries, and the story wants are cached under
 * a time stamp; NewLife resets both.
 */
#include "town_story.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bag_keeper.h"
#include "body_care.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "data/value_text.h"
#include "facilities/cooker_rules.h"
#include "late_story.h"
#include "outfitter.h"
#include "platform/app_context.h"
#include "platform/clock.h"
#include "stock.h"
#include "story/quest_rules.h"
#include "story/tramp_rules.h"
#include "story/ui_quest.h"
#include "story/ui_tramp.h"
#include "world/place_rules.h"
#include "world/ui_place.h"

using namespace Look;

// OpenQuests drops the types not named here, so a type added here also needs a way through the
// screen presses in Quests.
bool TownStory::Takes(QuestType type) {
  return QuestRules::IsHandOver(type) || type == QuestType::Get || type == QuestType::GetAndPlace ||
         type == QuestType::Place || type == QuestType::Guide || type == QuestType::Dialog;
}

std::vector<const MissionData*> TownStory::OpenQuests() {
  return OpenQuests(Gm().curPlaceId);
}

std::vector<const MissionData*> TownStory::OpenQuests(const std::string& placeId) {
  GameManager& gm = Gm();
  std::vector<const MissionData*> out;
  const PlaceData* place = DBManager::Instance().GetPlaceData(placeId);
  // An unknown place or the entry "0" gives an empty list, which callers read as nothing on offer.
  if (!place || place->haveevent == "0") return out;
  const platform::LocalDateTime today = platform::AppContext::Current().clock().Local();
  std::stringstream in(place->haveevent);
  for (std::string id; std::getline(in, id, ',');) {
    const MissionData* quest = QuestRules::Find(id);
    if (!quest || !PlaceRules::OfferEventEntry(id, today)) continue;
    // A done quest stays on the list only while repeating it pays, so callers may meet quests that
    // are already done.
    if (QuestRules::IsDone(id) && !Stock::RepeatPays(*quest)) continue;
    if (!Takes(QuestRules::TypeOf(*quest))) continue;
    if (quest->requireevent != "0" && !quest->requireevent.empty() &&
        !gm.HasEvent(quest->requireevent))
      continue;
    out.push_back(quest);
  }
  return out;
}

bool TownStory::LateSpares(const MissionData& quest) const {
  const auto& chain = LateStory::Chain();
  // Quests of the chain itself pass without asking p_.late, so goods it holds back cannot stand in
  // the way of the chain's own hand-overs.
  if (std::find(chain.begin(), chain.end(), quest.id) != chain.end()) return true;
  return p_.late->Spares(WantText(quest));
}

bool TownStory::Quests() {
  GameManager& gm = Gm();
  std::vector<std::string> todo;
  if (!QuestRules::IsDone(QuestRules::kGuide)) todo.push_back(QuestRules::kGuide);
  if (gm.curPlaceId != PlaceRules::kHome) {
    for (const MissionData* quest : OpenQuests()) {
      // Only hand-overs are tested for goods and reserves; the other types go on the list as they
      // are.
      if (QuestRules::IsHandOver(QuestRules::TypeOf(*quest)) &&
          (!QuestRules::CheckWant(*quest, 1).conform || !Stock::SparesStock(WantText(*quest)) ||
           !LateSpares(*quest)))
        continue;
      todo.push_back(quest->id);
    }
  }
  for (const std::string& id : todo) {
    if (triedQuest_[id] == gm.day) continue;  // one try a day: a refusal will not change
    // Tested before the day is noted, so a quest put off for want of bag room can be tried again
    // the same day once there is some.
    if (!BookFits(id)) continue;
    // Noted before the screen opens, so a try that comes to nothing also counts. At most one quest
    // is worked in a call; the rest wait for the next.
    triedQuest_[id] = gm.day;
    UIQuest& screen = UIQuest::Instance();
    screen.Show(id);
    screen.UpdateUI();
    screen.ActBtnPress();
    p_.frames.Settle(2.0);
    if (screen.IsShow()) {
      screen.GetAll();
      screen.Hide();
    }
    p_.frames.Settle(0.5);
    return true;
  }
  return false;
}

// Bag room matters only when a reward is a special item with an upgrade; other quests pass however
// full the bag is. A book and two other rewards, one of them already in the bag, need two empty
// cells.
bool TownStory::BookFits(const std::string& questId) {
  const MissionData* quest = QuestRules::Find(questId);
  if (!quest || valuetext::IsNone(quest->get)) return true;
  GameManager& gm = Gm();
  bool book = false;
  int cells = 0;
  for (const auto& [id, n] : GlobalFunction::Instance().SplitStringBrelkValue(quest->get)) {
    const ItemData* row = DBManager::Instance().GetItemData(id);
    if (!row) continue;
    book = book || (row->type == UConst::ItemType_Special && !valuetext::IsNone(row->upgrade));
    if (gm.GetItemCount(id, true) == 0) ++cells;
  }
  return !book || gm.GetBagEmptyCount() >= cells;
}

bool TownStory::Tramp() {
  GameManager& gm = Gm();
  const char* id = QuestRules::kTramp;
  if (QuestRules::IsDone(id) || gm.curPlaceId != "meadow") return false;
  if (trampDay_ == gm.day || Share("full") < 0.5) return false;
  const platform::LocalDateTime today = platform::AppContext::Current().clock().Local();
  if (!PlaceRules::OfferEventEntry(id, today)) return false;
  auto& gf = GlobalFunction::Instance();
  // The gifts are gathered first and taken out afterwards, so the bag list is not changed while it
  // is being walked.
  std::vector<std::pair<std::string, int>> offer;
  int value = 0;
  for (const auto& e : gm.playerData.bagItemCountList) {
    const ItemData* row = DBManager::Instance().GetItemData(e.bKey);
    if (!row || row->type != UConst::ItemType_Cooked || row->isdrink) continue;
    // At least two of a dish stay, or more if a story quest wants more: of 5 held with a story
    // want of 3, 2 are spare.
    const int spare = e.bValue - std::max(2, StoryWant(row->id));
    if (spare <= 0) continue;
    offer.push_back({row->id, spare});
    value += spare * gf.GetValue(row->id);
  }
  if (value <= 0) return false;
  // A gift that does not reach the way still counts towards it, but only worth the trip
  // when it brings a good share of it.
  if (TrampRules::SavedTotal() + value < TrampRules::kWayValue && value < 15) return false;
  // Set only once the gift goes ahead, so a day on which the offer was too small stays open for a
  // later try.
  trampDay_ = gm.day;
  UITramp& screen = UITramp::Instance();
  screen.Show(id);
  for (const auto& [item, n] : offer) {
    gm.UseItem(item, n, ItemUseSource::Bag);
    screen.AddItem(item, n);
  }
  screen.UpdateUI();
  screen.ActBtnPress();  // give
  p_.frames.Settle(0.5);
  if (screen.IsShow()) screen.ActBtnPress();  // the way, or the thanks
  p_.frames.Settle(0.5);
  if (screen.IsShow()) screen.Hide();
  p_.frames.MarkOnce("fed the tramp");
  return true;
}

// Takes the largest lack of any one quest, not the sum: wants of 5 and 3 with 2 held give 3. Done
// quests up for repeating add nothing, since RepeatPays lists them only with a surplus in hand.
int TownStory::QuestNeeds(const std::string& id) {
  int need = 0;
  for (const std::string& placeId : Gm().playerData.placeList) {
    for (const MissionData* quest : OpenQuests(placeId)) {
      if (!QuestRules::IsHandOver(QuestRules::TypeOf(*quest))) continue;
      for (const auto& [want, count] : QuestRules::Want(*quest, 1)) {
        if (want == id) need = std::max(need, count - Gm().GetItemCount(id, false));
      }
    }
  }
  return need;
}

bool TownStory::StoryQuest(const std::string& id) {
  static const std::set<std::string> story = {"trade", "bakeryOrder", "townRumor", "minerTale"};
  return story.contains(id);
}

int TownStory::StoryWant(const std::string& id) {
  // Asked for every item many times an action: worked out for all items once an hour (and
  // again when a quest is done).
  const long stamp = static_cast<long>(Gm().day * 100 + Gm().hour * 2) * 1000 +
                     static_cast<long>(Gm().playerData.eventList.size());
  if (stamp != storyStamp_) {
    storyStamp_ = stamp;
    storyWants_ = WorkOutStoryWants();
  }
  auto it = storyWants_.find(id);
  // The late story and the outfitter are asked afresh on each call; only the table of wants is
  // cached. The largest claim wins, as the same items can serve them all in turn.
  return std::max(
      {it == storyWants_.end() ? 0 : it->second, p_.late->Keep(id), p_.outfitter->QuestKeep(id)});
}

std::map<std::string, int> TownStory::WorkOutStoryWants() {
  GameManager& gm = Gm();
  std::vector<const MissionData*> open;
  for (const std::string& placeId : gm.playerData.placeList)
    for (const MissionData* quest : OpenQuests(placeId))
      if (StoryQuest(quest->id) && QuestRules::IsHandOver(QuestRules::TypeOf(*quest)))
        open.push_back(quest);
  auto& gf = GlobalFunction::Instance();
  auto lacks = [&](const std::string& item, const MissionData* other) {
    for (const MissionData* quest : open) {
      // A quest's own wants must not count here, or a repeatable one could justify itself by its
      // own reward.
      if (quest == other) continue;
      for (const auto& [want, count] : QuestRules::Want(*quest, 1))
        if (want == item && gm.GetItemCount(item, false) < count) return true;
    }
    return false;
  };
  std::map<std::string, int> most;
  for (const MissionData* quest : open) {
    // A repeatable quest counts only while its reward fills another open quest's lack: one that
    // gives gold counts while 5 gold are wanted and 3 held, and drops out at 5.
    if (quest->forever) {
      bool pays = false;
      for (const auto& [item, count] : gf.SplitStringBrelkValue(quest->get))
        pays = pays || lacks(item, quest);
      if (!pays) continue;
    }
    // These are full amounts, with holdings not yet taken off; StoryNeeds does that. Wants of 4
    // and 6 for one item keep 6.
    for (const auto& [item, count] : QuestRules::Want(*quest, 1))
      most[item] = std::max(most[item], count);
  }
  return most;
}

int TownStory::StoryNeeds(const std::string& id) {
  GameManager& gm = Gm();
  // Beyond the winter stock: the errand spends only what lies above it.
  const int stock = Stock::StockTarget(id) > 12 ? Stock::StockTarget(id) : 0;
  const int want = StoryWant(id);
  // With a wood stock of 40, a want of 10 and 45 held, 5 are still needed. Without a want the
  // stock alone asks for nothing here.
  int need = want > 0 ? std::max(0, want + stock - gm.GetItemCount(id, false)) : 0;
  for (const CookData* recipe : CookerRules::FormulaBook()) {
    const int lack = StoryWant(recipe->itemid) - gm.GetItemCount(recipe->itemid, false);
    if (lack <= 0) continue;
    std::stringstream in(recipe->require);  // "wheat,water": one of each a dish
    for (std::string part; std::getline(in, part, ',');)
      if (part == id && id != "water" && id != "wood")
        need = std::max(need, lack - std::max(0, gm.GetItemCount(id, false) - Stock::SeedKeep(id)));
  }
  // And the make table's inputs of a lacking tool (the grass and wood of the miners' torches).
  for (const char* made : {"torch"}) {
    const int lack = StoryWant(made) - gm.GetItemCount(made, false);
    const MakeTableData* row = lack > 0 ? DBManager::Instance().GetMakeTableData(made) : nullptr;
    if (!row) continue;
    // At 2 of a part for each torch, 3 torches lacking and 4 parts held, 2 are needed.
    for (const auto& [part, count] : GlobalFunction::Instance().SplitStringBrelkValue(row->require))
      if (part == id) need = std::max(need, count * lack - gm.GetItemCount(id, false));
  }
  return need;
}

// Looks only at whether bag and box cover each want; whether the goods may be spent is for the
// caller to ask, as Errand does.
std::vector<const MissionData*> TownStory::PayableQuests(const std::string& placeId) {
  std::vector<const MissionData*> out;
  for (const MissionData* quest : OpenQuests(placeId)) {
    if (!QuestRules::IsHandOver(QuestRules::TypeOf(*quest))) continue;
    bool pays = true;
    for (const auto& [want, count] : QuestRules::Want(*quest, 1))
      pays = pays && Gm().GetItemCount(want, false) >= count;
    if (pays) out.push_back(quest);
  }
  return out;
}

// Writes the wants as "wood:10,water:2", the form SparesStock splits up again.
std::string TownStory::WantText(const MissionData& quest) {
  std::string out;
  for (const auto& [id, count] : QuestRules::Want(quest, 1))
    out += (out.empty() ? "" : ",") + id + ":" + std::to_string(count);
  return out;
}

bool TownStory::Errand() {
  GameManager& gm = Gm();
  if (gm.curPlaceId != PlaceRules::kHome) return false;
  // Not in the winter, and back well before it: the nearer places (the market town lies four
  // hours out) until a few days before it, the far towns until a week and more before it.
  if (Winter() || DaysToWinter() <= 4) return false;
  if (gm.day - errandDay_ < 3 || gm.hour > 10) return false;
  // A long walk starts on a full stomach and with the flasks drunk: the bot eats and drinks
  // up first when it has an errand to run.
  if (Share("full") < 0.7 || Share("moist") < 0.7) {
    bool errand = false;
    // A wider test than the one for the walk, as distance and reserves are not asked yet: it only
    // keeps the bot from eating up with nothing to pay anywhere.
    for (const std::string& placeId : gm.playerData.placeList)
      errand = errand || (placeId != PlaceRules::kHome && !PayableQuests(placeId).empty());
    if (!errand) return false;
    if (Share("full") < 0.7 && p_.body->Eat("full")) return true;
    if (Share("moist") < 0.7 && p_.body->Eat("moist")) return true;
    return false;
  }
  for (const std::string& placeId : gm.playerData.placeList) {
    const PlaceData* place = DBManager::Instance().GetPlaceData(placeId);
    if (!place || placeId == PlaceRules::kHome) continue;
    const float hours = GlobalFunction::Instance().GetTimeNeedOnWay(place->timeneed);
    // Over 8 hours is never walked. A place 6 hours out is passed over from 10 days before the
    // winter, one 4 hours out stays open until the limit above.
    if (hours > 8 || (hours > 4.5f && DaysToWinter() <= 10)) continue;
    for (const MissionData* quest : PayableQuests(placeId)) {
      if (!Stock::SparesStock(WantText(*quest)) || !LateSpares(*quest)) continue;
      // The three days' wait starts with the packing, whether or not a trip follows. Other quests
      // are still tried within this same call.
      errandDay_ = gm.day;
      p_.bag->Pack(placeId, true);
      // What did not fit in the bag makes the trip pointless.
      if (!QuestRules::CheckWant(*quest, 1).conform) continue;
      // The callback takes its own copy of the name, so it stays valid even if the walk ends after
      // this method has returned.
      const std::string id = placeId;
      gm.UseTime(hours, [id] { UIPlace::Instance().Show(id); });
      p_.frames.SettleHours(hours);
      p_.frames.MarkOnce("errand " + quest->id);
      return true;
    }
  }
  return false;
}

// The values must let everything start at once: -100 puts the last errand more than three days
// back even on the first day, and -1 matches no stamp, so the wants are worked out anew and the
// old table needs no clearing.
void TownStory::NewLife() {
  triedQuest_.clear();
  trampDay_ = -1;
  errandDay_ = -100;
  storyStamp_ = -1;
}
