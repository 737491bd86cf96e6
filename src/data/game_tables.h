#pragma once
// The records of all twenty tables as one value, as the loader produces them (before DBManager
// builds its indexes), with the file line every record came from.
#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <unordered_set>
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
  // The characters the records' texts point into: the files as read, and texts put in later
  // (a language's translations, dialogue with its line breaks). Only ever added to, and a
  // deque's elements stay where they are, so every record's text is valid while the tables live.
  std::deque<std::string> texts;
  // Keeps `text` with the tables and returns a view of the kept copy.
  TableText Keep(std::string text) { return texts.emplace_back(std::move(text)); }
  // The same for a text that may be kept already (a language's translation, put in again on
  // every switch to that language): one copy of each.
  TableText KeepOnce(const std::string& text) { return *kept.insert(text).first; }
  std::unordered_set<std::string> kept;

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
