#include "platform/save_store.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <ctime>

#include "platform/app_context.h"
#include "platform/log.h"
#include "platform/save_backup.h"
#include "platform/save_store_sqlite.h"

namespace platform {

// There is no conversion between types: a key that holds the text "true" gives `def`, just like a
// missing key.
bool SaveReader::ReadBool(const std::string& key, bool def) const {
  auto it = load_.values.find(key);
  if (it == load_.values.end()) return def;
  if (const bool* b = std::get_if<bool>(&it->second)) return *b;
  return def;
}

// A missing key and a value of another type both give nullopt, so a caller can still tell a stored
// empty text from no text.
std::optional<std::string> SaveReader::TryReadText(const std::string& key) const {
  auto it = load_.values.find(key);
  if (it == load_.values.end()) return std::nullopt;
  if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
  return std::nullopt;
}

SaveResult SaveWriter::Commit() {
  return store_->Apply(root_, changes_, mode_);
}

// --- memory store ------------------------------------------------------------------------------

bool MemorySaveStore::Exists(const std::string& root) {
  // A damaged root counts as existing, because its entry stays in the map with the damage text
  // set.
  return roots_.count(root) > 0;
}

// Deleting a root that is not there succeeds. Kept versions stay in `versions_`, so they can still
// be loaded afterwards.
SaveResult MemorySaveStore::Delete(const std::string& root) {
  if (!writeProblem_.empty()) return SaveResult::Fail(writeProblem_, writeKind_);
  roots_.erase(root);
  return SaveResult::Ok();
}

RootLoad MemorySaveStore::Load(const std::string& root) {
  ++loads_;
  RootLoad load;
  auto it = roots_.find(root);
  if (it == roots_.end()) return load;
  // Non-empty damage text is what marks a root as damaged; its values are then withheld and the
  // text is handed on as the problem.
  if (!it->second.damage.empty()) {
    load.state = RootState::kDamaged;
    load.problem = it->second.damage;
    load.problemKind = StoreProblem::kDamaged;
    return load;
  }
  load.state = RootState::kReadable;
  load.values = it->second.values;
  return load;
}

std::unique_ptr<MemorySaveStore> MemorySaveStore::StandIn(std::string problem, StoreProblem kind,
                                                          std::string location) {
  auto store = std::make_unique<MemorySaveStore>(std::move(problem), kind, std::move(location));
  // With this flag ApplyAll still changes the roots in memory but reports failure, so later loads
  // see the progress while the caller learns it was not kept.
  store->standIn_ = true;
  return store;
}

void MemorySaveStore::KeepVersion(const std::string& root, int keep) {
  auto it = roots_.find(root);
  if (keep <= 0 || it == roots_.end()) return;
  // An empty undamaged root is not worth a version, but a damaged one is kept along with its
  // damage text.
  if (it->second.damage.empty() && it->second.values.empty()) return;
  std::vector<Version>& list = versions_[root];
  list.push_back(Version{nextVersion_++, static_cast<int64_t>(std::time(nullptr)), it->second});
  // Versions are appended, so the oldest are at the front. With keep = 2 and ids 1, 2, 3 after the
  // push, id 1 is erased and 2 and 3 remain.
  if (list.size() > static_cast<size_t>(keep)) list.erase(list.begin(), list.end() - keep);
}

SaveResult MemorySaveStore::DeleteKeepingVersion(const std::string& root, int keepVersions) {
  if (!writeProblem_.empty()) return SaveResult::Fail(writeProblem_, writeKind_);
  // Must come before the erase, since it copies the root from `roots_`.
  KeepVersion(root, keepVersions);
  roots_.erase(root);
  return SaveResult::Ok();
}

std::vector<RootVersion> MemorySaveStore::Versions(const std::string& root) {
  std::vector<RootVersion> out;
  auto it = versions_.find(root);
  if (it == versions_.end()) return out;
  // Stored oldest first, reported newest first.
  for (auto v = it->second.rbegin(); v != it->second.rend(); ++v) out.push_back({v->id, v->keptAt});
  return out;
}

RootLoad MemorySaveStore::LoadVersion(const std::string& root, int64_t id) {
  ++loads_;
  RootLoad load;
  auto it = versions_.find(root);
  if (it == versions_.end()) return load;
  for (const Version& v : it->second) {
    if (v.id != id) continue;
    if (!v.root.damage.empty()) {
      load.state = RootState::kDamaged;
      load.problem = v.root.damage;
      load.problemKind = StoreProblem::kDamaged;
    } else {
      load.state = RootState::kReadable;
      load.values = v.root.values;
    }
  }
  return load;
}

void MemorySaveStore::DamageVersion(const std::string& root, int64_t id, std::string problem) {
  for (Version& v : versions_[root]) {
    if (v.id != id) continue;
    v.root.values.clear();
    // Empty damage text would mean a readable version, so a placeholder stands in for it.
    v.root.damage = problem.empty() ? "damaged" : problem;
  }
}

SaveResult MemorySaveStore::ApplyAll(const std::vector<RootChanges>& batch) {
  // Changes relative to an earlier state are refused as stale before anything else is checked, so
  // the caller gets `stale` even when the store has a write problem.
  for (const RootChanges& c : batch) {
    if (c.since) {
      SaveResult stale = SaveResult::Fail("changes of \"" + c.root + "\" need all its keys");
      stale.stale = true;
      return stale;
    }
  }
  if (!writeProblem_.empty()) return SaveResult::Fail(writeProblem_, writeKind_);
  // Checks every root before the loop below changes the first one, so one bad entry leaves the
  // whole batch unwritten.
  for (const RootChanges& c : batch) {
    if (c.fromVersion) {
      if (LoadVersion(c.root, *c.fromVersion).state != RootState::kReadable) {
        return SaveResult::Fail(
            "The earlier save of \"" + c.root + "\" cannot be read; nothing was written.",
            StoreProblem::kDamaged);
      }
      // The damage check is skipped here because the version replaces the current root, damaged or
      // not.
      continue;
    }
    auto it = roots_.find(c.root);
    if (it != roots_.end() && !it->second.damage.empty() && c.mode != WriteMode::kReplaceDamaged) {
      return SaveResult::Fail("The save \"" + c.root + "\" is damaged (" + it->second.damage +
                                  "); it was left as it is and nothing was written.",
                              StoreProblem::kDamaged);
    }
  }
  for (const RootChanges& c : batch) {
    std::optional<Root> base;
    if (c.fromVersion) {
      std::vector<Version>& list = versions_[c.root];
      for (auto v = list.begin(); v != list.end(); ++v) {
        if (v->id != *c.fromVersion) continue;
        // The version is copied and taken off the list before KeepVersion runs, which may trim the
        // list. With keepVersions = 1 and only id 4 kept, restoring 4 leaves the replaced root as
        // the single version.
        base = v->root;
        list.erase(v);
        break;
      }
    }
    if (c.fromVersion || c.keepVersions > 0) KeepVersion(c.root, std::max(c.keepVersions, 0));
    Root& r = roots_[c.root];
    if (base) r = *base;
    // Reached with kReplaceDamaged: the root starts over empty, after KeepVersion had its chance
    // to keep the damaged state. Otherwise the changes merge, and keys they don't name keep their
    // values.
    if (!r.damage.empty()) r = Root{};
    for (const auto& [key, value] : c.changes) r.values[key] = value;
  }
  ++commits_;
  // A stand-in keeps the game playable, but the player must never read "saved" from it.
  if (standIn_) return SaveResult::Fail(openProblem_, openKind_);
  return SaveResult::Ok();
}

void MemorySaveStore::Damage(const std::string& root, std::string problem) {
  Root& r = roots_[root];
  r.values.clear();
  r.damage = problem.empty() ? "damaged" : std::move(problem);
}

// --- settings and installation -----------------------------------------------------------------

SaveStoreSettings SaveStoreSettingsFrom(const AppContext& context) {
  // Each setting falls back in turn. The folder comes from the configuration, then XDG_DATA_HOME,
  // then HOME, then a path relative to the working directory; variables set to empty text count as
  // unset.
  SaveStoreSettings s;
  s.dataDir = context.Config("dataDir");
  if (s.dataDir.empty()) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
      s.dataDir = (std::filesystem::path(xdg) / "seasons").string();
    } else if (const char* home = std::getenv("HOME"); home && *home) {
      s.dataDir = (std::filesystem::path(home) / ".local" / "share" / "seasons").string();
    } else {
      s.dataDir = "seasons-data";
    }
  }
  std::string password = context.Config("savePassword");
  if (password.empty()) {
    // The environment keeps a non-default password off the command line (and out of `ps`).
    if (const char* env = std::getenv("SEASONS_SAVE_PASSWORD"); env && *env) password = env;
  }
  if (!password.empty()) s.password = password;
  std::string rounds = context.Config("saveKdfIterations");
  if (!rounds.empty()) {
    int n = 0;
    auto [end, ec] = std::from_chars(rounds.data(), rounds.data() + rounds.size(), n);
    // The whole text must be used up: "5000x" stops at the x and is refused, as is a number too
    // big for int. The default then stays in force.
    if (ec == std::errc() && end == rounds.data() + rounds.size() && n >= 1 &&
        n <= kMaxSaveKdfIterations) {
      s.kdfIterations = n;
    } else {
      log::Warn("saveKdfIterations '{}' is not a whole number from 1 to {}; using {}", rounds,
                kMaxSaveKdfIterations, s.kdfIterations);
    }
  }
  return s;
}

// Defaulted here, where SqliteSaveStore is a complete type, as destroying the owned store
// requires.
OpenedSaveStore::OpenedSaveStore() = default;
OpenedSaveStore::OpenedSaveStore(OpenedSaveStore&&) noexcept = default;
OpenedSaveStore& OpenedSaveStore::operator=(OpenedSaveStore&&) noexcept = default;
OpenedSaveStore::~OpenedSaveStore() = default;

OpenedSaveStore OpenSaveStore(const SaveStoreSettings& settings) {
  OpenedSaveStore opened;
  opened.file = std::filesystem::path(settings.dataDir) / "saves.db";
  SqliteSaveStoreOptions options;
  options.file = opened.file;
  options.password = settings.password;
  options.kdfIterations = settings.kdfIterations;
  opened.store = SqliteSaveStore::Open(options, &opened.error, &opened.problem);
  return opened;
}

std::string InstallSaveStore(AppContext& context) {
  return InstallSaveStore(context, OpenSaveStore(SaveStoreSettingsFrom(context)));
}

std::string InstallSaveStore(AppContext& context, OpenedSaveStore opened) {
  // The backup outlives the store it checks (putting the copy back opens the store again).
  SaveBackup* backup = context.Service<SaveBackup>();
  // Comparing folders is enough, since OpenSaveStore gives the database the same name in each
  // folder. A backup for the same folder is reused with its state.
  if (!backup || backup->copyFile().parent_path() != opened.file.parent_path()) {
    backup = context.SetService<SaveBackup>(std::make_unique<SaveBackup>(opened.file));
  }
  const std::string& error = opened.error;
  std::unique_ptr<SqliteSaveStore> store = std::move(opened.store);
  if (!store) {
    std::string problem = "Saves are not kept: " + error +
                          " This session's progress will not be kept; the file was not touched.";
    log::Error("{}", problem);
    backup->CheckUnopened(error);
    context.SetService<ISaveStore>(
        MemorySaveStore::StandIn(problem, opened.problem, opened.file.string()));
    return problem;
  }
  // The key stretch starts on the UI thread's first turn, after the start: its thread and
  // OpenSSL's set-up would otherwise slow the start down. A save or load asked for before then
  // stretches the key itself.
  context.loop().Post([&context] {
    // The store is looked up when the posted work runs, as it may have been replaced by then; a
    // store of another kind is left alone.
    if (auto* current = dynamic_cast<SqliteSaveStore*>(context.Service<ISaveStore>())) {
      current->BeginKeyStretch();
    }
  });
  if (!store->readOnly()) {
    backup->CheckOpened(*store);
    // The copy is made once the start is over (it syncs a file), not before the page is up.
    context.loop().Post([&context] {
      if (auto* due = context.Service<SaveBackup>()) due->RecordDue(context);
    });
  }
  // Only what is known now: the password check waits for the stretch, which runs while the logo
  // shows; the slot screen asks for it (OpenProblem) when it is built.
  std::string problem = store->integrityProblem();
  // The problem text is copied out first, because this move leaves `store` null.
  context.SetService<ISaveStore>(std::move(store));
  return problem;
}

}  // namespace platform
