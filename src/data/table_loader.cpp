#include "data/table_loader.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "data/table_schema.h"
#include "data/value_text.h"
#include "platform/assets.h"

namespace {

using valuetext::IsNone;
using valuetext::Split;
using valuetext::Trim;

// A parsed file before it becomes records. Cells are views into the file text (or into a
// column's default), one per declared column and row, row after row.
struct RawTable {
  const TableSchema* schema = nullptr;
  bool present = false;
  size_t width = 0;
  std::vector<int> lines;               // file line of each row
  std::vector<std::string_view> cells;  // lines.size() x width
  std::vector<double> numbers;          // the value of each number or yes/no cell, else 0
  std::unordered_map<std::string_view, int> keys;  // id -> file line of its first row
  // The ids each reference column names, gathered while its cells were checked: per declared
  // column, (file line, id) in row order.
  std::vector<std::vector<std::pair<int, std::string_view>>> named;

  size_t size() const { return lines.size(); }
  std::string_view Cell(size_t row, size_t column) const { return cells[row * width + column]; }
  double Number(size_t row, size_t column) const { return numbers[row * width + column]; }
};

class Collector {
 public:
  explicit Collector(LoadResult& result) : result_(result) {}
  void Add(const TableSchema& t, int row, std::string column, std::string message) {
    result_.problems.push_back({t.FileName(), row, std::move(column), std::move(message)});
  }

 private:
  LoadResult& result_;
};

std::string Quote(std::string_view s) {
  return "'" + std::string(s) + "'";
}

// --- phase 1: one cell by the kind of its column ------------------------------------------

// Scratch space for splitting, reused across the cells of a load.
thread_local std::vector<std::string_view> tPieces;

// The ids a reference cell names go to `ids` (when given) while the cell is checked, so the
// reference pass does not split the cell again.
using IdSink = std::vector<std::string_view>*;

void CheckPairList(const ColumnInfo& c, std::string_view v, std::vector<std::string>& out,
                   IdSink ids) {
  if (IsNone(v)) return;
  valuetext::SplitInto(v, ',', tPieces);
  for (std::string_view piece : tPieces) {
    if (Trim(piece).empty()) {
      out.push_back("empty piece in " + Quote(v) + " (a stray comma?)");
      continue;
    }
    std::string_view key, number;
    if (!valuetext::SplitPiece(piece, key, number)) {
      out.push_back("piece " + Quote(piece) + " has no ':' (expected key:number)");
      continue;
    }
    if (key.empty())
      out.push_back("piece " + Quote(piece) + " has no key");
    else if (ids)
      ids->push_back(key);
    if (c.kind == FieldKind::CountList) {
      int n;
      if (!valuetext::ParseInt(number, n)) {
        out.push_back("piece " + Quote(piece) + ": " + Quote(number) + " is not a whole number");
      }
    } else {
      float f;
      if (!valuetext::ParseFloat(number, f)) {
        out.push_back("piece " + Quote(piece) + ": " + Quote(number) + " is not a number");
      } else if (f < 0) {
        out.push_back("piece " + Quote(piece) + ": a weight cannot be negative");
      }
    }
  }
}

void CheckRewardList(std::string_view v, std::vector<std::string>& out, IdSink ids) {
  if (IsNone(v)) return;
  valuetext::SplitInto(v, ',', tPieces);
  for (std::string_view piece : tPieces) {
    if (Trim(piece).empty()) {
      out.push_back("empty piece in " + Quote(v) + " (a stray comma?)");
      continue;
    }
    // The item is named even when the rest of the piece is malformed.
    if (size_t colon = piece.find(':'); ids && colon != std::string_view::npos) {
      if (std::string_view item = Trim(piece.substr(0, colon)); !item.empty()) ids->push_back(item);
    }
    auto parts = Split(piece, ':');
    if (parts.size() != 3) {
      out.push_back("piece " + Quote(piece) + " is not item:amount:chance");
      continue;
    }
    int amount;
    float chance;
    if (Trim(parts[0]).empty()) out.push_back("piece " + Quote(piece) + " has no item id");
    if (!valuetext::ParseInt(Trim(parts[1]), amount) || amount < 0) {
      out.push_back("piece " + Quote(piece) + ": amount " + Quote(parts[1]) +
                    " is not a whole number of at least 0");
    }
    if (!valuetext::ParseFloat(Trim(parts[2]), chance) || chance < 0 || chance > 1) {
      out.push_back("piece " + Quote(piece) + ": chance " + Quote(parts[2]) +
                    " is not a number from 0 to 1");
    }
  }
}

bool HasSpaceOrSeparator(std::string_view s, bool allowComma) {
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == ':' || (!allowComma && c == ',')) return true;
  }
  return false;
}

std::string RangeText(const ColumnInfo& c) {
  auto num = [](double d) {
    std::string s = std::to_string(d);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  if (c.min > -1e299 && c.max < 1e299) return "from " + num(c.min) + " to " + num(c.max);
  if (c.min > -1e299) return "at least " + num(c.min);
  return "at most " + num(c.max);
}

// Checks one cell; the value of a number or yes/no cell goes to `number` (0 when unreadable).
void CheckCell(const ColumnInfo& c, std::string_view v, std::vector<std::string>& out,
               double& number, IdSink ids = nullptr) {
  number = 0;
  switch (c.kind) {
    case FieldKind::Text:
      return;
    case FieldKind::Id:
      if (v.empty())
        out.push_back("an id is required");
      else if (HasSpaceOrSeparator(v, false))
        out.push_back(Quote(v) + " is not a single id");
      if (ids && !IsNone(v)) ids->push_back(v);
      return;
    case FieldKind::IdList:
      if (IsNone(v)) return;
      valuetext::SplitInto(v, ',', tPieces);
      for (std::string_view piece : tPieces) {
        if (piece.empty()) {
          out.push_back("empty id in " + Quote(v) + " (a stray comma?)");
          continue;
        }
        if (HasSpaceOrSeparator(piece, false))
          out.push_back(Quote(piece) + " in " + Quote(v) + " is not a single id");
        if (ids) ids->push_back(piece);
      }
      return;
    case FieldKind::CountList:
    case FieldKind::WeightList:
      CheckPairList(c, v, out, ids);
      return;
    case FieldKind::RewardList:
      CheckRewardList(v, out, ids);
      return;
    case FieldKind::Int: {
      int n;
      if (!valuetext::ParseInt(v, n)) {
        out.push_back(Quote(v) + " is not a whole number");
        return;
      }
      number = n;
      if (n < c.min || n > c.max)
        out.push_back(Quote(v) + " is out of range (" + RangeText(c) + ")");
      return;
    }
    case FieldKind::Float: {
      float f;
      if (!valuetext::ParseFloat(v, f)) {
        out.push_back(Quote(v) + " is not a number");
        return;
      }
      number = f;
      if (f < c.min || f > c.max)
        out.push_back(Quote(v) + " is out of range (" + RangeText(c) + ")");
      return;
    }
    case FieldKind::Bool: {
      bool b;
      if (!valuetext::ParseBool(v, b))
        out.push_back(Quote(v) + " is not true or false");
      else
        number = b ? 1 : 0;
      return;
    }
  }
}

// --- phase 1: one file ----------------------------------------------------------------------

std::vector<std::string_view> Lines(std::string_view text) {
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  auto lines = Split(text, '\n');
  for (auto& l : lines) {
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
  }
  return lines;
}

// One row's fields at its tabs. Cells are short, so a plain scan beats a library search per
// field.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  const char* start = line.data();
  const char* end = start + line.size();
  for (const char* p = start; p != end; ++p) {
    if (*p == '\t') {
      fields.emplace_back(start, static_cast<size_t>(p - start));
      start = p + 1;
    }
  }
  fields.emplace_back(start, static_cast<size_t>(end - start));
}

RawTable ParseTable(const TableSchema& schema, const std::optional<std::string>& text,
                    Collector& problems) {
  RawTable table;
  table.schema = &schema;
  table.width = schema.columns.size();
  if (!text) return table;
  table.present = true;

  auto lines = Lines(*text);
  if (lines.empty() || Trim(lines[0]).empty()) {
    problems.Add(schema, 1, "", "the file has no header row");
    return table;
  }

  // Header: every name must be declared, once, in declaration order.
  std::vector<int> map;  // file column -> declared column (-1 unknown)
  std::vector<bool> seen(schema.columns.size(), false);
  int lastDeclared = -1;
  bool headerOk = true;
  for (std::string_view name : Split(lines[0], '\t')) {
    int idx = schema.ColumnIndex(name);
    map.push_back(idx);
    if (idx < 0) {
      problems.Add(schema, 1, std::string(name), "unknown column " + Quote(name));
      headerOk = false;
      continue;
    }
    if (seen[idx]) {
      problems.Add(schema, 1, std::string(name), "column " + Quote(name) + " appears twice");
      headerOk = false;
      continue;
    }
    seen[idx] = true;
    if (idx < lastDeclared) {
      problems.Add(schema, 1, std::string(name),
                   "column " + Quote(name) + " is out of declaration order (it belongs before " +
                       Quote(schema.columns[lastDeclared].name) + ")");
      headerOk = false;
    }
    lastDeclared = std::max(lastDeclared, idx);
  }
  for (size_t i = 0; i < schema.columns.size(); ++i) {
    if (!seen[i] && schema.columns[i].required) {
      problems.Add(schema, 1, schema.columns[i].name,
                   "required column " + Quote(schema.columns[i].name) + " is missing");
      headerOk = false;
    }
  }
  if (!headerOk) return table;  // rows cannot be read against a broken header

  // The value of each column's default, and the ids it names, read once for the file.
  const size_t width = schema.columns.size();
  std::vector<double> defaults(width, 0);
  std::vector<std::vector<std::string_view>> defaultIds(width);
  std::vector<char> isRef(width, 0);
  table.named.resize(width);
  {
    std::vector<std::string> ignored;
    for (size_t i = 0; i < width; ++i) {
      isRef[i] = !schema.columns[i].refs.empty();
      CheckCell(schema.columns[i], schema.columns[i].defaultValue, ignored, defaults[i],
                isRef[i] ? &defaultIds[i] : nullptr);
    }
  }
  // Most cells hold "0" (none, zero, no): what checking "0" gives in each column, found once.
  std::vector<double> zeroNumbers(width, 0);
  std::vector<std::vector<std::string>> zeroMessages(width);
  for (size_t i = 0; i < width; ++i) {
    CheckCell(schema.columns[i], "0", zeroMessages[i], zeroNumbers[i]);
  }
  std::vector<size_t> defaultNaming;  // the columns whose default names ids
  for (size_t i = 0; i < width; ++i) {
    if (!defaultIds[i].empty()) defaultNaming.push_back(i);
  }
  std::vector<std::string_view> ids;
  std::vector<char> given;
  std::unordered_map<int, int> firstIntLine;  // int ids compare by number ("07" == "7")
  table.keys.reserve(lines.size());
  std::vector<std::string> messages;
  std::vector<std::string_view> fields;
  table.lines.reserve(lines.size());
  table.cells.reserve(lines.size() * table.width);
  table.numbers.reserve(lines.size() * table.width);
  for (size_t li = 1; li < lines.size(); ++li) {
    std::string_view line = lines[li];
    int lineNo = static_cast<int>(li) + 1;
    if (line.empty()) continue;  // blank lines (the end of the file) carry no record
    SplitFields(line, fields);
    if (fields.size() != map.size()) {
      problems.Add(schema, lineNo, "",
                   "the row has " + std::to_string(fields.size()) + " fields, the header " +
                       std::to_string(map.size()));
      continue;
    }
    size_t base = table.cells.size();
    for (const auto& c : schema.columns) table.cells.emplace_back(c.defaultValue);
    table.numbers.insert(table.numbers.end(), defaults.begin(), defaults.end());
    table.lines.push_back(lineNo);
    if (!defaultNaming.empty()) given.assign(width, 0);
    for (size_t f = 0; f < fields.size(); ++f) {
      const size_t column = static_cast<size_t>(map[f]);
      const ColumnInfo& c = schema.columns[column];
      std::string_view value = fields[f];
      if (value.empty()) {
        if (c.required) {
          problems.Add(schema, lineNo, c.name, "a value is required");
          continue;
        }
        continue;  // the default is in place already
      }
      if (!defaultNaming.empty()) given[column] = 1;
      if (value.size() == 1 && value[0] == '0') {  // names no id, in any column
        table.numbers[base + column] = zeroNumbers[column];
        for (const auto& m : zeroMessages[column]) problems.Add(schema, lineNo, c.name, m);
        table.cells[base + column] = value;
        continue;
      }
      messages.clear();
      ids.clear();
      CheckCell(c, value, messages, table.numbers[base + column], isRef[column] ? &ids : nullptr);
      for (auto& m : messages) problems.Add(schema, lineNo, c.name, m);
      table.cells[base + column] = value;
      for (std::string_view id : ids) table.named[column].emplace_back(lineNo, id);
    }
    // A reference column left empty (or out of the file) names what its default names.
    for (size_t column : defaultNaming) {
      if (given[column]) continue;
      for (std::string_view id : defaultIds[column]) table.named[column].emplace_back(lineNo, id);
    }
    std::string_view key = table.cells[base];
    if (key.empty()) continue;
    int previous = 0;
    int n;
    if (schema.intKey && valuetext::ParseInt(key, n)) {
      auto [it, inserted] = firstIntLine.emplace(n, lineNo);
      if (!inserted) previous = it->second;
      table.keys.emplace(key, lineNo);
    } else {
      auto [it, inserted] = table.keys.emplace(key, lineNo);
      if (!inserted) previous = it->second;
    }
    if (previous) {
      std::string shown =
          schema.intKey && valuetext::ParseInt(key, n) ? std::to_string(n) : std::string(key);
      problems.Add(
          schema, lineNo, schema.columns[0].name,
          "duplicate id " + Quote(shown) + " (first at row " + std::to_string(previous) + ")");
    }
  }
  return table;
}

// --- phase 2: references ----------------------------------------------------------------------

std::string RefsText(const std::vector<std::string>& refs) {
  std::string s;
  for (size_t i = 0; i < refs.size(); ++i) {
    if (i) s += i + 1 == refs.size() ? " or " : ", ";
    s += refs[i] == kStateRef ? "a player state" : "an id of " + refs[i];
  }
  return s;
}

void ResolveReferences(const std::vector<RawTable>& tables, Collector& problems) {
  std::unordered_map<std::string_view, const RawTable*> byName;
  for (const auto& t : tables) byName[t.schema->name] = &t;
  const auto& states = PlayerStateKeys();
  for (const auto& t : tables) {
    const TableSchema& schema = *t.schema;
    for (size_t i = 0; i < schema.columns.size(); ++i) {
      const ColumnInfo& c = schema.columns[i];
      if (c.refs.empty()) continue;
      std::vector<const RawTable*> targets;
      bool states_ok = false;
      for (const auto& ref : c.refs) {
        if (ref == kStateRef)
          states_ok = true;
        else if (auto it = byName.find(ref); it != byName.end())
          targets.push_back(it->second);
      }
      if (i >= t.named.size()) continue;  // the file was not read: it has no rows
      for (const auto& [line, id] : t.named[i]) {
        bool found = states_ok && std::find(states.begin(), states.end(), id) != states.end();
        for (const RawTable* target : targets) {
          if (found) break;
          found = target->keys.count(id) > 0;
        }
        if (!found) problems.Add(schema, line, c.name, Quote(id) + " is not " + RefsText(c.refs));
      }
    }
  }
}

// --- records ------------------------------------------------------------------------------------

template <class R>
void FillRecords(const RawTable& raw, GameTables& out) {
  const auto& decl = Decl<R>();
  auto& rows = out.Rows<R>();
  auto& lines = out.lines[decl.schema.name];
  rows.reserve(raw.size());
  lines = raw.lines;
  for (size_t row = 0; row < raw.size(); ++row) {
    R& record = rows.emplace_back();
    for (size_t i = 0; i < decl.setters.size(); ++i) {
      decl.setters[i](record, raw.Cell(row, i), raw.Number(row, i));
    }
  }
}

// --- phase 3: consistency
// -------------------------------------------------------------------------

bool OneOf(const std::string& v, std::initializer_list<const char*> words) {
  for (const char* w : words) {
    if (v == w) return true;
  }
  return false;
}

template <class R, class Fn>
void EachRow(const GameTables& t, Fn fn) {
  const auto& schema = Decl<R>().schema;
  const auto& rows = t.Rows<R>();
  for (size_t i = 0; i < rows.size(); ++i) fn(schema, t.LineOf(schema.name, i), rows[i]);
}

void CheckChances(Collector& p, const TableSchema& s, int line, const char* column,
                  const std::string& list) {
  if (IsNone(list)) return;
  for (auto piece : Split(list, ',')) {
    std::string_view key, number;
    float f;
    if (valuetext::SplitPiece(piece, key, number) && valuetext::ParseFloat(number, f) && f > 1) {
      p.Add(s, line, column, "chance " + Quote(number) + " of " + Quote(key) + " is above 1");
    }
  }
}

size_t PieceCount(const std::string& list) {
  if (IsNone(list)) return 0;
  size_t n = 0;
  for (auto piece : Split(list, ',')) {
    std::string_view key, number;
    if (valuetext::SplitPiece(piece, key, number)) ++n;
  }
  return n;
}

void CheckConsistency(const GameTables& t, Collector& p) {
  static const std::initializer_list<const char*> kSeasons = {"0", "spring", "summer", "autumn",
                                                              "winter"};
  EachRow<ItemData>(t, [&](const TableSchema& s, int line, const ItemData& r) {
    if (!OneOf(r.type, {"food", "cooked", "met", "poizon", "tool", "weapon", "bullet", "equip",
                        "special", "quest", "art"})) {
      p.Add(s, line, "type", "unknown item type " + Quote(r.type));
    }
    if (!OneOf(r.equiptype, {"0", "head", "body", "hand", "foot", "neck"})) {
      p.Add(s, line, "equiptype", "unknown equipment slot " + Quote(r.equiptype));
    }
    if (r.type == "equip" && r.equiptype == "0") {
      p.Add(s, line, "equiptype", "equipment needs a slot (head, body, hand, foot or neck)");
    }
    if (!OneOf(r.weapontype, {"0", "melee", "shoot", "magic"})) {
      p.Add(s, line, "weapontype", "unknown weapon class " + Quote(r.weapontype));
    }
    if (r.type == "weapon" && r.weapontype == "0") {
      p.Add(s, line, "weapontype", "a weapon needs a class (melee, shoot or magic)");
    }
    if (r.upgrade != "0" && r.type != "special") {
      p.Add(s, line, "upgrade", "only \"special\" items raise a skill");
    }
  });
  EachRow<CookData>(t, [&](const TableSchema& s, int line, const CookData& r) {
    auto pieces = Split(r.require, ',');
    if (pieces.size() != 2 || pieces[0].empty() || pieces[1].empty()) {
      p.Add(s, line, "require", "a recipe has exactly two ingredients, got " + Quote(r.require));
    }
  });
  EachRow<TrapData>(t, [&](const TableSchema& s, int line, const TrapData& r) {
    size_t n = PieceCount(r.itemget);
    if (n < 1 || n > 2) p.Add(s, line, "itemget", "a trap catches one or two kinds of item");
  });
  EachRow<PlaceData>(t, [&](const TableSchema& s, int line, const PlaceData& r) {
    if (!OneOf(r.season, kSeasons)) p.Add(s, line, "season", "unknown season " + Quote(r.season));
  });
  EachRow<TradeData>(t, [&](const TableSchema& s, int line, const TradeData& r) {
    if (!OneOf(r.season, kSeasons)) p.Add(s, line, "season", "unknown season " + Quote(r.season));
    if (!OneOf(r.type, {"0", "ad", "upgrade", "dungeon"})) {
      p.Add(s, line, "type",
            "unknown trade type " + Quote(r.type) + " (0, ad, upgrade or dungeon)");
    }
  });
  EachRow<MstData>(t, [&](const TableSchema& s, int line, const MstData& r) {
    CheckChances(p, s, line, "chanceget", r.chanceget);
  });
  EachRow<MissionData>(t, [&](const TableSchema& s, int line, const MissionData& r) {
    CheckChances(p, s, line, "chanceget", r.chanceget);
    if (r.questtype == static_cast<int>(QuestType::OpenUrl) && r.url.empty()) {
      p.Add(s, line, "url", "an OpenUrl mission needs an address");
    }
  });
}

// --- the whole load
// -------------------------------------------------------------------------------

template <class... R>
void FillAll(const std::vector<RawTable>& raw, GameTables& out, std::tuple<std::vector<R>...>*) {
  (FillRecords<R>(*std::find_if(raw.begin(), raw.end(),
                                [](const RawTable& t) { return t.schema == &Decl<R>().schema; }),
                  out),
   ...);
}

TableLoadOutput Load(const std::map<std::string, std::optional<std::string>>& texts,
                     LoadResult result) {
  Collector problems(result);
  // The raw cells are views into `texts`, which outlives every use of them below.
  static const std::optional<std::string> kAbsent;
  std::vector<RawTable> raw;
  for (const TableSchema* schema : AllTableSchemas()) {
    auto it = texts.find(schema->name);
    raw.push_back(ParseTable(*schema, it == texts.end() ? kAbsent : it->second, problems));
  }
  ResolveReferences(raw, problems);
  auto tables = std::make_unique<GameTables>();
  FillAll(raw, *tables, static_cast<decltype(tables->rows)*>(nullptr));
  CheckConsistency(*tables, problems);
  return {std::move(tables), std::move(result)};
}

}  // namespace

TableLoadOutput TableLoader::FromFolder(const std::filesystem::path& folder) {
  LoadResult result;
  std::map<std::string, std::optional<std::string>> texts;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    result.problems.push_back({folder.string(), 0, "", "the table folder does not exist"});
  }
  for (const TableSchema* schema : AllTableSchemas()) {
    auto path = folder / schema->FileName();
    auto text = platform::ReadFileText(path);
    if (!text && std::filesystem::is_directory(folder, ec)) {
      result.problems.push_back({schema->FileName(), 0, "", "the table file is missing"});
    }
    texts[schema->name] = std::move(text);
  }
  if (std::filesystem::is_directory(folder, ec)) {
    std::set<std::string> unknown;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      if (entry.path().extension() != ".tsv") continue;
      if (!FindTableSchema(entry.path().stem().string()))
        unknown.insert(entry.path().filename().string());
    }
    for (const auto& name : unknown) {
      result.problems.push_back({name, 0, "", "not a table of the game (misspelt name?)"});
    }
  }
  return Load(texts, std::move(result));
}

TableLoadOutput TableLoader::FromTexts(const std::map<std::string, std::string>& given,
                                       bool missingIsEmpty) {
  LoadResult result;
  std::map<std::string, std::optional<std::string>> texts;
  for (const auto& [name, text] : given) {
    if (!FindTableSchema(name)) {
      result.problems.push_back({name + ".tsv", 0, "", "not a table of the game (misspelt name?)"});
      continue;
    }
    texts[name] = text;
  }
  if (!missingIsEmpty) {
    for (const TableSchema* schema : AllTableSchemas()) {
      if (!texts.count(schema->name)) {
        result.problems.push_back({schema->FileName(), 0, "", "the table file is missing"});
      }
    }
  }
  return Load(texts, std::move(result));
}
