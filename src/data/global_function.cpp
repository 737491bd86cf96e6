/*
 * Turns table text, ids and numbers into the lists, worths, words and colours that callers display
 * or calculate with. List text goes through ReadPairs into key and number entries, which the draw,
 * worth and text methods take as input. Records come from DBManager and words from Localization,
 * so both must hold their data before a lookup here gives a useful result. The state declared in
 * the class is the pair of tip callbacks; until a display callback is set, tips go to the log.
 * GetRandomThings and BrelkValueListMul change the list they are given, while the other list
 * methods only read theirs.
 */
#include "data/global_function.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "app/localization.h"
#include "data/db_manager.h"
#include "data/u_const.h"
#include "data/value_text.h"
#include "platform/log.h"

namespace {

const Localization& L() {
  return Localization::Instance();
}

// "Food (plenty)": a name with its amount word, in the order and spacing of the language.
std::string NamedAmount(const std::string& name, const std::string& amountWord) {
  // An empty amount_named pattern means plain joining, with no space put between the name and the
  // amount word.
  if (L().GetString("amount_named").empty()) return name + amountWord;
  return L().GetFormatString("amount_named", {name, amountWord});
}

// Reads the well-formed (key, number) pieces of a value list into `out`; a piece whose number
// does not read is logged and skipped. "0", "" and stray commas give nothing.
template <class Number, class List>
List ReadPairs(std::string_view str) {
  List out;
  for (std::string_view piece : valuetext::Split(str, ',')) {
    std::string_view key, number;
    // A piece that does not split into key and number is dropped silently; only a number that
    // fails to parse is logged below.
    if (!valuetext::SplitPiece(piece, key, number)) continue;
    Number n{};
    bool read;
    // The parser is picked at compile time from Number, so one loop serves both counts and
    // weights. Any Number other than float goes to ParseInt.
    if constexpr (std::is_same_v<Number, float>) {
      read = valuetext::ParseFloat(number, n);
    } else {
      read = valuetext::ParseInt(number, n);
    }
    if (!read) {
      platform::log::Warn("value list '{}': cannot read the number of '{}'", str,
                          std::string(piece));
      continue;
    }
    // The key is copied into its own string because the view points at text the returned list may
    // outlive. Repeated keys stay as separate entries, in text order.
    out.emplace_back(std::string(key), n);
  }
  return out;
}

}  // namespace

// Works from the distance to the floor, which also handles negatives: 2.5 gives 2, 3.5 gives 4,
// and -2.5 has floor -3, which is odd, so it gives -2. Infinities fall through to the exact-half
// branch, stay infinite there and are then saturated; NaN becomes 0.
int GlobalFunction::RoundHalfEven(double v) {
  double floor = std::floor(v);
  double diff = v - floor;
  double r = diff > 0.5   ? floor + 1
             : diff < 0.5 ? floor
                          : (std::fmod(floor, 2.0) == 0 ? floor : floor + 1);
  // A result beyond int (a huge count times a factor) saturates instead of being undefined.
  if (std::isnan(r)) return 0;
  if (r >= 2147483647.0) return 2147483647;
  if (r <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(r);
}

// --- value lists
// ----------------------------------------------------------------------------------

std::vector<std::pair<std::string, int>> GlobalFunction::SplitStringKeyValue(
    std::string_view str) const {
  return ReadPairs<int, std::vector<std::pair<std::string, int>>>(str);
}

BrelkCountList GlobalFunction::SplitStringBrelkValue(std::string_view str) const {
  return ReadPairs<int, BrelkCountList>(str);
}

BrelkWeightList GlobalFunction::SplitStringBrelkValueFloat(std::string_view str) const {
  return ReadPairs<float, BrelkWeightList>(str);
}

// Each entry is rounded on its own, so the sum of the list can drift from the scaled sum: two
// entries of 5 times 0.5 become 2 and 2, not 5 in total.
BrelkCountList& GlobalFunction::BrelkValueListMul(BrelkCountList& list, float mul) const {
  for (auto& entry : list) entry.bValue = RoundHalfEven(static_cast<double>(entry.bValue) * mul);
  return list;
}

float GlobalFunction::GetThingsTotalAmout(const BrelkWeightList& list) const {
  float total = 0;
  for (const auto& entry : list) total += entry.bValue;
  return total;
}

// --- random draws -------------------------------------------------------------------------------

std::string GlobalFunction::GetRandomThing(const BrelkWeightList& things) const {
  // Picks a point along the summed weights and walks the list until the point is used up. With
  // weights 1 and 3 and a random value of 0.5, r starts at 2, drops to 1 after the first entry and
  // to -2 after the second, so the second key is drawn. The weights need not add up to 1.
  float r = GetThingsTotalAmout(things) * platform::AppContext::Current().random().Value();
  for (const auto& entry : things) {
    r -= entry.bValue;
    if (r <= 0) return entry.bKey;
  }
  return "";
}

// Has two modes: a stock whose total does not exceed the requested amount is handled without any
// random draw, and a larger one is drawn unit by unit. Either way the caller's stock is modified,
// so pass a copy if the original is still needed.
BrelkWeightList GlobalFunction::GetRandomThings(BrelkWeightList& things, int amount) const {
  BrelkWeightList result;
  float total = GetThingsTotalAmout(things);
  if (total <= static_cast<float>(amount)) {
    // A small stock: everything worth more than one unit is given whole, one entry per thing
    // (a thing listed twice in the stock adds up in its one entry).
    for (auto& entry : things) {
      if (entry.bValue > 1) {
        int at = BrelkValueListIndex(entry.bKey, result);
        if (at < 0)
          result.emplace_back(entry.bKey, entry.bValue);
        else
          result[at].bValue += entry.bValue;
        entry.bValue -= 2;
      }
    }
    return result;
  }
  // GetRandomThing sums the stock afresh on every pass, so each unit taken shifts the odds of the
  // next draw: a stock of 3 and 1 is drawn at 3 to 1, and after one unit of the first at 2 to 1.
  for (int i = 0; i < amount; ++i) {
    std::string key = GetRandomThing(things);
    if (key.empty()) continue;  // this unit is lost
    int at = BrelkValueListIndex(key, result);
    if (at < 0)
      result.emplace_back(key, 1.0f);
    else
      result[at].bValue += 1;
    // The unit comes off the first entry with this key, even when the stock lists the key more
    // than once.
    int stock = BrelkValueListIndex(key, things);
    if (stock >= 0) things[stock].bValue -= 1;
  }
  return result;
}

// --- worth
// ------------------------------------------------------------------------------------------

int GlobalFunction::GetValue(const std::string& id) const {
  // The list of items being valued starts empty for each outside call, so one lookup cannot affect
  // the next.
  std::vector<std::string> inProgress;
  return GetValueGuarded(id, inProgress);
}

// Tries three sources in order: the fixed worth, the effect, then the recipe, whose materials are
// valued by calling this method again. The first source present decides, even if it works out to
// 0. inProgress holds the items on the current path from the outermost item down to this one.
int GlobalFunction::GetValueGuarded(const std::string& id,
                                    std::vector<std::string>& inProgress) const {
  const auto& db = DBManager::Instance();
  const ItemData* item = db.GetItemData(id);
  if (!item) {
    // A missing record counts as 0, so an unknown material lowers the worth of a recipe without
    // stopping the sum.
    platform::log::Error("worth of an item with no record: {}", id);
    return 0;
  }
  if (item->valueof > 0) return item->valueof;
  if (item->effect != UConst::ValueNull) {
    int worth = 0;
    // Positive amounts add up one for one, except that the temperature state adds nothing and the
    // Ps state counts half. Negative amounts are ignored instead of lowering the worth.
    for (const auto& [state, amount] : SplitStringBrelkValue(item->effect)) {
      double w = 1;
      if (amount < 0 || state == UConst::PlayerStateType_Temp)
        w = 0;
      else if (state == UConst::PlayerStateType_Ps)
        w = 0.5;
      // The fraction is cut per entry, before adding: a Ps amount of 5 adds 2, and two such
      // entries add 4, not 5.
      worth += static_cast<int>(std::trunc(amount * w));
    }
    return worth;
  }
  const TableText* require = nullptr;
  // The tables are tried in a fixed order and the first that knows the id wins, so an item with
  // both a magic and a make recipe is valued by the magic one.
  if (const auto* magic = db.GetMagicTableData(id))
    require = &magic->require;
  else if (const auto* alchemy = db.GetAlchemyTableData(id))
    require = &alchemy->require;
  else if (const auto* make = db.GetMakeTableData(id))
    require = &make->require;
  if (!require) return 0;
  // Recipes never form a cycle in shipped data (the validator checks it); should one slip in,
  // the item inside the cycle counts as worthless instead of recursing without end.
  if (std::find(inProgress.begin(), inProgress.end(), id) != inProgress.end()) {
    platform::log::Error("recipe cycle through item {}", id);
    return 0;
  }
  inProgress.push_back(id);
  int worth = 0;
  for (const auto& [material, count] : SplitStringBrelkValue(*require)) {
    // The worth of a crafted item is the sum of its materials: 2 units worth 3 and 1 unit worth 5
    // give 11.
    worth += GetValueGuarded(material, inProgress) * count;
  }
  // Leaving the path again lets the same material appear in several branches of a recipe. Without
  // this the second appearance would be taken for a cycle and counted as 0.
  inProgress.pop_back();
  return worth;
}

// --- fly tips
// -----------------------------------------------------------------------------------------

void GlobalFunction::ShowTip(const std::string& tip, float showTime) {
  if (tip.empty()) return;
  // The recorder runs first and does not depend on the handler, so tips raised before a display
  // exists are still recorded. Empty tips reach neither.
  if (tipRecorder_) tipRecorder_(tip);
  if (tipHandler_) {
    tipHandler_(tip, showTime);
  } else {
    platform::log::Info("tip (no tip display yet): {}", tip);
  }
}

// --- names and descriptions
// -------------------------------------------------------------------------

std::string GlobalFunction::GetItemTypeName(const std::string& itemType) const {
  return L().GetString(itemType);
}
std::string GlobalFunction::GetSeasonName(const std::string& season) const {
  return L().GetString(season);
}
std::string GlobalFunction::GetSeasonTip(const std::string& season) const {
  return L().GetString(season + "_tip");
}
std::string GlobalFunction::GetPlayerStateName(const std::string& playerState) const {
  return L().GetString(playerState + "_name");
}
std::string GlobalFunction::GetPlayerStateDesc(const std::string& playerState) const {
  return L().GetString(playerState + "_desc");
}
std::string GlobalFunction::GetTempDataName(const std::string& temp) const {
  return L().GetString(temp + "_name");
}
std::string GlobalFunction::GetTempDataDesc(const std::string& temp) const {
  return L().GetString(temp + "_desc");
}
std::string GlobalFunction::GetDeathReasonDesc(const std::string& reason) const {
  return L().GetString("reason_" + reason);
}
std::string GlobalFunction::GetSleepPlaceLevelName(int level) const {
  return L().GetString("bed_" + std::to_string(level));
}

// Maps each type to its own text key instead of building the key from the type, so a new equip
// type needs a line here; an unlisted one gives an empty name.
std::string GlobalFunction::GetEquipTypeName(const std::string& equipType) const {
  if (equipType == UConst::EquipType_Head) return L().GetString("equip_head");
  if (equipType == UConst::EquipType_Body) return L().GetString("equip_body");
  if (equipType == UConst::EquipType_Hand) return L().GetString("equip_hand");
  if (equipType == UConst::EquipType_Foot) return L().GetString("equip_foot");
  if (equipType == UConst::EquipType_Neck) return L().GetString("equip_neck");
  return "";
}

std::string GlobalFunction::GetWeaponAttackDesc(const std::string& weaponType) const {
  if (weaponType == UConst::WeaponType_Magic) return L().GetString("weapon_attack_magic");
  if (weaponType == UConst::WeaponType_Melee) return L().GetString("weapon_attack_melee");
  if (weaponType == UConst::WeaponType_Shoot) return L().GetString("weapon_attack_shoot");
  return "";
}

std::string GlobalFunction::GetTimeDiplay(float time) const {
  int h = static_cast<int>(std::floor(time));
  const char* key = h < 2     ? "time_2"
                    : h < 5   ? "time_5"
                    : h < 10  ? "time_10"
                    : h < 13  ? "time_13"
                    : h <= 16 ? "time_17"
                    : h <= 21 ? "time_22"
                              : "time_else";
  return L().GetString(key);
}

// The cutoffs repeat some of those in GetTimeDiplay, so moving a band means editing both methods
// or the icon and the name will disagree.
std::string GlobalFunction::GetTimeIcon(float time) {
  // The same bands as the names: night until dawn, the morning, the day, the evening.
  int h = static_cast<int>(std::floor(time));
  return h < 5     ? "time-night"
         : h < 10  ? "time-dawn"
         : h <= 16 ? "time-day"
         : h <= 21 ? "time-dusk"
                   : "time-night";
}

// Upper limits are exclusive: 9.9 is still amountdesc_1 and exactly 10 is amountdesc_2.
std::string GlobalFunction::GetAmountDesc(float amount) const {
  const char* key = amount < 10   ? "amountdesc_1"
                    : amount < 20 ? "amountdesc_2"
                    : amount < 30 ? "amountdesc_3"
                    : amount < 40 ? "amountdesc_4"
                                  : "amountdesc_5";
  return L().GetString(key);
}

// Upper limits are inclusive, unlike in GetAmountDesc. The f suffix matters: the float 0.1 is
// slightly larger than the double 0.1, so comparing with a double would push a speed of exactly
// 0.1f into the next band.
std::string GlobalFunction::GetSpeedDesc(float speed) const {
  const char* key = speed <= 0      ? "speed_desc_0"
                    : speed <= 0.1f ? "speed_desc_0_1"
                    : speed <= 0.2f ? "speed_desc_0_2"
                    : speed <= 0.3f ? "speed_desc_0_3"
                    : speed <= 0.4f ? "speed_desc_0_4"
                    : speed <= 0.5f ? "speed_desc_0_5"
                    : speed <= 1.0f ? "speed_desc_1"
                                    : "speed_desc_11";
  return L().GetString(key);
}

// --- dungeons
// -----------------------------------------------------------------------------------------

int GlobalFunction::GetDungeonLayer(int dType) const {
  // Any int may be cast to this enum; a number with no matching case leaves the switch and counts
  // as a single layer.
  switch (static_cast<DungeonType>(dType)) {
    case DungeonType::Sky:
      return UConst::Dungeon_Layer_Sky;
    case DungeonType::Fire:
      return UConst::Dungeon_Layer_Fire;
    case DungeonType::Water:
      return UConst::Dungeon_Layer_Water;
    case DungeonType::Deep:
      return UConst::Dungeon_Layer_Deep;
    case DungeonType::Soul:
      return UConst::Dungeon_Layer_Soul;
    case DungeonType::Dark:
      return UConst::Dungeon_Layer_Dark;
  }
  return 1;
}

// The case numbers are those of DungeonType and must change with it. An unknown type has an empty
// name, but with haveStair it still gets its counts, such as "(3/1)".
std::string GlobalFunction::GetDungeonName(int dType, bool haveStair, int deepestLayer) const {
  const char* key = nullptr;
  switch (dType) {
    case 0:
      key = "dungeon_sky";
      break;
    case 1:
      key = "dungeon_fire";
      break;
    case 2:
      key = "dungeon_water";
      break;
    case 3:
      key = "dungeon_deep";
      break;
    case 4:
      key = "dungeon_soul";
      break;
    case 5:
      key = "dungeon_dark";
      break;
    default:
      break;
  }
  std::string name = key ? L().GetString(key) : "";
  if (!haveStair) return name;
  return Localization::FormatText(
      "{0}({1}/{2})", {name, std::to_string(deepestLayer), std::to_string(GetDungeonLayer(dType))});
}

// --- composite texts
// --------------------------------------------------------------------------------

std::string GlobalFunction::GetItemAmountDescAll(const BrelkWeightList& amountList) const {
  const auto& db = DBManager::Instance();
  BrelkWeightList byType;  // item type -> summed amount, in first-seen order
  for (const auto& [id, amount] : amountList) {
    const ItemData* item = db.GetItemData(id);
    if (!item) continue;
    int at = BrelkValueListIndex(item->type, byType);
    if (at < 0)
      byType.emplace_back(item->type, amount);
    else
      byType[at].bValue += amount;
  }
  std::string out;
  for (size_t i = 0; i < byType.size(); ++i) {
    if (i) out += '\n';
    out += NamedAmount(GetItemTypeName(byType[i].bKey), GetAmountDesc(byType[i].bValue));
  }
  return out;
}

namespace {
// One body serves both the weight and the count lists. Entries are not merged, so a monster listed
// twice gets two lines.
template <class List>
std::string MstAmountLines(const GlobalFunction& g, const List& amountList) {
  const auto& db = DBManager::Instance();
  std::string out;
  bool first = true;
  for (const auto& [id, amount] : amountList) {
    const MstData* mst = db.GetMstData(id);
    if (!mst) continue;
    // The flag marks the first line written, not the first entry read, so a skipped id at the
    // start leaves no blank line.
    if (!first) out += '\n';
    first = false;
    out += NamedAmount(mst->name, g.GetAmountDesc(static_cast<float>(amount)));
  }
  return out;
}
}  // namespace

std::string GlobalFunction::GetMstAmountDescAll(const BrelkWeightList& amountList) const {
  return MstAmountLines(*this, amountList);
}
std::string GlobalFunction::GetMstAmountDescAll(const BrelkCountList& amountList) const {
  return MstAmountLines(*this, amountList);
}

std::string GlobalFunction::HoursText(double hours) const {
  // This has to come before rounding, because RoundHalfEven would turn infinity into the largest
  // int.
  if (!std::isfinite(hours)) hours = 0;
  const int whole = RoundHalfEven(hours);
  // The lower bound keeps a tiny time visible: 0.04 would print as 0.0 but is shown as 0.1. A time
  // of 2.5 does not come here and reads as 2.
  if (whole == 0 && hours > 0) return HoursTextOneDecimal(std::max(hours, 0.1));
  return Localization::Instance().Format("hours_value", std::to_string(whole));
}

// Rounds the magnitude and puts the sign back at the end, which is what makes halves go away from
// zero on both sides. For -2.25, scaled is 22.5, the half moves 22 up to 23, and the result is
// -2.3.
double GlobalFunction::RoundOneDecimal(double v) {
  if (!std::isfinite(v)) return 0;
  // Hours are floats: 2.25 read from a table may be 2.2499999, which still counts as the half
  // it was written as.
  const double scaled = std::fabs(v) * 10.0;
  const double below = std::floor(scaled);
  double tenths = scaled - below >= 0.5 - 1e-5 ? below + 1 : below;
  return std::copysign(tenths / 10.0, v);
}

std::string GlobalFunction::HoursTextOneDecimal(double hours) const {
  if (!std::isfinite(hours)) hours = 0;
  // One decimal with halves away from zero (2.25 -> "2.3"); printf alone rounds them to even.
  char buf[32];
  // The value already sits on a tenth, so printf has no half left to round. Output longer than the
  // buffer is cut, not written past its end.
  std::snprintf(buf, sizeof buf, "%.1f", RoundOneDecimal(hours));
  return Localization::Instance().Format("hours_value", std::string(buf));
}

// A key is looked up as an item first and as a player state second; one that is neither is left
// out. The coloured form puts a separator between entries, while the plain form ends each entry
// with a space, including the last.
std::string GlobalFunction::GetGetDesc(const BrelkCountList& kvList, bool needColor) const {
  const auto& items = DBManager::Instance().ItemDataDic();
  std::string out;
  for (const auto& [key, n] : kvList) {
    std::string name;
    if (auto it = items.find(key); it != items.end()) {
      name = it->second->name;
    } else {
      name = GetPlayerStateName(key);
      if (name.empty()) continue;
    }
    if (needColor && !out.empty()) out += UConst::ListSeparator;
    out += Localization::FormatText(needColor ? "{0}<color=#12C31C>{1}</color>" : "{0}:{1} ",
                                    {name, std::to_string(n)});
  }
  return out;
}

// Always uses the coloured form; callers that want plain text must split the list themselves.
std::string GlobalFunction::GetGetDesc(const std::string& getStr) const {
  return GetGetDesc(SplitStringBrelkValue(getStr), true);
}

std::string GlobalFunction::GetCookDataString(const CookData& cookData) const {
  const auto& db = DBManager::Instance();
  const ItemData* result = db.GetItemData(cookData.itemid);
  if (!result) {
    platform::log::Error("食谱结果 id 不存在  {}", cookData.itemid);
    return "";
  }
  // Item names are coloured by item type; an item without a record shows its raw id instead.
  auto colored = [&](const ItemData* item, const std::string& fallback) {
    if (!item) return fallback;
    return Localization::FormatText(UConst::ColorStr, {GetItemColor(item->type), item->name});
  };
  std::string out = colored(result, cookData.itemid);
  const auto& dic = db.CookDataDic();
  auto it = dic.find(cookData.id);
  // Without an ingredient list the text is only the result's name. Otherwise it reads like "Soup =
  // Carrot + Water".
  if (it == dic.end()) return out;
  for (size_t i = 0; i < it->second.size(); ++i) {
    const std::string& ingredient = it->second[i];
    out += i == 0 ? " = " : " + ";
    out += colored(db.ItemDataDic().count(ingredient) ? db.ItemDataDic().at(ingredient) : nullptr,
                   ingredient);
  }
  return out;
}

std::vector<const CookData*> GlobalFunction::GetMissionOpenCookDatas(
    const std::string& missionId) const {
  std::vector<const CookData*> out;
  // The loop must bind by reference: the returned pointers point at the database's own records,
  // and a by-value loop variable would leave them dangling.
  for (const auto& cook : DBManager::Instance().GetCookDataArray()) {
    if (cook.requireevent == missionId) out.push_back(&cook);
  }
  return out;
}

const CookData* GlobalFunction::JudgeCookerCondition(const std::string& item1ID,
                                                     const std::string& item2ID) const {
  // One ingredient would satisfy both searches below, so a pair of identical items has to be
  // refused here.
  if (item1ID == item2ID) return nullptr;
  const auto& db = DBManager::Instance();
  const auto& dic = db.CookDataDic();
  for (const auto& cook : db.GetCookDataArray()) {
    auto it = dic.find(cook.id);
    if (it == dic.end()) continue;
    const auto& list = it->second;
    bool has1 = std::find(list.begin(), list.end(), item1ID) != list.end();
    bool has2 = std::find(list.begin(), list.end(), item2ID) != list.end();
    // The order of the two items does not matter. If several recipes contain both, the first in
    // table order wins.
    if (has1 && has2) return &cook;
  }
  return nullptr;
}

// --- colours
// ------------------------------------------------------------------------------------------

std::string GlobalFunction::GetItemColor(const std::string& itemType) const {
  if (itemType == UConst::ItemType_Quest) return UConst::ItemTypeColor_Quest;
  if (itemType == UConst::ItemType_Special) return UConst::ItemTypeColor_Special;
  if (itemType == UConst::ItemType_Equip) return UConst::ItemTypeColor_Equip;
  if (itemType == UConst::ItemType_Food) return UConst::ItemTypeColor_Food;
  if (itemType == UConst::ItemType_Weaapon) return UConst::ItemTypeColor_Weaapon;
  if (itemType == UConst::ItemType_Cooked) return UConst::ItemTypeColor_Cooked;
  if (itemType == UConst::ItemType_Bullet) return UConst::ItemTypeColor_Bullet;
  if (itemType == UConst::ItemType_Met) return UConst::ItemTypeColor_Met;
  if (itemType == UConst::ItemType_Potion) return UConst::ItemTypeColor_Potion;
  if (itemType == UConst::ItemType_Tool) return UConst::ItemTypeColor_Tool;
  if (itemType == UConst::ItemType_Art) return UConst::ItemTypeColor_Art;
  return UConst::ItemTypeColor_Unknown;
}

// An unknown season gives opaque white.
platform::Color GlobalFunction::GetSeasonColor(const std::string& season) const {
  if (season == UConst::Season_Spring) return UConst::SeasonColor_Spring;
  if (season == UConst::Season_Summer) return UConst::SeasonColor_Summer;
  if (season == UConst::Season_Autumn) return UConst::SeasonColor_Autumn;
  if (season == UConst::Season_Winter) return UConst::SeasonColor_Winter;
  return platform::Color{1, 1, 1, 1};
}

// Colour depends only on the distance from noon, so 9:00 and 15:00 look alike. At 9:00 d is 3 and
// x is -1, giving 178, 204 and 229 after flooring. Distances of 8 or more, such as 4:00 or 20:00,
// match no band and stay black.
platform::Color GlobalFunction::GetTimeColor(float hour) const {
  double d = std::fabs(12.0 - hour);
  double r = 0, g = 0, b = 0;
  if (d < 2) {
    r = g = b = 255;
  } else if (d < 4) {
    double x = 2 - d;
    r = 255 + 76.5 * x;
    g = 255 + 51 * x;
    b = 255 + 25.5 * x;
  } else if (d < 7) {
    double x = 6 - d;
    r = 102 + 9 * x;
    g = 153 + 33 * x;
    b = 204 + 51 * x;
  } else if (d < 8) {
    double x = 9 - d;
    r = 66 + 22 * x;
    g = 21 + 7 * x;
    b = 0;
  }
  // Some bands overshoot 255 near their edges; a channel cannot be brighter than full.
  auto channel = [](double v) {
    return static_cast<float>(std::clamp(std::floor(v), 0.0, 255.0) / 255.0);
  };
  return platform::Color{channel(r), channel(g), channel(b), 1};
}
