#pragma once
// What learning a research row makes available, for the message shown once it is learned:
// the places it opens, the workshop recipes and the research rows that waited for it.
#include <string>
#include <vector>

namespace ResearchRules {

// The names of what `scienceId` opens, places first, in table order.
std::vector<std::string> OpenedNames(const std::string& scienceId);

// "Opened: Quarry" when the research opens something (several names are joined by the list
// separator), else "Learned: <its name>"; "" for an unknown row.
std::string OpenedText(const std::string& scienceId);

}  // namespace ResearchRules
