// Finding the language keys the code looks up (and the sounds it plays), so the validator can
// hold the language files and the sound folder to them. Only whole literal keys count:
// "tip_bag_full" passed to GetString, GetFormatString, Localization's Format, or to a small helper
// that takes a key and forwards it to Localization (UIServices::Text, TextOr ...). Keys built at run
// time ("bed_" + level) are checked from the tables instead.
#include <algorithm>
#include <cctype>
#include <set>
#include <unordered_map>

#include "data/asset_validator.h"
#include "platform/assets.h"

namespace {

bool IdentChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The text with comments blanked out (kept the same length, line breaks kept), so positions
// still give the right line and examples in comments do not count as lookups.
std::string WithoutComments(const std::string& text) {
  std::string out = text;
  size_t i = 0;
  while (i < out.size()) {
    char c = out[i];
    if (c == '"' || c == '\'') {
      // Skip a string or character literal (raw strings are not used for keys).
      char quote = c;
      ++i;
      while (i < out.size() && out[i] != quote && out[i] != '\n') {
        if (out[i] == '\\') ++i;
        ++i;
      }
      ++i;
    } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
      while (i < out.size() && out[i] != '\n') out[i++] = ' ';
    } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
      while (i < out.size() && !(out[i] == '*' && i + 1 < out.size() && out[i + 1] == '/')) {
        if (out[i] != '\n') out[i] = ' ';
        ++i;
      }
      if (i < out.size()) out[i++] = ' ';
      if (i < out.size()) out[i++] = ' ';
    } else {
      ++i;
    }
  }
  return out;
}

size_t SkipSpace(const std::string& s, size_t i) {
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

bool StartsWith(const std::string& s, size_t at, std::string_view word) {
  return s.compare(at, word.size(), word) == 0;
}

// What may follow a literal key for the call to count: ')' (the key is the only argument) or
// ',' (more arguments follow).
struct Lookup {
  bool alone = false;
  bool withMore = false;
};

// Helpers defined as `std::string Name(const std::string& key ...) { ... Localization ... }`.
void FindForwarders(const std::string& text, std::unordered_map<std::string, Lookup>& out) {
  size_t at = 0;
  while ((at = text.find("std::string ", at)) != std::string::npos) {
    size_t i = SkipSpace(text, at + 12);
    at = i;
    size_t nameBegin = i;
    while (i < text.size() && IdentChar(text[i])) ++i;
    if (i == nameBegin) continue;
    std::string name = text.substr(nameBegin, i - nameBegin);
    i = SkipSpace(text, i);
    if (i >= text.size() || text[i] != '(') continue;
    i = SkipSpace(text, i + 1);
    size_t type = i;
    for (std::string_view t : {"const std::string&", "const char*", "std::string_view"}) {
      if (StartsWith(text, i, t)) {
        i += t.size();
        break;
      }
    }
    if (i == type) continue;
    i = SkipSpace(text, i);
    if (!StartsWith(text, i, "key")) continue;
    i = SkipSpace(text, i + 3);
    if (i >= text.size() || (text[i] != ',' && text[i] != ')')) continue;
    bool alone = text[i] == ')';
    size_t close = text.find(')', i);
    if (close == std::string::npos) continue;
    size_t body = SkipSpace(text, close + 1);
    if (StartsWith(text, body, "const")) body = SkipSpace(text, body + 5);
    if (body >= text.size() || text[body] != '{') continue;
    // The body up to its closing brace.
    int depth = 0;
    size_t end = body;
    for (; end < text.size(); ++end) {
      if (text[end] == '{') ++depth;
      if (text[end] == '}' && --depth == 0) break;
    }
    std::string_view bodyText(text.data() + body, end - body);
    if (bodyText.find("Localization") == std::string_view::npos) continue;
    auto& lookup = out[name];
    (alone ? lookup.alone : lookup.withMore) = true;
  }
}

bool LooksLikeKey(std::string_view s) {
  if (s.empty() || !std::islower(static_cast<unsigned char>(s[0]))) return false;
  return std::all_of(s.begin(), s.end(), IdentChar);
}

}  // namespace

namespace {

using Cleaned = std::vector<std::pair<const std::string*, std::string>>;

Cleaned Clean(const std::map<std::string, std::string>& files) {
  Cleaned out;
  for (const auto& [name, text] : files) out.emplace_back(&name, WithoutComments(text));
  return out;
}

// Whole literal first arguments of calls to `lookups`.
std::vector<CodeKey> ScanCalls(const Cleaned& cleaned,
                               const std::unordered_map<std::string, Lookup>& lookups) {
  std::vector<CodeKey> keys;
  for (const auto& [name, text] : cleaned) {
    int line = 1;
    size_t lineCounted = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '(' || i == 0) continue;
      // The called name right before the parenthesis.
      size_t end = i;
      while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
      size_t begin = end;
      while (begin > 0 && IdentChar(text[begin - 1])) --begin;
      if (begin == end) continue;
      auto found = lookups.find(text.substr(begin, end - begin));
      if (found == lookups.end()) continue;
      size_t q = SkipSpace(text, i + 1);
      if (q >= text.size() || text[q] != '"') continue;
      size_t close = text.find('"', q + 1);
      if (close == std::string::npos) continue;
      std::string key = text.substr(q + 1, close - q - 1);
      size_t after = SkipSpace(text, close + 1);
      if (!LooksLikeKey(key) || after >= text.size()) continue;
      bool ok = (text[after] == ')' && found->second.alone) ||
                (text[after] == ',' && found->second.withMore);
      if (!ok) continue;
      // The settings store has a GetString of its own.
      size_t from = begin > 80 ? begin - 80 : 0;
      std::string before = text.substr(from, begin - from);
      std::transform(before.begin(), before.end(), before.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (before.find("settings") != std::string::npos) continue;
      line += static_cast<int>(std::count(text.begin() + lineCounted, text.begin() + q, '\n'));
      lineCounted = q;
      keys.push_back({key, *name, line});
    }
  }
  return keys;
}

std::map<std::string, std::string> SourceFiles(const std::filesystem::path& sources) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(sources, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    auto ext = it->path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    if (auto text = platform::ReadFileText(it->path())) {
      files[it->path().generic_string()] = std::move(*text);
    }
  }
  return files;
}

}  // namespace

std::vector<CodeKey> AssetValidator::FindCodeKeys(const std::map<std::string, std::string>& files) {
  std::unordered_map<std::string, Lookup> lookups = {
      {"GetString", {true, false}},
      {"GetFormatString", {false, true}},
      {"Format", {true, true}},
  };
  Cleaned cleaned = Clean(files);
  for (const auto& [name, text] : cleaned) FindForwarders(text, lookups);
  return ScanCalls(cleaned, lookups);
}

std::vector<CodeKey> AssetValidator::FindCodeSounds(
    const std::map<std::string, std::string>& files) {
  // SoundManager's PlayAudio and the small PlaySound helpers the screens share.
  const std::unordered_map<std::string, Lookup> lookups = {
      {"PlayAudio", {true, true}},
      {"PlaySound", {true, false}},
      {"playSound", {true, false}},
  };
  return ScanCalls(Clean(files), lookups);
}

std::vector<CodeKey> AssetValidator::FindCodeSounds(const std::filesystem::path& sources) {
  return FindCodeSounds(SourceFiles(sources));
}

std::vector<CodeKey> AssetValidator::FindCodeKeys(const std::filesystem::path& sources) {
  return FindCodeKeys(SourceFiles(sources));
}
