#include "kit_upkeep.h"

#include <algorithm>
#include <map>

#include "app/thanks_ui.h"
#include "app/ui_manager.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "data/value_text.h"
#include "facilities/studio.h"
#include "facilities/studio_handle.h"
#include "facilities/ui_blacksmith.h"
#include "platform/app_context.h"
#include "platform/scene/components.h"
#include "player_kit.h"
#include "story/pastor_rules.h"
#include "story/stone_rules.h"
#include "story/ui_pastor.h"
#include "studio_moves.h"
#include "world/place_rules.h"
#include "world/ui_place.h"
#include "world/ui_place_item.h"

namespace {

GameManager& Gm() {
  return GameManager::Instance();
}

// The menders stand six hours out (Ember and Frost town) or four (the market town): the bot
// sets out by this hour so that it arrives before the night.
constexpr float kLeaveBy = 9.0f;
// A weapon goes to the mender once this share of its uses is spent: a deep run wears a sword
// by some thirty blows.
constexpr double kMendAt = 0.4;
// The supply the late runs start with: a Dark floor's fight or two costs a potion, a shot an
// arrow.
constexpr int kArrows = 120;
constexpr int kPotions = 12;
constexpr const char* kPotion = "healPotion";
const std::string kRope = UConst::ItemId_DungeonRope;
constexpr const char* kRepairKit = "durableBall";
constexpr const char* kEnergyOrb = "energyBall";
constexpr const char* kOil = "oil";
constexpr const char* kMithril = "mithril";
constexpr const char* kDeepOre = "deepOre";
// The Deep, whose floors drop the deep ore and the mithril.
constexpr int kDeepType = 3;
constexpr const char* kResin = "resin";

// The materials of the late pieces, and how many bag and box keep of each: a second mithril
// sword or mail, a second dragon bow, the dark forging's gold and dust.
const std::map<std::string, int>& MaterialTargets() {
  static const std::map<std::string, int> targets = {
      {"mithril", 24},  {"deepOre", 30},  {"dragonBone", 12}, {"dragonScale", 12},
      {"darkGold", 30}, {"darkDust", 30}, {"soulShard", 12},  {"sauronHeart2", 0}};
  return targets;
}

constexpr int kModes[] = {UConst::StudioType_Make, UConst::StudioType_Magic,
                          UConst::StudioType_Alchemy};

// The studio whose table makes `id` (0 for none).
int ModeOf(const std::string& id) {
  StudioRecipe recipe;
  for (int mode : kModes)
    if (StudioRecipe::Find(mode, id, recipe)) return mode;
  return 0;
}

bool IsWeapon(const ItemData& row) {
  return row.type == UConst::ItemType_Weaapon;
}

bool IsMagic(const ItemData& row) {
  return row.weapontype == UConst::WeaponType_Magic;
}

// Whether the place screen shows the entry `id` at this place, pressed when found.
bool PressEntry(const std::string& id) {
  UIPlace& place = UIPlace::Instance();
  if (!place.IsShow()) place.Show();
  for (UIPlaceItem* item : place.ShownItems()) {
    if (item->kind() != UIPlaceItem::Kind::Event || item->curId() != id) continue;
    item->ActBtnPress();
    return true;
  }
  return false;
}

// The menders are paid with an advert: the house panel's countdown is watched to its end and
// the panel closed, as a player does; every few adverts the thanks letter's reward button
// instead.
void WatchAdvert(const std::function<void(double)>& settle) {
  for (int shown = 0; shown < 3; ++shown) {
    ThanksUI& thanks = UIManager::Instance().thanksUI();
    if (thanks.IsShow()) {
      thanks.OnGetRewardBtnPress();
      settle(0.5);
      continue;
    }
    platform::Node* panel = platform::AppContext::Current().scene().Find("UIRoot/HouseAd");
    if (!panel || !panel->activeInHierarchy()) return;
    settle(6.0);
    platform::Node* close = panel->Find("CloseBtn");
    auto* button = close ? close->GetComponent<platform::Button>() : nullptr;
    if (!button) return;
    button->Press();
    settle(0.5);
  }
}

bool Opened(const std::string& placeId) {
  const auto& places = Gm().playerData.placeList;
  return std::find(places.begin(), places.end(), placeId) != places.end();
}

}  // namespace

bool KitUpkeep::LateMaterial(const std::string& id) {
  return MaterialTargets().contains(id);
}

bool KitUpkeep::LatePiece(const std::string& id) {
  static const std::set<std::string> pieces = [] {
    std::set<std::string> out;
    auto& gf = GlobalFunction::Instance();
    for (const ItemData& row : DBManager::Instance().GetItemDataArray()) {
      if (row.type != UConst::ItemType_Weaapon && row.type != UConst::ItemType_Equip) continue;
      StudioRecipe recipe;
      for (int mode : kModes) {
        if (!StudioRecipe::Find(mode, row.id, recipe)) continue;
        for (const auto& [part, n] : gf.SplitStringBrelkValue(recipe.require))
          if (LateMaterial(part)) out.insert(row.id);
      }
    }
    return out;
  }();
  return pieces.contains(id);
}

bool KitUpkeep::LateKit() {
  GameManager& gm = Gm();
  if (gm.HasEvent(StoneRules::kAltarQuest)) return true;
  for (const auto* list : {&gm.playerData.bagItemCountList, &gm.playerData.bigBoxItemCountList})
    for (const auto& e : *list)
      if (e.bValue > 0 && LatePiece(e.bKey)) return true;
  for (const auto& [slot, worn] : gm.playerData.equipDic)
    if (LatePiece(worn.bKey)) return true;
  return false;
}

int KitUpkeep::Keep(const std::string& id) const {
  GameManager& gm = Gm();
  const int held = gm.GetItemCount(id, false);
  if (LatePiece(id)) return held;
  if (!LateKit()) return 0;
  if (auto it = MaterialTargets().find(id); it != MaterialTargets().end()) return it->second;
  if (hooks_.inKit && gm.HasEvent(StoneRules::kAltarQuest) && hooks_.inKit(id)) return held;
  auto& gf = GlobalFunction::Instance();
  // The arrows for a bow of the kit, and what the make table turns into the lacking ones.
  std::map<std::string, int> supply;
  for (const auto* list : {&gm.playerData.bagItemCountList, &gm.playerData.bigBoxItemCountList})
    for (const auto& e : *list) {
      const ItemData* row = DBManager::Instance().GetItemData(e.bKey);
      if (row && IsWeapon(*row) && !valuetext::IsNone(row->bullet) && LatePiece(e.bKey))
        supply[row->bullet] = kArrows;
    }
  supply[kPotion] = kPotions;
  // A repair kit (the alchemy table's) for a worn ordinary weapon, an energy orb (the magic
  // table's) for a worn magic one.
  // In the Dark the repair kit is kept on hand, so that it mends the weapon before it breaks,
  // not after, and the oil of the next two kits (pressed from the forest's resin), for a sword
  // wears faster there than one tapping of the pines a week refills.
  if (!Worn(false).empty() || KitAhead()) supply[kRepairKit] = 1;
  if (!Worn(true).empty()) supply[kEnergyOrb] = 1;
  if (KitAhead()) supply[kOil] = 4;
  // A late weapon this life held and lost: made again (its mithril refined from deep ore).
  for (const std::string& lost : held_)
    if (gm.GetItemCount(lost, false) < 1) supply[lost] = 1;
  // The rope down to the keepers' floors (one a run), and the ropes and iron it is made of.
  supply[kRope] = 1;
  if (auto it = supply.find(id); it != supply.end()) return it->second;
  int keep = 0;
  for (const auto& [want, count] : supply) {
    const int lack = count - gm.GetItemCount(want, false);
    StudioRecipe recipe;
    const int mode = ModeOf(want);
    if (lack <= 0 || !mode || !StudioRecipe::Find(mode, want, recipe)) continue;
    for (const auto& [part, n] : gf.SplitStringBrelkValue(recipe.require)) {
      if (part == "water") continue;
      if (part == id) keep = std::max(keep, n * lack);
      // One step further down: the grass the rope's ropes are twisted from, the resin the
      // repair kit's oil is pressed from, the deep ore the mithril is refined from.
      const int partLack = n * lack - gm.GetItemCount(part, false);
      StudioRecipe inner;
      const int partMode = ModeOf(part);
      if (partLack <= 0 || !partMode || !StudioRecipe::Find(partMode, part, inner)) continue;
      for (const auto& [sub, m] : gf.SplitStringBrelkValue(inner.require))
        if (sub == id) keep = std::max(keep, m * partLack);
    }
  }
  return keep;
}

int KitUpkeep::Lacks(const std::string& id) const {
  if (LatePiece(id)) return 0;  // made, not found
  return std::max(0, Keep(id) - Gm().GetItemCount(id, false));
}

bool KitUpkeep::Guards(const std::string& id) const {
  GameManager& gm = Gm();
  if (gm.GetItemCount(id, false) < 1) return false;
  if (LatePiece(id)) return true;
  if (!LateKit()) return false;
  if (LateMaterial(id)) return Keep(id) > 0;
  // The repair kit and what it is made of, while the kit wants them.
  if (id == kRepairKit || id == kOil || id == kResin) return Keep(id) > 0;
  const ItemData* row = DBManager::Instance().GetItemData(id);
  if (!row || (row->type != UConst::ItemType_Equip && !IsWeapon(*row))) return false;
  return gm.HasEvent(StoneRules::kAltarQuest) && hooks_.inKit && hooks_.inKit(id);
}

std::vector<std::string> KitUpkeep::Worn(bool magic) const {
  GameManager& gm = Gm();
  std::vector<std::string> out;
  for (const auto& [id, wear] : gm.playerData.durableDic) {
    const ItemData* row = DBManager::Instance().GetItemData(id);
    if (!row || !IsWeapon(*row) || IsMagic(*row) != magic || gm.GetItemCount(id, false) < 1)
      continue;
    if (!LatePiece(id) && !(hooks_.inKit && hooks_.inKit(id))) continue;
    const int max = gm.GetMaxDurable(id);
    if (max > 0 && wear >= kMendAt * max) out.push_back(id);
  }
  return out;
}

int KitUpkeep::LootFloor(int type) const {
  if (type != kDeepType || !LateKit()) return 0;
  GameManager& gm = Gm();
  std::set<std::string> wanted;
  for (const std::string& id : held_)
    if (gm.GetItemCount(id, false) < 1) wanted.insert(id);
  if (gm.GetItemCount(kRepairKit, false) < 1 && gm.GetItemCount(kOil, false) < 2)
    for (const std::string& id : Worn(false))
      if (LatePiece(id)) wanted.insert(id);
  int mithril = 0;
  for (const std::string& id : wanted) {
    StudioRecipe recipe;
    const int mode = ModeOf(id);
    if (!mode || !StudioRecipe::Find(mode, id, recipe)) continue;
    for (const auto& [part, n] : GlobalFunction::Instance().SplitStringBrelkValue(recipe.require))
      if (part == kMithril) mithril = std::max(mithril, n);
  }
  // What the alchemy table refines from the deep ore held counts as held.
  int perBar = 3;
  StudioRecipe refine;
  if (StudioRecipe::Find(ModeOf(kMithril), kMithril, refine))
    for (const auto& [part, n] : GlobalFunction::Instance().SplitStringBrelkValue(refine.require))
      if (part == kDeepOre) perBar = std::max(1, n);
  if (gm.GetItemCount(kMithril, false) + gm.GetItemCount(kDeepOre, false) / perBar >= mithril)
    return 0;
  // The last floor above the keeper's: the mithril guardians' band.
  return GlobalFunction::Instance().GetDungeonLayer(type) - 1;
}

std::string KitUpkeep::MenderPlace(bool magic) {
  if (magic) return Opened("town") ? "town" : "";
  for (const char* id : {"fire", "ice"})
    if (Opened(id)) return id;
  return "";
}

bool KitUpkeep::Make(int mode, const std::string& id, int count) {
  GameManager& gm = Gm();
  const char* building = StudioRecipe::BuildingOf(mode);
  if (count < 1 || !mode || !gm.HasBuilding(building)) return false;
  Studio& studio = Studio::Instance();
  studio.Show(mode);
  const bool made = StudioMoves::MakeUpTo(mode, id, count, hooks_.settle);
  if (studio.IsShow()) studio.Hide();
  if (made) hooks_.mark("made " + id + " for the late kit");
  return made;
}

bool KitUpkeep::Renew() {
  GameManager& gm = Gm();
  if (renewDay_ == gm.day || gm.GetBagEmptyCount() < 1) return false;
  // Worn weapons mended with a repair kit or an energy orb from the bag, made first when none
  // is held.
  for (bool magic : {false, true}) {
    if (Worn(magic).empty()) continue;
    const std::string kit = magic ? kEnergyOrb : kRepairKit;
    if (gm.GetItemCount(kit, false) < 1) {
      if (MakeParts(kit, 1)) return true;
      if (!Make(ModeOf(kit), kit, 1)) continue;
    }
    PackWorn({kit});
    if (gm.GetItemCount(kit, true) < 1) continue;
    const std::vector<std::string> worn = Worn(magic);
    gm.HandleClickItem(kit, ItemUseSource::Bag, 1);
    hooks_.settle(0.5);
    bool mended = false;
    for (const std::string& id : worn)
      if (!gm.playerData.durableDic.contains(id)) {
        hooks_.mark("mended " + id + " with a " + kit);
        mended = true;
      }
    if (mended) return true;
  }
  // A late weapon this life held and lost (broken, left behind): made again.
  for (const std::string& id : held_)
    if (gm.GetItemCount(id, false) < 1 && (MakeParts(id, 1) || Make(ModeOf(id), id, 1)))
      return true;
  // A repair kit on hand for the next wear.
  if (KitAhead() && gm.GetItemCount(kRepairKit, false) < 1 &&
      (MakeParts(kRepairKit, 1) || Make(ModeOf(kRepairKit), kRepairKit, 1)))
    return true;
  // The oil of the kits after it, pressed while the resin is at hand.
  if (KitAhead() && gm.GetItemCount(kResin, false) >= 3 &&
      Make(ModeOf(kOil), kOil, 4 - gm.GetItemCount(kOil, false)))
    return true;
  // Its arrows and the potions, up to the run's supply.
  for (const auto& e : gm.playerData.bagItemCountList) {
    const ItemData* row = DBManager::Instance().GetItemData(e.bKey);
    if (!row || !IsWeapon(*row) || valuetext::IsNone(row->bullet) || !LatePiece(e.bKey)) continue;
    const int lack = kArrows - gm.GetItemCount(row->bullet, false);
    if (lack >= kArrows / 4 && Make(ModeOf(row->bullet), row->bullet, lack)) return true;
  }
  // The rope down to the keeper's floor, and first its six ropes.
  if (gm.GetItemCount(kRope, false) < 1 &&
      (MakeParts(kRope, 1) || Make(UConst::StudioType_Make, kRope, 1)))
    return true;
  const int potions = kPotions - gm.GetItemCount(kPotion, false);
  if (potions >= 2 && Make(ModeOf(kPotion), kPotion, potions)) return true;
  renewDay_ = gm.day;  // nothing the tables can make now: again tomorrow
  return false;
}

bool KitUpkeep::MakeParts(const std::string& id, int count) {
  GameManager& gm = Gm();
  StudioRecipe recipe;
  const int mode = ModeOf(id);
  if (!mode || !StudioRecipe::Find(mode, id, recipe)) return false;
  for (const auto& [part, n] : GlobalFunction::Instance().SplitStringBrelkValue(recipe.require)) {
    const int lack = n * count - gm.GetItemCount(part, false);
    if (lack <= 0 || part == "water" || LatePiece(part)) continue;
    StudioRecipe inner;
    const int partMode = ModeOf(part);
    if (!partMode || !StudioRecipe::Find(partMode, part, inner)) continue;
    if (Make(partMode, part, lack)) return true;
  }
  return false;
}

bool KitUpkeep::HoldsLateWeapon(bool magic) const {
  GameManager& gm = Gm();
  for (const auto* list : {&gm.playerData.bagItemCountList, &gm.playerData.bigBoxItemCountList})
    for (const auto& e : *list) {
      const ItemData* row = DBManager::Instance().GetItemData(e.bKey);
      if (e.bValue > 0 && row && IsWeapon(*row) && IsMagic(*row) == magic && LatePiece(e.bKey) &&
          gm.GetMaxDurable(e.bKey) > 0)
        return true;
    }
  return false;
}

bool KitUpkeep::KitAhead() const {
  return Gm().HasEvent(StoneRules::kAltarQuest) && HoldsLateWeapon(false);
}

void KitUpkeep::PackWorn(const std::vector<std::string>& ids) {
  GameManager& gm = Gm();
  for (const std::string& id : ids) {
    const int boxed = gm.GetItemCount(id, false) - gm.GetItemCount(id, true);
    if (boxed > 0 && gm.AddItem(id, boxed, true)) gm.UseItem(id, boxed, ItemUseSource::Box);
  }
}

bool KitUpkeep::MendTrip() {
  GameManager& gm = Gm();
  if (gm.curPlaceId != PlaceRules::kHome || gm.hour > kLeaveBy) return false;
  if (gm.day >= tripDay_ && gm.day - tripDay_ < 2) return false;
  std::string placeId;
  for (bool magic : {false, true}) {
    if (!advertsPay_) break;
    const std::vector<std::string> worn = Worn(magic);
    const std::string place = MenderPlace(magic);
    if (worn.empty() || place.empty()) continue;
    placeId = place;
    break;
  }
  if (placeId.empty()) return false;
  const PlaceData* place = DBManager::Instance().GetPlaceData(placeId);
  if (!place || (hooks_.calm && !hooks_.calm())) return false;
  // A day's walk there and back: the bot sets out fed and watered.
  if (const Look::WalkFood food = Look::FedForADaysWalk(hooks_.eat); food != Look::WalkFood::kReady)
    return food == Look::WalkFood::kAte;
  tripDay_ = gm.day;
  PackWorn(Worn(placeId == "town"));
  mendAt_ = placeId;
  mendDay_ = gm.day;
  hooks_.mark(std::string("walks to the ") + (placeId == "town" ? "pastor" : "blacksmith") +
              " at " + placeId);
  const float hours = GlobalFunction::Instance().GetTimeNeedOnWay(place->timeneed);
  gm.UseTime(hours, [placeId] { UIPlace::Instance().Show(placeId); });
  hooks_.settle(GameManager::GetShowTime(hours) + 0.5);
  return true;
}

bool KitUpkeep::MendHere() {
  GameManager& gm = Gm();
  const bool magic = gm.curPlaceId == "town";
  std::vector<std::string> worn;
  for (const std::string& id : Worn(magic))
    if (gm.GetItemCount(id, true) > 0) worn.push_back(id);
  mendAt_.clear();  // one visit: what cannot be mended now waits for the next trip
  if (worn.empty()) return false;
  if (!PressEntry(magic ? "pastor" : "blacksmith")) return false;
  hooks_.settle(0.5);
  bool mended = false;
  if (magic) {
    UIPastor& pastor = UIPastor::Instance();
    if (!pastor.IsShow()) return true;
    for (const std::string& id : worn) {
      pastor.ShowWeapon();
      pastor.UpdateWeaponItem(id, gm.GetItemCount(id, true));
      pastor.ActBtnPress();
      hooks_.settle(0.5);
      WatchAdvert(hooks_.settle);
      if (!PastorRules::NeedsRepair(id)) {
        hooks_.mark("mended " + id + " at the pastor");
        mended = true;
      }
      pastor.BackBtnPress();
    }
    if (pastor.IsShow()) pastor.Hide();
  } else {
    UIBlacksmith& smith = UIBlacksmith::Instance();
    if (!smith.IsShow()) return true;
    for (const std::string& id : worn) {
      smith.UpdateWeaponItem(id, gm.GetItemCount(id, true));
      smith.ActBtnPress();
      hooks_.settle(0.5);
      WatchAdvert(hooks_.settle);
      if (!gm.playerData.durableDic.contains(id)) {
        hooks_.mark("mended " + id + " at the blacksmith");
        mended = true;
      }
    }
    if (smith.IsShow()) smith.BackBtnPress();
  }
  hooks_.settle(0.5);
  // No advert played (a game without the advert service): the walks to the menders are
  // pointless for the rest of this life; the repair kits do the mending.
  if (!mended) advertsPay_ = false;
  return true;
}

bool KitUpkeep::Act() {
  GameManager& gm = Gm();
  if (!LateKit()) return false;
  for (const std::string& id : held_)
    if (gm.GetItemCount(id, false) < 1) hooks_.mark("late kit: " + id + " lost (worn out)");
  for (const auto* list : {&gm.playerData.bagItemCountList, &gm.playerData.bigBoxItemCountList})
    for (const auto& e : *list) {
      const ItemData* row = DBManager::Instance().GetItemData(e.bKey);
      if (row && IsWeapon(*row) && LatePiece(e.bKey) && ModeOf(e.bKey)) held_.insert(e.bKey);
    }
  if (gm.curPlaceId == PlaceRules::kHome) return Renew() || MendTrip();
  if (!mendAt_.empty() && mendDay_ == gm.day && gm.curPlaceId == mendAt_) return MendHere();
  return false;
}

void KitUpkeep::NewLife() {
  held_.clear();
  renewDay_ = mendDay_ = -1;
  tripDay_ = -100;
  mendAt_.clear();
  advertsPay_ = true;
}
