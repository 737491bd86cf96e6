#include "data/value_text.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace valuetext {

std::string_view Trim(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  size_t b = s.find_first_not_of(kSpace);
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(kSpace);
  return s.substr(b, e - b + 1);
}

std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  SplitInto(s, sep, out);
  return out;
}

void SplitInto(std::string_view s, char sep, std::vector<std::string_view>& out) {
  out.clear();
  size_t start = 0;
  while (true) {
    size_t pos = s.find(sep, start);
    if (pos == std::string_view::npos) {
      out.push_back(s.substr(start));
      return;
    }
    out.push_back(s.substr(start, pos - start));
    start = pos + 1;
  }
}

bool ParseInt(std::string_view s, int& out) {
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
      if (std::tolower(static_cast<unsigned char>(v[i])) != word[i]) return false;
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
