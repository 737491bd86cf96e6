// seasons_validate: checks the game's tables and language files before they ship.
//
//   seasons_validate --assets assets [--sources src]
//   seasons_validate --schema
//
// Prints every problem with its file, row and field, then a summary; exits 1 when there is any.
// With --schema it prints the table declarations as JSON instead (data/schema_export.h), which
// the content tools under tools/content read.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "data/asset_validator.h"
#include "data/schema_export.h"
#include "data/value_text.h"

int main(int argc, char** argv) {
  CLI::App app{"Checks the game tables and language files"};
  std::string assets = "assets";
  std::string keysFile;
  std::string sources;
  bool quiet = false;
  bool schema = false;
  app.add_option("--assets", assets, "the asset folder (holding tables/ and lang/)");
  app.add_option("--keys", keysFile, "a file of further interface keys, one per line");
  app.add_option("--sources", sources,
                 "the game's source folder: every language key it looks up must be translated");
  app.add_flag("-q,--quiet", quiet, "print only the problems");
  app.add_flag("--schema", schema,
               "print the table declarations as JSON (tables, columns, kinds, keys, references, "
               "shown texts) and check nothing");
  CLI11_PARSE(app, argc, argv);
  if (schema) {
    std::cout << ExportSchema().dump(1) << "\n";
    return 0;
  }

  std::vector<std::string> extraKeys;
  if (!keysFile.empty()) {
    std::ifstream in(keysFile);
    if (!in) {
      std::cerr << "cannot read the key file " << keysFile << "\n";
      return 2;
    }
    for (std::string line; std::getline(in, line);) {
      auto key = valuetext::Trim(line);
      if (!key.empty() && key.front() != '#') extraKeys.emplace_back(key);
    }
  }

  ValidationReport report = AssetValidator::Run(assets, extraKeys, sources);
  for (const auto& p : report.problems) std::cout << p.ToString() << "\n";
  if (!quiet) {
    for (const auto& n : report.notes) std::cout << "note: " << n << "\n";
  }
  if (!report.ok()) {
    std::cout << "seasons_validate: " << report.problems.size() << " problem(s) in " << assets
              << "\n";
    return 1;
  }
  if (!quiet) std::cout << "seasons_validate: " << assets << " is consistent\n";
  return 0;
}
