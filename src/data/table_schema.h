#pragma once
// The column declarations of the twenty tables. Each table's columns are declared once, here and
// in table_schema.cpp: name, kind, whether the column is required or has a default, and which
// table the ids in it refer to. The loader fills records from these declarations and the
// validator checks the shipped tables against the same ones.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/records.h"

enum class FieldKind {
  Text,        // free text; may hold the two characters backslash-n
  Id,          // one id; "0" for none
  IdList,      // ids separated by commas; "0" for none
  CountList,   // key:integer pieces; "0" for none
  WeightList,  // key:number pieces, numbers may have a fraction; "0" for none
  RewardList,  // item:amount:chance triples (dungeon rewards); "0" for none
  Int,
  Float,
  Bool,
};

std::string_view FieldKindName(FieldKind kind);
// The kind's one-word name in the schema export (`seasons_validate --schema`): text, id, ids,
// counts, weights, rewards, int, float, bool.
std::string_view FieldKindToken(FieldKind kind);
// The kind of an export name; false when the name is none of them.
bool FieldKindFromToken(std::string_view token, FieldKind& kind);

// Reference target meaning "a player-state key" (temp, hp, full, moist, ps, san) rather than a
// table row.
inline constexpr std::string_view kStateRef = "@state";

struct ColumnInfo {
  std::string name;
  FieldKind kind = FieldKind::Text;
  // A required column must be in the header and every cell must hold a value. Any other column
  // may be left out of the file, and an empty cell takes `defaultValue`.
  bool required = false;
  std::string defaultValue;
  // The ids (or list keys) of this column must name a row of one of these tables (or a player
  // state, kStateRef). Empty: not a reference.
  std::vector<std::string> refs;
  // For number columns: the accepted range, both ends included.
  double min = -1e300;
  double max = 1e300;
  // A text the player reads (a name, a description, a line of dialogue): the table holds its
  // English text, the language files "lang/tables.<Language>.txt" its translations.
  bool shown = false;

  bool operator==(const ColumnInfo&) const = default;
};

struct TableSchema {
  std::string name;  // "Item"; the file is name + ".tsv"
  bool intKey = false;
  std::vector<ColumnInfo> columns;  // declaration order; column 0 is the key

  std::string FileName() const { return name + ".tsv"; }
  int ColumnIndex(std::string_view column) const;  // -1 when not declared

  bool operator==(const TableSchema&) const = default;
};

// How a column fills its field of the record: a text field takes the cell's text, a number or
// yes/no field the value the load already read while checking the cell (each number is read
// once). A plain struct rather than a std::function, so filling the records is not a call
// through a pointer per cell.
template <class R>
struct FieldSetter {
  TableText R::*text = nullptr;
  int R::*whole = nullptr;
  float R::*real = nullptr;
  bool R::*flag = nullptr;
  void operator()(R& r, std::string_view cell, double value) const {
    if (text)
      r.*text = cell;
    else if (whole)
      r.*whole = static_cast<int>(value);
    else if (real)
      r.*real = static_cast<float>(value);
    else if (flag)
      r.*flag = value != 0;
  }
};

// A table's declaration together with how each column fills a field of its record.
template <class R>
struct TableDecl {
  TableSchema schema;
  // One per column.
  std::vector<FieldSetter<R>> setters;
  // The record's key as the table writes it ("axe", "3").
  std::function<std::string(const R&)> keyText;
  // The texts the player reads: column index and the record's field.
  std::vector<std::pair<size_t, TableText R::*>> shownTexts;
};

// The key of one translated table text: "<Table>.<row key>.<column>" ("Item.axe.name").
inline std::string TableTextKey(std::string_view table, std::string_view row,
                                std::string_view column) {
  std::string key;
  key.reserve(table.size() + row.size() + column.size() + 2);
  key.append(table).append(".").append(row).append(".").append(column);
  return key;
}

template <class R>
const TableDecl<R>& Decl();
template <>
const TableDecl<AlchemyTableData>& Decl<AlchemyTableData>();
template <>
const TableDecl<MagicTableData>& Decl<MagicTableData>();
template <>
const TableDecl<MakeTableData>& Decl<MakeTableData>();
template <>
const TableDecl<BuildingData>& Decl<BuildingData>();
template <>
const TableDecl<BuildingUpdateData>& Decl<BuildingUpdateData>();
template <>
const TableDecl<ItemData>& Decl<ItemData>();
template <>
const TableDecl<MissionData>& Decl<MissionData>();
template <>
const TableDecl<PlaceData>& Decl<PlaceData>();
template <>
const TableDecl<PlaceResourceData>& Decl<PlaceResourceData>();
template <>
const TableDecl<MstData>& Decl<MstData>();
template <>
const TableDecl<ScienceTableData>& Decl<ScienceTableData>();
template <>
const TableDecl<SkillData>& Decl<SkillData>();
template <>
const TableDecl<TradeData>& Decl<TradeData>();
template <>
const TableDecl<AlcoData>& Decl<AlcoData>();
template <>
const TableDecl<CropData>& Decl<CropData>();
template <>
const TableDecl<TrapData>& Decl<TrapData>();
template <>
const TableDecl<CookData>& Decl<CookData>();
template <>
const TableDecl<PrefixData>& Decl<PrefixData>();
template <>
const TableDecl<DungeonData>& Decl<DungeonData>();
template <>
const TableDecl<TipsData>& Decl<TipsData>();

// Every table in the order the database loads them (Tips last).
const std::vector<const TableSchema*>& AllTableSchemas();
const TableSchema* FindTableSchema(std::string_view name);

// Player-state keys that value lists may name instead of items.
const std::vector<std::string>& PlayerStateKeys();
