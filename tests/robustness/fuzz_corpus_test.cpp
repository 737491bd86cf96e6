// Every fuzz target's seed corpus, and every input a crash was once found with, run through the
// target's own checks. This is the fuzzing that `make test` does: it needs no clang and runs in
// both the plain and the sanitizer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../../fuzz/harness/targets.h"
#include "support/fixture_dir.h"

namespace {

namespace fs = std::filesystem;

fs::path FuzzDir() {
  return fs::path(SEASONS_TEST_FIXTURES).parent_path().parent_path() / "fuzz";
}

using RunFn = int (*)(fuzzing::World&, const uint8_t*, size_t);

struct Target {
  const char* name;
  RunFn run;
};

const Target kTargets[] = {
    {"fuzz_table_loader", fuzzing::RunTableLoader},
    {"fuzz_value_lists", fuzzing::RunValueLists},
    {"fuzz_language_file", fuzzing::RunLanguageFile},
    {"fuzz_section_readers", fuzzing::RunSectionReaders},
    {"fuzz_archive_text", fuzzing::RunArchiveText},
    {"fuzz_save_blob", fuzzing::RunSaveBlob},
    {"fuzz_web_input", fuzzing::RunWebInput},
    {"fuzz_request_guard", fuzzing::RunRequestGuard},
};

// The seed corpus and the regression inputs of one target, in a fixed order.
std::vector<fs::path> Inputs(const std::string& target) {
  std::vector<fs::path> files;
  for (const char* folder : {"corpus", "regressions"}) {
    fs::path dir = FuzzDir() / folder / target;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, EveryInputKeepsTheRules) {
  const Target& target = GetParam();
  std::vector<fs::path> inputs = Inputs(target.name);
  ASSERT_FALSE(inputs.empty()) << "no seed corpus under " << (FuzzDir() / "corpus" / target.name);
  std::string current;
  fuzzing::FailHandler() = [&](const std::string& what) {
    ADD_FAILURE() << current << ": " << what;
  };
  {
    fuzzing::World world;
    for (const fs::path& file : inputs) {
      current = file.filename().string();
      std::string bytes = fuzzing::ReadFile(file);
      target.run(world, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
  }
  fuzzing::FailHandler() = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& paramInfo) {
                           return std::string(paramInfo.param.name + 5);
                         });

}  // namespace
