#pragma once
// What went wrong while loading or checking the tables, with where it happened.
#include <string>
#include <vector>

struct TableProblem {
  std::string file;    // "Item.tsv"
  int row = 0;         // line of the file, 1 = the header; 0 = the file as a whole
  std::string column;  // field name, empty when the problem is not about one field
  std::string message;

  // "Item.tsv:12 [effect]: ..." — the form the validator prints and the game logs.
  std::string ToString() const;
};

struct LoadResult {
  std::vector<TableProblem> problems;

  bool ok() const { return problems.empty(); }
  explicit operator bool() const { return ok(); }
  // Every problem on its own line.
  std::string Summary() const;
};
