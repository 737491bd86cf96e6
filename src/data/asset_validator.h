#pragma once
// Checks the shipped assets beyond what loading needs: the tables load strictly (every
// problem the loader finds), every id the rules name exists, every dungeon depth band has a
// row, recipes hold no worth cycle, rows hold what their kind needs (a quest type its places,
// wants and gifts, food its effect, an amount above 0 ...), and the four language files carry
// the same keys in the same order with the same placeholders and a text each, including every
// interface key. Used by the `seasons_validate` tool.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/game_tables.h"
#include "data/table_problem.h"

// A language key the code looks up by its literal name, and where.
struct CodeKey {
  std::string key;
  std::string file;
  int line = 0;
};

struct ValidationReport {
  std::vector<TableProblem> problems;
  std::vector<std::string> notes;  // what was checked or skipped, for the summary
  bool ok() const { return problems.empty(); }
};

class AssetValidator {
 public:
  // Validates <assets>/tables and <assets>/lang. With `sources` (the game's source folder), every
  // key the code there looks up must be in each language file as well.
  static ValidationReport Run(const std::filesystem::path& assets,
                              const std::vector<std::string>& extraKeys = {},
                              const std::filesystem::path& sources = {});

  // The ids, rows and bands the rules rely on.
  static void CheckContent(const GameTables& tables, std::vector<TableProblem>& problems);
  // The four language files in `langDir`; `tables` adds the keys built from table data.
  static void CheckLanguages(const std::filesystem::path& langDir, const GameTables* tables,
                             const std::vector<std::string>& extraKeys, ValidationReport& report,
                             const std::vector<CodeKey>& codeKeys = {});

  // The literal keys looked up in the .cpp and .h files under `sources` (path -> text for the
  // second form): whole string literals passed to GetString, GetFormatString, Localization's
  // Format, or to a helper `std::string Name(const std::string& key...)` whose body asks
  // Localization. Comments and the settings store's GetString do not count.
  static std::vector<CodeKey> FindCodeKeys(const std::filesystem::path& sources);
  static std::vector<CodeKey> FindCodeKeys(const std::map<std::string, std::string>& files);
  // The effect names the code plays by a literal name (PlayAudio, PlaySound helpers).
  static std::vector<CodeKey> FindCodeSounds(const std::filesystem::path& sources);
  static std::vector<CodeKey> FindCodeSounds(const std::map<std::string, std::string>& files);

  static const std::vector<std::string>& InterfaceKeys();
  static const std::vector<std::string>& LanguageFiles();  // Chinese, ChineseT, English, Spanish
  // The translations of the tables' shown texts (lang/tables.<Language>.txt, every language but
  // English): each text present, the same placeholders and rich-text tags as the English one, no
  // English left in a Chinese text, and no entry for a text the tables do not have.
  // `texts` are the files by language name; a language missing from it is reported.
  static void CheckTableTexts(const GameTables& tables,
                              const std::map<std::string, std::string>& texts,
                              ValidationReport& report);
};
