/*
 * Turns collected load problems into log text, leaving out the row and column parts a problem
 * lacks.
 */
#include "data/table_problem.h"

std::string TableProblem::ToString() const {
  std::string s = file;
  if (row > 0) s += ":" + std::to_string(row);
  if (!column.empty()) s += " [" + column + "]";
  s += ": " + message;
  return s;
}

std::string LoadResult::Summary() const {
  std::string s;
  for (const auto& p : problems) {
    s += p.ToString();
    s += '\n';
  }
  return s;
}
