#include "data/table_loader.h"

#include <dirent.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data/table_schema.h"
#include "data/value_text.h"
#include "platform/assets.h"

namespace {

using valuetext::IsNone;
using valuetext::Split;
using valuetext::Trim;

// The hash of an id, worked out once per id and used for every table it is looked up in. Ids
// are a few bytes: one of up to 16 is read as two words that may overlap (the first and the
// last eight bytes, or four, or three single bytes), a longer one eight bytes at a time first;
// each step is mixed by a multiplication. The index compares the bytes of every match.
uint64_t HashId(std::string_view s) {
  const char* p = s.data();
  size_t n = s.size();
  uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  uint64_t first = 0, last = 0;
  if (n >= 8) {
    for (; n > 16; p += 8, n -= 8) {
      std::memcpy(&first, p, 8);
      h = (h ^ first) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 32;
    }
    std::memcpy(&first, p, 8);
    std::memcpy(&last, p + n - 8, 8);
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + n - 4, 4);
    first = a;
    last = b;
  } else if (n > 0) {
    first = static_cast<unsigned char>(p[0]) |
            static_cast<uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
            static_cast<uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
  }
  h = (h ^ first) * 0xFF51AFD7ED558CCDull;
  h ^= h >> 32;
  h = (h ^ last) * 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

// Whether two texts of `size` bytes are the same. Ids are a few bytes, where a call to memcmp
// costs more than the comparison: up to 16 bytes are compared as two words that may overlap,
// as HashId reads them.
// The first and the last sizeof(Word) bytes of two texts at least that long, compared at once.
template <typename Word>
inline bool SameEnds(const char* a, const char* b, size_t size) {
  Word a1, a2, b1, b2;
  std::memcpy(&a1, a, sizeof(Word));
  std::memcpy(&b1, b, sizeof(Word));
  std::memcpy(&a2, a + size - sizeof(Word), sizeof(Word));
  std::memcpy(&b2, b + size - sizeof(Word), sizeof(Word));
  return ((a1 ^ b1) | (a2 ^ b2)) == 0;
}

inline bool SameBytes(const char* a, const char* b, size_t size) {
  if (size > 16) return std::memcmp(a, b, size) == 0;
  if (size >= 8) return SameEnds<uint64_t>(a, b, size);
  if (size >= 4) return SameEnds<uint32_t>(a, b, size);
  if (size == 0) return true;
  return a[0] == b[0] && a[size / 2] == b[size / 2] && a[size - 1] == b[size - 1];
}

// A table's ids -> the file line of the first row with each: open addressing over a
// power-of-two array of slots, the keys views into the file text. Ids are short and a table has
// a few hundred at most, so a probe is a comparison or two in one cache line.
class KeyIndex {
 public:
  void Reserve(size_t count) {
    size_t capacity = 16;
    while (capacity < count * 2) capacity *= 2;
    if (capacity > slots_.size()) Rehash(capacity);
  }
  // Adds `key` at `line` when it is new and returns 0; otherwise returns the line it has.
  int Insert(std::string_view key, uint64_t hash, int line) {
    if ((size_ + 1) * 2 > slots_.size()) Rehash(std::max<size_t>(16, slots_.size() * 2));
    Slot& slot = Find(key, hash);
    if (slot.line) return slot.line;
    slot.data = key.data();
    slot.size = static_cast<uint32_t>(std::min<size_t>(key.size(), UINT32_MAX));
    slot.hash = hash;
    slot.line = line;
    std::memcpy(slot.head, key.data(), std::min(key.size(), sizeof slot.head));
    ++size_;
    return 0;
  }
  bool Contains(std::string_view key, uint64_t hash) const {
    if (slots_.empty()) return false;
    return const_cast<KeyIndex*>(this)->Find(key, hash).line != 0;
  }

 private:
  // A key's first 16 bytes are kept in its slot, so a lookup of a short id reads the slot
  // alone, not the other table's text as well.
  struct Slot {
    uint64_t hash = 0;
    const char* data = nullptr;
    uint32_t size = 0;
    int line = 0;  // 0: empty (file lines start at 1)
    char head[16] = {};
  };
  Slot& Find(std::string_view key, uint64_t hash) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (!slot.line) return slot;
      if (slot.hash == hash && slot.size == key.size() &&
          (key.size() <= sizeof slot.head ? SameBytes(slot.head, key.data(), key.size())
                                          : SameBytes(slot.data, key.data(), key.size()))) {
        return slot;
      }
    }
  }
  void Rehash(size_t capacity) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(capacity, Slot{});
    for (const Slot& s : old) {
      if (!s.line) continue;
      size_t i = s.hash & (capacity - 1);
      while (slots_[i].line) i = (i + 1) & (capacity - 1);
      slots_[i] = s;
    }
  }
  std::vector<Slot> slots_;
  size_t size_ = 0;
};

// Whole-number ids -> the file line of the first row with each, for the tables keyed by number
// ("07" and "7" are one id): open addressing as in KeyIndex, without a heap node per id.
class IntKeyIndex {
 public:
  explicit IntKeyIndex(size_t count) {
    if (!count) return;  // a table keyed by text
    size_t capacity = 16;
    while (capacity < count * 2) capacity *= 2;
    slots_.assign(capacity, Slot{});
  }
  // Adds `key` at `line` when it is new and returns 0; otherwise returns the line it has.
  int Insert(int key, int line) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = (static_cast<uint32_t>(key) * 0x9E3779B1u) & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (!slot.line) {
        slot = {key, line};
        return 0;
      }
      if (slot.key == key) return slot.line;
    }
  }

 private:
  struct Slot {
    int key = 0;
    int line = 0;  // 0: empty (file lines start at 1)
  };
  std::vector<Slot> slots_;
};

// What the references and the consistency rules need of a parsed file once its rows are records.
struct RawTable {
  const TableSchema* schema = nullptr;
  bool present = false;
  KeyIndex keys;  // id -> file line of its first row
  // The ids each reference column names, gathered while its cells were checked: per declared
  // column, (file line, id) in row order.
  std::vector<std::vector<std::pair<int, std::string_view>>> named;
  // What the consistency rules found in the rows, reported after the references.
  std::vector<TableProblem> later;
};

class Collector {
 public:
  explicit Collector(LoadResult& result) : problems_(result.problems) {}
  explicit Collector(std::vector<TableProblem>& problems) : problems_(problems) {}
  void Add(const TableSchema& t, int row, std::string column, std::string message) {
    problems_.push_back({t.FileName(), row, std::move(column), std::move(message)});
  }

 private:
  std::vector<TableProblem>& problems_;
};

std::string Quote(std::string_view s) {
  return "'" + std::string(s) + "'";
}

// --- phase 1: one cell by the kind of its column ------------------------------------------

// What a reference column's ids may name: rows of these tables, or a player state.
struct RefTargets {
  std::vector<const RawTable*> tables;
  bool states = false;
  // Whether `id` names one of them. Most ids name rows: the tables are looked in first, the
  // few state keys after.
  bool Has(std::string_view id) const {
    const uint64_t hash = HashId(id);
    for (const RawTable* target : tables) {
      if (target->keys.Contains(id, hash)) return true;
    }
    if (!states) return false;
    const auto& keys = PlayerStateKeys();
    return std::find(keys.begin(), keys.end(), id) != keys.end();
  }
};

// The targets of column `c`, among `tables`.
RefTargets TargetsOf(const ColumnInfo& c, const std::vector<RawTable>& tables) {
  RefTargets targets;
  for (const auto& ref : c.refs) {
    if (ref == kStateRef) {
      targets.states = true;
      continue;
    }
    for (const RawTable& t : tables) {
      if (t.schema->name == ref) targets.tables.push_back(&t);
    }
  }
  return targets;
}

// Where a reference cell's ids go while it is checked: its column's list of (file line, id), so
// the reference pass does not split the cell again. Empty for a column that is no reference.
// When every table the column names was read before this one (`known`), an id is looked up at
// once and only one that names nothing is kept, for the reference pass to report in its turn.
struct IdSink {
  std::vector<std::pair<int, std::string_view>>* named = nullptr;
  int line = 0;
  const RefTargets* known = nullptr;
  explicit operator bool() const { return named != nullptr; }
  void push_back(std::string_view id) const {
    if (known && known->Has(id)) return;
    named->emplace_back(line, id);
  }
};

// Calls `fn` with each piece of `v` between the separators, empty pieces included ("a,,b" gives
// "a", "", "b"), as valuetext::Split cuts them; a plain scan, as the pieces are a few bytes.
template <class Fn>
void EachPiece(std::string_view v, char sep, Fn fn) {
  const char* p = v.data();
  const char* end = p + v.size();
  for (const char* q = p;; ++q) {
    if (q == end || *q == sep) {
      fn(std::string_view(p, static_cast<size_t>(q - p)));
      if (q == end) return;
      p = q + 1;
    }
  }
}

// valuetext::SplitPiece for the short pieces of a list: split at the first colon, both sides
// trimmed; false when there is no colon.
inline bool SplitAtColon(std::string_view piece, std::string_view& key, std::string_view& number) {
  for (size_t i = 0; i < piece.size(); ++i) {
    if (piece[i] == ':') {
      key = Trim(piece.substr(0, i));
      number = Trim(piece.substr(i + 1));
      return true;
    }
  }
  return false;
}

// The bytes an id cannot hold: 1 for a space, a tab or a colon, 2 for a comma.
constexpr auto kIdBreak = [] {
  std::array<uint8_t, 256> breaks{};
  breaks[' '] = breaks['\t'] = breaks[':'] = 1;
  breaks[','] = 2;
  return breaks;
}();

bool HasSpaceOrSeparator(std::string_view s, bool allowComma) {
  const uint8_t hit = allowComma ? 1 : 3;
  uint8_t found = 0;
  for (char c : s) found |= kIdBreak[static_cast<unsigned char>(c)];
  return (found & hit) != 0;
}

// HasSpaceOrSeparator(s, false) for a cell whose characters may be read on to `readable`:
// an id of up to 16 bytes is looked at in one block.
inline bool IdHasBreak(std::string_view s, const char* readable) {
#if defined(__SSE2__)
  if (s.size() <= 16 && readable - s.data() >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data()));
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(' ')),
                                                   _mm_cmpeq_epi8(block, _mm_set1_epi8('\t'))),
                                      _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(':')),
                                                   _mm_cmpeq_epi8(block, _mm_set1_epi8(','))));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
    return (mask & ((1u << s.size()) - 1)) != 0;
  }
#endif
  return HasSpaceOrSeparator(s, false);
}

// A whole number of one to six digits with an optional '-', as valuetext::ParseInt reads it
// (and ParseFloat, exactly); false for anything else, which then takes the full parser.
inline bool ShortWhole(std::string_view s, int& out) {
  const size_t sign = !s.empty() && s[0] == '-';
  if (s.size() <= sign || s.size() - sign > 6) return false;
  int v = 0;
  for (size_t k = sign; k < s.size(); ++k) {
    const unsigned digit = static_cast<unsigned char>(s[k]) - unsigned{'0'};
    if (digit > 9) return false;
    v = v * 10 + static_cast<int>(digit);
  }
  out = sign ? -v : v;
  return true;
}

// Trim for the pieces of a list, which rarely have spaces: those without are taken as they are.
inline std::string_view TrimPiece(std::string_view s) {
  if (!s.empty() && static_cast<unsigned char>(s.front()) > ' ' &&
      static_cast<unsigned char>(s.back()) > ' ')
    return s;
  return Trim(s);
}

// The end of piece [p, end) at its first comma (or `end`), and its first colon before that
// (nullptr when none). Sixteen bytes are looked at at once where they may be read: `readable`
// is where the characters the cell lies in end (a file's text goes on past the cell).
inline const char* PieceEnd(const char* p, const char* end, const char* readable,
                            const char*& colon) {
  colon = nullptr;
#if defined(__SSE2__)
  if (readable - p >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned commas =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(','))));
    unsigned colons =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(':'))));
    const size_t left = static_cast<size_t>(end - p);
    if (left < 16) commas |= 1u << left;  // the cell's end ends the piece
    if (commas) {
      const unsigned at = static_cast<unsigned>(__builtin_ctz(commas));
      colons &= (1u << at) - 1;
      if (colons) colon = p + __builtin_ctz(colons);
      return p + at;
    }
  }
#endif
  const char* q = p;
  for (; q != end && *q != ','; ++q) {
    if (*q == ':' && !colon) colon = q;
  }
  return q;
}

void CheckPairList(const ColumnInfo& c, std::string_view v, std::vector<std::string>& out,
                   IdSink ids, const char* readable) {
  if (IsNone(v)) return;
  const char* p = v.data();
  const char* const end = p + v.size();
  if (!readable || readable < end) readable = end;
  for (;;) {
    // One piece up to its comma, and its first colon.
    const char* colon;
    const char* const q = PieceEnd(p, end, readable, colon);
    const std::string_view piece(p, static_cast<size_t>(q - p));
    if (TrimPiece(piece).empty()) {
      out.push_back("empty piece in " + Quote(v) + " (a stray comma?)");
    } else if (!colon) {
      out.push_back("piece " + Quote(piece) + " has no ':' (expected key:number)");
    } else {
      const std::string_view key = TrimPiece(std::string_view(p, static_cast<size_t>(colon - p)));
      const std::string_view number =
          TrimPiece(std::string_view(colon + 1, static_cast<size_t>(q - colon - 1)));
      if (key.empty())
        out.push_back("piece " + Quote(piece) + " has no key");
      else if (ids)
        ids.push_back(key);
      if (c.kind == FieldKind::CountList) {
        int n;
        if (!ShortWhole(number, n) && !valuetext::ParseInt(number, n)) {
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
    if (q == end) return;
    p = q + 1;
  }
}

void CheckRewardList(std::string_view v, std::vector<std::string>& out, IdSink ids) {
  if (IsNone(v)) return;
  EachPiece(v, ',', [&](std::string_view piece) {
    if (Trim(piece).empty()) {
      out.push_back("empty piece in " + Quote(v) + " (a stray comma?)");
      return;
    }
    // The item is named even when the rest of the piece is malformed.
    if (size_t colon = piece.find(':'); ids && colon != std::string_view::npos) {
      if (std::string_view item = Trim(piece.substr(0, colon)); !item.empty()) ids.push_back(item);
    }
    std::string_view parts[3];
    size_t count = 0;
    EachPiece(piece, ':', [&](std::string_view part) {
      if (count < 3) parts[count] = part;
      ++count;
    });
    if (count != 3) {
      out.push_back("piece " + Quote(piece) + " is not item:amount:chance");
      return;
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
  });
}

// Words the allowed range for a message. Limits beyond 1e299 in size count as no limit. The last
// return assumes an upper limit exists, which fits its use after a value has failed the range
// test.
std::string RangeText(const ColumnInfo& c) {
  auto num = [](double d) {
    std::string s = std::to_string(d);
    // to_string gives six decimals, so 0.5 arrives as "0.500000" and becomes "0.5". For 10 the
    // trimming stops at the point, leaving "10.", and the next line drops the point; the zero of
    // 10 itself stays.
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
               double& number, IdSink ids = {}, const char* readable = nullptr) {
  number = 0;
  switch (c.kind) {
    case FieldKind::Text:
      return;
    case FieldKind::Id:
      if (v.empty())
        out.push_back("an id is required");
      else if (HasSpaceOrSeparator(v, false))
        out.push_back(Quote(v) + " is not a single id");
      if (ids && !IsNone(v)) ids.push_back(v);
      return;
    case FieldKind::IdList:
      if (IsNone(v)) return;
      EachPiece(v, ',', [&](std::string_view piece) {
        if (piece.empty()) {
          out.push_back("empty id in " + Quote(v) + " (a stray comma?)");
          return;
        }
        if (HasSpaceOrSeparator(piece, false))
          out.push_back(Quote(piece) + " in " + Quote(v) + " is not a single id");
        if (ids) ids.push_back(piece);
      });
      return;
    case FieldKind::CountList:
    case FieldKind::WeightList:
      CheckPairList(c, v, out, ids, readable);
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

// --- the consistency rules, one record at a time --------------------------------------------

// v == word without a call to memcmp (the words are a few bytes).
inline bool Is(std::string_view v, std::string_view word) {
  return v.size() == word.size() && SameBytes(v.data(), word.data(), v.size());
}

bool OneOf(std::string_view v, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (v.size() == w.size() && SameBytes(v.data(), w.data(), w.size())) return true;
  }
  return false;
}

void CheckChances(Collector& p, const TableSchema& s, int line, const char* column,
                  std::string_view list) {
  if (IsNone(list)) return;
  EachPiece(list, ',', [&](std::string_view piece) {
    std::string_view key, number;
    float f;
    if (SplitAtColon(piece, key, number) && valuetext::ParseFloat(number, f) && f > 1) {
      p.Add(s, line, column, "chance " + Quote(number) + " of " + Quote(key) + " is above 1");
    }
  });
}

size_t PieceCount(std::string_view list) {
  if (IsNone(list)) return 0;
  size_t n = 0;
  EachPiece(list, ',', [&](std::string_view piece) {
    if (piece.find(':') != std::string_view::npos) ++n;
  });
  return n;
}

const std::initializer_list<std::string_view> kSeasons = {"0", "spring", "summer", "autumn",
                                                          "winter"};

// Most tables have no rule beyond their cells and references.
template <class R>
void CheckRecord(Collector&, const TableSchema&, int, const R&) {}

void CheckRecord(Collector& p, const TableSchema& s, int line, const ItemData& r) {
  if (!OneOf(r.type, {"food", "cooked", "met", "poizon", "tool", "weapon", "bullet", "equip",
                      "special", "quest", "art"})) {
    p.Add(s, line, "type", "unknown item type " + Quote(r.type));
  }
  if (!OneOf(r.equiptype, {"0", "head", "body", "hand", "foot", "neck"})) {
    p.Add(s, line, "equiptype", "unknown equipment slot " + Quote(r.equiptype));
  }
  if (Is(r.type, "equip") && Is(r.equiptype, "0")) {
    p.Add(s, line, "equiptype", "equipment needs a slot (head, body, hand, foot or neck)");
  }
  if (!OneOf(r.weapontype, {"0", "melee", "shoot", "magic"})) {
    p.Add(s, line, "weapontype", "unknown weapon class " + Quote(r.weapontype));
  }
  if (Is(r.type, "weapon") && Is(r.weapontype, "0")) {
    p.Add(s, line, "weapontype", "a weapon needs a class (melee, shoot or magic)");
  }
  if (!Is(r.upgrade, "0") && !Is(r.type, "special")) {
    p.Add(s, line, "upgrade", "only \"special\" items raise a skill");
  }
}

void CheckRecord(Collector& p, const TableSchema& s, int line, const CookData& r) {
  const size_t comma = r.require.find(',');
  if (comma == 0 || comma == std::string_view::npos || comma + 1 == r.require.size() ||
      r.require.find(',', comma + 1) != std::string_view::npos) {
    p.Add(s, line, "require", "a recipe has exactly two ingredients, got " + Quote(r.require));
  }
}

void CheckRecord(Collector& p, const TableSchema& s, int line, const TrapData& r) {
  size_t n = PieceCount(r.itemget);
  if (n < 1 || n > 2) p.Add(s, line, "itemget", "a trap catches one or two kinds of item");
}

void CheckRecord(Collector& p, const TableSchema& s, int line, const PlaceData& r) {
  if (!OneOf(r.season, kSeasons)) p.Add(s, line, "season", "unknown season " + Quote(r.season));
}

void CheckRecord(Collector& p, const TableSchema& s, int line, const TradeData& r) {
  if (!OneOf(r.season, kSeasons)) p.Add(s, line, "season", "unknown season " + Quote(r.season));
  if (!OneOf(r.type, {"0", "ad", "upgrade", "dungeon"})) {
    p.Add(s, line, "type", "unknown trade type " + Quote(r.type) + " (0, ad, upgrade or dungeon)");
  }
}

void CheckRecord(Collector& p, const TableSchema& s, int line, const MstData& r) {
  CheckChances(p, s, line, "chanceget", r.chanceget);
}

void CheckRecord(Collector& p, const TableSchema& s, int line, const MissionData& r) {
  CheckChances(p, s, line, "chanceget", r.chanceget);
  if (r.questtype == static_cast<int>(QuestType::OpenUrl) && r.url.empty()) {
    p.Add(s, line, "url", "an OpenUrl mission needs an address");
  }
}

// The tables whose rules report, in the order they report (after every reference).
template <class... R>
std::vector<const TableSchema*> RuleOrder() {
  return {&Decl<R>().schema...};
}

// --- phase 1: one file, straight into its records ------------------------------------------

// A file's lines and each line's fields, found in one pass over the text: a byte order mark at
// the start is skipped, a line's closing '\r' is not part of it, and the text after the last
// '\n' is a line too (empty for a file that ends with one). Every field is kept as the offset
// where it ends (its tab, or the end of its line), all lines' fields in one array. The tabs and
// line breaks of 64 bytes are found at once as two bit masks and their offsets written bit by
// bit; cells are five bytes on average, so a scan byte by byte would branch on every one.
class FileCuts {
 public:
  void Cut(std::string_view text) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const char* const data = text.data();
    data_ = data;
    const size_t size = text.size();
    // Room for what 64 bytes can add (64 field ends, 64 lines) is made before each block;
    // the arrays keep their size from file to file.
    Reserve(ends_, endsRoom_, size / 3 + 130);
    Reserve(first_, linesRoom_, size / 64 + 130);
    Reserve(starts_, startsRoom_, size / 64 + 130);
    uint32_t* out = ends_.get();
    uint32_t* first = first_.get();
    uint32_t* starts = starts_.get();
    uint32_t n = 0;      // field ends so far
    uint32_t lines = 0;  // lines so far
    first[0] = 0;
    starts[0] = 0;
    auto endLine = [&](uint32_t at) {  // `at`: the line's '\n', or the end of the text
      uint32_t end = at;
      if (end > starts[lines] && data[end - 1] == '\r') --end;
      out[n++] = end;
      ++lines;
      first[lines] = n;
      starts[lines] = at + 1;
    };
    auto makeRoom = [&] {
      if (n + 66 > endsRoom_) [[unlikely]]
        out = Grow(ends_, endsRoom_, n);
      if (lines + 66 > linesRoom_) [[unlikely]] {
        first = Grow(first_, linesRoom_, lines + 1);
        starts = Grow(starts_, startsRoom_, lines + 1);
      }
    };
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i newline = _mm_set1_epi8('\n');
    auto masks = [&](const char* p, uint64_t& tabs, uint64_t& breaks) {
      tabs = breaks = 0;
      for (int k = 0; k < 4; ++k) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        tabs |= static_cast<uint64_t>(
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, tab))))
                << (16 * k);
        breaks |= static_cast<uint64_t>(
                      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, newline))))
                  << (16 * k);
      }
    };
    for (; i + 64 <= size; i += 64) {
      makeRoom();
      uint64_t tabs, breaks;
      masks(data + i, tabs, breaks);
      const uint32_t base = static_cast<uint32_t>(i);
      // The tabs before each line break, then the break; then the tabs after the last one.
      for (; breaks; breaks &= breaks - 1) {
        const uint32_t bit = static_cast<uint32_t>(__builtin_ctzll(breaks));
        for (uint64_t before = tabs & ((uint64_t{1} << bit) - 1); before; before &= before - 1)
          out[n++] = base + static_cast<uint32_t>(__builtin_ctzll(before));
        tabs &= ~((uint64_t{2} << bit) - 1);
        endLine(base + bit);
      }
      for (; tabs; tabs &= tabs - 1) out[n++] = base + static_cast<uint32_t>(__builtin_ctzll(tabs));
    }
#endif
    for (; i < size; ++i) {
      if ((i & 63) == 0) makeRoom();
      if (data[i] == '\t')
        out[n++] = static_cast<uint32_t>(i);
      else if (data[i] == '\n')
        endLine(static_cast<uint32_t>(i));
    }
    makeRoom();
    endLine(static_cast<uint32_t>(size));
    lineCount_ = lines;
  }
  size_t LineCount() const {
    return lineCount_;
  }
  size_t FieldCount(size_t line) const {
    return first_[line + 1] - first_[line];
  }
  // Where line `line` starts, and the ends of its fields.
  uint32_t Start(size_t line) const {
    return starts_[line];
  }
  const uint32_t* Ends(size_t line) const {
    return ends_.get() + first_[line];
  }
  const char* Data() const {
    return data_;
  }
  std::string_view Line(size_t line) const {
    const uint32_t begin = starts_[line];
    return std::string_view(data_ + begin, ends_[first_[line + 1] - 1] - begin);
  }
  std::string_view Field(size_t line, size_t f) const {
    const uint32_t* ends = Ends(line);
    const uint32_t begin = f ? ends[f - 1] + 1 : starts_[line];
    return std::string_view(data_ + begin, ends[f] - begin);
  }

 private:
  static void Reserve(std::unique_ptr<uint32_t[]>& array, size_t& room, size_t want) {
    if (room >= want) return;
    array = std::make_unique_for_overwrite<uint32_t[]>(want);
    room = want;
  }
  // Doubles `array`, keeping its first `used` entries.
  [[gnu::noinline]] static uint32_t* Grow(std::unique_ptr<uint32_t[]>& array, size_t& room,
                                          size_t used) {
    auto bigger = std::make_unique_for_overwrite<uint32_t[]>(room * 2);
    std::memcpy(bigger.get(), array.get(), used * sizeof(uint32_t));
    array = std::move(bigger);
    room *= 2;
    return array.get();
  }
  const char* data_ = nullptr;
  std::unique_ptr<uint32_t[]> ends_;
  size_t endsRoom_ = 0;
  size_t linesRoom_ = 0;
  size_t startsRoom_ = 0;
  std::unique_ptr<uint32_t[]> first_;   // per line, its first entry in ends_; one more at the end
  std::unique_ptr<uint32_t[]> starts_;  // per line, the offset of its first byte; one more too
  size_t lineCount_ = 0;
};

// The declared column `name` names, looked for from `hint` on (headers list their columns in
// declaration order, so the next one is usually the one after the last); -1 when undeclared.
int ColumnAt(const TableSchema& schema, std::string_view name, int hint) {
  const int n = static_cast<int>(schema.columns.size());
  for (int k = 0; k < n; ++k) {
    int i = (hint + k) % n;
    if (schema.columns[i].name == name) return i;
  }
  return -1;
}

// The targets of reference column `c` when every table it names is among those read before
// `current` (so their ids are all known); nothing otherwise.
std::optional<RefTargets> KnownTargets(const ColumnInfo& c, const std::vector<RawTable>& done,
                                       const RawTable* current) {
  for (const auto& ref : c.refs) {
    if (ref == kStateRef) continue;
    bool read = false;
    for (const RawTable& t : done) {
      if (&t == current) break;
      if (t.schema->name == ref) read = true;
    }
    if (!read) return std::nullopt;
  }
  RefTargets targets = TargetsOf(c, done);
  return targets;
}

// Working space the files of one load share, so each does not allocate its own.
struct Scratch {
  FileCuts cuts;
  std::vector<std::string> messages;
};

// Reads one file into `rows` (and the file line of each into `rowLines`): the header against
// the declared columns, then every row's cells checked by the kind of their column and the
// record filled from them in the same pass. The ids the cells name and the rows' keys go to
// `table` for the references; what the consistency rules find goes to `table.later`.
template <class R>
void ParseInto(const TableDecl<R>& decl, const std::string_view* text, Collector& problems,
               Scratch& scratch, const std::vector<RawTable>& done, RawTable& table,
               std::vector<R>& rows, std::vector<int>& rowLines) {
  const TableSchema& schema = decl.schema;
  table.schema = &schema;
  if (!text) return;
  table.present = true;
  if (text->size() > std::numeric_limits<uint32_t>::max() - 64) {  // offsets are 32 bits
    problems.Add(schema, 0, "", "the file is too large to be a table");
    return;
  }

  FileCuts& cuts = scratch.cuts;
  cuts.Cut(*text);
  const size_t lineCount = cuts.LineCount();
  if (Trim(cuts.Line(0)).empty()) {
    problems.Add(schema, 1, "", "the file has no header row");
    return;
  }

  // Header: every name must be declared, once, in declaration order.
  std::vector<int> map;  // file column -> declared column (-1 unknown)
  std::vector<bool> seen(schema.columns.size(), false);
  int lastDeclared = -1;
  bool headerOk = true;
  for (size_t f = 0; f < cuts.FieldCount(0); ++f) {
    std::string_view name = cuts.Field(0, f);
    int idx = ColumnAt(schema, name, lastDeclared + 1);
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
  if (!headerOk) return;  // rows cannot be read against a broken header

  // Every declared column's default, checked once for the file: a record starts as a copy of
  // `blank`, which holds them all, and a row changes only the fields its cells give.
  const size_t width = schema.columns.size();
  table.named.resize(width);
  R blank;
  std::vector<std::vector<std::pair<int, std::string_view>>> defaultIds(width);
  std::vector<size_t> defaultNaming;  // the columns whose default names ids
  {
    std::vector<std::string> ignored;
    for (size_t i = 0; i < width; ++i) {
      const ColumnInfo& c = schema.columns[i];
      double number;
      CheckCell(c, c.defaultValue, ignored, number,
                c.refs.empty() ? IdSink{} : IdSink{&defaultIds[i], 0});
      decl.setters[i](blank, c.defaultValue, number);
      if (!defaultIds[i].empty()) defaultNaming.push_back(i);
    }
  }
  // Most cells hold "0" (none, zero, no): what checking "0" gives in each column, found once.
  struct FileColumn {
    size_t column = 0;
    const ColumnInfo* info = nullptr;
    const FieldSetter<R>* setter = nullptr;
    // The column's kind and range, held here so the row loop does not reach through `info`.
    FieldKind kind = FieldKind::Text;
    double min = 0, max = 0;
    bool isRef = false;
    std::optional<RefTargets> known;  // the column's targets, when all were read before
    IdSink Sink(RawTable& t, int line) const {
      return {&t.named[column], line, known ? &*known : nullptr};
    }
    bool isKey = false;
    bool namesByDefault = false;  // an empty cell names what the default names
    // "0" leaves the record as the blank has it and gives no message: nothing to do.
    bool zeroIsNothing = false;
    double zeroNumber = 0;
    std::vector<std::string> zeroMessages;
    bool zeroIsBlank = false;  // "0" is the default: the blank record holds its value already
  };
  std::vector<FileColumn> columns(map.size());
  for (size_t f = 0; f < map.size(); ++f) {
    FileColumn& fc = columns[f];
    fc.column = static_cast<size_t>(map[f]);
    fc.info = &schema.columns[fc.column];
    fc.setter = &decl.setters[fc.column];
    fc.kind = fc.info->kind;
    fc.min = fc.info->min;
    fc.max = fc.info->max;
    fc.isRef = !fc.info->refs.empty();
    if (fc.isRef) fc.known = KnownTargets(*fc.info, done, &table);
    fc.isKey = fc.column == 0;
    fc.namesByDefault = !defaultIds[fc.column].empty();
    CheckCell(*fc.info, "0", fc.zeroMessages, fc.zeroNumber);
    fc.zeroIsBlank = fc.info->defaultValue == "0";
    fc.zeroIsNothing = fc.zeroIsBlank && fc.zeroMessages.empty() && !fc.isKey && !fc.namesByDefault;
  }

  std::vector<uint8_t> zeroIsNothing(columns.size());
  for (size_t f = 0; f < columns.size(); ++f) zeroIsNothing[f] = columns[f].zeroIsNothing;
  std::vector<uint64_t> work((columns.size() + 63) / 64);
  std::vector<char> given;
  IntKeyIndex firstIntLine(schema.intKey ? lineCount : 0);  // int ids compare by number
  std::vector<std::string>& messages = scratch.messages;
  Collector later(table.later);
  table.keys.Reserve(lineCount);
  for (const FileColumn& fc : columns) {
    // A list names a few ids a row.
    const bool list = fc.info->kind != FieldKind::Id;
    if (fc.isRef) table.named[fc.column].reserve(list ? 3 * lineCount : lineCount);
  }
  rows.reserve(lineCount);
  rowLines.reserve(lineCount);
  const char* const data = cuts.Data();
  const char* const textEnd = text->data() + text->size();  // a cell's characters go on to here
  for (size_t li = 1; li < lineCount; ++li) {
    const int lineNo = static_cast<int>(li) + 1;
    const size_t fieldCount = cuts.FieldCount(li);
    const uint32_t* ends = cuts.Ends(li);
    uint32_t begin = cuts.Start(li);
    if (fieldCount == 1 && ends[0] == begin) continue;  // blank lines carry no record
    if (fieldCount != columns.size()) {
      problems.Add(schema, lineNo, "",
                   "the row has " + std::to_string(fieldCount) + " fields, the header " +
                       std::to_string(columns.size()));
      continue;
    }
    R& record = rows.emplace_back(blank);
    rowLines.push_back(lineNo);
    if (!defaultNaming.empty()) given.assign(width, 0);
    std::string_view key = schema.columns[0].defaultValue;
    // The cells with something to do: all but the "0" cells of columns where "0" changes
    // nothing. Marked without a branch per cell (most cells are "0", in no fixed pattern), then
    // visited in order.
    {
      uint32_t at = begin;
      for (size_t w = 0; w < work.size(); ++w) {
        const size_t last = std::min(fieldCount, w * 64 + 64);
        uint64_t word = 0;  // kept in a register: a store per cell would wait on the last one
        for (size_t f = w * 64; f < last; ++f) {
          const uint32_t end = ends[f];
          // A row starts after the header's line break, so the byte before a field's end is in
          // the text; it is the cell's byte when the cell is one byte long.
          const bool nothing = (end - at == 1) & (data[end - 1] == '0') & zeroIsNothing[f];
          word |= uint64_t{!nothing} << (f & 63);
          at = end + 1;
        }
        work[w] = word;
      }
    }
    for (size_t w = 0; w < work.size(); ++w) {
      for (uint64_t bits = work[w]; bits; bits &= bits - 1) {
        const size_t f = w * 64 + static_cast<size_t>(__builtin_ctzll(bits));
        const FileColumn& fc = columns[f];
        const uint32_t from = f ? ends[f - 1] + 1 : begin;
        const std::string_view value(data + from, ends[f] - from);
        if (value.empty()) {
          if (fc.info->required) problems.Add(schema, lineNo, fc.info->name, "a value is required");
          continue;  // the default is in place already
        }
        if (fc.namesByDefault) given[fc.column] = 1;
        if (fc.isKey) key = value;
        if (value.size() == 1 && value[0] == '0') {  // names no id, in any column
          for (const auto& m : fc.zeroMessages) problems.Add(schema, lineNo, fc.info->name, m);
          if (!fc.zeroIsBlank) (*fc.setter)(record, value, fc.zeroNumber);
          continue;
        }
        // The common cells that pass their check, straight into the record; anything else (and
        // every cell that gives a message) takes the full check below.
        switch (fc.kind) {
          case FieldKind::Text:  // any text will do
            (*fc.setter)(record, value, 0);
            continue;
          case FieldKind::Id:
            if (!IdHasBreak(value, textEnd)) {
              if (fc.isRef) fc.Sink(table, lineNo).push_back(value);
              (*fc.setter)(record, value, 0);
              continue;
            }
            break;
          case FieldKind::Int:
            if (int n; ShortWhole(value, n) && n >= fc.min && n <= fc.max) {
              (*fc.setter)(record, value, n);
              continue;
            }
            break;
          case FieldKind::Float:
            if (float x; valuetext::ParseFloat(value, x) && x >= fc.min && x <= fc.max) {
              (*fc.setter)(record, value, x);
              continue;
            }
            break;
          case FieldKind::Bool:
            if (Is(value, "false") || Is(value, "true")) {
              (*fc.setter)(record, value, value.size() == 4 ? 1 : 0);
              continue;
            }
            break;
          default:
            break;
        }
        messages.clear();
        double number;
        CheckCell(*fc.info, value, messages, number, fc.isRef ? fc.Sink(table, lineNo) : IdSink{},
                  textEnd);
        for (auto& m : messages) problems.Add(schema, lineNo, fc.info->name, std::move(m));
        (*fc.setter)(record, value, number);
      }
    }
    // A reference column left empty (or out of the file) names what its default names.
    for (size_t column : defaultNaming) {
      if (given[column]) continue;
      for (const auto& named : defaultIds[column])
        table.named[column].emplace_back(lineNo, named.second);
    }
    CheckRecord(later, schema, lineNo, record);
    if (key.empty()) continue;
    int previous = 0;
    int n;
    const bool numeric = schema.intKey && valuetext::ParseInt(key, n);
    if (numeric) {
      previous = firstIntLine.Insert(n, lineNo);
      table.keys.Insert(key, HashId(key), lineNo);
    } else {
      previous = table.keys.Insert(key, HashId(key), lineNo);
    }
    if (previous) {
      std::string shown = numeric ? std::to_string(n) : std::string(key);
      problems.Add(
          schema, lineNo, schema.columns[0].name,
          "duplicate id " + Quote(shown) + " (first at row " + std::to_string(previous) + ")");
    }
  }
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
  for (const auto& t : tables) {
    const TableSchema& schema = *t.schema;
    for (size_t i = 0; i < schema.columns.size(); ++i) {
      const ColumnInfo& c = schema.columns[i];
      if (c.refs.empty()) continue;
      if (i >= t.named.size()) continue;  // the file was not read: it has no rows
      if (t.named[i].empty()) continue;
      const RefTargets targets = TargetsOf(c, tables);
      for (const auto& [line, id] : t.named[i]) {
        if (!targets.Has(id))
          problems.Add(schema, line, c.name, Quote(id) + " is not " + RefsText(c.refs));
      }
    }
  }
}

// --- the whole load
// -------------------------------------------------------------------------------

// The text of each table given, by the table's place in AllTableSchemas().
class Texts {
 public:
  Texts() : byTable_(AllTableSchemas().size()) {}
  void Set(const TableSchema* schema, std::string_view text) { byTable_[IndexOf(schema)] = text; }
  const std::string_view* Find(const TableSchema* schema) const {
    const auto& text = byTable_[IndexOf(schema)];
    return text ? &*text : nullptr;
  }

 private:
  static size_t IndexOf(const TableSchema* schema) {
    const auto& all = AllTableSchemas();
    return static_cast<size_t>(std::find(all.begin(), all.end(), schema) - all.begin());
  }
  std::vector<std::optional<std::string_view>> byTable_;
};

template <class R>
void ParseOne(const Texts& texts, Collector& problems, Scratch& scratch, std::vector<RawTable>& raw,
              GameTables& out) {
  const auto& decl = Decl<R>();
  RawTable& table = raw.emplace_back();
  ParseInto(decl, texts.Find(&decl.schema), problems, scratch, raw, table, out.Rows<R>(),
            out.lines[decl.schema.name]);
}

// Every table in the order of the records' tuple, which is the order of AllTableSchemas().
template <class... R>
void ParseAll(const Texts& texts, Collector& problems, Scratch& scratch, std::vector<RawTable>& raw,
              GameTables& out, std::tuple<std::vector<R>...>*) {
  (ParseOne<R>(texts, problems, scratch, raw, out), ...);
}

// `texts` are views into `tables->texts`: the records' texts point into them.
TableLoadOutput Load(std::unique_ptr<GameTables> tables, const Texts& texts, LoadResult result) {
  Collector problems(result);
  std::vector<RawTable> raw;
  raw.reserve(AllTableSchemas().size());
  Scratch scratch;
  ParseAll(texts, problems, scratch, raw, *tables, static_cast<decltype(tables->rows)*>(nullptr));
  ResolveReferences(raw, problems);
  for (const TableSchema* schema :
       RuleOrder<ItemData, CookData, TrapData, PlaceData, TradeData, MstData, MissionData>()) {
    for (RawTable& t : raw) {
      if (t.schema != schema) continue;
      for (auto& p : t.later) result.problems.push_back(std::move(p));
    }
  }
  return {std::move(tables), std::move(result)};
}

}  // namespace

TableLoadOutput TableLoader::FromFolder(const std::filesystem::path& folder) {
  LoadResult result;
  auto tables = std::make_unique<GameTables>();
  Texts texts;
  // The folder is opened for its listing first: that it opens says it is a folder (one that
  // does not open for listing is asked about on its own).
  DIR* dir = ::opendir(folder.c_str());
  std::error_code ec;
  const bool isFolder = dir || std::filesystem::is_directory(folder, ec);
  if (!isFolder) {
    result.problems.push_back({folder.string(), 0, "", "the table folder does not exist"});
  }
  for (const TableSchema* schema : AllTableSchemas()) {
    auto path = folder / schema->FileName();
    auto text = platform::ReadFileText(path);
    if (!text) {
      if (isFolder)
        result.problems.push_back({schema->FileName(), 0, "", "the table file is missing"});
      continue;
    }
    texts.Set(schema, tables->Keep(std::move(*text)));
  }
  // Files named "<name>.tsv" that are no table of the game, in name order. The names come
  // straight from the folder's entries, without a path object for each.
  if (dir) {
    std::set<std::string> unknown;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      // "x.tsv", not ".tsv" (a hidden file's name has no extension)
      if (name.size() <= 4 || name.substr(name.size() - 4) != ".tsv") continue;
      if (!FindTableSchema(name.substr(0, name.size() - 4))) unknown.emplace(name);
    }
    ::closedir(dir);
    for (const auto& name : unknown) {
      result.problems.push_back({name, 0, "", "not a table of the game (misspelt name?)"});
    }
  }
  return Load(std::move(tables), texts, std::move(result));
}

TableLoadOutput TableLoader::FromTexts(const std::map<std::string, std::string>& given,
                                       bool missingIsEmpty) {
  LoadResult result;
  auto tables = std::make_unique<GameTables>();
  Texts texts;
  for (const auto& [name, text] : given) {
    const TableSchema* schema = FindTableSchema(name);
    if (!schema) {
      result.problems.push_back({name + ".tsv", 0, "", "not a table of the game (misspelt name?)"});
      continue;
    }
    texts.Set(schema, tables->Keep(text));
  }
  if (!missingIsEmpty) {
    for (const TableSchema* schema : AllTableSchemas()) {
      if (!texts.Find(schema)) {
        result.problems.push_back({schema->FileName(), 0, "", "the table file is missing"});
      }
    }
  }
  return Load(std::move(tables), texts, std::move(result));
}
