/*
 * Works out what the handbooks show from the loaded tables and the ids recorded in the player's
 * data. One group of functions sorts items into classes and counts them, another turns recorded
 * ids into table rows, and the rest write the info texts for an item or a monster. The texts rest
 * on ListNames, which finds an id inside a table's list column, and on JoinLine, which puts the
 * names found on one line. Nothing is cached here except the fixed class list, so each call reads
 * the current tables, language and player data.
 */
#include "collections/handbook_rules.h"

#include <algorithm>

#include "app/localization.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "data/value_text.h"

namespace {

// Falls back to the id, so a building without a table row still gives a readable line.
std::string BuildingName(const std::string& id) {
  const BuildingData* b = DBManager::Instance().GetBuildingData(id);
  return b ? b->name.str() : id;
}

// Joins names the way the player's language lists them and ends the line: nothing trails.
std::string JoinLine(const std::vector<std::string>& names) {
  auto& loc = Localization::Instance();
  std::string out;
  // The text so far is fed back in as the first argument: A, B, C becomes join(A, B) and then
  // join(that, C). One name stands alone without a joiner, and an empty list gives just the line
  // end.
  for (size_t i = 0; i < names.size(); ++i) {
    out = i == 0 ? names[i] : loc.GetFormatString("handbook_list_join", {out, names[i]});
  }
  return out + "\n";
}

// The linear search keeps the names in the order they were first found, which a set would not.
void AddOnce(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

// Looks for an id in a comma-separated list whose pieces may carry a value after a colon. For the
// id "stone", the piece " stone:1" is cut at the colon to " stone", trimmed to "stone" and
// matches. Whole keys are compared, so "stone" is not found in "stonewall:1". A list of "0" counts
// as empty.
bool HandbookRules::ListNames(const std::string& list, const std::string& id) {
  if (id.empty() || list.empty() || list == "0") return false;
  for (std::string_view piece : valuetext::Split(list, ',')) {
    std::string_view key = piece.substr(0, piece.find(':'));
    while (!key.empty() && key.front() == ' ') key.remove_prefix(1);
    while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
    if (key == id) return true;
  }
  return false;
}

const std::vector<HandBookType>& HandbookRules::Classes() {
  // None is left out because it is not a class to choose: it is what ClassOf answers for a type
  // that belongs nowhere.
  static const std::vector<HandBookType> classes = {
      HandBookType::All,    HandBookType::Weapon, HandBookType::Equip, HandBookType::Met,
      HandBookType::Cooked, HandBookType::Food,   HandBookType::Other};
  return classes;
}

HandBookType HandbookRules::ClassOf(const std::string& t) {
  if (t == UConst::ItemType_Weaapon) return HandBookType::Weapon;
  if (t == UConst::ItemType_Equip) return HandBookType::Equip;
  if (t == UConst::ItemType_Met) return HandBookType::Met;
  if (t == UConst::ItemType_Cooked) return HandBookType::Cooked;
  if (t == UConst::ItemType_Food) return HandBookType::Food;
  // Six item types share the class Other. A type missing from all these tests gets None, so its
  // items turn up under All alone; a new item type needs a line here to appear in a class.
  if (t == UConst::ItemType_Art || t == UConst::ItemType_Bullet || t == UConst::ItemType_Potion ||
      t == UConst::ItemType_Quest || t == UConst::ItemType_Special || t == UConst::ItemType_Tool) {
    return HandBookType::Other;
  }
  return HandBookType::None;
}

bool HandbookRules::InClass(const ItemData& item, HandBookType type) {
  if (type == HandBookType::All) return true;
  // The test for None matters because ClassOf returns None for unknown types, which would
  // otherwise match a request for None.
  return type != HandBookType::None && ClassOf(item.type) == type;
}

int HandbookRules::ClassCount(HandBookType type) {
  const auto& db = DBManager::Instance();
  // All takes the size of the whole item array, including items whose type has no class, so it can
  // be larger than the other classes added together.
  if (type == HandBookType::All) return static_cast<int>(db.GetItemDataArray().size());
  int n = 0;
  // The counts are kept per item type, so a class made of several types, such as Other, adds up
  // several of them.
  for (const auto& [itemType, count] : db.ItemHandbookClassCounts()) {
    if (type != HandBookType::None && ClassOf(itemType) == type) n += count;
  }
  return n;
}

std::string HandbookRules::ClassName(HandBookType type) {
  auto& loc = Localization::Instance();
  switch (type) {
    case HandBookType::All:
      return loc.GetString("handbook_class_all");
    case HandBookType::Weapon:
      return loc.GetString(UConst::ItemType_Weaapon);
    case HandBookType::Equip:
      return loc.GetString(UConst::ItemType_Equip);
    case HandBookType::Met:
      return loc.GetString(UConst::ItemType_Met);
    case HandBookType::Cooked:
      return loc.GetString(UConst::ItemType_Cooked);
    case HandBookType::Food:
      return loc.GetString(UConst::ItemType_Food);
    case HandBookType::Other:
      return loc.GetString("handbook_class_other");
    case HandBookType::None:
      break;
  }
  return {};
}

// Follows the order of the player's recorded list and skips ids the item table does not know. The
// result can thus be shorter than that list, and an index into one must not be used for the other.
// The pointers are borrowed from the tables.
std::vector<const ItemData*> HandbookRules::RecordedItems() {
  std::vector<const ItemData*> out;
  const auto& items = DBManager::Instance().ItemDataDic();
  for (const std::string& id : GameManager::Instance().playerData.itemHandbookIdList) {
    if (auto it = items.find(id); it != items.end()) out.push_back(it->second);
  }
  return out;
}

std::vector<const MstData*> HandbookRules::RecordedMonsters() {
  std::vector<const MstData*> out;
  const auto& db = DBManager::Instance();
  for (const std::string& id : GameManager::Instance().playerData.mstHandbookIdList) {
    // Unknown monster ids are dropped here in the same way as unknown items.
    if (const MstData* m = db.GetMstData(id)) out.push_back(m);
  }
  return out;
}

std::string HandbookRules::ItemInfoName(const ItemData& item) {
  auto& gf = GlobalFunction::Instance();
  std::string out = item.name + " " + gf.GetItemTypeName(item.type) + " ";
  // Equipment alone gets a third part, its slot type in colour; other items end after the type
  // name and a space.
  if (item.type == UConst::ItemType_Equip) {
    out += Localization::FormatText(UConst::ColorStr,
                                    {"#7E3558", gf.GetEquipTypeName(item.equiptype)});
  }
  return out;
}

std::string HandbookRules::ItemInfoContent(const ItemData& item) {
  auto& loc = Localization::Instance();
  return Localization::FormatText("\n<b>[{0}]</b>\n", {loc.GetString("desc_title")}) + item.desc +
         "\n \n" + Localization::FormatText("<b>[{0}]</b>\n", {loc.GetString("source_title")}) +
         ItemSources(item.id);
}

// Builds one line per kind of source, in a fixed order: crafting buildings, toilet, farm, brewing,
// trade, cooking, then places and monsters. Each source adds its own line end, and an item nobody
// yields gives an empty string.
std::string HandbookRules::ItemSources(const std::string& id) {
  const auto& db = DBManager::Instance();
  auto& loc = Localization::Instance();
  std::string out;
  auto line = [&](const std::string& text) { out += text + "\n"; };
  auto any = [&](const auto& rows, auto&& yields) {
    return std::any_of(rows.begin(), rows.end(), yields);
  };
  if (db.GetMakeTableData(id)) line(BuildingName(UConst::BuildingType_MakeTable));
  if (db.GetAlchemyTableData(id)) line(BuildingName("alchemyTable"));
  if (db.GetMagicTableData(id)) line(BuildingName("magicTable"));
  // These two ids are tied to the toilet in code, not through a table, so renaming them in the
  // item table means changing this line too.
  if (id == "shit" || id == "fertilizer") line(BuildingName(UConst::BuildingType_Toilet));
  if (any(db.GetCropDataArray(), [&](const CropData& c) { return c.itemget == id; })) {
    line(BuildingName("farm"));
  }
  if (any(db.GetAlcoDataArray(), [&](const AlcoData& a) { return a.itemget == id; })) {
    line(BuildingName("alco"));
  }
  if (any(db.GetTradeDataArray(), [&](const TradeData& t) { return t.give == id; })) {
    line(loc.GetString("trade_title"));
  }
  if (any(db.GetCookDataArray(), [&](const CookData& c) { return c.itemid == id; })) {
    line(BuildingName("cooker"));
  }
  // Places are gathered in two passes, from their own list and from their resource spots. A place
  // that offers the item both ways, or at several spots, is still named once. A spot whose place
  // is not in the tables is passed over.
  std::vector<std::string> places;
  for (const PlaceData& p : db.GetPlaceDataArray()) {
    if (ListNames(p.things, id)) AddOnce(places, p.name);
  }
  for (const PlaceResourceData& r : db.GetPlaceResourceDataArray()) {
    if (!ListNames(r.things, id)) continue;
    if (const PlaceData* p = db.GetPlaceData(r.place)) AddOnce(places, p->name);
  }
  if (!places.empty()) out += loc.GetString("place") + " : " + JoinLine(places);
  std::vector<std::string> monsters;
  for (const MstData& m : db.GetMstDataArray()) {
    // Sure rewards and chance drops count alike here, and a monster with the item in both lists is
    // named once.
    if (ListNames(m.reward, id) || ListNames(m.chanceget, id)) AddOnce(monsters, m.name);
  }
  if (!monsters.empty()) out += loc.GetString("mst_drop") + " : " + JoinLine(monsters);
  return out;
}

std::string HandbookRules::MstInfoContent(const MstData& mst) {
  const auto& db = DBManager::Instance();
  auto& loc = Localization::Instance();
  auto& gf = GlobalFunction::Instance();
  auto heading = [&](const char* key, bool first) {
    // Later headings start with an extra line end, which leaves a blank line after the section
    // before; the first one has nothing to part from.
    return Localization::FormatText(first ? "<b>[{0}]</b>\n" : "\n<b>[{0}]</b>\n",
                                    {loc.GetString(key)});
  };
  std::string out = heading("mst_info_attr", true);
  out += loc.GetFormatString("mst_info_hp", {std::to_string(mst.maxhp)});
  out += loc.GetFormatString("mst_info_atk", {std::to_string(mst.damage)}) + "\n";

  std::vector<std::string> haunts;
  for (const PlaceData& p : db.GetPlaceDataArray()) {
    if (ListNames(p.mst, mst.id)) haunts.push_back(p.name);
  }
  // Many dungeon rows can share one type, and the name depends on the type, so each type is named
  // once: rows of types 1, 1, 2 add two names. Types are compared, not names, to skip repeats
  // before asking for the name.
  std::vector<int> types;
  for (const DungeonData& d : db.GetDungeonDataArray()) {
    if (!ListNames(d.mst, mst.id)) continue;
    if (std::find(types.begin(), types.end(), d.dungeontype) != types.end()) continue;
    types.push_back(d.dungeontype);
    haunts.push_back(gf.GetDungeonName(d.dungeontype, false));
  }
  // This heading is written even when no haunt was found; JoinLine then leaves an empty line under
  // it.
  out += heading("mst_info_place", false) + JoinLine(haunts);

  std::vector<std::string> drops;
  for (const auto& kv : gf.SplitStringBrelkValue(mst.reward)) {
    auto it = db.ItemDataDic().find(kv.bKey);
    if (it == db.ItemDataDic().end()) continue;
    // Sure drops show their amount after a star, so two of an item read as its name followed by
    // "*2". Ids unknown to the item table are left out.
    drops.push_back(it->second->name + "*" + std::to_string(kv.bValue));
  }
  out += heading("mst_info_drop", false) + JoinLine(drops);

  // Unlike the sections above, this one disappears altogether when the monster has no chance
  // drops. The names stand without their numbers.
  if (!mst.chanceget.empty()) {
    std::vector<std::string> chance;
    for (const auto& kv : gf.SplitStringBrelkValueFloat(mst.chanceget)) {
      auto it = db.ItemDataDic().find(kv.bKey);
      if (it != db.ItemDataDic().end()) chance.push_back(it->second->name);
    }
    out += heading("mst_info_chance_drop", false) + JoinLine(chance);
  }
  return out;
}
