#pragma once
// The text conventions every save section shares: how numbers are written (decimal, "." as the
// point whatever the device language), lists with a "," after every entry, "key:value" pairs,
// and the two pair-list readers. A reader that meets a number it cannot read reports it instead
// of guessing, so the section can fall back to its default and say so.
#include <string>
#include <string_view>

#include "data/brelk_value.h"

namespace sectiontext {

// An integer in decimal, "-" only when negative.
std::string Int(int value);
// `value` rounded half-to-even to `decimals` places, written in its shortest form
// (100 -> "100", 12.5 -> "12.5", 0.25 to 1 place -> "0.2").
std::string Rounded(float value, int decimals);
// `value` unrounded, in plain decimal notation that reads back as the same float.
std::string Exact(float value);

// The same written onto the end of `out` (the section writers build their text in one string).
void AppendInt(std::string& out, int value);
void AppendRounded(std::string& out, float value, int decimals);
void AppendExact(std::string& out, float value);

// "{0}:{1}," and "{0},".
inline std::string PairEntry(std::string_view key, std::string_view value) {
  std::string s(key);
  s += ':';
  s += value;
  s += ',';
  return s;
}
inline std::string IdEntry(std::string_view id) {
  std::string s(id);
  s += ',';
  return s;
}

// Strict numbers: the whole (trimmed) text must be the number.
bool ReadInt(std::string_view text, int& out);
bool ReadReal(std::string_view text, float& out);

// The integer pair-list reader: split at ","; a piece without ":" is skipped; the key is the
// text before the first ":" trimmed, the value the rest trimmed. Returns false, naming the piece
// in `bad`, when a value is not a number (the list is then left partly filled).
bool ReadCountPairs(std::string_view text, BrelkCountList& out, std::string* bad = nullptr);
// The same with real values.
bool ReadWeightPairs(std::string_view text, BrelkWeightList& out, std::string* bad = nullptr);

}  // namespace sectiontext
