#pragma once
// Checks the shipped assets beyond what loading needs: the tables load strictly (every
// problem the loader finds), every id the rules name exists, every dungeon depth band has a
// row, recipes hold no worth cycle, and the four language files carry the same keys with the
// same placeholders, including every interface key. Used by the `seasons_validate` tool.
#include <filesystem>
#include <string>
#include <vector>

#include "data/game_tables.h"
#include "data/table_problem.h"

struct ValidationReport {
  std::vector<TableProblem> problems;
  std::vector<std::string> notes;  // what was checked or skipped, for the summary
  bool ok() const { return problems.empty(); }
};

class AssetValidator {
 public:
  // Validates <assets>/tables and <assets>/lang.
  static ValidationReport Run(const std::filesystem::path& assets,
                              const std::vector<std::string>& extraKeys = {});

  // The ids, rows and bands the rules rely on.
  static void CheckContent(const GameTables& tables, std::vector<TableProblem>& problems);
  // The four language files in `langDir`; `tables` adds the keys built from table data.
  static void CheckLanguages(const std::filesystem::path& langDir, const GameTables* tables,
                             const std::vector<std::string>& extraKeys,
                             ValidationReport& report);

  static const std::vector<std::string>& InterfaceKeys();
  static const std::vector<std::string>& LanguageFiles();  // Chinese, ChineseT, English, Spanish
};
