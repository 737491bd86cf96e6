#include "persistence/section_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "data/value_text.h"

namespace sectiontext {

std::string Int(int value) {
  return std::to_string(value);
}

std::string Rounded(float value, int decimals) {
  if (!std::isfinite(value)) return "0";
  // From 2^24 on a float has no fraction, so rounding changes nothing, and the scaled value
  // could pass the range of long long.
  if (std::fabs(value) >= 16777216.0f) return Exact(value);
  // Scale in double (exact for a float times a small power of ten up to the last bit that
  // matters), then round to the nearest integer with halves to even.
  double scale = std::pow(10.0, decimals);
  double scaled = static_cast<double>(value) * scale;
  double floor = std::floor(scaled);
  double diff = scaled - floor;
  double r = diff > 0.5   ? floor + 1
             : diff < 0.5 ? floor
                          : (std::fmod(floor, 2.0) == 0 ? floor : floor + 1);
  auto units = static_cast<long long>(r);
  bool negative = units < 0;
  unsigned long long mag = negative ? static_cast<unsigned long long>(-units) : units;
  unsigned long long pow10 = 1;
  for (int i = 0; i < decimals; ++i) pow10 *= 10;
  std::string out = negative ? "-" : "";
  out += std::to_string(mag / pow10);
  unsigned long long frac = mag % pow10;
  if (frac != 0) {
    std::string digits = std::to_string(frac);
    digits.insert(0, static_cast<size_t>(decimals) - digits.size(), '0');
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    out += '.';
    out += digits;
  }
  return out;
}

std::string Exact(float value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0) return "0";  // also -0
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

bool ReadInt(std::string_view text, int& out) {
  return valuetext::ParseInt(valuetext::Trim(text), out);
}

bool ReadReal(std::string_view text, float& out) {
  return valuetext::ParseFloat(valuetext::Trim(text), out);
}

namespace {

template <class V, class Parse>
bool ReadPairs(std::string_view text, std::vector<BrelkValue<std::string, V>>& out,
               std::string* bad, Parse parse) {
  for (std::string_view piece : valuetext::Split(text, ',')) {
    std::string_view key, number;
    if (!valuetext::SplitPiece(piece, key, number)) continue;
    V value{};
    if (!parse(number, value)) {
      if (bad) *bad = std::string(piece);
      return false;
    }
    out.emplace_back(std::string(key), value);
  }
  return true;
}

}  // namespace

bool ReadCountPairs(std::string_view text, BrelkCountList& out, std::string* bad) {
  return ReadPairs<int>(text, out, bad,
                        [](std::string_view s, int& v) { return valuetext::ParseInt(s, v); });
}

bool ReadWeightPairs(std::string_view text, BrelkWeightList& out, std::string* bad) {
  return ReadPairs<float>(text, out, bad,
                          [](std::string_view s, float& v) { return valuetext::ParseFloat(s, v); });
}

}  // namespace sectiontext
