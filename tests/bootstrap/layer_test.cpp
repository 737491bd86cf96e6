// Every #include of the game's sources against the layer order:
//
//   platform <- app <- data <- core <- the subsystems <- bootstrap, main.cpp
//   web <- platform only; nothing of the game but bootstrap and main.cpp includes web
//
// A folder may include its own layer and the layers below it. Subsystems (every other folder:
// persistence, world, facilities, combat, ...) share one layer and reach one another through
// hooks and shared rule headers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/fixture_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBootstrap = 100;
constexpr int kWeb = -1;

int LayerOf(const std::string& folder) {
  static const std::map<std::string, int> layers = {{"platform", 0}, {"app", 1},
                                                    {"data", 2},     {"core", 3},
                                                    {"web", kWeb},   {"bootstrap", kBootstrap}};
  auto it = layers.find(folder);
  return it == layers.end() ? 4 : it->second;  // a subsystem
}

// Why `fromFolder` may not include a header of `toFolder` ("" when it may).
std::string EdgeProblem(const std::string& fromFolder, const std::string& toFolder) {
  if (fromFolder == toFolder) return "";
  int from = LayerOf(fromFolder);
  int to = LayerOf(toFolder);
  if (from == kWeb) return toFolder == "platform" ? "" : "web depends on platform only";
  if (to == kWeb) return from == kBootstrap ? "" : "only the start-up includes web";
  if (to == kBootstrap) return from == kBootstrap ? "" : "nothing includes the start-up";
  if (to > from) return "a lower layer includes a higher one";
  return "";
}

struct Edge {
  std::string file;
  int line;
  std::string header;
  std::string why;
};

std::vector<Edge> BadEdges(const fs::path& src, std::map<std::string, int>* seen) {
  std::vector<Edge> bad;
  const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/[^"]+")");
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    auto ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    fs::path rel = fs::relative(entry.path(), src);
    // Files directly in src/ (main.cpp) sit with the start-up.
    std::string folder = rel.has_parent_path() ? rel.begin()->string() : "bootstrap";
    std::ifstream in(entry.path());
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
      ++line;
      std::smatch m;
      if (!std::regex_search(text, m, include)) continue;
      std::string to = m[1].str();
      if (!fs::is_directory(src / to)) continue;  // a library's own folder (nlohmann/, CLI/)
      ++(*seen)[folder + " -> " + to];
      if (std::string why = EdgeProblem(folder, to); !why.empty()) {
        bad.push_back({rel.string(), line, m[0].str(), why});
      }
    }
  }
  return bad;
}

TEST(Layers, EveryIncludeFollowsTheLayerOrder) {
  fs::path src = fs::path(SEASONS_TEST_FIXTURES) / ".." / ".." / "src";
  ASSERT_TRUE(fs::is_directory(src / "core")) << src;
  std::map<std::string, int> seen;
  for (const Edge& e : BadEdges(src, &seen)) {
    ADD_FAILURE() << e.file << ":" << e.line << ": " << e.header << " — " << e.why;
  }
  // The scan read the sources: the edges every game has are there.
  EXPECT_TRUE(seen.count("core -> app") && seen.count("bootstrap -> web")) << seen.size();
}

struct EdgeCase {
  const char* from;
  const char* to;
  bool allowed;
};

class LayerEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(LayerEdges, AreJudgedByTheOrder) {
  EXPECT_EQ(EdgeProblem(GetParam().from, GetParam().to).empty(), GetParam().allowed)
      << GetParam().from << " -> " << GetParam().to;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayerEdges,
    ::testing::Values(EdgeCase{"app", "platform", true}, EdgeCase{"app", "data", false},
                      EdgeCase{"data", "core", false}, EdgeCase{"core", "data", true},
                      EdgeCase{"core", "world", false}, EdgeCase{"combat", "world", true},
                      EdgeCase{"world", "core", true}, EdgeCase{"world", "web", false},
                      EdgeCase{"web", "platform", true}, EdgeCase{"web", "core", false},
                      EdgeCase{"platform", "app", false}, EdgeCase{"bootstrap", "web", true},
                      EdgeCase{"bootstrap", "combat", true}, EdgeCase{"core", "bootstrap", false}));

}  // namespace

// Rule files (`*_rules.h`, `*_rules.cpp`) reach screens only through the hooks: none includes a
// screen header (`ui_*.h`; `core/ui_services.h` is the tips-and-sounds service, not a screen).
TEST(Layers, RulesIncludeNoScreenHeader) {
  fs::path src = fs::path(SEASONS_TEST_FIXTURES) / ".." / ".." / "src";
  const std::regex include(R"re(^\s*#\s*include\s*"[a-z_]+/(ui_[a-z_]+\.h)")re");
  int rules = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name.find("_rules.") == std::string::npos) continue;
    ++rules;
    std::ifstream in(entry.path());
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch m;
      if (std::regex_search(text, m, include) && m[1].str() != "ui_services.h") {
        ADD_FAILURE() << fs::relative(entry.path(), src).string() << ":" << line << ": "
                      << m[0].str() << " — a rule includes a screen header";
      }
    }
  }
  EXPECT_GT(rules, 10) << "the scan found the rule files";
}
