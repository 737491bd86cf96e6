/*
 * Runs a dungeon crawl as a state machine: a choice leads to a battle or a new room, and the
 * room's event decides the state the screen draws. The current state, the items of the room and
 * the floor and room counters are shared by nearly all methods. A battle interrupts the step, and
 * ResumeAfterBattle later supplies the room that was held back. The same item list holds loot, a
 * found key or the player's offer to a seller, so an offer has to be withdrawn before a move
 * clears it.
 */
#include "combat/dungeon_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/localization.h"
#include "combat/battle_manager.h"
#include "combat/combat_hooks.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "platform/app_context.h"
#include "platform/log.h"

namespace {

constexpr const char* kSearch = "search";
constexpr const char* kSneak = "sneak";
constexpr const char* kDownStair = "downStair";
constexpr const char* kRope = "dungeonRope";
// Not a choice of the player but GetNewRoom's own marker for a reward room, compared alongside the
// events of the table.
constexpr const char* kReward = "reward";
// A guard for the redraw of a key event that does not fit the bag; the event list always holds
// other events, so this is never reached with the shipped constants.
constexpr int kMaxRedraws = 100;

platform::IRandom& Rng() {
  return platform::AppContext::Current().random();
}
float Draw() {
  return Rng().Value();
}
// A draw that happens with probability p (p of 1 or more always happens).
bool Happens(double p) {
  // The draw is taken even when p already settles the outcome, so a seeded source advances by one
  // in both cases.
  const float r = Draw();
  return p >= 1.0 || r < p;
}

const BrelkWeightList& RoomEvents() {
  // Parsed once, on the first call, and kept for the rest of the run.
  static const BrelkWeightList list =
      GlobalFunction::Instance().SplitStringBrelkValueFloat(UConst::DungeonRandomThing);
  return list;
}

const BrelkWeightList& TrapThings() {
  static const BrelkWeightList list =
      GlobalFunction::Instance().SplitStringBrelkValueFloat(UConst::DungeonTrapRandomThing);
  return list;
}

std::string ItemName(const std::string& id) {
  const ItemData* item = DBManager::Instance().GetItemData(id);
  return item ? item->name.str() : id;
}

// Falls in a straight line as rooms are entered and reaches 0 at kRoomScale, so both battles and
// rewards get rarer the longer a floor is walked.
double RoomFactor(int roomCount) {
  return 1.0 - static_cast<double>(roomCount) / DungeonManager::kRoomScale;
}

// 1 - (1 - base) x M, M the product of an equipment field over the items where it is not 0.
template <class Field>
double EquipChance(double base, Field field) {
  double m = 1;
  for (const ItemData* e : GameManager::Instance().playerData.GetEquipList()) {
    const float v = field(*e);
    // A field of 0 means the item has no say; multiplied in, it would push the chance to 1. Values
    // below 1 raise the chance: base 0.6 with one item of 0.5 gives 1 - 0.4 x 0.5 = 0.8. Values
    // above 1 lower it.
    if (v != 0) m *= v;
  }
  return 1.0 - (1.0 - base) * m;
}

}  // namespace

// --- entering and leaving ----------------------------------------------------------------------

void DungeonManager::ComeDungeon(int type) {
  dungeonType = type;
  inDungeon = true;
  stairCount = 1;
  roomCount = 1;
  itemDic.clear();
  seller = nullptr;
  // The state and counters are reset before the screen is shown, so its first drawing does not
  // pick up the previous run.
  state = DungeonUIState::DungeonCome;
  if (auto& show = CombatHooks::Instance().showDungeon) show();
  Refresh();
  GameManager::Instance().PlaceChange(UConst::PlaceId_Dungeon);
}

// Items still in the room are dropped, not moved to the bag. The character's place is left alone;
// a caller that leads somewhere, as ActBtn does for home, changes it afterwards.
void DungeonManager::ExitDungeon() {
  inDungeon = false;
  if (!itemDic.empty()) platform::log::Info("还有物品没有拾起来呢");
  itemDic.clear();
  seller = nullptr;
  state = DungeonUIState::DungeonCome;
  if (auto& hide = CombatHooks::Instance().hideDungeon) hide();
}

void DungeonManager::ReleaseDungeon() {
  ExitDungeon();
}

void DungeonManager::ResumeAfterBattle() {
  // Battles also start outside dungeons, and then there is no room to go on to.
  if (!inDungeon) return;
  if (auto& show = CombatHooks::Instance().showDungeon) show();
  // The room is drawn as for sneaking even if the step was a search, so the reward base is 0.3
  // here. The time of the step was already spent in HandleChoice.
  GetNewRoom(kSneak);
}

// --- moving ---------------------------------------------------------------------------------

std::string DungeonManager::HandleChoice(const std::string& choice) {
  // An empty result does not prove that the choice was carried out: an unusable rope or an unknown
  // choice also returns one. Only the two stair refusals return text for the player.
  if (!inDungeon) return {};
  auto& gm = GameManager::Instance();
  auto& loc = Localization::Instance();
  if (choice == kSearch || choice == kSneak) {
    // The player's own offer goes back to the bag rather than being left with the seller.
    if (state == DungeonUIState::DungeonSeller) Withdraw();
    const float chance = GetBattleChance(choice);
    bool battle = false;
    if (chance > Draw()) {
      if (std::optional<MonsterData> monster = GetDungeonBattle()) {
        battle = true;
        Refresh();
        if (auto& hide = CombatHooks::Instance().hideDungeon) hide();
        BattleManager::Instance().StartBattle(std::move(*monster));
      } else {
        platform::log::Error("dungeon {} floor {}: no monster row to draw from", dungeonType,
                             stairCount);
      }
    }
    // Reached when no battle was drawn and also when no monster could be found, so the step still
    // leads to a room.
    if (!battle) GetNewRoom(choice);
    gm.UseTime(static_cast<float>(UConst::Dungeon_Step_Time));
    return {};
  }
  if (choice == kDownStair) {
    // Both refusals come before the offer is withdrawn and the key is spent, so a refused descent
    // changes nothing.
    if (stairCount >= GetDungeonLayer()) return loc.GetString("dungeon_maxstair_tip");
    if (!HasKey()) return loc.GetFormatString("tip_not_conform_2", {ItemName(UConst::ItemId_Key)});
    if (state == DungeonUIState::DungeonSeller) Withdraw();
    gm.UseItem(UConst::ItemId_Key, 1, ItemUseSource::Bag);
    GetNewStair(-1);
    gm.UseTime(static_cast<float>(UConst::Dungeon_Step_Time));
    return {};
  }
  if (choice == kRope) {
    if (!CanUseRope()) return {};
    // Has to come before the clear on the next line, which would otherwise delete the player's
    // offer.
    if (state == DungeonUIState::DungeonSeller) Withdraw();
    itemDic.clear();
    // The picker opens on the deepest floor the rope can reach. The rope itself is spent only in
    // RopeGo.
    ropeFloor = RopeMaxFloor();
    Enter(DungeonUIState::DungeonRope);
    return {};
  }
  platform::log::Warn("unknown dungeon choice: {}", choice);
  return {};
}

int DungeonManager::RopeMaxFloor() const {
  // The rope leads no deeper than the character has already been in this dungeon type, nor past
  // its last floor.
  return std::min(Deepest(), GetDungeonLayer());
}

void DungeonManager::SetRopeFloor(float value) {
  // Rounds a fractional value up, so 3.2 selects floor 4.
  int floor = static_cast<int>(std::ceil(value));
  // The inner max keeps the upper bound from falling below the lower one, for which std::clamp has
  // no defined result.
  ropeFloor = std::clamp(floor, RopeMinFloor(), std::max(RopeMinFloor(), RopeMaxFloor()));
  Refresh();
}

std::string DungeonManager::RopeGo() {
  if (state != DungeonUIState::DungeonRope) return {};
  if (!CanUseRope())
    return Localization::Instance().GetFormatString("tip_not_conform_2",
                                                    {ItemName(UConst::ItemId_DungeonRope)});
  const int chosen = std::clamp(ropeFloor, RopeMinFloor(), RopeMaxFloor());
  auto& gm = GameManager::Instance();
  gm.UseItem(UConst::ItemId_DungeonRope, 1, ItemUseSource::Bag);
  ropeFloor = chosen;
  // Has to be worked out before GetNewStair, which sets stairCount to the chosen floor and would
  // make the distance 0. It reads ropeFloor, hence the assignment just above.
  const int hours = RopeHours();
  GetNewStair(chosen);
  if (hours > 0) gm.UseTime(static_cast<float>(hours));
  return {};
}

int DungeonManager::RopeHours() const {
  const int chosen =
      std::clamp(ropeFloor, RopeMinFloor(), std::max(RopeMinFloor(), RopeMaxFloor()));
  // Half an hour per floor, rounded down and capped: from floor 3 to floor 8 is 5 / 2 = 2 hours,
  // if the cap allows it. A single floor takes 0, and RopeGo then spends no time.
  return std::min(kMaxRopeHours, std::abs(stairCount - chosen) / 2);
}

void DungeonManager::GetNewStair(int floor) {
  // A positive floor is the target; anything else, such as the -1 HandleChoice passes, means the
  // next floor down.
  stairCount = floor > 0 ? floor : stairCount + 1;
  if (stairCount > Deepest()) GameManager::Instance().SetDungeonDeepset(dungeonType, stairCount);
  // GetNewRoom counts up before it draws, so the first room of the floor becomes room 1.
  roomCount = 0;
  GetNewRoom(kSneak);
}

void DungeonManager::GetNewRoom(const std::string& choice) {
  ++roomCount;
  itemDic.clear();
  seller = nullptr;
  std::string event;
  // The reward is decided first; if it comes up, neither the event table nor the key rule below is
  // consulted.
  if (GetRewardChance(choice) > Draw()) {
    event = kReward;
  } else {
    auto& gf = GlobalFunction::Instance();
    const bool key = HasKey();
    event = gf.GetRandomThing(RoomEvents());
    // Redraws the two events that contradict the bag: a use for a key without having one, and
    // finding a key while already holding one.
    for (int i = 0; i < kMaxRedraws && ((event == UConst::DungeonAct_UseKey && !key) ||
                                        (event == UConst::DungeonAct_GetKey && key));
         ++i) {
      event = gf.GetRandomThing(RoomEvents());
    }
    // The longer a floor is searched, the surer the key to the next one turns up.
    if (Happens(static_cast<double>(roomCount) / kRoomScale)) {
      // Replaces whatever was drawn. With a key in the bag the room turns out empty instead, so
      // lingering on a floor brings more and more empty rooms. From kRoomScale rooms on, this
      // applies to each room without a reward.
      event = key ? UConst::DungeonAct_Empty : UConst::DungeonAct_GetKey;
    }
  }

  if (event == kReward) {
    itemDic = GetReward(stairCount);
    Enter(DungeonUIState::DungeonReward);
  } else if (event == UConst::DungeonAct_Home) {
    Enter(DungeonUIState::DungeonHome);
  } else if (event == UConst::DungeonAct_Seller) {
    GetRandomSeller();
  } else if (event == UConst::DungeonAct_GetKey) {
    itemDic[UConst::ItemId_Key] = 1;
    Enter(DungeonUIState::DungeonGetKey);
  } else if (event == UConst::DungeonAct_UseKey) {
    Enter(DungeonUIState::DungeonUseKey);
  } else if (event == UConst::DungeonAct_Trap) {
    ActTrap();
  } else {
    // Also takes an event id that matches none of the branches above.
    Enter(DungeonUIState::DungeonEmpty);
  }
}

// --- room actions ----------------------------------------------------------------------------

void DungeonManager::ActBtn() {
  auto& gm = GameManager::Instance();
  switch (state) {
    case DungeonUIState::DungeonHome:
      // Leaves the dungeon first, so inDungeon is already false while the place changes.
      ExitDungeon();
      gm.PlaceChange(UConst::Place_Home);
      break;
    case DungeonUIState::DungeonUseKey:
      itemDic = GetReward(stairCount);
      Enter(DungeonUIState::DungeonUseKeyAfter);
      break;
    case DungeonUIState::DungeonTrap:
      itemDic.clear();
      // What ActTrap rolled takes effect only here; a character who walks on from the trap room
      // gets neither the items nor the damage.
      if (trapAmount > 0 && !trapItem.empty()) itemDic[trapItem] = trapAmount;
      Enter(DungeonUIState::DungeonTrapAfter);
      if (trapDamage > 0) gm.PlayerStateChange("hp", static_cast<float>(trapDamage), true);
      break;
    default:
      break;
  }
}

void DungeonManager::ActTrap() {
  itemDic.clear();
  trapItem = GlobalFunction::Instance().GetRandomThing(TrapThings());
  trapDamage = 0;
  // Half of the traps do no damage; trapDamage then stays 0 and ActBtn leaves hp alone.
  if (Draw() < 0.5f) {
    // The ceiling rises with depth but never passes 100: at most 10 on floor 1, 19 on floor 2 and
    // 66 on floor 10.
    const double r = Draw();
    // 1 - 0.9^floor is a hair above 0.1 on floor 1; trimmed so the worst trap there does 10.
    trapDamage = static_cast<int>(std::ceil(r * (1.0 - std::pow(0.9, stairCount)) * 100.0 - 1e-6));
  }
  // Grows very slowly: 2 items on floor 1, 3 on floors 2 to 32, 4 from floor 33. The small
  // subtraction keeps a rounding error at an exact power, such as 32 to the 0.2 = 2, from adding
  // an item.
  trapAmount =
      static_cast<int>(std::ceil(std::pow(static_cast<double>(stairCount), 0.2) + 1.0 - 1e-9));
  Enter(DungeonUIState::DungeonTrap);
}

void DungeonManager::AddItem(const std::string& id, int amount) {
  if (id.empty() || amount <= 0) return;
  itemDic[id] += amount;
  // With a seller, itemDic is the player's offer, so the quote has to follow each change or Deal
  // would settle on an outdated one.
  if (IsSeller()) quote = TradeRules::Quote(itemDic, sellerGive, sellerMax);
  Refresh();
}

void DungeonManager::RemoveItem(const std::string& id, int amount) {
  auto it = itemDic.find(id);
  if (it != itemDic.end()) {
    it->second -= amount;
    // Entries at or below 0 are erased, so an empty itemDic really means that nothing is left.
    if (it->second <= 0) itemDic.erase(it);
  }
  if (IsSeller()) quote = TradeRules::Quote(itemDic, sellerGive, sellerMax);
  Refresh();
}

void DungeonManager::TakeAll() {
  auto& gm = GameManager::Instance();
  // Works on a copy and erases afterwards, because erasing from itemDic inside the loop would
  // disturb the iteration. Items for which AddItem returns false stay in the room.
  auto pending = itemDic;
  std::vector<std::string> taken;
  for (const auto& [id, count] : pending) {
    if (gm.AddItem(id, count, true)) taken.push_back(id);
  }
  for (const auto& id : taken) itemDic.erase(id);
  Refresh();
}

void DungeonManager::Withdraw() {
  if (!IsSeller()) return;
  TakeAll();
  // TakeAll changes the offer without touching the quote, so it is worked out again here.
  quote = TradeRules::Quote(itemDic, sellerGive, sellerMax);
  Refresh();
}

void DungeonManager::Deal() {
  if (!IsSeller() || !quote.CanDeal()) return;
  // The offer is overwritten by the outcome of the deal, so the journal line below lists that
  // outcome and TakeAll can then collect it.
  itemDic = TradeRules::Deal(quote, sellerGive);
  GameManager::Instance().Note(Localization::Instance().Format(
      "journal_trade", seller ? seller->name.str() : std::string(), Journal::ItemsText(itemDic)));
  Enter(DungeonUIState::DungeonSellerDeal);
}

std::string DungeonManager::SellerReply() const {
  if (!seller) return {};
  return seller->name + "\n" + TradeRules::Reply(quote, sellerGive);
}

bool DungeonManager::GridIsShow() const {
  // Lists the states whose items are on view. An untouched trap or key room is absent, since its
  // items are put in itemDic only by ActBtn.
  switch (state) {
    case DungeonUIState::DungeonReward:
    case DungeonUIState::DungeonSeller:
    case DungeonUIState::DungeonSellerDeal:
    case DungeonUIState::DungeonUseKeyAfter:
    case DungeonUIState::DungeonGetKey:
    case DungeonUIState::DungeonTrapAfter:
      return true;
    default:
      return false;
  }
}

void DungeonManager::GetRandomSeller() {
  std::vector<const TradeData*> rows;
  for (const TradeData& t : DBManager::Instance().GetTradeDataArray()) {
    if (t.type == UConst::Dungeon_TradeType) rows.push_back(&t);
  }
  itemDic.clear();
  if (rows.empty()) {
    platform::log::Warn("no dungeon seller rows in the trade table");
    // Without seller rows the event becomes an ordinary empty room, and seller stays null as
    // GetNewRoom left it.
    Enter(DungeonUIState::DungeonEmpty);
    return;
  }
  // The bound passed is the row count, so the index relies on Range excluding it. Only a pointer
  // is kept, so the table row has to outlive the visit.
  seller = rows[static_cast<size_t>(Rng().Range(0, static_cast<int>(rows.size())))];
  sellerGive = seller->give;
  sellerMax = TradeRules::Cap(*seller);
  // Quotes the empty offer, so that the reply and CanDeal do not see figures from an earlier
  // seller.
  quote = TradeRules::Quote(itemDic, sellerGive, sellerMax);
  Enter(DungeonUIState::DungeonSeller);
}

// --- the rules ---------------------------------------------------------------------------------

float DungeonManager::GetBattleChance(const std::string& choice) const {
  // Any choice other than searching gets the sneaking base.
  const double base = choice == kSearch ? 0.6 : 0.1;
  const double c = EquipChance(base, [](const ItemData& e) { return e.battlechancemul; });
  return static_cast<float>(c * RoomFactor(roomCount));
}

float DungeonManager::GetRewardChance(const std::string& choice) const {
  const double base = choice == kSearch ? 0.4 : 0.3;
  const double c = EquipChance(base, [](const ItemData& e) { return e.rewardchancemul; });
  return static_cast<float>(c * RoomFactor(roomCount));
}

int DungeonManager::Band(int floor) {
  // Ten floors to a band: 1 to 10 give 1, 11 to 20 give 2. Band 0 is left for the last floor, see
  // GetDungeonBattle.
  return floor <= 0 ? 0 : (floor + 9) / 10;
}

std::vector<std::string> DungeonManager::DrawPrefixes(int floor, bool strong) {
  std::vector<std::string> prefixes;
  // The count depends on the last digit of the floor: on floor 7 a draw of 0.8 gives 0.8 x 0.7 x 5
  // = 2.8, so 2 prefixes. Floors divisible by 10 give 0.
  const int k = static_cast<int>(std::floor(Draw() * ((floor % 10) / 10.0) * 5.0));
  int further = k;
  if (strong) {
    prefixes.push_back(UConst::PrefixId_Upper);
    // The fixed prefix uses up one of the k. With k = 0 this is -1, the loop does not run and the
    // fixed prefix stands alone.
    further = k - 1;
  }
  const auto& rows = DBManager::Instance().GetPrefixDataArray();
  for (int i = 0; i < further && !rows.empty(); ++i) {
    const std::string& id =
        rows[static_cast<size_t>(Rng().Range(0, static_cast<int>(rows.size())))].id;
    // A repeat is dropped, and still counts as one of the draws.
    if (std::find(prefixes.begin(), prefixes.end(), id) == prefixes.end()) prefixes.push_back(id);
  }
  return prefixes;
}

std::optional<MonsterData> DungeonManager::GetDungeonBattle() const {
  auto& db = DBManager::Instance();
  int band = 0;
  bool strong = false;
  // The last floor keeps band 0 and never makes the strong draw. Above it, one battle in ten takes
  // its monster from the next band.
  if (stairCount < GetDungeonLayer()) {
    band = Band(stairCount);
    if (Draw() < 0.1f) {
      ++band;
      strong = true;
    }
  }
  const ParseDungeonData* row = nullptr;
  // A band without a row falls back to the nearest lower one, down to 0. The strong flag stays set
  // even then, so the monster keeps its fixed prefix.
  for (int b = band; b >= 0 && !row; --b) row = db.GetDungeonData(b, dungeonType);
  if (!row) return std::nullopt;
  const std::string id = GlobalFunction::Instance().GetRandomThing(row->mstList);
  const MstData* mst = db.GetMstData(id);
  if (!mst) {
    platform::log::Error("dungeon row {} names a monster without a record: {}", row->id, id);
    return std::nullopt;
  }
  MonsterData monster(*mst);
  monster.prefixList = DrawPrefixes(stairCount, strong);
  return monster;
}

OrderedDic<std::string, int> DungeonManager::GetReward(int floor) const {
  OrderedDic<std::string, int> take;
  auto& db = DBManager::Instance();
  // Adds up the floor's own band and all those above it, so floor 15 rolls the things of bands 2
  // and 1. Band 0 gives nothing.
  for (int b = Band(floor); b >= 1; --b) {
    const ParseDungeonData* row = db.GetDungeonData(b, dungeonType);
    if (!row) continue;
    for (const auto& thing : row->thingsList) {
      for (int i = 0; i < thing.amount; ++i) {
        // Each unit is rolled by itself: an amount of 3 at chance 0.5 gives 0 to 3 pieces. The
        // whole reward can come out empty.
        if (Draw() < thing.chance) take[thing.itemId] += 1;
      }
    }
  }
  return take;
}

bool DungeonManager::CanUseRope() const {
  return GameManager::Instance().CheckItem(UConst::ItemId_DungeonRope, 1, true) &&
         stairCount < RopeMaxFloor();
}

bool DungeonManager::CanGoDown() const {
  return HasKey() && stairCount < GetDungeonLayer();
}

int DungeonManager::GetDungeonLayer() const {
  return GlobalFunction::Instance().GetDungeonLayer(dungeonType);
}

int DungeonManager::Deepest() const {
  return GameManager::Instance().GetDungeonDeepset(dungeonType);
}

bool DungeonManager::HasKey() const {
  return GameManager::Instance().CheckItem(UConst::ItemId_Key, 1, true);
}

void DungeonManager::Enter(DungeonUIState next) {
  // The redraw follows at once, so callers fill itemDic, the quote or the trap fields before they
  // enter a state.
  state = next;
  Refresh();
}

void DungeonManager::Refresh() const {
  if (auto& refresh = CombatHooks::Instance().refreshDungeon) refresh();
}
