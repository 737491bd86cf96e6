#include "data/value_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace valuetext {

std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  SplitInto(s, sep, out);
  return out;
}

void SplitInto(std::string_view s, char sep, std::vector<std::string_view>& out) {
  out.clear();
  const char* p = s.data();
  const char* end = p + s.size();
  while (p != end) {
    const void* hit = std::memchr(p, sep, static_cast<size_t>(end - p));
    if (!hit) break;
    const char* at = static_cast<const char*>(hit);
    out.emplace_back(p, static_cast<size_t>(at - p));
    p = at + 1;
  }
  out.emplace_back(p, static_cast<size_t>(end - p));
}

namespace {
// Most numbers in the tables are short plain integers ("0", "12", "-3"); reading those by hand
// is exact and skips the general parser. Returns false when `s` is not such a number.
bool ShortInteger(std::string_view s, int& out) {
  size_t i = !s.empty() && s.front() == '-' ? 1 : 0;
  if (s.size() <= i || s.size() - i > 6) return false;
  int v = 0;
  for (size_t k = i; k < s.size(); ++k) {
    char c = s[k];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = i ? -v : v;
  return true;
}

// A decimal with a point between digits and up to seven digits in all ("12.5", "-0.25"): the
// digits as a whole number divided by a power of ten, in double. Both are exact as floats and a
// double has more than twice a float's precision, so the double quotient rounded to a float is
// the exact quotient rounded to a float: what the general parser gives, without it.
bool ShortDecimal(std::string_view s, float& out) {
  static constexpr double kTens[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7};
  const size_t sign = !s.empty() && s.front() == '-' ? 1 : 0;
  uint32_t digits = 0;
  int count = 0;
  int after = -1;  // digits after the point; -1 before it
  for (size_t k = sign; k < s.size(); ++k) {
    const char c = s[k];
    if (c == '.') {
      if (after >= 0 || count == 0) return false;
      after = 0;
      continue;
    }
    const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
    if (digit > 9 || ++count > 7) return false;
    digits = digits * 10 + digit;
    if (after >= 0) ++after;
  }
  if (after <= 0) return false;  // no point, or nothing after it
  const double value = digits / kTens[after];
  out = static_cast<float>(sign ? -value : value);
  return true;
}
}  // namespace

bool ParseInt(std::string_view s, int& out) {
  if (ShortInteger(s, out)) return true;
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) return false;
  }
  if (s.empty()) return false;
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  out = value;
  return true;
}

bool ParseFloat(std::string_view s, float& out) {
  // Whole numbers of up to six digits are exact as floats.
  if (int whole; ShortInteger(s, whole)) {
    out = static_cast<float>(whole);
    return true;
  }
  if (ShortDecimal(s, out)) return true;
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) return false;
  }
  if (s.empty()) return false;
  // Only digits, one point, a sign and an exponent may appear: from_chars would also take
  // "inf", "nan" and hexadecimal forms, which no table or save ever means.
  for (char c : s) {
    bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    if (!ok) return false;
  }
  float value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool ParseBool(std::string_view s, bool& out) {
  auto same = [](std::string_view v, std::string_view word) {
    if (v.size() != word.size()) return false;
    for (size_t i = 0; i < v.size(); ++i) {
      char c = v[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[i]) return false;
    }
    return true;
  };
  if (s == "1" || same(s, "true")) {
    out = true;
    return true;
  }
  if (s == "0" || same(s, "false")) {
    out = false;
    return true;
  }
  return false;
}

bool SplitPiece(std::string_view piece, std::string_view& key, std::string_view& number) {
  size_t colon = piece.find(':');
  if (colon == std::string_view::npos) return false;
  key = Trim(piece.substr(0, colon));
  number = Trim(piece.substr(colon + 1));
  return true;
}

}  // namespace valuetext
