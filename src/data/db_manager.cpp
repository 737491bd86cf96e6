/*
 * Takes the parsed tables from TableLoader, installs them as a whole set, and answers queries from
 * hash indexes, or by scanning rows where no suitable index is used. The load entry points meet in
 * Install, which swaps the tables in, rebuilds the derived lookups through BuildIndexes and then
 * runs the loaded hooks. The indexes hold pointers and string views into the vectors and texts
 * owned by tables_, so they must be rebuilt whenever that object is replaced. Switching language
 * rewrites the shown texts inside the same records, with the English ones kept aside so that they
 * can be put back.
 */
#include "data/db_manager.h"

#include <tuple>

#include "app/localization.h"
#include "data/table_schema.h"

#include "data/game_tables.h"
#include "data/table_loader.h"
#include "data/value_text.h"
#include "platform/assets.h"
#include "platform/log.h"

namespace {

// Calls fn(key, text) for every shown text of every record ("Item.axe.name", the field).
template <class F>
void ForEachShownText(GameTables& tables, F&& fn) {
  // Unpacks the tuple of vectors and runs the same lambda on each one, so a table added to
  // GameTables::rows is visited without a change here.
  std::apply(
      [&](auto&... rows) {
        auto each = [&](auto& list) {
          using R = typename std::decay_t<decltype(list)>::value_type;
          const TableDecl<R>& decl = Decl<R>();
          // Tables that declare no shown column are left before their key texts are built.
          if (decl.shownTexts.empty()) return;
          for (R& row : list) {
            const std::string id = decl.keyText(row);
            for (const auto& [column, member] : decl.shownTexts) {
              // The callback gets a reference to the record's own field, so it can replace the
              // text in place. Each entry of shownTexts pairs a column index, used for the key,
              // with the member pointer that reaches the field.
              fn(TableTextKey(decl.schema.name, id, decl.schema.columns[column].name), row.*member);
            }
          }
        };
        (each(rows), ...);
      },
      tables.rows);
}

// The mission dialogue is written with the two characters backslash-n for a line break.
std::string ReplaceEscapedNewlines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The bound check comes before the look at the next character, so a backslash at the very end
    // is copied as it stands. The four characters a, backslash, n, b come out as three: a, line
    // break, b.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      // Steps over the n as well; the loop's own increment only passes the backslash.
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

template <class K, class V>
const V* Find(const std::unordered_map<K, const V*>& index, const K& key) {
  // Uses find rather than operator[], so a miss does not add an entry and the index can stay
  // const.
  auto it = index.find(key);
  return it == index.end() ? nullptr : it->second;
}

// The index's keys are views of the records' ids, which live as long as the tables.
template <class R>
void IndexById(const std::vector<R>& rows, std::unordered_map<std::string_view, const R*>& index) {
  index.clear();
  index.reserve(rows.size());
  // emplace keeps the entry already there, so if an id occurs twice the first row wins. The stored
  // addresses hold only while the vector neither grows nor moves its elements.
  for (const auto& r : rows) index.emplace(r.id, &r);
}

template <class R>
void IndexByInt(const std::vector<R>& rows, std::unordered_map<int, const R*>& index) {
  index.clear();
  index.reserve(rows.size());
  for (const auto& r : rows) index.emplace(r.id, &r);
}

bool ParseIntId(std::string_view text, int& out) {
  return valuetext::ParseInt(text, out);
}

}  // namespace

// Starts with an empty GameTables rather than a null pointer, so queries made before the first
// load dereference something valid and simply find nothing.
DBManager::DBManager() : tables_(std::make_unique<GameTables>()) {}
// Defined here because the header only forward-declares GameTables, and unique_ptr needs the
// complete type to delete it.
DBManager::~DBManager() = default;

LoadResult DBManager::InitDateBase() {
  return InitDateBase(platform::AssetDir() / "tables");
}

LoadResult DBManager::InitDateBase(const std::filesystem::path& folder) {
  auto out = TableLoader::FromFolder(folder);
  return Install(std::move(out.tables), std::move(out.result));
}

LoadResult DBManager::InitDateBaseFromTexts(const std::map<std::string, std::string>& texts) {
  auto out = TableLoader::FromTexts(texts, true);
  return Install(std::move(out.tables), std::move(out.result));
}

// Takes ownership of the new tables. On failure they are destroyed on return, and tables_, the
// indexes and loaded_ keep their earlier state.
LoadResult DBManager::Install(std::unique_ptr<GameTables> tables, LoadResult result) {
  if (!result.ok()) {
    platform::log::Error("game tables not loaded, {} problem(s)", result.problems.size());
    for (const auto& p : result.problems) platform::log::Error("{}", p.ToString());
    return result;
  }
  // Mission dialogue gets its line breaks before anything points at the records.
  for (auto& m : tables->Rows<MissionData>()) {
    // The loop goes over pointers so that the assignment below changes the record's field and not
    // a copy. Doing this before the English texts are kept also means that those already contain
    // real line breaks.
    for (TableText* line : {&m.d_1, &m.d_2}) {
      // Only lines that contain the two-character sequence are rewritten, so the others go on
      // pointing at the text they were loaded with.
      if (line->find("\\n") != std::string_view::npos)
        *line = tables->Keep(ReplaceEscapedNewlines(*line));
    }
  }
  // Destroys the previous tables, which leaves all old record pointers and index keys dangling
  // until BuildIndexes and the clears below have run. No lookup may happen in between.
  tables_ = std::move(tables);
  BuildIndexes();
  // The records hold the tables' own English texts until a language puts others in; they are
  // copied aside only then (most starts are in English and never need the copy).
  englishTexts_.clear();
  englishKept_ = false;
  // Freshly loaded records are in English, so after a reload the translation has to be applied
  // again with ApplyTableTexts.
  textsTranslated_ = false;
  itemByEnglishName_.clear();
  // Filled while the names are still English. The keys view the original characters, which stay in
  // the tables after a translation replaces item.name, so English lookups keep working. Of two
  // items with the same name, the first is found.
  for (const auto& item : tables_->Rows<ItemData>()) itemByEnglishName_.emplace(item.name, &item);
  loaded_ = true;
  // Hooks run last, when the indexes are complete and loaded_ is set, so they can query the
  // database.
  for (const auto& hook : loadedHooks_) hook();
  return result;
}

// Reads from tables_, so the new tables must already be in place. Each container is cleared first,
// because a second load would otherwise mix in entries that point at destroyed records.
void DBManager::BuildIndexes() {
  namespace log = platform::log;
  const GameTables& t = *tables_;

  IndexById(t.Rows<AlchemyTableData>(), alchemyTaableDataDic_);
  log::Info("alchemyTable init success {}", t.Rows<AlchemyTableData>().size());
  IndexById(t.Rows<MagicTableData>(), magicTableDataDic_);
  log::Info("magicTable init success {}", t.Rows<MagicTableData>().size());
  IndexById(t.Rows<MakeTableData>(), makeTableDataDic_);
  log::Info("makeTable init success {}", t.Rows<MakeTableData>().size());
  IndexById(t.Rows<BuildingData>(), buildingDataDic_);
  log::Info("building init success {}", t.Rows<BuildingData>().size());
  IndexById(t.Rows<BuildingUpdateData>(), buildingDataUpdateDataDic_);
  log::Info("buildingUpdate init success {}", t.Rows<BuildingUpdateData>().size());

  IndexById(t.Rows<ItemData>(), itemDataDic_);
  log::Info("item init success {}", t.Rows<ItemData>().size());
  itemTypeCounts_.clear();
  // Counts rows, not distinct ids. operator[] starts a new type at 0, so the first item of a type
  // brings it to 1.
  for (const auto& item : t.Rows<ItemData>()) ++itemTypeCounts_[item.type];

  IndexById(t.Rows<MissionData>(), missionDataDic_);
  log::Info("mission init success {}", t.Rows<MissionData>().size());

  placeMstBalancedAmountDic_.clear();
  IndexById(t.Rows<PlaceData>(), placeDataDic_);
  for (const auto& place : t.Rows<PlaceData>()) {
    // A place marked as having none gets no entry, which GetPlaceMstBalancedAmount reports as 0.
    if (valuetext::IsNone(place.mst)) continue;
    std::unordered_map<std::string_view, int> amounts;
    for (auto piece : valuetext::Split(place.mst, ',')) {
      std::string_view key, number;
      int n;
      // The && matters: number is parsed only after the split succeeded, and n is read only after
      // the parse did. Pieces that fail either step are skipped without a log line.
      if (valuetext::SplitPiece(piece, key, number) && valuetext::ParseInt(number, n)) {
        // If a key is repeated within one place, the last amount wins: 3 followed by 5 leaves 5.
        amounts[key] = n;
      }
    }
    if (!amounts.empty()) placeMstBalancedAmountDic_[place.id] = std::move(amounts);
  }
  log::Info("place init success {}", t.Rows<PlaceData>().size());

  IndexById(t.Rows<PlaceResourceData>(), placeResourceDataDic_);
  log::Info("placeResource init success {}", t.Rows<PlaceResourceData>().size());
  IndexById(t.Rows<MstData>(), mstDataDic_);
  log::Info("mst init success {}", t.Rows<MstData>().size());
  IndexById(t.Rows<ScienceTableData>(), scienceTableDataDic_);
  log::Info("scienceTable init success {}", t.Rows<ScienceTableData>().size());
  IndexById(t.Rows<SkillData>(), skillDataDic_);
  log::Info("skill init success {}", t.Rows<SkillData>().size());
  IndexById(t.Rows<TradeData>(), tradeDataDic_);
  log::Info("trade init success {}", t.Rows<TradeData>().size());
  IndexByInt(t.Rows<AlcoData>(), alcoDataDic_);
  log::Info("alco init success {}", t.Rows<AlcoData>().size());
  IndexByInt(t.Rows<CropData>(), cropDataDic_);
  log::Info("crop init success {}", t.Rows<CropData>().size());
  IndexByInt(t.Rows<TrapData>(), trapDataDic_);
  log::Info("trap init success {}", t.Rows<TrapData>().size());

  cookDataDic_.clear();
  for (const auto& cook : t.Rows<CookData>()) {
    std::vector<std::string> ingredients;
    // The pieces are copied into strings, so these lists do not depend on the lifetime of the
    // tables' texts.
    for (auto piece : valuetext::Split(cook.require, ',')) ingredients.emplace_back(piece);
    cookDataDic_.emplace(cook.id, std::move(ingredients));
  }
  log::Info("cook init success  {}", t.Rows<CookData>().size());

  IndexById(t.Rows<PrefixData>(), prefixDataDic_);

  dungeonDataList_.clear();
  dungeonDataList_.reserve(t.Rows<DungeonData>().size());
  // Every row produces exactly one layer, even when its lists are empty or malformed, so layers
  // and raw rows share the same positions.
  for (const auto& row : t.Rows<DungeonData>()) {
    ParseDungeonData layer;
    layer.id = row.id;
    layer.level = row.level;
    layer.dungeonType = row.dungeontype;
    layer.mst = row.mst;
    if (!valuetext::IsNone(row.mst)) {
      for (auto piece : valuetext::Split(row.mst, ',')) {
        std::string_view key, number;
        float w;
        if (valuetext::SplitPiece(piece, key, number) && valuetext::ParseFloat(number, w)) {
          // Entries are appended in written order and a repeated key stays as a separate entry,
          // unlike in the per-place map above.
          layer.mstList.emplace_back(std::string(key), w);
        }
      }
    }
    if (!valuetext::IsNone(row.reward)) {
      for (auto piece : valuetext::Split(row.reward, ',')) {
        // An empty piece, such as one left by a trailing comma, is passed over without the warning
        // below.
        if (piece.empty()) continue;
        auto parts = valuetext::Split(piece, ':');
        ParseDungeonThingsData thing;
        // A reward needs at least three parts separated by colons: item id, amount and chance.
        // "axe:2:0.5" gives amount 2 and chance 0.5, while "axe:2" has only two parts and is
        // logged and dropped. The size test must come first because parts[1] and parts[2] are read
        // right after it.
        if (parts.size() < 3 || !valuetext::ParseInt(valuetext::Trim(parts[1]), thing.amount) ||
            !valuetext::ParseFloat(valuetext::Trim(parts[2]), thing.chance)) {
          log::Warn("奖励数据错误 {} {}", row.id, std::string(piece));
          continue;
        }
        thing.itemId = std::string(valuetext::Trim(parts[0]));
        // Relies on the item index having been built earlier in this method. An unknown item is
        // only reported; the reward is still added to the layer.
        if (!itemDataDic_.count(thing.itemId)) log::Warn("不存在 item id :{}", thing.itemId);
        layer.thingsList.push_back(std::move(thing));
      }
    }
    dungeonDataList_.push_back(std::move(layer));
  }
  log::Info("dungeonDataList init success  {}", dungeonDataList_.size());
}

// --- lookups ------------------------------------------------------------------------------------

const ItemData* DBManager::GetItemData(std::string_view id) const {
  const ItemData* r = Find(itemDataDic_, id);
  if (!r) platform::log::Warn("item 数据不存在 id 为{}", id);
  return r;
}

const ItemData* DBManager::GetItemDataByName(std::string_view itemName) const {
  // The English name always finds the item (services name items that way), then the name in
  // the player's language.
  if (auto it = itemByEnglishName_.find(itemName); it != itemByEnglishName_.end())
    return it->second;
  // Reached only when no English name matches. It compares the names the records hold now, one by
  // one, so it costs a pass over all items.
  for (const auto& item : tables_->Rows<ItemData>()) {
    if (item.name == itemName) return &item;
  }
  return nullptr;
}

void DBManager::ApplyTableTexts() {
  // When the records are translated, this goes on even if the new language has no table texts,
  // because the English ones then have to be put back.
  const Localization& loc = Localization::Instance();
  // Nothing to put in, and the records still hold the English texts: nothing changes.
  if (!textsTranslated_ && !loc.HasTableTexts()) return;
  ApplyTableTexts([&loc](const std::string& key) { return loc.TableText(key); });
}

void DBManager::KeepEnglishTexts() const {
  // Must run while the records are still in English. The flag prevents a second pass from storing
  // translated texts as if they were the English ones.
  if (englishKept_ || !tables_) return;
  ForEachShownText(*tables_,
                   [&](const std::string& key, TableText& text) { englishTexts_[key] = text; });
  englishKept_ = true;
}

void DBManager::ApplyTableTexts(
    const std::function<const std::string*(const std::string& key)>& translated) {
  if (!tables_) return;
  // Has to come before the first overwrite, since the English texts could not be recovered from
  // the records afterwards.
  KeepEnglishTexts();
  bool any = false;
  ForEachShownText(*tables_, [&](const std::string& key, TableText& text) {
    // An empty function counts as having no translation for any key, so passing one restores
    // English everywhere.
    if (const std::string* t = translated ? translated(key) : nullptr) {
      // The record points at a copy kept by the tables, so the looked-up string need not outlive
      // this call, and switching back and forth does not pile up copies.
      text = tables_->KeepOnce(*t);
      any = true;
    } else if (auto it = englishTexts_.find(key); it != englishTexts_.end()) {
      // Without this branch, a field translated by the previous language but absent from the new
      // one would keep showing the previous language.
      text = it->second;
    }
  });
  // Becomes false once no translation was found, which lets the overload without arguments return
  // early again.
  textsTranslated_ = any;
}

std::string DBManager::EnglishTableText(const std::string& key) const {
  // If no language has been applied yet, this call fills the store itself; the records are still
  // in English at that point.
  KeepEnglishTexts();
  auto it = englishTexts_.find(key);
  return it == englishTexts_.end() ? std::string() : it->second.str();
}

const BuildingData* DBManager::GetBuildingData(std::string_view id) const {
  const BuildingData* r = Find(buildingDataDic_, id);
  // A missing building is logged as an error, a missing item only as a warning.
  if (!r) platform::log::Error("buildingData 数据不存在 id 为{}", id);
  return r;
}

const BuildingUpdateData* DBManager::GetBuildingUpdateData(std::string_view building,
                                                           int level) const {
  // Searches by the pair of building and level, which the id index cannot answer, and returns the
  // first row that matches both.
  for (const auto& row : tables_->Rows<BuildingUpdateData>()) {
    if (row.building == building && row.level == level) return &row;
  }
  return nullptr;
}

// clang-format off
const PlaceData* DBManager::GetPlaceData(std::string_view id) const { return Find(placeDataDic_, id); }
// These one-line lookups return nullptr without logging, so a caller that expects the row to exist
// must report its absence itself.
const PlaceResourceData* DBManager::GetPlaceResourceData(std::string_view id) const { return Find(placeResourceDataDic_, id); }
const MstData* DBManager::GetMstData(std::string_view id) const { return Find(mstDataDic_, id); }
const SkillData* DBManager::GetSkillData(std::string_view id) const { return Find(skillDataDic_, id); }
const MissionData* DBManager::GetMissionData(std::string_view id) const { return Find(missionDataDic_, id); }
const TradeData* DBManager::GetTradeData(std::string_view id) const { return Find(tradeDataDic_, id); }
const PrefixData* DBManager::GetPrefixData(std::string_view id) const { return Find(prefixDataDic_, id); }
const MakeTableData* DBManager::GetMakeTableData(std::string_view id) const { return Find(makeTableDataDic_, id); }
const MagicTableData* DBManager::GetMagicTableData(std::string_view id) const { return Find(magicTableDataDic_, id); }
const AlchemyTableData* DBManager::GetAlchemyTableData(std::string_view id) const { return Find(alchemyTaableDataDic_, id); }
const ScienceTableData* DBManager::GetScienceTableData(std::string_view id) const { return Find(scienceTableDataDic_, id); }
const CropData* DBManager::GetCropData(int id) const { return Find(cropDataDic_, id); }
const AlcoData* DBManager::GetAlcoData(int id) const { return Find(alcoDataDic_, id); }
const TrapData* DBManager::GetTrapData(int id) const { return Find(trapDataDic_, id); }
// clang-format on

const CropData* DBManager::GetCropData(std::string_view id) const {
  int n;
  // "9" becomes 9 and goes to the int overload; n is read only if the parse succeeded.
  return ParseIntId(id, n) ? GetCropData(n) : nullptr;
}
const AlcoData* DBManager::GetAlcoData(std::string_view id) const {
  int n;
  return ParseIntId(id, n) ? GetAlcoData(n) : nullptr;
}
const TrapData* DBManager::GetTrapData(std::string_view id) const {
  int n;
  return ParseIntId(id, n) ? GetTrapData(n) : nullptr;
}

const CookData* DBManager::GetCookData(int id) const {
  // Scans the rows because cookDataDic_ keeps only the ingredient lists, not pointers to the
  // records.
  for (const auto& row : tables_->Rows<CookData>()) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

std::vector<const PlaceResourceData*> DBManager::GetPlaceResourceDataList(
    std::string_view placeId) const {
  std::vector<const PlaceResourceData*> out;
  // Matches come out in row order, and an unknown place gives an empty list. The list belongs to
  // the caller, but the records it points to belong to the tables.
  for (const auto& row : tables_->Rows<PlaceResourceData>()) {
    if (row.place == placeId) out.push_back(&row);
  }
  return out;
}

std::vector<const ScienceTableData*> DBManager::GetScienceTableDataListByType(
    std::string_view type) const {
  std::vector<const ScienceTableData*> out;
  for (const auto& row : tables_->Rows<ScienceTableData>()) {
    if (row.type == type) out.push_back(&row);
  }
  return out;
}

const ParseDungeonData* DBManager::GetDungeonData(int level, int dungeonType) const {
  for (const auto& layer : dungeonDataList_) {
    // Both values must match, as the same level may occur under different dungeon types. The
    // pointer leads into dungeonDataList_, which the next successful load rebuilds.
    if (layer.level == level && layer.dungeonType == dungeonType) return &layer;
  }
  return nullptr;
}

const TipsData* DBManager::GetTipData(int id) const {
  for (const auto& row : tables_->Rows<TipsData>()) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

const TipsData* DBManager::GetRandomTipData() const {
  const auto& tips = tables_->Rows<TipsData>();
  if (tips.empty()) return nullptr;
  int index = platform::AppContext::Current().random().Range(0, static_cast<int>(tips.size()));
  // Keeps the access in bounds whatever the generator returns: with three tips the valid indexes
  // are 0 to 2, and 3 would give nullptr.
  if (index < 0 || index >= static_cast<int>(tips.size())) return nullptr;
  return &tips[index];
}

int DBManager::GetPlaceMstBalancedAmount(std::string_view placeId, std::string_view mstId) const {
  auto place = placeMstBalancedAmountDic_.find(placeId);
  if (place == placeMstBalancedAmountDic_.end()) return 0;
  // Looks in the place's own inner map, so the same monster can have a different amount in each
  // place.
  auto mst = place->second.find(mstId);
  return mst == place->second.end() ? 0 : mst->second;
}

// clang-format off
const std::vector<ItemData>& DBManager::GetItemDataArray() const { return tables_->Rows<ItemData>(); }
// These accessors return references to the live vectors without copying. A successful load
// replaces the tables, so a reference must not be held across one.
const std::vector<TradeData>& DBManager::GetTradeDataArray() const { return tables_->Rows<TradeData>(); }
const std::vector<MissionData>& DBManager::GetMissionDataArray() const { return tables_->Rows<MissionData>(); }
const std::vector<DungeonData>& DBManager::GetDungeonDataArray() const { return tables_->Rows<DungeonData>(); }
// Returns the layers parsed by BuildIndexes, whereas GetDungeonDataArray gives the raw rows with
// mst and reward still as text.
const std::vector<ParseDungeonData>& DBManager::GetDungeonDataList() const { return dungeonDataList_; }
const std::vector<BuildingData>& DBManager::GetBuildingDataArray() const { return tables_->Rows<BuildingData>(); }
const std::vector<BuildingUpdateData>& DBManager::GetBuildingUpdateDataArray() const { return tables_->Rows<BuildingUpdateData>(); }
const std::vector<MakeTableData>& DBManager::GetMakeTableDataArray() const { return tables_->Rows<MakeTableData>(); }
const std::vector<AlchemyTableData>& DBManager::GetAlchemyTableDataArray() const { return tables_->Rows<AlchemyTableData>(); }
const std::vector<MagicTableData>& DBManager::GetMagicTableDataArray() const { return tables_->Rows<MagicTableData>(); }
const std::vector<PlaceData>& DBManager::GetPlaceDataArray() const { return tables_->Rows<PlaceData>(); }
const std::vector<PlaceResourceData>& DBManager::GetPlaceResourceDataArray() const { return tables_->Rows<PlaceResourceData>(); }
const std::vector<MstData>& DBManager::GetMstDataArray() const { return tables_->Rows<MstData>(); }
const std::vector<ScienceTableData>& DBManager::GetScienceTableDataArray() const { return tables_->Rows<ScienceTableData>(); }
const std::vector<SkillData>& DBManager::GetSkillDataArray() const { return tables_->Rows<SkillData>(); }
const std::vector<PrefixData>& DBManager::GetPrefixDataArray() const { return tables_->Rows<PrefixData>(); }
const std::vector<CropData>& DBManager::GetCropDataArray() const { return tables_->Rows<CropData>(); }
const std::vector<AlcoData>& DBManager::GetAlcoDataArray() const { return tables_->Rows<AlcoData>(); }
const std::vector<TrapData>& DBManager::GetTrapDataArray() const { return tables_->Rows<TrapData>(); }
const std::vector<CookData>& DBManager::GetCookDataArray() const { return tables_->Rows<CookData>(); }
const std::vector<TipsData>& DBManager::GetTipsDataArray() const { return tables_->Rows<TipsData>(); }
// clang-format on

int DBManager::ItemCount() const {
  // Counts table rows, so a repeated id would be counted each time, while the id index holds it
  // once.
  return static_cast<int>(tables_->Rows<ItemData>().size());
}
int DBManager::MstCount() const {
  return static_cast<int>(tables_->Rows<MstData>().size());
}
