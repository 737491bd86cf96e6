#pragma once
// The game a fuzz target feeds its bytes to: one context with the shipped tables and the English
// texts loaded, a memory save store, logs off. libFuzzer keeps one for the whole run; the corpus
// replay in tests/robustness makes one per test.
//
// A broken rule calls the failure handler: it aborts (libFuzzer then keeps the input) unless a
// test put its own handler in place.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/localization.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "persistence/archive_manager.h"
#include "platform/app_context.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "platform/save_store.h"

namespace fuzzing {

using FailHandlerFn = std::function<void(const std::string&)>;

inline FailHandlerFn& FailHandler() {
  static FailHandlerFn handler;
  return handler;
}

inline void Fail(const std::string& what) {
  if (FailHandler()) {
    FailHandler()(what);
    return;
  }
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

#define FUZZ_CHECK(cond, detail)                                                   \
  do {                                                                             \
    if (!(cond)) ::fuzzing::Fail(std::string(#cond) + ": " + std::string(detail)); \
  } while (0)

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The twenty table names, in the order the database loads them.
inline const std::vector<std::string>& TableNames() {
  static const std::vector<std::string> names = {
      "AlchemyTable", "MagicTable", "MakeTable", "Building",      "BuildingUpdate",
      "Item",         "Mission",    "Place",     "PlaceResource", "Mst",
      "ScienceTable", "Skill",      "Trade",     "Alco",          "Crop",
      "Trap",         "Cook",       "Prefix",    "Dungeon",       "Tips"};
  return names;
}

// Table name -> text of the shipped file.
inline const std::map<std::string, std::string>& ShippedTables() {
  static const std::map<std::string, std::string> texts = [] {
    std::map<std::string, std::string> out;
    for (const std::string& name : TableNames()) {
      out[name] = ReadFile(platform::AssetDir() / "tables" / (name + ".tsv"));
    }
    return out;
  }();
  return texts;
}

class World {
 public:
  World() : id_(NextId()), context_(platform::AppContext::Options{true, 1, true}) {
    context_.SetService<platform::ISaveStore>(std::make_unique<platform::MemorySaveStore>());
    LoadResult loaded = DBManager::Instance().InitDateBase();
    if (!loaded.ok()) {
      std::fprintf(stderr, "the shipped tables do not load:\n%s\n", loaded.Summary().c_str());
      std::abort();
    }
    Localization::Instance().SetLanguage(SystemLanguage::English);
    ArchiveManager::Instance().Init();
    NewGame();
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  platform::AppContext& context() { return context_; }
  // Tells worlds apart (a later one may sit at the address of an earlier one).
  int id() const { return id_; }

  // A game as a fresh slot starts it (every section at its new-game default).
  void NewGame() { ArchiveManager::Instance().ReadGameArchive(""); }

 private:
  static int NextId() {
    static int next = 0;
    return next++;
  }
  int id_;
  platform::AppContext context_;
};

// The world libFuzzer runs in: made on the first input, kept to the end.
inline World& SharedWorld() {
  static World* world = new World();  // never freed: the process ends with the run
  return *world;
}

}  // namespace fuzzing
