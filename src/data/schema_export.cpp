/*
 * Turns table declarations into one JSON value and rebuilds TableSchema objects from such a value.
 * Both directions keep the order of tables and columns, which matters because the first column is
 * the key. Import throws at the first fault it detects, so a caller gets the whole list or none of
 * it. The player states and file names are written out but not read back.
 */
#include "data/schema_export.h"

#include <cmath>
#include <stdexcept>

namespace {

// A bound of this size or beyond counts as no bound: a min of -1e300 is left out of the export, a
// min of 0 is written.
constexpr double kUnbounded = 1e299;

// Being noreturn lets Field end in its catch block without a return value.
[[noreturn]] void Malformed(const std::string& where, const std::string& what) {
  throw std::runtime_error("schema export: " + where + ": " + what);
}

// Reads one required member. On a JSON value that is not an object, find gives end(), so a column
// entry of 5 is reported as having no "name".
template <class T>
T Field(const nlohmann::json& object, const char* name, const std::string& where) {
  auto it = object.find(name);
  if (it == object.end()) Malformed(where, std::string("no \"") + name + "\"");
  try {
    return it->get<T>();
  } catch (const nlohmann::json::exception&) {
    Malformed(where, std::string("\"") + name + "\" has the wrong type");
  }
}

}  // namespace

nlohmann::json ExportSchema(const std::vector<const TableSchema*>& tables) {
  nlohmann::json out;
  out["format"] = kSchemaExportFormat;
  out["states"] = PlayerStateKeys();
  nlohmann::json list = nlohmann::json::array();
  for (const TableSchema* t : tables) {
    nlohmann::json columns = nlohmann::json::array();
    for (const ColumnInfo& c : t->columns) {
      nlohmann::json col = {{"name", c.name},         {"kind", FieldKindToken(c.kind)},
                            {"required", c.required}, {"default", c.defaultValue},
                            {"refs", c.refs},         {"shown", c.shown}};
      if (c.min > -kUnbounded) col["min"] = c.min;
      if (c.max < kUnbounded) col["max"] = c.max;
      columns.push_back(std::move(col));
    }
    // A table without columns gets an empty key here, and ImportSchema refuses it for having no
    // columns.
    list.push_back({{"name", t->name},
                    {"file", t->FileName()},
                    {"key", t->columns.empty() ? std::string() : t->columns.front().name},
                    {"intKey", t->intKey},
                    {"columns", std::move(columns)}});
  }
  out["tables"] = std::move(list);
  return out;
}

std::vector<TableSchema> ImportSchema(const nlohmann::json& exported) {
  if (!exported.is_object()) Malformed("top level", "not an object");
  if (Field<int>(exported, "format", "top level") != kSchemaExportFormat) {
    Malformed("top level", "unknown format " + exported["format"].dump());
  }
  const auto& tables = exported.find("tables");
  if (tables == exported.end() || !tables->is_array()) Malformed("top level", "no table list");
  std::vector<TableSchema> out;
  for (const auto& t : *tables) {
    if (!t.is_object()) Malformed("tables", "an entry is not an object");
    TableSchema schema;
    schema.name = Field<std::string>(t, "name", "a table");
    schema.intKey = Field<bool>(t, "intKey", schema.name);
    const auto& columns = t.find("columns");
    if (columns == t.end() || !columns->is_array() || columns->empty()) {
      Malformed(schema.name, "no columns");
    }
    for (const auto& c : *columns) {
      ColumnInfo col;
      // The column's own name is not known yet, so an error here can name only the table.
      col.name = Field<std::string>(c, "name", schema.name + " column");
      const std::string where = schema.name + "." + col.name;
      if (!FieldKindFromToken(Field<std::string>(c, "kind", where), col.kind)) {
        Malformed(where, "unknown kind " + c["kind"].dump());
      }
      col.required = Field<bool>(c, "required", where);
      col.defaultValue = Field<std::string>(c, "default", where);
      col.refs = Field<std::vector<std::string>>(c, "refs", where);
      col.shown = Field<bool>(c, "shown", where);
      // An absent bound leaves the value ColumnInfo starts with.
      if (c.contains("min")) col.min = Field<double>(c, "min", where);
      if (c.contains("max")) col.max = Field<double>(c, "max", where);
      schema.columns.push_back(std::move(col));
    }
    // The check for an empty column list above guarantees that front() exists. A key of "id" over
    // a first column "name" is refused.
    if (Field<std::string>(t, "key", schema.name) != schema.columns.front().name) {
      Malformed(schema.name, "the key is not the first column");
    }
    out.push_back(std::move(schema));
  }
  return out;
}
