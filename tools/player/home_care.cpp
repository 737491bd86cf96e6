#include "home_care.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "facilities/bed_rules.h"
#include "facilities/studio.h"
#include "facilities/studio_handle.h"
#include "facilities/studio_item.h"
#include "facilities/toilet_rules.h"
#include "facilities/ui_bed.h"
#include "facilities/ui_toilet.h"
#include "platform/scene/components.h"
#include "world/place_rules.h"

namespace {

GameManager& Gm() {
  return GameManager::Instance();
}

double Share(const char* id) {
  const GameManager& gm = Gm();
  const int max = gm.GetMaxState(id);
  return max > 0 ? static_cast<double>(gm.GetPlayerStateAmount(id)) / max : 1.0;
}

bool Tracing() {
  static const bool trace = std::getenv("SEASONS_PLAYER_TRACE") != nullptr;
  return trace;
}

bool Winter() {
  return Gm().curSeason == "winter";
}

// Days until the next winter starts (0 in winter).
int DaysToWinter() {
  GameManager& gm = Gm();
  if (Winter()) return 0;
  int days = 60;
  for (int d = gm.day + 1; d < gm.day + 61; ++d) {
    if (gm.GetSeason(d) == "winter") {
      days = d - gm.day;
      break;
    }
  }
  gm.GetSeason(gm.day);  // puts the season fields back
  return days;
}

// Below these shares the bot heals or lifts the mind at home; potions only below the lower ones
// (the dungeon runs want them).
constexpr double kHealBelow = 0.7;
constexpr double kPotionHealBelow = 0.4;
constexpr double kMindBelow = 0.5;
// The shower's thirty points are not wasted from here down.
constexpr double kShowerBelow = 0.7;
// Flasks the shower always leaves, whatever the season's stock.
constexpr int kWaterFloor = 6;
// Gold the upgrades leave: two return scrolls from the peddler.
constexpr int kGoldFloor = 4;
// The frost and the heat bite past these body temperatures.
constexpr int kFrostEdge = -20;
constexpr int kHeatEdge = 20;
// Days before the winter from which the wood comes first.
constexpr int kWoodWeeks = 25;
// The hour the bed's night ends.
constexpr float kWakeHour = 6.0f;

}  // namespace

bool HomeCare::ShowerSuits(int bodyTemp, int delta) {
  const int after = bodyTemp + delta;
  if (delta < 0) return after >= kFrostEdge || after >= bodyTemp;
  if (delta > 0) return after <= kHeatEdge || after <= bodyTemp;
  return true;
}

int HomeCare::Today() const {
  return Gm().day;
}

bool HomeCare::Affords(const std::string& require) const {
  GameManager& gm = Gm();
  for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(require)) {
    int floor = hooks_.stock ? hooks_.stock(id) : 0;
    if (id == "water") floor = std::max(floor, kWaterFloor);
    if (id == "gold") floor = std::max(floor, kGoldFloor);
    if (gm.GetItemCount(id, false) - count < floor) return false;
  }
  return !hooks_.spares || hooks_.spares(require);
}

bool HomeCare::Act() {
  GameManager& gm = Gm();
  if (gm.isDeath || gm.curPlaceId != PlaceRules::kHome) return false;
  return Heal() || LiftMind() || Relieve() || Shower() || Upgrade(ToiletRules::kBuilding) ||
         Upgrade(BedRules::kBuilding) || MakeForBed();
}

std::string HomeCare::NextBedCost() {
  const int level = Gm().GetBuindingLevel(BedRules::kBuilding);
  for (const auto& row : DBManager::Instance().GetBuildingUpdateDataArray())
    if (row.building == BedRules::kBuilding && row.level == level + 1) return row.require;
  return "";
}

// The bed's comforts wait for a settled home: the heated bed learned and the first winter
// behind it; and the gathering for them waits out the weeks when the winter's wood comes first.
bool HomeCare::Settled() {
  GameManager& gm = Gm();
  return gm.HasBuilding(BedRules::kBuilding) && gm.HasScience("heatedBed") &&
         gm.HasEvent("developer2");
}

int HomeCare::Lacks(const std::string& id) const {
  if (!Settled() || Winter() || DaysToWinter() <= kWoodWeeks) return 0;
  GameManager& gm = Gm();
  auto& gf = GlobalFunction::Instance();
  std::map<std::string, int> need;
  for (const auto& [item, count] : gf.SplitStringBrelkValue(NextBedCost())) need[item] += count;
  // Made materials count as their inputs: three cotton a cloth, three grass a rope.
  for (const auto& [made, input] : {std::pair<const char*, const char*>{"cloth", "cotton"},
                                    std::pair<const char*, const char*>{"rope", "grass"}}) {
    const int short_ = need[made] - gm.GetItemCount(made, false);
    if (short_ > 0) need[input] += 3 * short_;
  }
  auto it = need.find(id);
  if (it == need.end()) return 0;
  return std::max(0, it->second - gm.GetItemCount(id, false));
}

bool HomeCare::MakeForBed() {
  GameManager& gm = Gm();
  if (!Settled() || !gm.HasBuilding("makeTable")) return false;
  for (const auto& [item, count] :
       GlobalFunction::Instance().SplitStringBrelkValue(NextBedCost())) {
    if (item != "cloth" && item != "rope") continue;
    const int short_ = count - gm.GetItemCount(item, false);
    if (short_ > 0 && Make(item, short_)) return true;
  }
  return false;
}

bool HomeCare::Make(const std::string& id, int count) {
  GameManager& gm = Gm();
  int& tried = triedDay_["make " + id];
  if (tried == Today()) return false;
  tried = Today();
  if (gm.GetItemCount(id, true) == 0 && gm.GetBagEmptyCount() <= 1) return false;
  StudioRecipe recipe;
  if (!StudioRecipe::Find(UConst::StudioType_Make, id, recipe)) return false;
  // As many as the inputs beyond the Player's stock and wants pay for, up to `count`.
  int n = count;
  for (const auto& [item, per] : GlobalFunction::Instance().SplitStringBrelkValue(recipe.require)) {
    if (per <= 0) continue;
    const int floor =
        std::max(hooks_.stock ? hooks_.stock(item) : 0, hooks_.keep ? hooks_.keep(item) : 0);
    n = std::min(n, (gm.GetItemCount(item, false) - floor) / per);
  }
  if (n <= 0) return false;
  Studio& studio = Studio::Instance();
  studio.Show(UConst::StudioType_Make);
  // The make table lists its recipes under tabs (tools, weapons, gear): each tab in turn.
  static const char* const kTabs[] = {"Tabs/ToolTab", "Tabs/WeaponTab", "Tabs/EquipTab"};
  bool conform = false;
  for (const char* tab : kTabs) {
    platform::Node* node = studio.root() ? studio.root()->Find(tab) : nullptr;
    auto* toggle = node ? node->GetComponent<platform::Toggle>() : nullptr;
    if (toggle && !toggle->isOn()) toggle->SetIsOn(true);
    for (StudioItem* item : studio.ShownItems()) {
      item->Init(item->id, UConst::StudioType_Make);
      if (item->id == id) conform = item->conform;
    }
    if (conform) break;
  }
  bool made = false;
  if (conform) {
    const int before = gm.GetItemCount(id, false);
    StudioHandle& handle = StudioHandle::Instance();
    handle.Open(UConst::StudioType_Make, id);
    if (n > 1) handle.OnSliderValueChange(static_cast<float>(n));
    const double hours = handle.GetTimeNeed(handle.needTime) * handle.count;
    handle.Handle();
    if (hooks_.settle) hooks_.settle(std::max(4.0, GameManager::GetShowTime(hours) + 0.5));
    if (handle.IsShow()) handle.Hide();
    made = gm.GetItemCount(id, false) > before;
    if (made && Tracing()) std::printf("  [home care: made %s for the bed]\n", id.c_str());
  }
  if (studio.IsShow()) studio.Hide();
  return made;
}

bool HomeCare::Heal() {
  const double hp = Share("hp");
  if (hp >= kHealBelow) return false;
  return EatFor("hp", hp < kPotionHealBelow);
}

bool HomeCare::LiftMind() {
  if (Share("san") >= kMindBelow) return false;
  return EatFor("san", true);
}

bool HomeCare::EatFor(const std::string& state, bool potions) {
  GameManager& gm = Gm();
  auto& gf = GlobalFunction::Instance();
  const bool box = gm.HasBuilding("bigBox");
  const int temp = gm.GetPlayerStateAmount("temp");
  const bool larderShort = hooks_.larderShort && hooks_.larderShort();
  std::string best;
  int bestGain = 0;
  for (const auto& row : DBManager::Instance().GetItemDataArray()) {
    if (!row.canuse || row.effect == "0" || !gm.CheckItem(row.id, 1, !box)) continue;
    if (row.type == UConst::ItemType_Potion && !potions) continue;
    if (row.type != UConst::ItemType_Potion && row.type != UConst::ItemType_Cooked &&
        row.type != UConst::ItemType_Food)
      continue;
    if (hooks_.keep && gm.GetItemCount(row.id, false) <= hooks_.keep(row.id)) continue;
    int gain = 0;
    bool harms = false;
    for (const auto& [id, count] : gf.SplitStringBrelkValue(row.effect)) {
      if (id == state) gain += count;
      if ((id == "hp" || id == "san") && count < 0) harms = true;
      // Nothing that warms a body past the heat's edge or cools it past the frost's.
      if (id == "temp" && !ShowerSuits(temp, count)) harms = true;
      // A dish eaten for the mind or the wounds, not for the stomach: all of its food must find
      // room, and none is taken from a larder short for the season.
      if ((id == "full" || id == "moist") && count > 0 &&
          (gm.GetPlayerStateAmount(id) + count > gm.GetMaxState(id) ||
           (id == "full" && larderShort)))
        harms = true;
    }
    if (harms || gain <= 0) continue;
    // The smaller of two gains that both fit: nothing spent beyond the need.
    const int room = gm.GetMaxState(state) - gm.GetPlayerStateAmount(state);
    const int score = std::min(gain, room);
    if (score > bestGain || (score == bestGain && !best.empty() && gain < bestGain)) {
      bestGain = score;
      best = row.id;
    }
  }
  if (best.empty()) return false;
  if (Tracing()) std::printf("  [home care: eats %s for %s]\n", best.c_str(), state.c_str());
  gm.HandleClickItem(best,
                     gm.GetItemCount(best, true) > 0 ? ItemUseSource::Bag : ItemUseSource::Box, 1);
  if (hooks_.settle) hooks_.settle(0.5);
  return true;
}

bool HomeCare::Relieve() {
  GameManager& gm = Gm();
  if (!gm.HasBuilding(ToiletRules::kBuilding)) return false;
  if (ToiletRules::CoolDownLeft(ToiletRules::kShitCoolDown) > 0) return false;
  if (gm.GetPlayerStateAmount("san") >= gm.GetMaxState("san")) return false;
  UIToilet& toilet = UIToilet::Instance();
  toilet.Show();
  const float before = gm.hour;
  if (Tracing()) std::printf("  [home care: relief]\n");
  toilet.ShitBtnPress();
  if (hooks_.settle) hooks_.settle(GameManager::GetShowTime(ToiletRules::kShitNeedTime) + 0.5);
  if (toilet.IsShow()) toilet.Hide();
  return gm.hour != before;
}

bool HomeCare::Shower() {
  GameManager& gm = Gm();
  if (!gm.HasBuilding(ToiletRules::kBuilding) || !ToiletRules::HasShower()) return false;
  if (ToiletRules::CoolDownLeft(ToiletRules::kShowerCoolDown) > 0) return false;
  if (Share("san") > kShowerBelow) return false;
  int delta = 0;
  for (const auto& [id, n] :
       GlobalFunction::Instance().SplitStringBrelkValue(ToiletRules::ShowerGain()))
    if (id == "temp") delta += n;
  if (!ShowerSuits(gm.GetPlayerStateAmount("temp"), delta)) return false;
  if (!Affords(ToiletRules::ShowerRequire())) return false;
  UIToilet& toilet = UIToilet::Instance();
  toilet.Show();
  toilet.UpdateUI();
  const float before = gm.hour;
  if (Tracing()) std::printf("  [home care: shower, conform %d]\n", toilet.showerConform);
  if (toilet.showerConform) toilet.ShowerBtnPress();
  if (hooks_.settle) hooks_.settle(GameManager::GetShowTime(ToiletRules::kShowerNeedTime) + 0.5);
  if (toilet.IsShow()) toilet.Hide();
  return gm.hour != before;
}

bool HomeCare::Upgrade(const char* building) {
  GameManager& gm = Gm();
  if (!gm.HasBuilding(building)) return false;
  // The toilet's tank (its second level) is for the farm, not for the mind.
  const bool toilet = std::string(building) == ToiletRules::kBuilding;
  if (!Settled()) return false;
  if (toilet && ToiletRules::HasShower()) return false;
  int& tried = triedDay_[building];
  if (tried == Today() && tried != 0) return false;
  tried = Today();
  FacilityUpgrade* upgrade = nullptr;
  Screen* screen = nullptr;
  if (toilet) {
    UIToilet& ui = UIToilet::Instance();
    ui.Show();
    ui.UpdateUI();
    upgrade = &ui.upgrade;
    screen = &ui;
  } else {
    UIBed& ui = UIBed::Instance();
    ui.Show();
    upgrade = &ui.upgrade;
    screen = &ui;
  }
  bool done = false;
  const BuildingUpdateData* row = upgrade->updateData();
  if (row && upgrade->conform() && Affords(row->require)) {
    const int before = gm.GetBuindingLevel(building);
    upgrade->Upgrade();
    if (hooks_.settle) hooks_.settle(GameManager::GetShowTime(row->timeneed) + 0.5);
    done = gm.GetBuindingLevel(building) > before;
    if (done && hooks_.mark) hooks_.mark("upgrade " + row->id);
  }
  if (screen->IsShow()) screen->Hide();
  return done;
}

bool HomeCare::Evening() {
  GameManager& gm = Gm();
  if (gm.isDeath || gm.curPlaceId != PlaceRules::kHome) return false;
  if (gm.hour < kBedtime || GameManager::IsInNight(gm.hour)) return false;
  if (!gm.HasBuilding(BedRules::kBuilding)) return false;
  if (!Winter() && hooks_.rest && (!hooks_.canSleep || hooks_.canSleep())) {
    const float before = gm.hour;
    if (Tracing()) std::printf("  [home care: to bed early]\n");
    hooks_.rest(static_cast<int>(std::ceil(24.0f - gm.hour + kWakeHour)));
    if (gm.hour != before || gm.day != Today()) return true;
  }
  // A winter evening (each hour in the heated bed burns a log) or a bed that would not take the
  // character: an hour at home, where the night costs the mind nothing.
  const float before = gm.hour;
  gm.UseTime(1);
  if (hooks_.settle) hooks_.settle(GameManager::GetShowTime(1) + 0.5);
  return gm.hour != before;
}

bool HomeCare::Curfew() {
  GameManager& gm = Gm();
  if (gm.isDeath || gm.curPlaceId == PlaceRules::kHome) return false;
  if (!gm.HasBuilding(BedRules::kBuilding) || (hooks_.canSleep && !hooks_.canSleep())) return false;
  const PlaceData* here = DBManager::Instance().GetPlaceData(gm.curPlaceId);
  const float wayHome = here ? GlobalFunction::Instance().GetTimeNeedOnWay(here->timeneed) : 0;
  const bool late = GameManager::IsInNight(gm.hour) || gm.hour + wayHome > kHomeBy;
  // Before the morning's work the hours till evening are long: only the night itself counts.
  if (!late || (gm.hour < 12 && !GameManager::IsInNight(gm.hour))) return false;
  if (!hooks_.goHome) return false;
  if (Tracing()) std::printf("  [home care: home before the night]\n");
  hooks_.goHome();
  return gm.curPlaceId == PlaceRules::kHome;
}
