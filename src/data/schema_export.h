#pragma once
// The table declarations as JSON, for the content tools (`seasons_validate --schema`): every
// table with its key, and every column with its kind, whether it is required, its default, the
// tables its ids refer to, its number range and whether the player reads it. The tools under
// tools/content generate and read the tables by this export instead of declaring them again.
//
//   {"format": 1, "states": ["temp", ...],
//    "tables": [{"name": "Item", "file": "Item.tsv", "key": "id", "intKey": false,
//                "columns": [{"name": "id", "kind": "id", "required": true, "default": "",
//                             "refs": [], "shown": false, "min": 0, "max": 1}, ...]}, ...]}
//
// "min" and "max" appear only for bounded number columns; "@state" in "refs" means a player
// state (one of "states") instead of a table row.
#include <nlohmann/json.hpp>
#include <vector>

#include "data/table_schema.h"

inline constexpr int kSchemaExportFormat = 1;

nlohmann::json ExportSchema(const std::vector<const TableSchema*>& tables);
inline nlohmann::json ExportSchema() {
  return ExportSchema(AllTableSchemas());
}

// Reads an export back. Throws std::runtime_error naming the table and column of a malformed
// entry.
std::vector<TableSchema> ImportSchema(const nlohmann::json& exported);
