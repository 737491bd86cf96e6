#pragma once
// The game database: every table record, the lookup indexes built over them once at start-up,
// and every query by id. Records are shared and read-only; a returned pointer stays valid until
// the next load (the game loads once per run). A lookup that finds nothing returns nullptr.
//
// Loading is all or nothing: the twenty tables are parsed, cross-checked and only then installed.
// When anything is wrong the result lists every problem (file, row, column) and the database
// keeps what it had before (nothing, at start-up); the caller shows the problems and stops.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/singleton.h"
#include "data/records.h"
#include "data/table_problem.h"

struct GameTables;

class DBManager : public Singleton<DBManager> {
 public:
  DBManager();
  ~DBManager();

  // Loads the tables from AssetDir()/"tables".
  LoadResult InitDateBase();
  // Loads the tables from `folder` (one <Table>.tsv per table; every table must be there).
  LoadResult InitDateBase(const std::filesystem::path& folder);
  // Loads from in-memory texts, table name -> file text ("Item" -> "id\tname..."). Tables not
  // given load as empty; references into them are still checked. Meant for tests.
  LoadResult InitDateBaseFromTexts(const std::map<std::string, std::string>& texts);
  bool IsLoaded() const { return loaded_; }

  // --- lookups by id ----------------------------------------------------------------------
  // The indexes are keyed by views of the records' ids (they live as long as the tables), so a
  // lookup builds no string.
  const ItemData* GetItemData(std::string_view id) const;  // logs when absent
  const ItemData* GetItemDataByName(std::string_view itemName) const;
  const BuildingData* GetBuildingData(std::string_view id) const;  // logs when absent
  const BuildingUpdateData* GetBuildingUpdateData(std::string_view building, int level) const;
  const PlaceData* GetPlaceData(std::string_view id) const;
  const PlaceResourceData* GetPlaceResourceData(std::string_view id) const;
  const MstData* GetMstData(std::string_view id) const;
  const SkillData* GetSkillData(std::string_view id) const;
  const MissionData* GetMissionData(std::string_view id) const;
  const TradeData* GetTradeData(std::string_view id) const;
  const PrefixData* GetPrefixData(std::string_view id) const;
  const MakeTableData* GetMakeTableData(std::string_view id) const;
  const MagicTableData* GetMagicTableData(std::string_view id) const;
  const AlchemyTableData* GetAlchemyTableData(std::string_view id) const;
  const ScienceTableData* GetScienceTableData(std::string_view id) const;
  // Int-keyed tables, looked up by the decimal text the save stores ("9"); nullptr when the
  // text is not a decimal integer or no row has it.
  const CropData* GetCropData(std::string_view id) const;
  const AlcoData* GetAlcoData(std::string_view id) const;
  const TrapData* GetTrapData(std::string_view id) const;
  const CropData* GetCropData(int id) const;
  const AlcoData* GetAlcoData(int id) const;
  const TrapData* GetTrapData(int id) const;
  const CookData* GetCookData(int id) const;

  // --- lists and searches -------------------------------------------------------------------
  std::vector<const PlaceResourceData*> GetPlaceResourceDataList(std::string_view placeId) const;
  std::vector<const ScienceTableData*> GetScienceTableDataListByType(std::string_view type) const;
  const ParseDungeonData* GetDungeonData(int level, int dungeonType) const;
  const TipsData* GetTipData(int id) const;
  const TipsData* GetRandomTipData() const;  // nullptr when the table is empty
  // The monster population a place tends towards; 0 when the place or the monster is absent.
  int GetPlaceMstBalancedAmount(std::string_view placeId, std::string_view mstId) const;

  // --- whole tables, in row order -----------------------------------------------------------
  const std::vector<ItemData>& GetItemDataArray() const;
  const std::vector<TradeData>& GetTradeDataArray() const;
  const std::vector<MissionData>& GetMissionDataArray() const;
  const std::vector<DungeonData>& GetDungeonDataArray() const;
  const std::vector<ParseDungeonData>& GetDungeonDataList() const;  // parsed layers
  const std::vector<BuildingData>& GetBuildingDataArray() const;
  const std::vector<BuildingUpdateData>& GetBuildingUpdateDataArray() const;
  const std::vector<MakeTableData>& GetMakeTableDataArray() const;
  const std::vector<AlchemyTableData>& GetAlchemyTableDataArray() const;
  const std::vector<MagicTableData>& GetMagicTableDataArray() const;
  const std::vector<PlaceData>& GetPlaceDataArray() const;
  const std::vector<PlaceResourceData>& GetPlaceResourceDataArray() const;
  const std::vector<MstData>& GetMstDataArray() const;
  const std::vector<ScienceTableData>& GetScienceTableDataArray() const;
  const std::vector<SkillData>& GetSkillDataArray() const;
  const std::vector<PrefixData>& GetPrefixDataArray() const;
  const std::vector<CropData>& GetCropDataArray() const;
  const std::vector<AlcoData>& GetAlcoDataArray() const;
  const std::vector<TrapData>& GetTrapDataArray() const;
  const std::vector<CookData>& GetCookDataArray() const;
  const std::vector<TipsData>& GetTipsDataArray() const;

  // Cook id -> its ingredient item ids, in the order written.
  const std::unordered_map<int, std::vector<std::string>>& CookDataDic() const {
    return cookDataDic_;
  }
  const std::unordered_map<std::string_view, const ItemData*>& ItemDataDic() const {
    return itemDataDic_;
  }

  // --- counts for the handbooks ---------------------------------------------------------------
  // Number of item rows per item type ("food" -> 12, ...), counted when the items load.
  const std::unordered_map<std::string, int>& ItemHandbookClassCounts() const {
    return itemTypeCounts_;
  }
  int ItemCount() const;
  int MstCount() const;
  // Called after every successful load (the handbooks recount their classes here).
  void AddLoadedHook(std::function<void()> hook) { loadedHooks_.push_back(std::move(hook)); }

  // --- the texts in the player's language -------------------------------------------------------
  // Puts every text the player reads (names, descriptions, dialogue: the columns declared
  // "shown") into the current language of Localization: its translation where the language has
  // one, else the table's own English text. The start-up calls it whenever the language
  // changes; records keep their addresses.
  void ApplyTableTexts();
  // The same with translations looked up by `translated` ("Item.axe.name" -> text or nullptr).
  void ApplyTableTexts(const std::function<const std::string*(const std::string& key)>& translated);
  // The table's own English text of a field ("" when there is no such text).
  std::string EnglishTableText(const std::string& key) const;

 private:
  LoadResult Install(std::unique_ptr<GameTables> tables, LoadResult result);
  void BuildIndexes();

  std::unique_ptr<GameTables> tables_;
  bool loaded_ = false;

  std::unordered_map<std::string_view, const AlchemyTableData*> alchemyTaableDataDic_;
  std::unordered_map<std::string_view, const MagicTableData*> magicTableDataDic_;
  std::unordered_map<std::string_view, const MakeTableData*> makeTableDataDic_;
  std::unordered_map<std::string_view, const BuildingData*> buildingDataDic_;
  std::unordered_map<std::string_view, const BuildingUpdateData*> buildingDataUpdateDataDic_;
  std::unordered_map<std::string_view, const ItemData*> itemDataDic_;
  std::unordered_map<std::string_view, const MissionData*> missionDataDic_;
  std::unordered_map<std::string_view, const PlaceData*> placeDataDic_;
  std::unordered_map<std::string_view, const PlaceResourceData*> placeResourceDataDic_;
  std::unordered_map<std::string_view, const MstData*> mstDataDic_;
  std::unordered_map<std::string_view, const ScienceTableData*> scienceTableDataDic_;
  std::unordered_map<std::string_view, const SkillData*> skillDataDic_;
  std::unordered_map<std::string_view, const TradeData*> tradeDataDic_;
  std::unordered_map<int, const CropData*> cropDataDic_;
  std::unordered_map<int, const AlcoData*> alcoDataDic_;
  std::unordered_map<int, const TrapData*> trapDataDic_;
  std::unordered_map<int, std::vector<std::string>> cookDataDic_;
  std::unordered_map<std::string_view, const PrefixData*> prefixDataDic_;
  std::vector<ParseDungeonData> dungeonDataList_;
  std::unordered_map<std::string_view, std::unordered_map<std::string_view, int>>
      placeMstBalancedAmountDic_;
  std::unordered_map<std::string, int> itemTypeCounts_;
  std::vector<std::function<void()>> loadedHooks_;
  // Copies each shown text's English text aside (once), before a language first changes them.
  void KeepEnglishTexts() const;
  // Each shown text's key and its English text, as loaded (kept once needed).
  mutable std::unordered_map<std::string, TableText> englishTexts_;
  mutable bool englishKept_ = false;
  // Some record holds a text other than its table's own.
  bool textsTranslated_ = false;
  std::unordered_map<std::string_view, const ItemData*> itemByEnglishName_;
};
