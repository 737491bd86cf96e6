// The strict load replayed over thousands of damaged copies of the fixture tables: every copy's
// problems (in order, word for word) and every record it fills must stay what they were when
// the replay was recorded (tests/fixtures/load-replay.txt). A change to the loader that moves a
// message, drops a check or fills a field differently shows here with the copy that differs.
//
// Recording: SEASONS_LOAD_REPLAY_WRITE=<file> writes the replay instead of comparing with it;
// SEASONS_LOAD_REPLAY_TABLES=<folder> damages another set of tables (the shipped ones, say) and
// SEASONS_LOAD_REPLAY_COUNT=<n> sets how many copies. Two builds recording the same tables must
// write the same file.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "data/game_tables.h"
#include "data/table_loader.h"
#include "data/table_schema.h"
#include "platform/assets.h"
#include "support/fixture_dir.h"

namespace {

using Texts = std::map<std::string, std::string>;

// A SplitMix64 generator written out in 64-bit arithmetic, so a seed gives the same sequence with
// any standard library. The recorded replay depends on that sequence: one draw added, removed or
// reordered in the damage code changes the copies that follow from it.
struct Random {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. For n = 0 it returns 0 without drawing, so the state doesn't move.
  size_t Below(size_t n) { return n ? static_cast<size_t>(Next() % n) : 0; }
};

// An FNV-1a hash fed piece by piece. The order of the pieces counts, so the same problems reported
// in another order give another digest.
struct Digest {
  uint64_t h = 0xCBF29CE484222325ull;
  void Bytes(std::string_view s) {
    for (unsigned char c : s) h = (h ^ c) * 0x100000001B3ull;
    // Closes each piece with a separator byte, so "ab" then "c" doesn't hash like "a" then "bc".
    h = (h ^ 0x1F) * 0x100000001B3ull;
  }
  // Hashes the eight bytes as they lie in memory, so the digest follows the machine's byte order.
  void Number(uint64_t v) { Bytes(std::string_view(reinterpret_cast<const char*>(&v), 8)); }
};

// Splits at '\n' only, so a '\r' stays on its line. A final newline adds no empty line, and an
// empty text gives no lines at all.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) out.push_back(line);
  return out;
}
// Ends every line with a newline, so a text that lacked the last one gains it on the way through
// Lines and Join.
std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out.append(l).append("\n");
  return out;
}
std::vector<std::string> Cells(const std::string& line) {
  // Starts with one empty cell, so even an empty line gives one cell and callers can pick an index
  // without checking. "a\t\tb" gives three cells, the middle one empty.
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == '\t')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}
// The inverse of Cells: splitting a line and joining it again gives the same line.
std::string Row(const std::vector<std::string>& cells) {
  std::string out;
  for (size_t i = 0; i < cells.size(); ++i) out.append(i ? "\t" : "").append(cells[i]);
  return out;
}

// Cell values that break, or just pass, the checks of some kind of column.
const std::vector<std::string> kTokens = {"",
                                          "0",
                                          "00",
                                          "-1",
                                          "1",
                                          "7",
                                          "07",
                                          "1.5",
                                          "-0.5",
                                          "0.25",
                                          "abc",
                                          "a b",
                                          "x:1",
                                          "x:",
                                          ":1",
                                          "x:1,",
                                          ",x:1",
                                          "x:1,,y:2",
                                          "x:1:0.5",
                                          "x:2:1.5",
                                          "x:-1:0.5",
                                          "x: 2 : 0.5",
                                          "1e40",
                                          "1e-3",
                                          "true",
                                          "FALSE",
                                          "yes",
                                          " 3",
                                          "3 ",
                                          "2147483648",
                                          "-2147483649",
                                          "nan",
                                          "inf",
                                          "0x10",
                                          "+5",
                                          "--5",
                                          "a,b",
                                          "a,,b",
                                          ",",
                                          "spring",
                                          "winter",
                                          "monsoon",
                                          "equip",
                                          "weapon",
                                          "special",
                                          "food",
                                          "temp",
                                          "hp:3",
                                          "san:-2",
                                          "melee",
                                          "hand",
                                          "tail",
                                          "\\n",
                                          "\xC3\xA9t\xC3\xA9",
                                          "id with space",
                                          "a\rb",
                                          "999999",
                                          "1000000",
                                          "0.000001",
                                          "-0",
                                          "1.",
                                          ".5",
                                          "1e",
                                          "5:5"};

// One damage done to `texts`.
void Damage(Texts& texts, const std::vector<std::string>& ids,
            const std::vector<std::string>& cells, Random& rnd) {
  // An earlier damage may have removed a table, and with none left there is no entry to pick.
  if (texts.empty()) return;
  auto it = texts.begin();
  std::advance(it, static_cast<long>(rnd.Below(texts.size())));
  std::string& text = it->second;
  std::vector<std::string> lines = Lines(text);
  // Kinds 0 to 3 share one case, so a changed cell comes up about four times in fourteen, and 13
  // falls to the default.
  const size_t kind = rnd.Below(14);
  // Picks a row below the header: with five lines it gives 1 to 4. With only a header it gives 0,
  // the header itself, so callers that must spare the header check for two lines first.
  auto anyRow = [&]() -> size_t { return lines.size() > 1 ? 1 + rnd.Below(lines.size() - 1) : 0; };
  // Draws about equally from the hand-made values, the ids and all cells of the undamaged tables.
  // The last two put in values that are well formed but may belong to another column or table.
  auto token = [&]() -> std::string {
    switch (rnd.Below(3)) {
      case 0:
        return kTokens[rnd.Below(kTokens.size())];
      case 1:
        return ids.empty() ? "0" : ids[rnd.Below(ids.size())];
      default:
        return cells.empty() ? "0" : cells[rnd.Below(cells.size())];
    }
  };
  switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3: {  // a cell changed
      if (lines.empty()) break;
      size_t r = anyRow();
      auto c = Cells(lines[r]);
      // The right side of an assignment is evaluated first, so the token is drawn before the cell
      // index.
      c[rnd.Below(c.size())] = token();
      lines[r] = Row(c);
      break;
    }
    case 4: {  // a list cell grows a piece
      if (lines.size() < 2) break;
      size_t r = anyRow();
      auto c = Cells(lines[r]);
      std::string& cell = c[rnd.Below(c.size())];
      cell += (rnd.Below(2) ? "," : ":") + token();
      lines[r] = Row(c);
      break;
    }
    case 5: {  // a tab lost or added
      if (lines.empty()) break;
      size_t r = anyRow();
      std::string& l = lines[r];
      // Searches from a random place, so any tab can be hit. The start may equal the length, where
      // nothing is found and a tab is inserted instead.
      size_t at = l.find('\t', rnd.Below(l.size() + 1));
      if (at != std::string::npos && rnd.Below(2))
        l.erase(at, 1);
      else
        l.insert(rnd.Below(l.size() + 1), "\t");
      break;
    }
    case 6: {  // a row doubled (duplicate id) or dropped
      if (lines.size() < 2) break;
      size_t r = anyRow();
      // The copy goes in right beside its original, so the two rows share an id and every later
      // row moves down a line.
      if (rnd.Below(2))
        lines.insert(lines.begin() + static_cast<long>(r), lines[r]);
      else
        lines.erase(lines.begin() + static_cast<long>(r));
      break;
    }
    case 7: {  // a header name changed, or two swapped
      if (lines.empty()) break;
      auto c = Cells(lines[0]);
      // Both picks may name the same column, in which case a swap or a copy changes nothing.
      size_t a = rnd.Below(c.size()), b = rnd.Below(c.size());
      if (rnd.Below(2))
        std::swap(c[a], c[b]);
      else
        c[a] = rnd.Below(2) ? token() : c[b];
      lines[0] = Row(c);
      break;
    }
    case 8: {  // a column left out of the header and every row
      if (lines.empty()) break;
      size_t col = rnd.Below(Cells(lines[0]).size());
      for (auto& l : lines) {
        auto c = Cells(l);
        // Rows can be shorter than the header after an earlier damage, and such a row keeps its
        // cells.
        if (col < c.size()) c.erase(c.begin() + static_cast<long>(col));
        l = Row(c);
      }
      break;
    }
    case 9: {  // blank lines, Windows line ends, a byte order mark
      // The blank line may land anywhere, even above the header or after the last row. The '\r'
      // goes on every line, the mark only before the header.
      size_t what = rnd.Below(3);
      if (what == 0)
        lines.insert(lines.begin() + static_cast<long>(rnd.Below(lines.size() + 1)), "");
      else if (what == 1)
        for (auto& l : lines) l += "\r";
      else if (!lines.empty())
        lines[0] = "\xEF\xBB\xBF" + lines[0];
      break;
    }
    case 10: {  // one byte changed anywhere
      if (text.empty()) break;
      static const char kBytes[] = {'\t', '\n', ',', ':', ' ', '0', 'x', '-', '.', '\r'};
      // A tab or newline written here splits a cell or a row, and one overwritten here joins two.
      text[rnd.Below(text.size())] = kBytes[rnd.Below(sizeof kBytes)];
      return;
    }
    case 11:  // cut short
      // The new length runs from 0 to the full size, so the text may end in mid-cell, become empty
      // or stay whole.
      text.resize(rnd.Below(text.size() + 1));
      return;
    case 12:  // gone, or under a name that is no table
      if (rnd.Below(3)) {
        texts.erase(it);
      } else {
        // `text` refers into the entry about to be erased, so its contents are moved out first.
        std::string moved = std::move(text);
        texts.erase(it);
        texts["Itme"] = std::move(moved);
      }
      return;
    default: {  // a row's cells shuffled
      if (lines.size() < 2) break;
      size_t r = anyRow();
      auto c = Cells(lines[r]);
      // A Fisher-Yates shuffle: the row keeps its values but they land under other columns.
      for (size_t i = c.size(); i > 1; --i) std::swap(c[i - 1], c[rnd.Below(i)]);
      lines[r] = Row(c);
      break;
    }
  }
  // Only the cases that edited `lines` get here. The byte change, the cut and the removal return
  // earlier, because this would put back the old text or write to an erased entry.
  text = Join(lines);
}

// Every record's every field, with the file line it came from.
uint64_t RecordsDigest(const GameTables& tables) {
  Digest d;
  std::apply(
      [&](const auto&... lists) {
        auto each = [&](const auto& list) {
          using R = typename std::decay_t<decltype(list)>::value_type;
          const TableDecl<R>& decl = Decl<R>();
          d.Bytes(decl.schema.name);
          // With the count in the digest, a dropped or added record shows even before its fields
          // are compared.
          d.Number(list.size());
          for (size_t i = 0; i < list.size(); ++i) {
            const R& r = list[i];
            // A record that keeps its values but is traced to another line changes the digest as
            // well.
            d.Number(static_cast<uint64_t>(tables.LineOf(decl.schema.name, i)));
            // Fields are reached through the setters of the table declaration, so a newly declared
            // column changes the digests and the replay must be recorded again. Floats go in by
            // their bits, which tells -0 from 0.
            for (const auto& s : decl.setters) {
              if (s.text)
                d.Bytes(std::string_view(r.*s.text));
              else if (s.whole)
                d.Number(static_cast<uint64_t>(static_cast<int64_t>(r.*s.whole)));
              else if (s.real)
                d.Number(std::bit_cast<uint32_t>(r.*s.real));
              else if (s.flag)
                d.Number(r.*s.flag ? 1 : 0);
            }
          }
        };
        (each(lists), ...);
      },
      tables.rows);
  return d.h;
}

std::string Hex(uint64_t v) {
  // Sixteen digits and the closing zero. The padding keeps every digest the same width.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// One line per damaged copy: its number, how many problems, a digest of them and of the records.
std::string ReplayLine(size_t index, const TableLoadOutput& out) {
  Digest problems;
  for (const auto& p : out.result.problems) problems.Bytes(p.ToString());
  // The records are digested even when there are problems, so the loader's output must hold tables
  // then too.
  return std::to_string(index) + " " + std::to_string(out.result.problems.size()) + " " +
         Hex(problems.h) + " " + Hex(RecordsDigest(*out.tables));
}

const char* Env(const char* name) {
  const char* v = std::getenv(name);
  // A variable set to an empty string counts as unset.
  return v && *v ? v : nullptr;
}

TEST(TableLoadReplay, DamagedTablesGiveTheRecordedProblemsAndRecords) {
  const std::filesystem::path fixtures = SEASONS_TEST_FIXTURES;
  const char* tablesDir = Env("SEASONS_LOAD_REPLAY_TABLES");
  const std::filesystem::path base = tablesDir ? tablesDir : fixtures / "tables";
  const size_t count =
      Env("SEASONS_LOAD_REPLAY_COUNT") ? std::stoul(Env("SEASONS_LOAD_REPLAY_COUNT")) : 4000;

  Texts clean;
  std::vector<std::string> ids, cells;
  for (const TableSchema* schema : AllTableSchemas()) {
    auto text = platform::ReadFileText(base / schema->FileName());
    ASSERT_TRUE(text) << schema->FileName();
    auto lines = Lines(*text);
    // Starts at 1 to keep header names out of the pools. The pools fill in schema and row order
    // and tokens are picked by index, so editing a fixture table or reordering the schemas changes
    // the damage and calls for a new recording.
    for (size_t r = 1; r < lines.size(); ++r) {
      auto c = Cells(lines[r]);
      ids.push_back(c[0]);
      for (auto& cell : c) cells.push_back(cell);
    }
    clean[schema->name] = std::move(*text);
  }

  std::vector<std::string> replay;
  for (size_t i = 0; i < count; ++i) {
    // The seed comes from the index alone, so copy 2 starts from 15839 whatever the copies before
    // it drew.
    Random rnd{i * 7919 + 1};
    Texts texts = clean;
    // Copy 0 stays undamaged as the baseline, and the others take one to three damages on top of
    // each other.
    const size_t damages = i == 0 ? 0 : 1 + rnd.Below(3);
    for (size_t k = 0; k < damages; ++k) Damage(texts, ids, cells, rnd);
    // Even copies pass true and odd ones false, so both settings of the loader are replayed.
    TableLoadOutput out = TableLoader::FromTexts(texts, i % 2 == 0);
    replay.push_back(ReplayLine(i, out));
    if (i == 0) {
      // If the untouched tables have problems, the replay says nothing about damage, so the test
      // stops here.
      ASSERT_TRUE(out.result.ok()) << out.result.Summary();
    }
  }

  if (const char* write = Env("SEASONS_LOAD_REPLAY_WRITE")) {
    // Binary mode keeps "\n" from being translated, so the file has the same bytes on every
    // platform.
    std::ofstream file(write, std::ios::binary);
    for (const auto& line : replay) file << line << "\n";
    // Skipping also leaves the test, so a recording run never reaches the comparison.
    GTEST_SKIP() << "replay written to " << write;
  }
  ASSERT_EQ(tablesDir, nullptr) << "a replay of other tables is only written, never compared";
  auto recorded = platform::ReadFileText(fixtures / "load-replay.txt");
  ASSERT_TRUE(recorded) << "tests/fixtures/load-replay.txt is missing";
  std::vector<std::string> expected = Lines(*recorded);
  // Also catches a copy count that differs from the recorded one, and keeps the index below within
  // both lists.
  ASSERT_EQ(expected.size(), replay.size());
  size_t withProblems = 0, differing = 0;
  for (size_t i = 0; i < replay.size(); ++i) {
    // The second field is the number of problems, so a line for copy 12 that starts with "12 0 "
    // loaded without any. Searching from position 0 matches only at the start.
    if (replay[i].rfind(std::to_string(i) + " 0 ", 0) != 0) ++withProblems;
    if (replay[i] == expected[i]) continue;
    // Only the first five differences are printed in full, but all are counted for the check after
    // the loop.
    if (++differing > 5) continue;
    // Show what the copy gives now, to compare with a build of the loader before the change.
    Random rnd{i * 7919 + 1};
    Texts texts = clean;
    const size_t damages = 1 + rnd.Below(3);
    for (size_t k = 0; k < damages; ++k) Damage(texts, ids, cells, rnd);
    ADD_FAILURE() << "damaged copy " << i << ": recorded '" << expected[i] << "', now '"
                  << replay[i] << "'\n"
                  << TableLoader::FromTexts(texts, i % 2 == 0).result.Summary();
  }
  EXPECT_EQ(differing, 0u);
  // The damage must reach the checks: most copies have problems, some load clean.
  EXPECT_GT(withProblems, replay.size() / 2);
  EXPECT_LT(withProblems, replay.size());
}

}  // namespace
