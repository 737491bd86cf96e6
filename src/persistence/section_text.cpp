#include "persistence/section_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "data/value_text.h"

namespace sectiontext {

namespace {

// 10^0 .. 10^15, exact in a double (std::pow gives the same values, slowly).
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

template <class Number>
void AppendDecimal(std::string& out, Number value) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, end);
}

}  // namespace

std::string Int(int value) {
  std::string out;
  AppendInt(out, value);
  return out;
}

void AppendInt(std::string& out, int value) {
  AppendDecimal(out, value);
}

std::string Rounded(float value, int decimals) {
  std::string out;
  AppendRounded(out, value, decimals);
  return out;
}

void AppendRounded(std::string& out, float value, int decimals) {
  if (!std::isfinite(value)) {
    out += '0';
    return;
  }
  // From 2^24 on a float has no fraction, so rounding changes nothing, and the scaled value
  // could pass the range of long long.
  if (std::fabs(value) >= 16777216.0f) return AppendExact(out, value);
  // Scale in double (exact for a float times a small power of ten up to the last bit that
  // matters), then round to the nearest integer with halves to even.
  double scale = decimals >= 0 && decimals < 16 ? kPowersOfTen[decimals] : std::pow(10.0, decimals);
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
  if (negative) out += '-';
  AppendDecimal(out, mag / pow10);
  unsigned long long frac = mag % pow10;
  if (frac != 0) {
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, frac);
    size_t n = static_cast<size_t>(end - digits);
    out += '.';
    // Leading zeros up to the places asked for, then the digits without their trailing zeros.
    out.append(static_cast<size_t>(decimals) - n, '0');
    while (n > 0 && digits[n - 1] == '0') --n;
    out.append(digits, n);
  }
}

std::string Exact(float value) {
  std::string out;
  AppendExact(out, value);
  return out;
}

void AppendExact(std::string& out, float value) {
  if (!std::isfinite(value) || value == 0) {  // also -0
    out += '0';
    return;
  }
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) {
    out += '0';
    return;
  }
  out.append(buffer, end);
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
