// Save sections of the facilities, the default weapons, the dungeon record, the robber, thief
// and tramp stories, the seven-day gift and the well; and the archive text, the whole game as
// one "name#text&" text.
#include <algorithm>

#include "core/game_manager.h"
#include "data/value_text.h"
#include "persistence/archive_keys.h"
#include "persistence/archive_sections.h"
#include "persistence/section_text.h"
#include "platform/log.h"

using namespace archivekeys;
using sectiontext::IdEntry;
using sectiontext::PairEntry;

namespace {

// Encodes and rebuilds the trade, equipment, facility and story sections, and packs sections into
// one archive text. Export calls the encoders, wraps each non-empty result as "name#text&" and
// joins them. Import splits that text, sorts the entries by rank and hands each to its reader
// through `SetGameArchive`. The order matters because the tramp and marsh-gas readers look at
// events and buildings already restored in `game_`. Readers share the `OrLegacy` and `Damaged`
// helpers, and failures gather in `problems_`.
constexpr const char* kDefaultCoolDowns = "shit:0,shower:0";
// Read by position like a saved text: last data 50, monster id "0", and no stolen items.
constexpr const char* kDefaultRobber = "50,0";
// Length of the new-game floor list; a saved text brings its own length.
constexpr int kDungeonTypes = 6;
constexpr int kThiefFlags = 3;
constexpr int kDefaultWellWater = 10;

}  // namespace

// --- market offers -----------------------------------------------------------------------------

std::string ArchiveSections::GetTradeArchiveString() const {
  std::string s;
  for (const auto& [id, hours] : game_.playerData.tradeDic) {
    // Offers at zero or below are left out, so they vanish on the next load.
    if (hours > 0) s += PairEntry(id, sectiontext::Int(hours));
  }
  return s;
}

void ArchiveSections::InitTradeData(const std::string& given) {
  auto& dic = game_.playerData.tradeDic;
  // Cleared before the text is looked at, so an absent or unreadable text means no offers.
  dic.clear();
  std::string text = OrLegacy(given, kTrade);
  if (text.empty()) return;
  BrelkCountList pairs;
  std::string bad;
  if (!sectiontext::ReadCountPairs(text, pairs, &bad)) {
    Damaged("trade", bad);
    return;
  }
  for (const auto& p : pairs) dic.Set(p.bKey, p.bValue);
}

// --- worn equipment ----------------------------------------------------------------------------

std::string ArchiveSections::GetEquipArchiveString() const {
  std::string s;
  for (const auto& [type, item] : game_.playerData.equipDic) {
    // Three fields per entry, type, item id and amount, so the plain pair helpers do not fit. The
    // reader splits on ":" and ",", which ids therefore must not contain.
    s += type + ":" + item.bKey + ":" + sectiontext::Int(item.bValue) + ",";
  }
  return s;
}

void ArchiveSections::InitEquipData(const std::string& given) {
  auto& dic = game_.playerData.equipDic;
  dic.clear();
  std::string text = OrLegacy(given, kEquip);
  // Entries gather here and replace the live table at the end. On an unreadable amount the
  // function returns and the equipment stays empty, with none of the earlier entries applied.
  OrderedDic<std::string, BrelkValue<std::string, int>> read;
  for (std::string_view piece : valuetext::Split(text, ',')) {
    auto parts = valuetext::Split(piece, ':');
    // Passes over the empty piece after the final comma as well as entries of another shape. An
    // empty text gets through the loop this way and yields no equipment.
    if (parts.size() != 3) continue;
    int amount = 0;
    if (!sectiontext::ReadInt(parts[2], amount)) {
      Damaged("equipment", std::string(piece));
      return;
    }
    read.Set(std::string(parts[0]), BrelkValue<std::string, int>(std::string(parts[1]), amount));
  }
  dic = std::move(read);
}

// --- cooldowns and toilet -----------------------------------------------------------------------

std::string ArchiveSections::GetCoolDownArchiveString() const {
  std::string s;
  for (const auto& [id, hours] : game_.playerData.coolDownDic) {
    // Saved with one decimal, so a reload can shift a cooldown slightly.
    s += PairEntry(id, sectiontext::Rounded(hours, 1));
  }
  return s;
}

void ArchiveSections::InitCoolDown(const std::string& given) {
  std::string text = OrLegacy(given, kCoolDown);
  if (text.empty()) text = kDefaultCoolDowns;
  BrelkWeightList pairs;
  std::string bad;
  if (!sectiontext::ReadWeightPairs(text, pairs, &bad)) {
    Damaged("cooldown", bad);
    // Discards whatever the failed parse left before the defaults are read into the same list.
    pairs.clear();
    sectiontext::ReadWeightPairs(kDefaultCoolDowns, pairs);
  }
  auto& dic = game_.playerData.coolDownDic;
  dic.clear();
  for (const auto& p : pairs) dic.Set(p.bKey, p.bValue);
}

std::string ArchiveSections::GetToiletArchiveString() const {
  return sectiontext::Int(game_.playerData.toiletShitAmount);
}

// Takes the integer legacy lookup instead of `OrLegacy`; a missing key and an unreadable text both
// give 0, the second with a report.
void ArchiveSections::InitToiletData(const std::string& text) {
  int& amount = game_.playerData.toiletShitAmount;
  if (text.empty()) {
    amount = LegacyInt(kToilet, 0);
  } else if (!sectiontext::ReadInt(text, amount)) {
    amount = 0;
    Damaged("toilet", text);
  }
}

// --- cooker --------------------------------------------------------------------------------------

std::string ArchiveSections::GetCookerDataArchiveString() const {
  const CookerData& cooker = game_.playerData.cookerData;
  std::string s;
  // The order is the format: the reader assigns these three pairs by position. They are written
  // even when unused, since skipping the first material would shift the second into its place.
  for (const auto* kv : {&cooker.material1KV, &cooker.material2KV, &cooker.finishKV}) {
    s += PairEntry(kv->bKey, sectiontext::Int(kv->bValue));
  }
  // Written even when nothing has been learned; its presence tells the reader to replace the
  // learned list.
  s += "-";
  for (const auto& id : cooker.learnedList) {
    if (!id.empty()) s += IdEntry(id);
  }
  return s;
}

void ArchiveSections::InitCookerData(const std::string& given) {
  std::string text = OrLegacy(given, kCooker);
  if (text.empty()) return;
  CookerData& cooker = game_.playerData.cookerData;
  auto pieces = valuetext::Split(text, '-');
  BrelkCountList pairs;
  std::string bad;
  // Read before anything is changed, so an unreadable number leaves the cooker as it was. Indexing
  // the first piece relies on the text being non-empty, which was tested above.
  if (!sectiontext::ReadCountPairs(pieces[0], pairs, &bad)) {
    Damaged("cooker", bad);
    return;
  }
  // A text without "-" has no learned part and leaves the learned list alone.
  if (pieces.size() >= 2) {
    cooker.learnedList.clear();
    for (std::string_view id : valuetext::Split(pieces[1], ',')) {
      if (!id.empty()) cooker.learnedList.emplace_back(id);
    }
  }
  BrelkValue<std::string, int>* places[] = {&cooker.material1KV, &cooker.material2KV,
                                            &cooker.finishKV};
  // Bounded on both sides: extra pairs are ignored, and with two pairs the materials are set while
  // `finishKV` keeps its value.
  for (size_t i = 0; i < pairs.size() && i < 3; ++i) *places[i] = pairs[i];
}

// --- default weapons, dungeon floors, thief flags ----------------------------------------------

std::string ArchiveSections::GetDefaultWeaponArchiveString() const {
  return game_.playerData.weapon1 + "," + game_.playerData.weapon2;
}

// No text means no weapons. A text with fewer than two pieces changes nothing, and an empty piece
// stands for no weapon: "axe," sets the first weapon to axe and clears the second.
void ArchiveSections::InitDefaultWeapon(const std::string& given) {
  PlayerData& data = game_.playerData;
  std::string text = OrLegacy(given, kWeapon);
  if (text.empty()) {
    data.weapon1 = PlayerData::kNoWeapon;
    data.weapon2 = PlayerData::kNoWeapon;
    return;
  }
  auto pieces = valuetext::Split(text, ',');
  if (pieces.size() < 2) return;
  data.weapon1 = pieces[0].empty() ? PlayerData::kNoWeapon : std::string(pieces[0]);
  data.weapon2 = pieces[1].empty() ? PlayerData::kNoWeapon : std::string(pieces[1]);
}

std::string ArchiveSections::GetDungeonDeepsetArchiveString() const {
  std::string s;
  for (int deepest : game_.playerData.dungeonDeepsetList) s += IdEntry(sectiontext::Int(deepest));
  return s;
}

void ArchiveSections::InitDungeonDeepset(const std::string& given) {
  auto& list = game_.playerData.dungeonDeepsetList;
  list.clear();
  std::string text = OrLegacy(given, kDungeonDeepset);
  // Uses `assign`, so besides filling an empty list it throws away floors already read when a
  // later piece fails.
  auto newGame = [&] { list.assign(kDungeonTypes, 1); };
  if (text.empty()) {
    newGame();
    return;
  }
  for (std::string_view piece : valuetext::Split(text, ',')) {
    // The encoder ends each number with a comma, so the last piece is empty and must not count as
    // a damaged number.
    if (piece.empty()) continue;
    int deepest = 0;
    if (!sectiontext::ReadInt(piece, deepest)) {
      Damaged("dungeon", std::string(piece));
      newGame();
      return;
    }
    list.push_back(deepest);
  }
}

std::string ArchiveSections::GetThiefBoolListArchiveString() const {
  std::string s;
  for (bool flag : game_.playerData.thiefBoolList) s += flag ? "1," : "0,";
  return s;
}

void ArchiveSections::InitThiefBoolList(const std::string& given) {
  auto& flags = game_.playerData.thiefBoolList;
  std::string text = OrLegacy(given, kThiefBool);
  if (text.empty()) {
    // With no text the three flags exist and are clear, so access by position works in a new game.
    flags.assign(kThiefFlags, false);
    return;
  }
  auto pieces = valuetext::Split(text, ',');
  flags.clear();
  for (std::string_view piece : pieces) {
    // A non-empty piece other than "0" counts as set, so there is no unreadable case to report.
    // "1,0," gives set and clear, and the padding below adds a clear third flag.
    if (!piece.empty()) flags.push_back(piece != "0");
  }
  // The thief story reads its three flags by position: a short list gets the missing ones clear.
  if (flags.size() < kThiefFlags) flags.resize(kThiefFlags, false);
}

// --- robber and tramp ----------------------------------------------------------------------------

std::string ArchiveSections::GetRobberArchiveString() const {
  const RobberData& robber = game_.playerData.robberData;
  std::string s = sectiontext::Int(robber.lastData) + "," + robber.robberMstId + ",";
  for (const auto& [id, count] : robber.stoledDic) s += PairEntry(id, sectiontext::Int(count));
  return s;
}

void ArchiveSections::InitRobberData(const std::string& given) {
  RobberData& robber = game_.playerData.robberData;
  std::string text = OrLegacy(given, kRobber);
  if (text.empty()) text = kDefaultRobber;
  // Shared by the saved text and the default. It works on locals and commits after the numbers
  // have been read, so a false return means the robber is unchanged.
  auto read = [&](const std::string& t) {
    auto pieces = valuetext::Split(t, ',');
    int lastData = robber.lastData;
    if (!sectiontext::ReadInt(pieces[0], lastData)) return false;
    OrderedDic<std::string, int> stolen;
    // The first two pieces are the fixed fields, so the pairs begin at index 2.
    for (size_t i = 2; i < pieces.size(); ++i) {
      std::string_view piece = pieces[i];
      // A piece that starts with ":" has no item id and is passed over.
      if (piece.find(':') == 0) continue;
      auto parts = valuetext::Split(piece, ':');
      if (parts.size() < 2) continue;
      int count = 0;
      if (!sectiontext::ReadInt(parts[1], count)) return false;
      // Repeated ids add up: "50,0,axe:1,axe:2" gives three axes.
      stolen[std::string(parts[0])] += count;
    }
    robber.lastData = lastData;
    if (pieces.size() >= 2) robber.robberMstId = std::string(pieces[1]);
    // A text with just the two fixed fields, such as the default, leaves the stolen list as it
    // was.
    if (pieces.size() >= 3) robber.stoledDic = std::move(stolen);
    return true;
  };
  if (!read(text)) {
    Damaged("robber", text);
    read(kDefaultRobber);
  }
}

std::string ArchiveSections::GetTrampValueArchiveString() const {
  // The empty result makes `GetArchiveString` leave the section out of the archive text.
  if (game_.HasEvent("tramp")) return "";  // the tramp's story is over
  return sectiontext::Int(game_.playerData.trampValue);
}

void ArchiveSections::InitTrampValue(const std::string& text) {
  // Relies on the event list being restored already. Once the event is there the value is not
  // touched, and no legacy value is looked up either.
  if (game_.HasEvent("tramp")) return;
  int& value = game_.playerData.trampValue;
  if (text.empty()) {
    value = LegacyInt(kTramp, 0);
  } else if (!sectiontext::ReadInt(text, value)) {
    value = 0;
    Damaged("tramp", text);
  }
}

// --- marsh-gas tank ---------------------------------------------------------------------------

std::string ArchiveSections::GetMarshGasTankArchiveString() const {
  // The tank is saved from toilet level 2 on; the reader tests the same threshold, and the two
  // must change together.
  if (game_.GetBuindingLevel("toilet") <= 1) return "";
  const MarshGasTank& tank = game_.playerData.marshGasTank;
  std::string s;
  // A zero count can be omitted because the reader resets the count before applying the pairs.
  if (tank.fertilizerCount > 0)
    s += PairEntry("fertilizer", sectiontext::Int(tank.fertilizerCount));
  for (const auto& p : tank.thingsList) s += PairEntry(p.bKey, sectiontext::Int(p.bValue));
  return s;
}

void ArchiveSections::InitMarshGasTankData(const std::string& given) {
  // Building levels must have been read by now; with the toilet still below level 2 the saved tank
  // would be skipped.
  if (game_.GetBuindingLevel("toilet") < 2) return;
  std::string text = OrLegacy(given, kMarshGasTank);
  if (text.empty()) return;
  BrelkCountList pairs;
  std::string bad;
  if (!sectiontext::ReadCountPairs(text, pairs, &bad)) {
    Damaged("marsh-gas tank", bad);
    return;
  }
  MarshGasTank& tank = game_.playerData.marshGasTank;
  // Reset after a successful parse, so an unreadable text leaves the tank alone and a readable one
  // replaces it completely.
  tank.thingsList.clear();
  tank.fertilizerCount = 0;
  for (auto& p : pairs) {
    // "fertilizer" is a reserved key inside the pairs: it goes to the counter, other keys go to
    // the list in text order. With "fertilizer:3,x:1" the counter becomes 3 and the list holds x.
    if (p.bKey == "fertilizer") {
      tank.fertilizerCount = p.bValue;
    } else {
      tank.thingsList.push_back(std::move(p));
    }
  }
}

// --- seven-day gift and well ------------------------------------------------------------------

std::string ArchiveSections::GetSevenDayGiftArchiveString() const {
  std::string s;
  for (const auto& [giftDay, date] : game_.playerData.sevenDayGiftDic) {
    // Uses "_" inside an entry because the comma already separates entries; the reader expects
    // exactly four numbers.
    s += sectiontext::Int(giftDay) + "_" + sectiontext::Int(date.year) + "_" +
         sectiontext::Int(date.month) + "_" + sectiontext::Int(date.day) + ",";
  }
  return s;
}

void ArchiveSections::InitSevenDayGift(const std::string& text) {
  auto& dic = game_.playerData.sevenDayGiftDic;
  dic.clear();
  if (text.empty()) return;  // no legacy key: the gift came after the settings-store saves
  // Keeps entries apart until the whole text has been read. One unreadable number leaves the gift
  // table empty instead of partly filled.
  OrderedDic<int, BrelkDate> read;
  for (std::string_view piece : valuetext::Split(text, ',')) {
    auto parts = valuetext::Split(piece, '_');
    if (parts.size() != 4) continue;
    int giftDay = 0, year = 0, month = 0, day = 0;
    if (!sectiontext::ReadInt(parts[0], giftDay) || !sectiontext::ReadInt(parts[1], year) ||
        !sectiontext::ReadInt(parts[2], month) || !sectiontext::ReadInt(parts[3], day)) {
      Damaged("seven-day gift", std::string(piece));
      return;
    }
    // The constructor takes day, month, year, the reverse of the order in the text.
    read.Set(giftDay, BrelkDate(day, month, year));
  }
  dic = std::move(read);
}

std::string ArchiveSections::GetWellWaterAmountArchiveString() const {
  return sectiontext::Int(game_.playerData.wellWaterAmount);
}

// A missing legacy value and an unreadable text both give 10 units, so the well does not start dry
// in either case.
void ArchiveSections::InitWellWaterAmount(const std::string& text) {
  int& amount = game_.playerData.wellWaterAmount;
  if (text.empty()) {
    amount = LegacyInt(kWell, kDefaultWellWater);
  } else if (!sectiontext::ReadInt(text, amount)) {
    amount = kDefaultWellWater;
    Damaged("well", text);
  }
}

// --- the journal -----------------------------------------------------------------------------

std::string ArchiveSections::GetJournalArchiveString() const {
  return game_.journal.ToText();
}

void ArchiveSections::InitJournal(const std::string& text) {
  std::string problem;
  // The result is tested before use: a parsed journal is moved into the game, a failed one is
  // replaced by an empty journal and the parser's own message is reported.
  if (auto read = Journal::FromText(text, &problem)) {
    game_.journal = std::move(*read);
  } else {
    game_.journal.Clear();
    Damaged("journal", problem);
  }
}

// --- the archive text -------------------------------------------------------------------------

namespace {

// The names of the archive text in the order it writes them, with the place in the slot read
// order at which the import applies each (so buildings come before the marsh-gas tank, events
// before the tramp, the open places before their contents).
struct ArchiveName {
  // Part of the saved format: spellings such as "weelWater" and "genration" must stay, or existing
  // texts would no longer be recognised.
  const char* name;
  // Lower ranks are applied first; the numbers need to be distinct and ordered, not consecutive.
  int readRank;
};
// A new section needs an entry here, in `GetGameArchiveString` and in `SetGameArchive`, with the
// same name. If it is missing here it ranks as unknown, so it is applied after the known ones and
// not counted.
constexpr ArchiveName kArchiveNames[] = {
    {"trampValue", 28},  {"robberData", 27}, {"thiefBoolList", 26}, {"dungeonDeepest", 25},
    {"weapon", 24},      {"weelWater", 31},  {"coolDown", 21},      {"toilet", 22},
    {"marshGas", 29},    {"cooker", 23},     {"equip", 20},         {"trade", 19},
    {"skill", 18},       {"durable", 17},    {"placeOpen", 15},     {"placeData", 16},
    {"trap", 10},        {"crop", 11},       {"alco", 12},          {"event", 14},
    {"science", 13},     {"playerstate", 6}, {"bigbox", 9},         {"bag", 8},
    {"building", 7},     {"time", 5},        {"camp", 4},           {"genration", 3},
    {"itemhandbook", 1}, {"msthandbook", 2}};

// The fallback 1000 lies above the ranks in the table, so unknown names sort to the end and
// `ApplyGameArchive` can tell them apart by that value.
int ReadRank(const std::string& name) {
  for (const auto& n : kArchiveNames) {
    if (name == n.name) return n.readRank;
  }
  return 1000;  // unknown: ignored when applied
}

}  // namespace

std::string ArchiveSections::GetAllPlaceDataArchiveStrig() const {
  std::string s;
  for (const auto& place : game_.playerData.placeList) {
    // "|" and "@" separate places within the section, one level below the "#" and "&" of the
    // archive text. Place ids and contents must contain none of these four.
    s += place + "|" + GetPlaceDataArchiveString(place) + "@";
  }
  return s;
}

std::string ArchiveSections::GetArchiveString(const std::string& name, const std::string& text) {
  // A section left out here is not applied on import at all, so the game keeps what it had for it.
  // With name "bag" and text "axe:1," the result is "bag#axe:1,&".
  if (text.empty()) return "";
  return name + "#" + text + "&";
}

std::string ArchiveSections::GetGameArchiveString() const {
  // The array order is the order in the text and has no effect on import, which sorts by rank. The
  // journal and the seven-day gift are not among these sections.
  const std::pair<const char*, std::string> sections[] = {
      {"trampValue", GetTrampValueArchiveString()},
      {"robberData", GetRobberArchiveString()},
      {"thiefBoolList", GetThiefBoolListArchiveString()},
      {"dungeonDeepest", GetDungeonDeepsetArchiveString()},
      {"weapon", GetDefaultWeaponArchiveString()},
      {"weelWater", GetWellWaterAmountArchiveString()},
      {"coolDown", GetCoolDownArchiveString()},
      {"toilet", GetToiletArchiveString()},
      {"marshGas", GetMarshGasTankArchiveString()},
      {"cooker", GetCookerDataArchiveString()},
      {"equip", GetEquipArchiveString()},
      {"trade", GetTradeArchiveString()},
      {"skill", GetSkillArchiveString()},
      {"durable", GetDurableArchiveString()},
      {"placeOpen", GetPlaceOpenDataArchiveString()},
      {"placeData", GetAllPlaceDataArchiveStrig()},
      {"trap", GetTrapDataArchiveString()},
      {"crop", GetCropArchiveString()},
      {"alco", GetAlcoDataArchiveString()},
      {"event", GetEventArchiveString()},
      {"science", GetScienceArchiveString()},
      {"playerstate", GetPlayerStateAmountArchiveString()},
      {"bigbox", GetBigBoxArchiveString()},
      {"bag", GetBagDataArchiveString()},
      {"building", GetBuildingDataArchiveString()},
      {"time", GetCurTimeArchiveString()},
      {"camp", GetCampArchiveString()},
      {"genration", GetGenerationStr()},
      {"itemhandbook", GetItemHandbookDataArchiveString()},
      {"msthandbook", GetMstHandbookDataArchiveString()},
  };
  std::string s;
  for (const auto& [name, text] : sections) s += GetArchiveString(name, text);
  return s;
}

// Calls one reader directly and does no ordering, so a caller that applies several sections must
// respect their dependencies, as `ApplyGameArchive` does. An empty `text` reaches the reader and
// triggers its own fallback.
void ArchiveSections::SetGameArchive(const std::string& name, const std::string& text) {
  if (name == "trampValue") return InitTrampValue(text);
  if (name == "robberData") return InitRobberData(text);
  if (name == "thiefBoolList") return InitThiefBoolList(text);
  if (name == "dungeonDeepest") return InitDungeonDeepset(text);
  if (name == "weapon") return InitDefaultWeapon(text);
  if (name == "weelWater") return InitWellWaterAmount(text);
  if (name == "coolDown") return InitCoolDown(text);
  if (name == "toilet") return InitToiletData(text);
  if (name == "marshGas") return InitMarshGasTankData(text);
  if (name == "cooker") return InitCookerData(text);
  if (name == "equip") return InitEquipData(text);
  if (name == "trade") return InitTradeData(text);
  if (name == "skill") return InitSkillData(text);
  if (name == "durable") return InitItemDurableData(text);
  // Passing true fills the open places with legacy or table contents first. The "placeData"
  // section then overwrites the places it names, and the others keep that filling.
  if (name == "placeOpen") return InitPlaceOpenData(true, text);
  if (name == "placeData") {
    for (std::string_view piece : valuetext::Split(text, '@')) {
      auto parts = valuetext::Split(piece, '|');
      // The id may name a place outside the open list; its contents are stored all the same.
      if (parts.size() == 2) {
        InitPlaceData(std::string(parts[0]), std::string(parts[1]));
      } else if (!piece.empty()) {
        platform::log::Error("数据有问题{}", piece);
      }
    }
    return;
  }
  if (name == "trap") return InitTrapData(text);
  if (name == "crop") return InitCropData(text);
  if (name == "alco") return InitAlcoData(text);
  if (name == "event") return InitEvent(text);
  if (name == "science") return InitScience(text);
  if (name == "playerstate") return InitPlayerStateAmount(text);
  if (name == "bigbox") return InitBigBoxData(text);
  if (name == "bag") return InitBagData(text);
  if (name == "building") return InitBuildingData(text);
  if (name == "time") return InitTime(text);
  if (name == "camp") return InitCamp(text);
  if (name == "genration") return InitGeneration(text);
  if (name == "itemhandbook") return InitItemHandbookData(text);
  if (name == "msthandbook") return InitItemMstHandbookData(text);
  platform::log::Warn("archive text: unknown section '{}' ignored", name);
}

size_t ArchiveSections::ApplyGameArchive(const std::string& text) {
  // Holds copies of the name and text, so sorting moves complete entries and does not depend on
  // the split pieces.
  struct Entry {
    int rank;
    std::string name, text;
  };
  std::vector<Entry> entries;
  for (std::string_view piece : valuetext::Split(text, '&')) {
    auto parts = valuetext::Split(piece, '#');
    // Exactly one "#" is required, so a stray "#" inside a section text turns the whole entry
    // away.
    if (parts.size() == 2) {
      entries.push_back(
          {ReadRank(std::string(parts[0])), std::string(parts[0]), std::string(parts[1])});
    } else if (!valuetext::Trim(piece).empty()) {
      platform::log::Error("数据有问题 {}", piece);
      // Keeps the message short when a long foreign text is pasted in; the log line above still
      // carries the full piece.
      std::string shown(piece.substr(0, 40));
      problems_.push_back(where_ + ": \"" + shown + (piece.size() > 40 ? "…" : "") +
                          "\" is not a section of a saved game");
    }
  }
  // With "marshGas" before "building" in the text, ranks 29 and 7 put the building first, so the
  // tank reader sees the right toilet level. The stable sort keeps repeated sections in text
  // order, so the later one is applied last.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.rank < b.rank; });
  size_t known = 0;
  for (const Entry& e : entries) {
    // Counts recognised names, including repeats and sections whose text then fails to read. A
    // result of 0 means the text held no known section, not that reading went wrong.
    if (e.rank < 1000) ++known;
    // Unknown names are passed on too, which is what logs the warning about them.
    SetGameArchive(e.name, e.text);
  }
  return known;
}
