#pragma once
// Low-level reading of the texts inside table cells and save strings: trimming, splitting and
// strict number parsing (the whole text must be the number). Shared by the table loader and the
// value-list parsers of GlobalFunction, so both read a number the same way.
#include <string>
#include <string_view>
#include <vector>

namespace valuetext {

// Without the spaces, tabs and line breaks at either end. Inline: the table load trims every
// piece of every list.
inline std::string_view Trim(std::string_view s) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
  };
  size_t b = 0, e = s.size();
  while (b < e && space(s[b])) ++b;
  while (e > b && space(s[e - 1])) --e;
  return s.substr(b, e - b);
}
// Splits at every `sep`; empty pieces are kept ("a,,b" -> "a", "", "b"; "" -> one empty piece).
std::vector<std::string_view> Split(std::string_view s, char sep);
// The same into `out` (cleared first), for loops that split many texts.
void SplitInto(std::string_view s, char sep, std::vector<std::string_view>& out);

// Decimal integer with an optional sign, nothing else (no spaces, no fraction).
bool ParseInt(std::string_view s, int& out);
// Decimal number with an optional sign and fraction ("1", "-0.5", "2.25", "1e-3"); finite only.
bool ParseFloat(std::string_view s, float& out);
// "true"/"false" in any case, or "1"/"0".
bool ParseBool(std::string_view s, bool& out);

// One key:number piece of a value list, split at its first colon and trimmed.
// Returns false when the piece has no colon (such pieces carry no entry).
bool SplitPiece(std::string_view piece, std::string_view& key, std::string_view& number);

// "0" and the empty text mean none in id and list fields.
inline bool IsNone(std::string_view s) {
  return s.empty() || (s.size() == 1 && s[0] == '0');
}

}  // namespace valuetext
