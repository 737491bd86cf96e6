#pragma once
// The records of all twenty tables as one value, as the loader produces them (before DBManager
// builds its indexes), with the file line every record came from.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/records.h"

struct GameTables {
  std::tuple<std::vector<AlchemyTableData>, std::vector<MagicTableData>, std::vector<MakeTableData>,
             std::vector<BuildingData>, std::vector<BuildingUpdateData>, std::vector<ItemData>,
             std::vector<MissionData>, std::vector<PlaceData>, std::vector<PlaceResourceData>,
             std::vector<MstData>, std::vector<ScienceTableData>, std::vector<SkillData>,
             std::vector<TradeData>, std::vector<AlcoData>, std::vector<CropData>,
             std::vector<TrapData>, std::vector<CookData>, std::vector<PrefixData>,
             std::vector<DungeonData>, std::vector<TipsData>>
      rows;
  // Table name -> the file line of each record, in record order.
  std::map<std::string, std::vector<int>> lines;

  template <class R>
  std::vector<R>& Rows() {
    return std::get<std::vector<R>>(rows);
  }
  template <class R>
  const std::vector<R>& Rows() const {
    return std::get<std::vector<R>>(rows);
  }
  // File line of record `index` of `table`; 0 when unknown.
  int LineOf(const std::string& table, size_t index) const {
    auto it = lines.find(table);
    if (it == lines.end() || index >= it->second.size()) return 0;
    return it->second[index];
  }
};
