#pragma once
// Reads the twenty tables from their TSV texts into records, strictly and in phases:
//   1. parse every file (header against the declared columns, field counts, every value by the
//      kind of its column, unique ids);
//   2. resolve cross-references (every id and list key names a row of the table it refers to);
//   3. check consistency (small vocabularies, list shapes the rules rely on).
// The work is done in one pass over each file where the phases allow: a row's record is filled
// while its cells are checked and the consistency rules run on it then; what they find is
// reported after the references, so the report keeps the order of the phases.
// Every problem is collected with file, row and column; nothing stops at the first one. The
// records are returned even when there are problems (the validator reports on them), but the
// game never installs tables that came with problems.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "data/game_tables.h"
#include "data/table_problem.h"

struct TableLoadOutput {
  std::unique_ptr<GameTables> tables;
  LoadResult result;
};

class TableLoader {
 public:
  // Reads <folder>/<Table>.tsv for every declared table. A missing file, or a .tsv file that
  // is no declared table, is a problem.
  static TableLoadOutput FromFolder(const std::filesystem::path& folder);
  // Table name -> file text. With `missingIsEmpty`, tables not given load as empty; otherwise
  // each is a problem. A name that is no declared table is a problem.
  static TableLoadOutput FromTexts(const std::map<std::string, std::string>& texts,
                                   bool missingIsEmpty = true);
};
