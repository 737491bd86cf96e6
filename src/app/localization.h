#pragma once
// Texts of the current language, looked up by key.
//
// At creation the language is chosen once: the player's stored choice ("systemLanguage" in the
// settings store) or, on the first run, the device language. The chosen language's file
// (assets/lang/<file>.txt, `key = value` lines) is read into a key-to-text table that is replaced
// as a whole on every change of language. Texts already on screen are not refreshed: screens
// write their texts again when they are shown next.
//
//   Localization::Instance().GetString("back");
//   Localization::Instance().Format("tip_not_conform_2", itemName);
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "app/singleton.h"

// The platform's device-language numbering. Only some codes have a language file; the others
// exist so that a device language can be named and stored.
enum class SystemLanguage : int {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Hindi = 42,
  Unknown = 43,
};

// One complaint about a language file line. The line is still read whenever it can be.
struct LanguageFileProblem {
  int line = 0;  // 1-based
  std::string message;
};

// A language file as the game reads it.
struct ParsedLanguageFile {
  std::unordered_map<std::string, std::string> entries;
  std::vector<std::string> keys;  // in file order, each once
  std::vector<LanguageFileProblem> problems;
};

// Reads `key = value` lines: split at line feeds; a line holding "=" is an entry whose key is the
// trimmed text before the first "=" and whose value is the trimmed rest, with every "\n"
// (backslash, letter n) turned into a line break; lines without "=" are ignored. A repeated key
// keeps its first value, an entry without a key is skipped, and each of those is reported as a
// problem, as are text lines that are neither entries, blank nor comments ("#"), and values that
// are not valid UTF-8.
ParsedLanguageFile ParseLanguageFile(std::string_view text);

// Placeholder numbers of a formatted text ({0}, {1} ...; doubled braces are literal braces).
// nullopt when the text holds a brace that is neither.
std::optional<std::vector<int>> LanguagePlaceholders(std::string_view value);

class Localization : public Singleton<Localization> {
 public:
  // A language file by name ("Chinese", "ChineseT", "English", "Spanish"). Without `text` it is
  // read from assets/lang/<name>.txt when the language is applied.
  struct LanguageFile {
    std::string name;
    std::optional<std::string> text;
    // The translations of the tables' texts; without it they are read from
    // assets/lang/tables.<name>.txt (English has none: its texts are the tables' own).
    std::optional<std::string> tablesText = std::nullopt;
  };

  // Runs the start-up choice (except on the "MiniGame_TapTap" channel, where nothing is applied).
  Localization();

  // The text of `key`, or "" when the current language has none.
  std::string GetString(const std::string& key) const;
  // The text of `key` with {0}, {1}, ... replaced by `args` ("{{" and "}}" stand for braces);
  // when the key is missing, the key itself serves as the format.
  std::string GetFormatString(const std::string& key, const std::vector<std::string>& args) const;

  template <class... A>
  std::string Format(const std::string& key, const A&... args) const {
    return GetFormatString(key, {ToText(args)...});
  }

  // Replaces the loaded texts (tests use it to work with a few keys).
  void SetTexts(std::unordered_map<std::string, std::string> texts) {
    curLanguageDic = std::move(texts);
    ++textsRevision_;
  }
  void SetText(const std::string& key, const std::string& value) {
    curLanguageDic[key] = value;
    ++textsRevision_;
  }
  // Changes whenever the texts do (another language, texts set): what was composed from them
  // before is stale.
  uint64_t textsRevision() const { return textsRevision_; }

  static std::string FormatText(const std::string& format, const std::vector<std::string>& args);

  // --- the tables' texts ---
  // The current language's text of a table field ("Item.axe.name"), or nullptr when the
  // language has none (the table's own English text applies then).
  const std::string* TableText(const std::string& key) const;
  // Whether the language has any translations of table texts (English has none).
  bool HasTableTexts() const { return !tableTexts_.empty(); }
  // Replaces the table translations (tests) and tells `onTableTextsChanged`.
  void SetTableTexts(std::unordered_map<std::string, std::string> texts);
  // Runs whenever the table translations changed (a language was applied), before the caller
  // tells anybody of the change: the database puts its records' texts into the new language.
  std::function<void()> onTableTextsChanged;

  // --- language choice ---
  // Applies a language: clears the table and loads that language's file. Applying the current
  // language again does nothing.
  void SetLanguage(SystemLanguage code);
  // Stores the code's name under "systemLanguage" without applying it.
  void UpdateSystemLanguage(SystemLanguage code);
  // The start-up choice: the stored name, or else the device language (then stored).
  void InitSystemLanguage();
  SystemLanguage curLanguage() const { return curLanguage_; }

  // Display name of a language ("简体中文", "English", "......" for codes without a file...).
  static std::string GetLanguageShowName(SystemLanguage code);
  // Name of a code as stored ("ChineseTraditional"); "Unknown" for codes outside the list.
  static std::string LanguageName(SystemLanguage code);
  // The code of a stored name, compared exactly; nullopt when no code has that name.
  static std::optional<SystemLanguage> LanguageFromName(std::string_view name);
  // File name of a language ("ChineseT" for ChineseTraditional); "" when it has none.
  static std::string LanguageFileName(SystemLanguage code);

  // Language families of the texts chosen in code (thank-you letter, no-network message...).
  static bool IsChineseFamily(SystemLanguage code);
  bool IsChineseFamily() const { return IsChineseFamily(curLanguage_); }
  bool IsSpanish() const { return curLanguage_ == SystemLanguage::Spanish; }

  // The device language: `config()["language"]` when given (a locale such as "zh_TW", a language
  // name such as "Spanish", or a code number), else the environment's locale (LC_ALL, then
  // LC_MESSAGES, then LANG; when that is a real locale, the first known entry of the preference
  // list LANGUAGE comes first), else Unknown.
  static SystemLanguage DeviceLanguage();
  // Same, reading variables through `getenv` (tests pass their own).
  static SystemLanguage DeviceLanguage(const std::function<const char*(const char*)>& getenv);
  // Language of a POSIX or BCP 47 locale ("zh_TW.UTF-8", "es-MX", "pt_BR@euro"); Unknown for
  // "C", "POSIX", empty or unrecognised ones.
  static SystemLanguage LanguageFromLocale(std::string_view locale);

  // --- editor values ---
  // When set, applying a language clears the table and loads no file.
  void SetLanguageV2(bool on) { languageV2 = on; }
  // The language files applying a language chooses from (default: the four shipped files).
  void SetLanguageFiles(std::vector<LanguageFile> files) { languages = std::move(files); }
  const std::vector<LanguageFile>& languageFiles() const { return languages; }
  // How many entries the current table holds.
  size_t TextCount() const { return curLanguageDic.size(); }

 private:
  template <class V>
  static std::string ToText(const V& v) {
    if constexpr (std::is_convertible_v<V, std::string>) {
      return std::string(v);
    } else {
      std::ostringstream out;
      out << v;
      return out.str();
    }
  }
  void LoadLanguageFile(const LanguageFile& file);
  void LoadTableTexts(const LanguageFile& file);
  void TableTextsChanged() {
    if (onTableTextsChanged) onTableTextsChanged();
  }

  bool languageV2 = false;
  SystemLanguage curLanguage_ = SystemLanguage::Unknown;
  std::vector<LanguageFile> languages;
  std::unordered_map<std::string, std::string> curLanguageDic;
  uint64_t textsRevision_ = 0;
  std::unordered_map<std::string, std::string> tableTexts_;
};
