/*
 * Keeps a bounded list of dated texts and turns it into one save string and back. ToText escapes
 * each text, so the commas and semicolons left in the result are the ones it wrote as separators,
 * and FromText can cut at them safely before unescaping. FromText rebuilds the entries through
 * Add, so the size limit holds for a loaded journal too. ClockText and AppendItem only format
 * values for display and leave the entries alone.
 */
#include "core/journal.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "data/db_manager.h"

namespace {

// Characters that separate the section's pieces, the archive text's entries, or could not be
// stored as they are.
bool NeedsEscape(char c) {
  // The percent sign is escaped as well, or a text containing "%41" would come back as "A". The
  // cast matters where char is signed: the bytes of non-ASCII UTF-8 letters would be negative
  // there and count as control characters.
  return c == '%' || c == ',' || c == ';' || c == '#' || c == '&' || c == '|' || c == '@' ||
         static_cast<unsigned char>(c) < 0x20;
}

std::string Escape(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (NeedsEscape(c)) {
      const auto u = static_cast<unsigned char>(c);
      out += '%';
      // High four bits first, then the low four: ';' is 0x3B and becomes "%3B".
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

template <class T>
bool ReadNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The number must fill the whole piece, so "3x" fails although from_chars can read the 3.
  return ec == std::errc() && end == text.data() + text.size();
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Two digits must follow the percent sign: in "ab%4" it sits at index 2, and 2 + 2 reaches the
    // size of 4.
    if (i + 2 >= text.size()) return false;
    const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

}  // namespace

void Journal::Add(int day, float hour, std::string text) {
  if (text.empty()) return;
  entries_.push_back({day, hour, std::move(text)});
  while (entries_.size() > kMaxEntries) entries_.pop_front();
}

std::string Journal::ToText() const {
  std::string out;
  for (const auto& e : entries_) {
    char hour[32];
    std::snprintf(hour, sizeof hour, "%g", static_cast<double>(e.hour));
    out += std::to_string(e.day);
    out += ',';
    out += hour;
    out += ',';
    out += Escape(e.text);
    out += ';';
  }
  return out;
}

std::optional<Journal> Journal::FromText(const std::string& text, std::string* problem) {
  Journal journal;
  auto fail = [&](size_t entry, const char* what) -> std::optional<Journal> {
    if (problem) *problem = "entry " + std::to_string(entry + 1) + ": " + what;
    return std::nullopt;
  };
  std::string_view rest = text;
  size_t index = 0;
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    if (end == std::string_view::npos) return fail(index, "it does not end with ';'");
    std::string_view piece = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    const size_t c1 = piece.find(',');
    // Only the first two commas divide an entry; what follows the second is the text.
    const size_t c2 = c1 == std::string_view::npos ? c1 : piece.find(',', c1 + 1);
    if (c2 == std::string_view::npos) return fail(index, "it is not day,hour,text");
    int day = 0;
    float hour = 0;
    if (!ReadNumber(piece.substr(0, c1), day) || day < 0)
      return fail(index, "the day is not a number");
    // from_chars also accepts "nan", which compares false with both bounds, so the finite test has
    // to catch it.
    if (!ReadNumber(piece.substr(c1 + 1, c2 - c1 - 1), hour) || !std::isfinite(hour) || hour < 0 ||
        hour >= 24)
      return fail(index, "the hour is not a time of day");
    std::string entryText;
    if (!Unescape(piece.substr(c2 + 1), entryText)) return fail(index, "the text is cut short");
    journal.Add(day, hour, std::move(entryText));
    ++index;
  }
  return journal;
}

std::string Journal::ClockText(float hour) {
  // Rounds to the nearest minute: 7.5 gives 450, shown as 07:30. An hour of 23.995 rounds up to
  // 1440, which the remainder below wraps to 00:00.
  int minutes = static_cast<int>(std::floor(hour * 60.0f + 0.5f));
  if (minutes < 0) minutes = 0;
  minutes %= 24 * 60;
  char out[8];
  std::snprintf(out, sizeof out, "%02d:%02d", minutes / 60, minutes % 60);
  return out;
}

void Journal::AppendItem(std::string& out, const std::string& id, double count) {
  // Fractions are cut: 2.7 counts as 2, while 0.9 becomes 0 and adds nothing, not even a
  // separator.
  const int n = static_cast<int>(std::floor(count));
  if (n < 1) return;
  const auto& items = DBManager::Instance().ItemDataDic();
  auto found = items.find(id);
  const ItemData* item = found == items.end() ? nullptr : found->second;
  if (!out.empty()) out += ", ";
  out += item && !item->name.empty() ? item->name.str() : id;
  out += " \u00d7" + std::to_string(n);
}
