// Save sections of the core state and the world: handbooks, generation, camp, time, player
// states, buildings, bag and big box, production slots, research, events, open places and their
// contents, wear and skills.
#include "persistence/archive_sections.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_map>

#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/value_text.h"
#include "persistence/archive_keys.h"
#include "persistence/section_text.h"
#include "platform/app_context.h"
#include "platform/log.h"

using namespace archivekeys;
using sectiontext::IdEntry;
using sectiontext::PairEntry;

namespace {

// Item and count in the same "id:count," form the bag section is saved in, so one reader serves
// both. InitItemHandbookData also draws on this text, so a change here changes which items a new
// game already knows.
constexpr const char* kDefaultBag = "axe:1,water:2,bread:2";
// This default and the next go through ReadPairsOrDefault, which reads them without reporting a
// failure. A slip in the text would go unreported, so keep to "id:number" pairs split by commas.
constexpr const char* kDefaultPlayerStates = "temp:0,full:100,moist:100,hp:100,ps:100,san:100";
constexpr const char* kDefaultBuildings = "build:0";
// A plain id list, not pairs: InitPlaceOpenData splits it with TrimmedIds.
constexpr const char* kDefaultPlaces = "camp";

// The readers use this to leave out ids that the item table does not hold, so a section may name
// an item the game no longer has without it reaching the bag or the big box.
bool KnownItem(const std::string& id) {
  return DBManager::Instance().ItemDataDic().count(id) > 0;
}

// Every id is followed by a comma, the last one too: axe and water give "axe,water,". The readers
// skip the empty piece this leaves at the end. An id must not contain a comma itself, or it would
// come back as two.
template <class List>
std::string IdList(const List& list) {
  std::string s;
  for (const auto& id : list) {
    s += id;
    s += ',';
  }
  return s;
}

// The text of a section written from one part of the state alone (ids, counts and levels, whose
// equal contents always give the same text), kept with the contents it was written from and
// handed out again while they are the same: most parts do not change between two saves, and
// writing them out was much of a save's work. One kept text per call site (each passes its own
// `write`).
template <class Part, class Write>
std::string KeptText(const Part& part, Write write) {
  // The static below belongs to one instantiation of the template, and every lambda expression has
  // its own type, so two call sites with the same Part still keep separate texts. Two sites
  // passing the same function pointer type would share one, and could be handed each other's text.
  struct Kept {
    bool written = false;
    Part part;
    std::string text;
  };
  // One copy per thread, so no lock is needed; a thread's first call writes its text out for
  // itself.
  thread_local Kept kept;
  // `written` is tested first because a fresh Kept holds an empty part, which would equal an empty
  // `part` although nothing has been written from it yet. The text is returned as a copy, so a
  // caller cannot alter the kept one.
  if (kept.written && kept.part == part) return kept.text;
  kept.text = write(part);
  kept.part = part;
  kept.written = true;
  return kept.text;
}

// "id:count," for each pair in list order, with nothing left out: axe 1 and water 2 give
// "axe:1,water:2,". ReadCountPairs takes this form back.
template <class Pairs>
std::string CountPairs(const Pairs& pairs) {
  std::string s;
  for (const auto& p : pairs) {
    s += p.bKey;
    s += ':';
    sectiontext::AppendInt(s, p.bValue);
    s += ',';
  }
  return s;
}

// The same form as CountPairs, from a dictionary's keys and values, so the dictionaries are also
// read back with ReadCountPairs and then set key by key.
template <class Dic>
std::string IntDic(const Dic& dic) {
  std::string s;
  for (const auto& [key, value] : dic) {
    s += key;
    s += ':';
    sectiontext::AppendInt(s, value);
    s += ',';
  }
  return s;
}

// "key:value," for every pair onto `s`; `decimals` below 0 writes the values unrounded.
void AppendWeightPairs(std::string& s, const BrelkWeightList& pairs, int decimals) {
  for (const auto& p : pairs) {
    s += p.bKey;
    s += ':';
    // A negative count of decimals is the marker for unrounded output, used for amounts that have
    // to come back as they were; otherwise the value is rounded as it is written.
    if (decimals < 0)
      sectiontext::AppendExact(s, p.bValue);
    else
      sectiontext::AppendRounded(s, p.bValue, decimals);
    s += ',';
  }
}

// Splits at ",", trims each piece and keeps the non-empty ones.
std::vector<std::string> TrimmedIds(const std::string& text) {
  std::vector<std::string> out;
  for (std::string_view piece : valuetext::Split(text, ',')) {
    std::string_view id = valuetext::Trim(piece);
    // The pieces are views into `text`; emplace_back makes a string of its own from each, so the
    // result outlives the text. For example "a, b,," gives "a" and "b".
    if (!id.empty()) out.emplace_back(id);
  }
  return out;
}

// A fixed default text the game itself defines; it always reads.
BrelkCountList DefaultCounts(const char* text) {
  BrelkCountList out;
  sectiontext::ReadCountPairs(text, out);
  return out;
}

// The two overloads let ReadPairsOrDefault stay one template: the type of the list picks whether
// the numbers are read as whole counts or as weights.
bool ReadPairs(std::string_view text, BrelkCountList& out, std::string* bad) {
  return sectiontext::ReadCountPairs(text, out, bad);
}
bool ReadPairs(std::string_view text, BrelkWeightList& out, std::string* bad) {
  return sectiontext::ReadWeightPairs(text, out, bad);
}

// The pairs of a section text, or of its default when the text is empty or does not read.
// False (with the piece that failed in `bad`) only for a text that does not read.
template <class List>
bool ReadPairsOrDefault(const std::string& text, const char* defaults, List& out,
                        std::string* bad) {
  // An empty text skips the read and goes on to the defaults, as does one that fails. The clear
  // below it drops whatever a failed read may have left in `out`, so defaults and half-read pairs
  // never mix.
  if (!text.empty() && ReadPairs(text, out, bad)) return true;
  out.clear();
  ReadPairs(defaults, out, nullptr);
  // Reached only once the defaults are in place, so this just tells the two reasons apart: true
  // for an empty text, which is normal for a new game, false for one that did not read and that
  // the caller has to report.
  return text.empty();
}

}  // namespace

// `where` is the name that Damaged puts into its messages to say which save the trouble is in;
// when it is empty the messages leave that part out.
ArchiveSections::ArchiveSections(GameManager& game, std::string where)
    : game_(game), where_(std::move(where)) {}

// An empty text counts as "no such section": the value is then looked up in the settings store,
// under the key made from the pattern, the game's curSave and the place. The result is "" when
// neither has one, and each reader decides what that means. A non-empty text is passed on
// unchecked.
std::string ArchiveSections::OrLegacy(const std::string& text, const char* pattern,
                                      const std::string& place) const {
  if (!text.empty()) return text;
  return platform::AppContext::Current().settings().GetString(Format(pattern, game_.curSave, place),
                                                              "");
}

// The number counterpart of OrLegacy, for a section whose old value was stored as an integer and
// not as text.
int ArchiveSections::LegacyInt(const char* pattern, int def) const {
  return platform::AppContext::Current().settings().GetInt(Format(pattern, game_.curSave), def);
}

// Logs the problem and adds the same line to problems_, but changes nothing in the game. What the
// section ends up holding is up to the reader that calls this.
void ArchiveSections::Damaged(const char* section, const std::string& detail) {
  std::string line = std::string("the ") + section + " section" +
                     (where_.empty() ? "" : " of " + where_) + " could not be read (" + detail +
                     "); it starts from its new-game value";
  platform::log::Error("{}", line);
  problems_.push_back(std::move(line));
}

// --- handbooks -------------------------------------------------------------------------------

std::string ArchiveSections::GetItemHandbookDataArchiveString() const {
  return KeptText(game_.playerData.itemHandbookIdList, [](const auto& l) { return IdList(l); });
}

std::string ArchiveSections::GetMstHandbookDataArchiveString() const {
  return KeptText(game_.playerData.mstHandbookIdList, [](const auto& l) { return IdList(l); });
}

namespace {
// Appends every non-empty piece that is not yet in the list (no trimming, no table check).
void AppendNewIds(const std::string& text, std::vector<std::string>& list) {
  // A linear search per piece, so the list keeps the order in which ids first appear:
  // "axe,water,axe" gives axe, water. Ids already in the list before the call also count as
  // present.
  for (std::string_view piece : valuetext::Split(text, ',')) {
    if (piece.empty()) continue;
    if (std::find(list.begin(), list.end(), piece) != list.end()) continue;
    list.emplace_back(piece);
  }
}
}  // namespace

// The list is cleared before anything is read, so the handbook of a game played earlier does not
// carry over, whatever the text holds.
void ArchiveSections::InitItemHandbookData(const std::string& given) {
  auto& list = game_.playerData.itemHandbookIdList;
  list.clear();
  std::string text = OrLegacy(given, kItemHandbook);
  if (text.empty()) {
    // A new game knows the items of the starting bag.
    for (const auto& p : DefaultCounts(kDefaultBag)) {
      // Reads the starting bag under the same conditions as InitBagData, so the handbook does not
      // list an item which that bag would leave out.
      if (KnownItem(p.bKey) && p.bValue > 0) list.push_back(p.bKey);
    }
    return;
  }
  AppendNewIds(text, list);
}

void ArchiveSections::InitItemMstHandbookData(const std::string& given) {
  auto& list = game_.playerData.mstHandbookIdList;
  list.clear();
  std::string text = OrLegacy(given, kMstHandbook);
  if (!text.empty()) AppendNewIds(text, list);
}

// --- generation, camp, time ------------------------------------------------------------------

std::string ArchiveSections::GetGenerationStr() const {
  return sectiontext::Int(game_.playerData.generation);
}

// Only a text that was given is checked. Without one the number comes from the settings store, and
// a missing value there means generation 0.
void ArchiveSections::InitGeneration(const std::string& text) {
  int& generation = game_.playerData.generation;
  if (text.empty()) {
    generation = LegacyInt(kGeneration, 0);
    return;
  }
  // The value is set back to 0 explicitly, so the result does not depend on what a failed read
  // does to `generation`.
  if (!sectiontext::ReadInt(text, generation)) {
    generation = 0;
    Damaged("generation", text);
  }
}

std::string ArchiveSections::GetCampArchiveString() const {
  return game_.playerData.camp;
}

// The text is taken as it stands, with no check. Camp "0" is the new-game value, used when the
// settings store has no entry and also when its entry is empty.
void ArchiveSections::InitCamp(const std::string& text) {
  if (!text.empty()) {
    game_.playerData.camp = text;
    return;
  }
  std::string legacy =
      platform::AppContext::Current().settings().GetString(Format(kCamp, game_.curSave), "0");
  game_.playerData.camp = legacy.empty() ? "0" : legacy;
}

// Day, hour and season offset in the order InitTime takes them apart. The current season is not
// saved, since InitTime works it out again from the day.
std::string ArchiveSections::GetCurTimeArchiveString() const {
  return sectiontext::Int(game_.day) + "," + sectiontext::Exact(game_.hour) + "," +
         sectiontext::Int(game_.seasonOffset);
}

void ArchiveSections::InitTime(const std::string& given) {
  auto newGame = [] {
    // Day 1 at six in the morning; six games in ten start in spring, the others in autumn.
    return platform::AppContext::Current().random().Value() > 0.4f ? std::string("1,6,0")
                                                                   : std::string("1,6,2");
  };
  std::string text = OrLegacy(given, kTime);
  if (text.empty()) text = newGame();
  // The three values go into locals first and reach the game only when all of them have been read,
  // so a text such as "3,x,2" leaves day, hour and offset untouched. "3,14.5,2" sets day 3, hour
  // 14.5 and offset 2; pieces after the third are ignored.
  auto read = [&](const std::string& t) {
    auto pieces = valuetext::Split(t, ',');
    int day = 0, offset = 0;
    float hour = 0;
    if (pieces.size() < 3 || !sectiontext::ReadInt(pieces[0], day) ||
        !sectiontext::ReadReal(pieces[1], hour) || !sectiontext::ReadInt(pieces[2], offset)) {
      return false;
    }
    game_.day = day;
    game_.hour = hour;
    game_.seasonOffset = offset;
    return true;
  };
  if (!read(text)) {
    Damaged("time", text);
    // Draws the starting season afresh, as for a new game. The random source is used only here and
    // for an empty text, never when a saved time reads.
    read(newGame());
  }
  // Has to come last: the season is worked out from the day that was just set.
  game_.curSeason = game_.GetSeason(game_.day);
}

// --- player states and buildings --------------------------------------------------------------

std::string ArchiveSections::GetPlayerStateAmountArchiveString() const {
  std::string s;
  for (const auto& [id, amount] : game_.playerData.playerStateAmountDic) {
    s += PairEntry(id, sectiontext::Exact(amount));
  }
  return s;
}

// `pairs` holds either the saved values or the complete defaults, never a blend, so the dictionary
// can be cleared and filled without a further check. A saved text that leaves out one of the
// states does not get that state's default.
void ArchiveSections::InitPlayerStateAmount(const std::string& given) {
  std::string text = OrLegacy(given, kPlayerState);
  BrelkWeightList pairs;
  std::string bad;
  if (!ReadPairsOrDefault(text, kDefaultPlayerStates, pairs, &bad)) Damaged("player state", bad);
  auto& dic = game_.playerData.playerStateAmountDic;
  dic.clear();
  for (const auto& p : pairs) dic.Set(p.bKey, p.bValue);
}

std::string ArchiveSections::GetBuildingDataArchiveString() const {
  return KeptText(game_.playerData.buildingUpdateDic, [](const auto& d) { return IntDic(d); });
}

// Works as InitPlayerStateAmount does, with whole-number levels: without a readable text the
// dictionary holds just "build" at level 0.
void ArchiveSections::InitBuildingData(const std::string& given) {
  std::string text = OrLegacy(given, kBuilding);
  BrelkCountList pairs;
  std::string bad;
  if (!ReadPairsOrDefault(text, kDefaultBuildings, pairs, &bad)) Damaged("building", bad);
  auto& dic = game_.playerData.buildingUpdateDic;
  dic.clear();
  for (const auto& p : pairs) dic.Set(p.bKey, p.bValue);
}

// --- bag and big box ---------------------------------------------------------------------------

std::string ArchiveSections::GetBagDataArchiveString() const {
  const auto& bag = game_.playerData.bagItemCountList;
  // An empty bag is written as "0" because an empty text means "no section" to InitBagData, which
  // would then hand out the starting bag again.
  return bag.empty() ? "0" : CountPairs(bag);
}

void ArchiveSections::InitBagData(const std::string& given) {
  std::string text = OrLegacy(given, kBag);
  if (text.empty()) text = kDefaultBag;
  auto& bag = game_.playerData.bagItemCountList;
  // The mark GetBagDataArchiveString writes for a bag with nothing in it. It is caught before the
  // pair reader, because "0" is not an "id:count" pair.
  if (text == "0") {
    bag.clear();
    return;
  }
  BrelkCountList pairs;
  std::string bad;
  if (!sectiontext::ReadCountPairs(text, pairs, &bad)) {
    Damaged("bag", bad);
    pairs = DefaultCounts(kDefaultBag);
  }
  bag.clear();
  for (auto& p : pairs) {
    // Unknown items and counts of zero or less are dropped without a message. The same test covers
    // the default bag, so its items too must be in the item table to appear.
    if (KnownItem(p.bKey) && p.bValue > 0) bag.push_back(std::move(p));
  }
}

std::string ArchiveSections::GetBigBoxArchiveString() const {
  return KeptText(game_.playerData.bigBoxItemCountList,
                  [](const auto& b) { return CountPairs(b); });
}

void ArchiveSections::InitBigBoxData(const std::string& given) {
  std::string text = OrLegacy(given, kBigBox);
  // Unlike the bag, the box has no default: an empty text, or one that does not read, returns
  // before the clear and leaves the box's contents as they were.
  if (text.empty()) return;
  BrelkCountList pairs;
  std::string bad;
  if (!sectiontext::ReadCountPairs(text, pairs, &bad)) {
    Damaged("big box", bad);
    return;
  }
  auto& box = game_.playerData.bigBoxItemCountList;
  box.clear();
  for (auto& p : pairs) {
    // An item the table does not know is logged and skipped, and the rest of the box is still
    // loaded; a count of zero or less is skipped without a log line.
    if (!KnownItem(p.bKey)) {
      platform::log::Error("数据错误，，不存在itemid为 的物品{}", p.bKey);
      continue;
    }
    if (p.bValue <= 0) continue;
    box.push_back(std::move(p));
  }
}

// --- production slots --------------------------------------------------------------------------

std::string ArchiveSections::GetTrapDataArchiveString() const {
  // Every pair is written, those with count 0 included, and ReadSlots puts every one back, so an
  // entry keeps its position in the list. The crop and brewing texts work the same way.
  return CountPairs(game_.playerData.trapDataList);
}
std::string ArchiveSections::GetCropArchiveString() const {
  return CountPairs(game_.playerData.cropDataList);
}
std::string ArchiveSections::GetAlcoDataArchiveString() const {
  return CountPairs(game_.playerData.alcoDataList);
}

namespace {
// Empty changes nothing; otherwise the list is replaced by every pair, in order.
template <class Report>
void ReadSlots(const std::string& text, BrelkCountList& slots, const char* name, Report report) {
  if (text.empty()) return;
  BrelkCountList pairs;
  std::string bad;
  if (!sectiontext::ReadCountPairs(text, pairs, &bad)) {
    report(name, bad);
    return;
  }
  // Replaced only after the whole text has been read, so a bad piece leaves the slots as they
  // were. Ids and counts are not filtered as they are for the bag.
  slots = std::move(pairs);
}
}  // namespace

// ReadSlots is a free function, so the lambda gives it a way to reach this object's Damaged with
// the section name and the piece that failed.
void ArchiveSections::InitTrapData(const std::string& given) {
  ReadSlots(OrLegacy(given, kTrap), game_.playerData.trapDataList, "trap",
            [this](const char* n, const std::string& d) { Damaged(n, d); });
}
void ArchiveSections::InitCropData(const std::string& given) {
  ReadSlots(OrLegacy(given, kCrop), game_.playerData.cropDataList, "crop",
            [this](const char* n, const std::string& d) { Damaged(n, d); });
}
void ArchiveSections::InitAlcoData(const std::string& given) {
  ReadSlots(OrLegacy(given, kAlco), game_.playerData.alcoDataList, "brewing",
            [this](const char* n, const std::string& d) { Damaged(n, d); });
}

// --- research, events, open places ----------------------------------------------------------

std::string ArchiveSections::GetScienceArchiveString() const {
  return KeptText(game_.playerData.scienceList, [](const auto& l) { return IdList(l); });
}
std::string ArchiveSections::GetEventArchiveString() const {
  return KeptText(game_.playerData.eventList, [](const auto& l) { return IdList(l); });
}

// An empty text keeps the present list; any other replaces it whole. Ids are trimmed but neither
// checked against a table nor stripped of duplicates, and InitEvent does the same.
void ArchiveSections::InitScience(const std::string& given) {
  std::string text = OrLegacy(given, kScience);
  if (text.empty()) return;
  game_.playerData.scienceList = TrimmedIds(text);
}

void ArchiveSections::InitEvent(const std::string& given) {
  std::string text = OrLegacy(given, kEvent);
  if (text.empty()) return;
  game_.playerData.eventList = TrimmedIds(text);
}

std::string ArchiveSections::GetPlaceOpenDataArchiveString() const {
  return KeptText(game_.playerData.placeList, [](const auto& l) { return IdList(l); });
}

void ArchiveSections::InitPlaceOpenData(bool readPlaces, const std::string& given) {
  std::string text = OrLegacy(given, kPlaceOpen);
  if (text.empty()) text = kDefaultPlaces;
  auto& list = game_.playerData.placeList;
  list.clear();
  for (std::string& id : TrimmedIds(text)) {
    list.push_back(id);
    // The empty text sends InitPlaceData to the settings store and, failing that, to the place
    // table. With `readPlaces` false only the list of open places is filled and the contents are
    // left alone.
    if (readPlaces) InitPlaceData(id, "");
  }
}

// --- place contents ----------------------------------------------------------------------------

namespace {

// The same pairs, each number bit for bit (so that -0 and 0, which write differently, differ).
bool SameWeights(const BrelkWeightList& a, const BrelkWeightList& b) {
  // The form with four iterators also compares the lengths, so a list that merely begins like the
  // other is not taken as equal. Comparing bits also lets a NaN match itself, which == would not.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.bKey == y.bKey &&
           std::bit_cast<uint32_t>(x.bValue) == std::bit_cast<uint32_t>(y.bValue);
  });
}

// Must cover every field that GetPlaceDataArchiveString writes. If a field were added to the text
// but not here, a change in that field alone would go on returning the old text.
bool SamePlace(const PlayerPlaceData& a, const PlayerPlaceData& b) {
  return a.isNew == b.isNew && SameWeights(a.resList, b.resList) &&
         SameWeights(a.mstList, b.mstList) && SameWeights(a.thingsList, b.thingsList);
}

}  // namespace

std::string ArchiveSections::GetPlaceDataArchiveString(const std::string& place) const {
  auto it = game_.playerData.placeDataDic.find(place);
  if (it == game_.playerData.placeDataDic.end()) {
    platform::log::Error("数据保存失败 {}", place);
    // The empty text reads back as "no section", so on loading, the place is filled from the
    // settings store or its table.
    return "";
  }
  const PlayerPlaceData& data = it->second;
  // A place's text is a function of its contents alone, and most places do not change between
  // two saves: the last text of each place is kept with the contents it was written from, and
  // handed out again while they are the same (writing the numbers is most of a save's text).
  struct Written {
    PlayerPlaceData data;
    std::string text;
  };
  thread_local std::unordered_map<std::string, Written> written;
  // Kept by place id alone, not by slot. That is enough because the contents are compared on each
  // call: another game's data for the same place either differs and is written anew, or is equal
  // and has the same text.
  if (auto w = written.find(place); w != written.end() && SamePlace(w->second.data, data))
    return w->second.text;
  std::string s;
  // Resources, then mstList, then thingsList, then isNew, split by "-"; InitPlaceData relies on
  // this order. A place with only wood at 1.5 and isNew "new" gives "wood:1.5,---new". Resource
  // amounts are written unrounded, the other two lists to two decimals.
  AppendWeightPairs(s, data.resList, -1);
  s += '-';
  AppendWeightPairs(s, data.mstList, 2);
  s += '-';
  AppendWeightPairs(s, data.thingsList, 2);
  s += '-';
  s += data.isNew;
  written[place] = Written{data, s};
  return s;
}

void ArchiveSections::InitPlaceData(const std::string& place, const std::string& given) {
  // The [] creates the record when the place has none yet, so every path below has one to fill.
  PlayerPlaceData& data = game_.playerData.placeDataDic[place];
  data.Clear();  // a record already there keeps its isNew
  // The contents of a place nobody has changed yet: marked "new", with both weight lists and the
  // starting resource amounts from the tables. For an id the place table lacks, it logs and leaves
  // the record as cleared.
  auto fromTable = [&] {
    auto& db = DBManager::Instance();
    const PlaceData* record = db.GetPlaceData(place);
    if (!record) {
      platform::log::Error(" 地点数据为空 ：  {}", place);
      return;
    }
    data.isNew = "new";
    sectiontext::ReadWeightPairs(record->things, data.thingsList);
    sectiontext::ReadWeightPairs(record->mst, data.mstList);
    for (const PlaceResourceData* res : db.GetPlaceResourceDataList(place)) {
      data.resList.emplace_back(res->id, static_cast<float>(res->initamount));
    }
  };
  std::string text = OrLegacy(given, kPlace, place);
  if (text.empty()) {
    fromTable();
    return;
  }
  auto pieces = valuetext::Split(text, '-');
  // Guards the use of pieces[3] below: all three separators have to be there, even around empty
  // lists.
  if (pieces.size() <= 3) {
    platform::log::Error(" 地点数据错误 ：{}", text);
    return;
  }
  BrelkWeightList res, mst, things;
  std::string bad;
  // All three lists are read into locals before any is stored, so one bad list sends the whole
  // place back to its table contents instead of mixing saved and default lists. Reading stops at
  // the first failure, and `bad` comes from that list.
  if (!sectiontext::ReadWeightPairs(pieces[0], res, &bad) ||
      !sectiontext::ReadWeightPairs(pieces[1], mst, &bad) ||
      !sectiontext::ReadWeightPairs(pieces[2], things, &bad)) {
    // The joined name is a temporary that lives until the call returns, which is enough because
    // Damaged copies it into its own line.
    Damaged(("place " + place).c_str(), bad);
    fromTable();
    return;
  }
  if (!pieces[0].empty()) data.resList = std::move(res);
  if (!pieces[1].empty()) data.mstList = std::move(mst);
  if (!pieces[2].empty()) data.thingsList = std::move(things);
  // An empty last piece leaves isNew as it was before the call, since Clear does not touch it.
  if (!pieces[3].empty()) data.isNew = std::string(pieces[3]);
}

// --- wear and skills ---------------------------------------------------------------------------

std::string ArchiveSections::GetDurableArchiveString() const {
  return IntDic(game_.playerData.durableDic);
}
std::string ArchiveSections::GetSkillArchiveString() const {
  return KeptText(game_.playerData.skillDic, [](const auto& d) { return IntDic(d); });
}

namespace {
template <class Report>
void ReadIntDic(const std::string& text, OrderedDic<std::string, int>& dic, const char* name,
                Report report) {
  // An empty or unreadable text leaves the dictionary as it stands; there is no default to fall
  // back on, as there is for buildings. The old entries are cleared only after the whole text has
  // been read.
  if (text.empty()) return;
  BrelkCountList pairs;
  std::string bad;
  if (!sectiontext::ReadCountPairs(text, pairs, &bad)) {
    report(name, bad);
    return;
  }
  dic.clear();
  for (const auto& p : pairs) dic.Set(p.bKey, p.bValue);
}
}  // namespace

void ArchiveSections::InitItemDurableData(const std::string& given) {
  ReadIntDic(OrLegacy(given, kDurable), game_.playerData.durableDic, "item wear",
             [this](const char* n, const std::string& d) { Damaged(n, d); });
}

void ArchiveSections::InitSkillData(const std::string& given) {
  ReadIntDic(OrLegacy(given, kSkill), game_.playerData.skillDic, "skill",
             [this](const char* n, const std::string& d) { Damaged(n, d); });
}
