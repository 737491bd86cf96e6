/*
 * Loads a language's texts from `key=value` files, answers lookups in them and settles which
 * language the game starts in. The constructor lists the language files, then takes the stored
 * choice or, when nothing is stored, derives one from the device's settings and stores it.
 * `SetLanguage` is where that choice takes effect: it empties both text maps, refills them through
 * `ParseLanguageFile` and reports the change. Lookups such as `GetString` and `TableText` read
 * just those maps, so what they return belongs to the language set last. Storing a choice and
 * applying it are separate steps, and a caller that wants both must do both.
 */
#include "app/localization.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "platform/assets.h"
#include "platform/log.h"

namespace {

// Settings key of the player's choice. The value is a name from `kLanguageNames`, such as
// "ChineseTraditional", not a file name such as "ChineseT".
constexpr const char* kSystemLanguageKey = "systemLanguage";
// On this channel the constructor stops before `InitSystemLanguage`, so it neither reads nor
// stores a choice and applies no language.
constexpr const char* kNoStartChoiceChannel = "MiniGame_TapTap";

// Names of the codes 0..43, as stored.
constexpr std::array<const char*, 44> kLanguageNames = {"Afrikaans",
                                                        "Arabic",
                                                        "Basque",
                                                        "Belarusian",
                                                        "Bulgarian",
                                                        "Catalan",
                                                        "Chinese",
                                                        "Czech",
                                                        "Danish",
                                                        "Dutch",
                                                        "English",
                                                        "Estonian",
                                                        "Faroese",
                                                        "Finnish",
                                                        "French",
                                                        "German",
                                                        "Greek",
                                                        "Hebrew",
                                                        "Hungarian",
                                                        "Icelandic",
                                                        "Indonesian",
                                                        "Italian",
                                                        "Japanese",
                                                        "Korean",
                                                        "Latvian",
                                                        "Lithuanian",
                                                        "Norwegian",
                                                        "Polish",
                                                        "Portuguese",
                                                        "Romanian",
                                                        "Russian",
                                                        "SerboCroatian",
                                                        "Slovak",
                                                        "Slovenian",
                                                        "Spanish",
                                                        "Swedish",
                                                        "Thai",
                                                        "Turkish",
                                                        "Ukrainian",
                                                        "Vietnamese",
                                                        "ChineseSimplified",
                                                        "ChineseTraditional",
                                                        "Hindi",
                                                        "Unknown"};

// ISO 639 language subtags of the codes that have one, in code order.
struct LocaleLanguage {
  // Must be lower case, because `LanguageFromLocale` lowers the locale before it compares.
  const char* tag;
  SystemLanguage code;
};
// "zh" has no row, since `LanguageFromLocale` decides Chinese by script and region. Several tags
// may share a code: "iw" and "in" are the older tags of Hebrew and Indonesian.
constexpr LocaleLanguage kLocaleLanguages[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
    {"hi", SystemLanguage::Hindi},
};

// Works byte by byte. The cast to `unsigned char` is required: `tolower` is undefined for negative
// values, which bytes from 0x80 up would give where `char` is signed.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Length of the white-space character starting at `s[i]` (ASCII white space, no-break space,
// ideographic space), 0 when there is none.
size_t SpaceAt(std::string_view s, size_t i) {
  // Read without a bounds check, so the caller must pass `i < s.size()`. The checks below cover
  // just the second and third byte.
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n') return 1;
  if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xA0) return 2;
  if (c == 0xE3 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
      static_cast<unsigned char>(s[i + 2]) == 0x80) {
    return 3;
  }
  return 0;
}

// Returns a view into the caller's buffer, not a copy, so the result must not outlive the text
// passed in. Text of nothing but white space gives an empty view.
std::string_view Trim(std::string_view s) {
  size_t begin = 0;
  // `SpaceAt` gives the length of the whole character, so a two- or three-byte space is removed
  // completely and never split.
  while (begin < s.size()) {
    size_t n = SpaceAt(s, begin);
    if (n == 0) break;
    begin += n;
  }
  s.remove_prefix(begin);
  // From the back: step over trailing single bytes and the multi-byte spaces above.
  while (!s.empty()) {
    // A multi-byte space can't be recognised from its last byte, so each possible start is tried.
    // For "a" followed by C2 A0, the last byte A0 is no match alone, but the position two from the
    // end gives 2 and both bytes go.
    size_t n = 0;
    if (SpaceAt(s, s.size() - 1) == 1) {
      n = 1;
    } else if (s.size() >= 2 && SpaceAt(s, s.size() - 2) == 2) {
      n = 2;
    } else if (s.size() >= 3 && SpaceAt(s, s.size() - 3) == 3) {
      n = 3;
    }
    if (n == 0) break;
    s.remove_suffix(n);
  }
  return s;
}

// Reads the sequence length from the lead byte, collects the payload bits in `cp`, then checks the
// range. For C3 A9 the lead gives `extra` = 1 and `cp` = 3, and the next byte makes (3 << 6) |
// 0x29 = 0xE9. Empty text is valid.
bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      // A continuation byte (80..BF) where a character should start, or a lead byte from F8 up.
      return false;
    }
    // `i + extra` is the index of the sequence's last byte, so a character cut off by the end of
    // the text fails here, before the loop reads past it.
    if (i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

// Turns the two characters backslash and `n` into a real line break, since a value can't span
// lines in the file. Other backslashes are copied unchanged, and a backslash at the very end is
// kept.
std::string ReplaceLineBreaks(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += value[i];
    }
  }
  return out;
}

}  // namespace

// --- language files ---------------------------------------------------------------------------

ParsedLanguageFile ParseLanguageFile(std::string_view text) {
  // Nothing here makes parsing fail: oddities go to `problems` with their line number, and the
  // caller decides what to do with them.
  ParsedLanguageFile out;
  // A byte-order mark would otherwise become part of the first key.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNo = 0;
  size_t pos = 0;
  // The bound is `<=` so that empty text, or text ending in a line break, still yields a last,
  // empty line. That line adds no entry and no problem, and the `end == text.size()` checks leave
  // the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    ++lineNo;
    pos = end + 1;

    // The first '=' separates key and value, so "a=b=c" gives key "a" and value "b=c".
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      // Lines without '=' are reported unless they are blank or start with '#' or "//".
      std::string_view rest = Trim(line);
      if (!rest.empty() && rest.front() != '#' && rest.substr(0, 2) != "//") {
        out.problems.push_back(
            {lineNo, "line without '=' ignored: \"" + std::string(rest.substr(0, 60)) + "\""});
      }
      if (end == text.size()) break;
      continue;
    }
    std::string key(Trim(line.substr(0, eq)));
    // Trimming comes before `ReplaceLineBreaks`, so a written `\n` at either end of a value
    // survives as a line break. It also removes the carriage return of files with Windows line
    // ends.
    std::string_view rawValue = Trim(line.substr(eq + 1));
    if (key.empty()) {
      out.problems.push_back({lineNo, "entry without a key skipped"});
    } else if (!ValidUtf8(key) || !ValidUtf8(rawValue)) {
      out.problems.push_back({lineNo, "key '" + key + "' is not valid UTF-8 text (kept as is)"});
    }
    if (!key.empty() && key.front() == '#') {
      out.problems.push_back(
          {lineNo, "comment line holds '=' and is read as the key '" + key + "'"});
    }
    if (!key.empty()) {
      // `emplace` leaves an existing entry alone, which is what makes the first of several equal
      // keys win.
      auto [it, inserted] = out.entries.emplace(key, ReplaceLineBreaks(rawValue));
      if (inserted) {
        // The map has no order, so `keys` records the order in which the keys first appear in the
        // file.
        out.keys.push_back(key);
      } else {
        out.problems.push_back({lineNo, "key '" + key + "' occurs again; the first value is kept"});
      }
    }
    if (end == text.size()) break;
  }
  return out;
}

// Returns the distinct placeholder numbers in ascending order: "{1} of {0}, {1}" gives 0 and 1. An
// empty list means well-formed text without placeholders, while `nullopt` means malformed braces.
std::optional<std::vector<int>> LanguagePlaceholders(std::string_view value) {
  std::vector<int> found;
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    // Doubled braces are literal ones, as in `FormatText`, and must be tested first: "{{0}}" holds
    // no placeholder.
    if ((c == '{' || c == '}') && i + 1 < value.size() && value[i + 1] == c) {
      ++i;
      continue;
    }
    if (c == '}') return std::nullopt;
    if (c != '{') continue;
    size_t close = value.find('}', i);
    if (close == std::string_view::npos) return std::nullopt;
    int index = -1;
    auto [p, ec] = std::from_chars(value.data() + i + 1, value.data() + close, index);
    // The number must fill the braces completely, so "{}", "{ 0}", "{0:x}" and "{-1}" all make the
    // text malformed. A number too large for `int` fails through `ec`.
    if (ec != std::errc() || p != value.data() + close || index < 0) return std::nullopt;
    if (std::find(found.begin(), found.end(), index) == found.end()) found.push_back(index);
    // Continues after the closing brace, which would otherwise be taken for a stray one and
    // rejected.
    i = close;
  }
  std::sort(found.begin(), found.end());
  return found;
}

// --- the table --------------------------------------------------------------------------------

Localization::Localization() {
  // These names must equal the results of `LanguageFileName`, by which `SetLanguage` searches the
  // list. Both texts start unset, so the loaders read the assets. The list has to be filled before
  // `InitSystemLanguage`, which may already load a file.
  for (const char* name : {"Chinese", "ChineseT", "English", "Spanish"}) {
    languages.push_back({name, std::nullopt, std::nullopt});
  }
  if (platform::AppContext::Current().Config("channel") == kNoStartChoiceChannel) return;
  InitSystemLanguage();
}

// An unknown key gives an empty string, whereas `GetFormatString` falls back to the key itself.
std::string Localization::GetString(const std::string& key) const {
  auto it = curLanguageDic.find(key);
  return it == curLanguageDic.end() ? std::string() : it->second;
}

std::string Localization::GetFormatString(const std::string& key,
                                          const std::vector<std::string>& args) const {
  auto it = curLanguageDic.find(key);
  // With an unknown key, the key serves as the format, so placeholders written in it are still
  // filled.
  return FormatText(it == curLanguageDic.end() ? key : it->second, args);
}

// Fills "{n}" with `args[n]` in a single pass: "{1}/{0} {2}" with "a" and "b" gives "b/a {2}".
// Inserted arguments are not scanned again, so braces inside them stay as they are.
std::string Localization::FormatText(const std::string& format,
                                     const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
    } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      ++i;
    } else if (c == '{') {
      size_t close = format.find('}', i);
      int index = -1;
      if (close != std::string::npos) {
        auto [p, ec] = std::from_chars(format.data() + i + 1, format.data() + close, index);
        // `from_chars` may read a number and stop before the brace, as in "{0:x}". Resetting the
        // index keeps such text from being treated as placeholder 0.
        if (ec != std::errc() || p != format.data() + close) index = -1;
      }
      if (index >= 0 && static_cast<size_t>(index) < args.size()) {
        out += args[index];
        i = close;
      } else {
        // Just the brace is copied and `i` stays put, so the loop goes on with the characters
        // after it.
        out += c;  // not a placeholder we can fill: keep it as written
      }
    } else {
      out += c;
    }
  }
  return out;
}

// --- language choice --------------------------------------------------------------------------

void Localization::SetLanguage(SystemLanguage code) {
  // Setting the current language again does nothing, so this call can't be used to reload its
  // files.
  if (code == curLanguage_) return;
  curLanguageDic.clear();
  // Counted here as well as in `LoadLanguageFile`, because the old texts are gone even when no new
  // file gets loaded.
  ++textsRevision_;
  tableTexts_.clear();
  curLanguage_ = code;
  // With `languageV2` set no file is looked up, and both maps stay empty.
  std::string fileName = languageV2 ? std::string() : LanguageFileName(code);
  if (languageV2) {
    // the editor's own texts: nothing is loaded
  } else if (fileName.empty()) {
    platform::log::Info("language {} has no language file; no texts", LanguageName(code));
  } else {
    auto file = std::find_if(languages.begin(), languages.end(),
                             [&](const LanguageFile& f) { return f.name == fileName; });
    if (file != languages.end()) {
      LoadLanguageFile(*file);
      LoadTableTexts(*file);
    } else {
      platform::log::Warn("language file {} is not among the language files", fileName);
    }
  }
  // Runs on each path that got past the first check, with or without a file, because the table
  // texts were cleared in all of them.
  TableTextsChanged();
}

void Localization::LoadTableTexts(const LanguageFile& file) {
  // English is the tables' own language.
  if (file.name == "English") return;
  std::string where = "lang/tables." + file.name + ".txt";
  // A text held by the list entry takes precedence over the asset, which is read from, for
  // example, "lang/tables.ChineseT.txt".
  std::optional<std::string> text = file.tablesText;
  if (!text) text = platform::ReadAssetText(where);
  if (!text) {
    platform::log::Warn("{} is missing; the tables' texts stay in English", where);
    return;
  }
  ParsedLanguageFile parsed = ParseLanguageFile(*text);
  for (const auto& problem : parsed.problems) {
    platform::log::Warn("{}:{}: {}", where, problem.line, problem.message);
  }
  tableTexts_ = std::move(parsed.entries);
}

// An empty translation counts as none and gives null. The pointer refers into `tableTexts_`, so it
// must not be kept across `SetLanguage` or `SetTableTexts`, which replace or clear the map.
const std::string* Localization::TableText(const std::string& key) const {
  auto it = tableTexts_.find(key);
  return it == tableTexts_.end() || it->second.empty() ? nullptr : &it->second;
}

// Replaces the whole map instead of merging into it; the texts behind `GetString` are not touched.
void Localization::SetTableTexts(std::unordered_map<std::string, std::string> texts) {
  tableTexts_ = std::move(texts);
  TableTextsChanged();
}

void Localization::LoadLanguageFile(const LanguageFile& file) {
  std::string where = "lang/" + file.name + ".txt";
  std::optional<std::string> text = file.text;
  if (!text) text = platform::ReadAssetText(where);
  if (!text) {
    platform::log::Error("language file {} is missing or unreadable; no texts", where);
    // `SetLanguage` cleared the map beforehand, so no texts of the previous language remain after
    // a failed load.
    return;
  }
  ParsedLanguageFile parsed = ParseLanguageFile(*text);
  for (const auto& problem : parsed.problems) {
    platform::log::Warn("{}:{}: {}", where, problem.line, problem.message);
  }
  curLanguageDic = std::move(parsed.entries);
  ++textsRevision_;
  platform::log::Info("language {} loaded: {} texts", file.name, curLanguageDic.size());
}

// Only stores the choice; `SetLanguage` must be called to apply it. A failed save is logged and
// otherwise ignored, so the caller carries on.
void Localization::UpdateSystemLanguage(SystemLanguage code) {
  auto& settings = platform::AppContext::Current().settings();
  settings.SetString(kSystemLanguageKey, LanguageName(code));
  if (!settings.Save()) platform::log::Warn("the language choice could not be saved");
}

void Localization::InitSystemLanguage() {
  auto& settings = platform::AppContext::Current().settings();
  std::string stored = settings.GetString(kSystemLanguageKey, "");
  if (stored.empty()) {
    SystemLanguage device = DeviceLanguage();
    // Stays English for every device language without a case below, including `Unknown`.
    SystemLanguage pick = SystemLanguage::English;
    switch (device) {
      case SystemLanguage::Chinese:
      // Simplified Chinese has no file name of its own in `LanguageFileName`, so it is mapped to
      // `Chinese`, which has one.
      case SystemLanguage::ChineseSimplified:
        pick = SystemLanguage::Chinese;
        break;
      case SystemLanguage::ChineseTraditional:
        pick = SystemLanguage::ChineseTraditional;
        break;
      case SystemLanguage::Spanish:
        pick = SystemLanguage::Spanish;
        break;
      default:
        break;
    }
    platform::log::Info("first run: device language {}, texts in {}", LanguageName(device),
                        LanguageName(pick));
    // Once this is saved, later starts find a stored name and no longer ask for the device
    // language.
    UpdateSystemLanguage(pick);
    SetLanguage(pick);
    return;
  }
  // Only the names of these four codes are accepted. Any other stored value, even a valid name
  // such as "German", applies no language and is left in the settings.
  for (SystemLanguage code : {SystemLanguage::Chinese, SystemLanguage::English,
                              SystemLanguage::ChineseTraditional, SystemLanguage::Spanish}) {
    if (stored == LanguageName(code)) {
      SetLanguage(code);
      return;
    }
  }
  platform::log::Warn("stored language \"{}\" is not one the game offers; no language applied",
                      stored);
}

// --- names and families -----------------------------------------------------------------------

std::string Localization::LanguageName(SystemLanguage code) {
  int i = static_cast<int>(code);
  // Guards the array against codes outside 0..43, which can arise from casting an integer.
  if (i < 0 || i >= static_cast<int>(kLanguageNames.size())) return "Unknown";
  return kLanguageNames[i];
}

// Exact, case-sensitive match. The position in the array is the code, so the order of
// `kLanguageNames` must follow the enum.
std::optional<SystemLanguage> Localization::LanguageFromName(std::string_view name) {
  for (size_t i = 0; i < kLanguageNames.size(); ++i) {
    if (name == kLanguageNames[i]) return static_cast<SystemLanguage>(i);
  }
  return std::nullopt;
}

std::string Localization::LanguageFileName(SystemLanguage code) {
  switch (code) {
    case SystemLanguage::Chinese:
      return "Chinese";
    case SystemLanguage::English:
      return "English";
    case SystemLanguage::Spanish:
      return "Spanish";
    case SystemLanguage::ChineseTraditional:
      return "ChineseT";
    // An empty name tells `SetLanguage` that the language has no file.
    default:
      return "";
  }
}

// Depends on `code` alone, not on the active language or its texts.
std::string Localization::GetLanguageShowName(SystemLanguage code) {
  switch (code) {
    case SystemLanguage::Chinese:
      return "简体中文";
    case SystemLanguage::English:
      return "English";
    case SystemLanguage::Japanese:
      return "日本語";
    case SystemLanguage::Korean:
      return "한국어";
    case SystemLanguage::ChineseTraditional:
      return "繁體中文";
    default:
      return "......";
  }
}

bool Localization::IsChineseFamily(SystemLanguage code) {
  return code == SystemLanguage::Chinese || code == SystemLanguage::ChineseSimplified ||
         code == SystemLanguage::ChineseTraditional;
}

// --- device language --------------------------------------------------------------------------

SystemLanguage Localization::LanguageFromLocale(std::string_view locale) {
  // Drop the codeset and modifier: "zh_TW.UTF-8@x" -> "zh_TW".
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::string lower = Lower(Trim(locale));
  // "C" and "POSIX" name the neutral locale, which says nothing about the user's language.
  // "C.UTF-8" arrives here as "c" too.
  if (lower.empty() || lower == "c" || lower == "posix") return SystemLanguage::Unknown;
  std::vector<std::string> parts;
  size_t start = 0;
  // Splits at '_' and '-', so "zh-Hans-HK" becomes "zh", "hans", "hk". `lower` is not empty here,
  // so there is at least one part and `parts[0]` exists.
  while (start <= lower.size()) {
    size_t cut = lower.find_first_of("_-", start);
    if (cut == std::string::npos) cut = lower.size();
    parts.push_back(lower.substr(start, cut - start));
    start = cut + 1;
  }
  const std::string& lang = parts[0];
  if (lang == "zh") {
    bool traditional = false;
    bool simplified = false;
    for (size_t i = 1; i < parts.size(); ++i) {
      const std::string& p = parts[i];
      if (p == "hant" || p == "tw" || p == "hk" || p == "mo") traditional = true;
      if (p == "hans" || p == "cn" || p == "sg") simplified = true;
    }
    // A script subtag decides before a region: "zh-Hans-HK" is simplified writing.
    for (size_t i = 1; i < parts.size(); ++i) {
      if (parts[i] == "hans") return SystemLanguage::ChineseSimplified;
      if (parts[i] == "hant") return SystemLanguage::ChineseTraditional;
    }
    if (traditional) return SystemLanguage::ChineseTraditional;
    if (simplified) return SystemLanguage::ChineseSimplified;
    // Chinese without a known script or region, such as plain "zh".
    return SystemLanguage::Chinese;
  }
  for (const auto& entry : kLocaleLanguages) {
    // The whole language part must match, so "fil" is not taken for "fi".
    if (lang == entry.tag) return entry.code;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage Localization::DeviceLanguage() {
  return DeviceLanguage([](const char* name) -> const char* { return std::getenv(name); });
}

// Asks the configured "language" first, then the environment read through `getenv`, which lets a
// caller supply variables of its own.
SystemLanguage Localization::DeviceLanguage(const std::function<const char*(const char*)>& getenv) {
  if (auto* context = platform::AppContext::TryCurrent()) {
    // Copied into a string at once, because `Trim` returns a mere view of its argument.
    std::string given(Trim(context->Config("language")));
    if (!given.empty()) {
      if (auto named = LanguageFromName(given)) return *named;
      for (size_t i = 0; i < kLanguageNames.size(); ++i) {
        // Tried after the exact match, so "english" is accepted as well as "English".
        if (Lower(given) == Lower(kLanguageNames[i])) return static_cast<SystemLanguage>(i);
      }
      int number = -1;
      auto [p, ec] = std::from_chars(given.data(), given.data() + given.size(), number);
      // The whole text must be a number within the table: "10" gives English, while "10x" goes on
      // to be read as a locale.
      if (ec == std::errc() && p == given.data() + given.size() && number >= 0 &&
          number < static_cast<int>(kLanguageNames.size())) {
        return static_cast<SystemLanguage>(number);
      }
      SystemLanguage fromLocale = LanguageFromLocale(given);
      if (fromLocale == SystemLanguage::Unknown) {
        platform::log::Warn("language \"{}\" is not a language the game knows", given);
      }
      // A configured value is final: even when it is not recognised, the environment is not
      // consulted.
      return fromLocale;
    }
  }
  std::string_view locale;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(variable);
    // The first variable that is set and not empty decides, even if its value is no known
    // language. With LC_ALL=C and LANG=es_ES the result is `Unknown`.
    if (value && *value) {
      locale = value;
      break;
    }
  }
  // Evaluated before the next `getenv` call, since `locale` only points at the returned text and a
  // later call may overwrite it.
  SystemLanguage fromLocale = LanguageFromLocale(locale);
  // Desktops keep the user's preference list in LANGUAGE ("zh_TW:zh_CN:en"); as with message
  // catalogues, it counts only when a real locale is set (not under "C").
  if (fromLocale != SystemLanguage::Unknown) {
    if (const char* list = getenv("LANGUAGE"); list && *list) {
      std::string_view rest = list;
      while (!rest.empty()) {
        size_t colon = rest.find(':');
        SystemLanguage preferred = LanguageFromLocale(rest.substr(0, colon));
        // Unknown entries are skipped: "xx:es" gives Spanish. If no entry is known, the language
        // of the locale is returned below.
        if (preferred != SystemLanguage::Unknown) return preferred;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
      }
    }
  }
  return fromLocale;
}
