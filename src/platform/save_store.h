#pragma once
// The save store: named roots, each a set of text and boolean values under text keys.
//
//   auto& store = *AppContext::Current().Service<platform::ISaveStore>();
//   platform::SaveWriter w = store.Writer("archive0");   // starts from the root's current keys
//   w.Write("save:0bag", "axe:1,");
//   if (!w.Commit()) ...                                  // the whole root at once, or nothing
//   platform::SaveReader r = store.Reader("archive0");
//   std::optional<std::string> bag = r.TryReadText("save:0bag");
//
// Failures are loud and lose nothing. A root that cannot be authenticated (another password,
// damaged bytes) reads as `RootState::kDamaged` with a message naming it, and a writer refuses
// to replace it unless it was opened with `WriteMode::kReplaceDamaged` — the player's choice.
//
// Two implementations: `MemorySaveStore` (tests, headless runs) and `SqliteSaveStore`
// (save_store_sqlite.h: the encrypted database in the data directory).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class AppContext;

using SaveValue = std::variant<std::string, bool>;
using SaveValues = std::map<std::string, SaveValue>;

// The kind of trouble a store met, so the game can say it in the player's language; `kOther`
// has only the store's own (English) words.
enum class StoreProblem {
  kNone,
  kDiskFull,
  kReadOnly,       // the folder or the file cannot be written
  kDamaged,        // the file, or one root in it, does not read
  kOtherVersion,   // written by a version of the game this one does not know
  kWrongPassword,  // the password setting does not match the file
  kBusy,           // another program holds the file
  kDiskError,
  kOther,
};

// What a failed SQLite call (its code and the system's errno) means.
StoreProblem ProblemOfSqlite(int code, int err);

// The outcome of a store operation. `message` (English, for the log and as the last resort) never
// holds secrets; `problem` names its kind.
struct SaveResult {
  bool ok = true;
  std::string message;
  StoreProblem problem = StoreProblem::kNone;
  // Refused before anything was written because a root's `RootChanges::since` no longer holds:
  // the caller commits again with every key it has.
  bool stale = false;

  static SaveResult Ok() { return {}; }
  static SaveResult Fail(std::string why, StoreProblem problem = StoreProblem::kOther) {
    return {false, std::move(why), problem};
  }
  explicit operator bool() const { return ok; }
};

enum class RootState {
  kMissing,   // never committed, or deleted
  kReadable,  // authenticated and decoded
  kDamaged,   // present but unreadable: wrong password, damaged bytes, storage error
};

// A root as read from the store.
struct RootLoad {
  RootState state = RootState::kMissing;
  SaveValues values;
  std::string problem;  // why a damaged root could not be read
  StoreProblem problemKind = StoreProblem::kNone;
};

enum class WriteMode {
  kKeepExisting,    // start from the root's keys; refuse to commit over a damaged root
  kReplaceDamaged,  // the player chose to start the damaged root afresh
};

class ISaveStore;

// The changes to one root in a batch that is stored in one transaction (`ISaveStore::ApplyAll`).
struct RootChanges {
  RootChanges() = default;
  RootChanges(std::string rootName, SaveValues rootChanges,
              WriteMode writeMode = WriteMode::kKeepExisting, int keep = 0,
              std::optional<int64_t> from = std::nullopt)
      : root(std::move(rootName)),
        changes(std::move(rootChanges)),
        mode(writeMode),
        keepVersions(keep),
        fromVersion(from) {}

  std::string root;
  SaveValues changes;
  WriteMode mode = WriteMode::kKeepExisting;
  // Earlier versions of the root to keep: above 0, the root as it stood before this commit is
  // kept as a version (unless it did not exist or had no keys), in the same transaction, and
  // only the newest `keepVersions` versions stay.
  int keepVersions = 0;
  // A restore: the root starts from this kept version (RootVersion::id) instead of its current
  // keys; the version leaves the list (it is the root again), and the root it replaces, even an
  // unreadable one, is kept as a version when `keepVersions` is above 0.
  std::optional<int64_t> fromVersion;
  // The changes leave out keys that still hold what the caller's last commit of the root gave
  // them: the root's `ISaveStore::WriteStamp` after that commit. When anything else touched
  // the root since (or the store cannot tell), the batch is refused with `SaveResult::stale`
  // and nothing is written.
  std::optional<uint64_t> since;
};

// An earlier version of a root, kept by a commit that replaced it.
struct RootVersion {
  int64_t id = 0;      // newer versions have higher ids
  int64_t keptAt = 0;  // when it was replaced, UTC seconds
};

// Reads one root. A damaged or missing root reads as having no keys.
class SaveReader {
 public:
  explicit SaveReader(RootLoad load) : load_(std::move(load)) {}

  RootState state() const { return load_.state; }
  bool damaged() const { return load_.state == RootState::kDamaged; }
  const std::string& problem() const { return load_.problem; }

  bool Exists(const std::string& key) const { return load_.values.count(key) > 0; }
  // The boolean under `key`; `def` when the key is missing or holds a text.
  bool ReadBool(const std::string& key, bool def = false) const;
  // The text under `key`; no value when the key is missing or holds a boolean.
  std::optional<std::string> TryReadText(const std::string& key) const;
  const SaveValues& values() const { return load_.values; }

 private:
  RootLoad load_;
};

// Collects changes to one root and stores them in one commit. Keys that are not written keep
// their values. A writer may commit more than once; each commit stores what was written so far.
class SaveWriter {
 public:
  SaveWriter(ISaveStore& store, std::string root, WriteMode mode)
      : store_(&store), root_(std::move(root)), mode_(mode) {}

  void Write(const std::string& key, std::string text) { changes_[key] = std::move(text); }
  void Write(const std::string& key, const char* text) { changes_[key] = std::string(text); }
  void Write(const std::string& key, bool value) { changes_[key] = value; }
  // Keeps the root as it stands before the commit as an earlier version (RootChanges).
  void KeepVersions(int count) { keepVersions_ = count; }
  SaveResult Commit();
  // What was written so far, for a batch with other roots (ISaveStore::ApplyAll).
  RootChanges Changes() const { return {root_, changes_, mode_, keepVersions_, std::nullopt}; }
  // The same, handing the changes over (the writer has none left).
  RootChanges TakeChanges() {
    return {root_, std::exchange(changes_, {}), mode_, keepVersions_, std::nullopt};
  }
  const std::string& root() const { return root_; }

 private:
  ISaveStore* store_;
  std::string root_;
  WriteMode mode_;
  SaveValues changes_;
  int keepVersions_ = 0;
};

class ISaveStore {
 public:
  virtual ~ISaveStore() = default;

  // Whether the root has been committed and not deleted (a damaged root exists).
  virtual bool Exists(const std::string& root) = 0;
  // Removes the root and all its keys. Its kept versions stay.
  virtual SaveResult Delete(const std::string& root) = 0;
  // Delete, keeping the root as it stood as its newest version (unless it had no keys) and at
  // most `keepVersions` versions, in one transaction. A store without versions only deletes.
  virtual SaveResult DeleteKeepingVersion(const std::string& root, int keepVersions) {
    (void)keepVersions;
    return Delete(root);
  }
  // The kept versions of `root`, newest first (empty when the store keeps none).
  virtual std::vector<RootVersion> Versions(const std::string& root) {
    (void)root;
    return {};
  }
  // One kept version's contents, read as the root itself is (a version that does not
  // authenticate is kDamaged; an unknown id kMissing).
  virtual RootLoad LoadVersion(const std::string& root, int64_t id) {
    (void)root;
    (void)id;
    return {};
  }
  // The root's current contents.
  virtual RootLoad Load(const std::string& root) = 0;
  // A stamp that changes with every commit, delete or fresh read of the root by this store and
  // is never the same in two stores; 0 when the store keeps none (then `RootChanges::since` is
  // always refused).
  virtual uint64_t WriteStamp(const std::string& root) {
    (void)root;
    return 0;
  }
  // In one transaction: reads each root, sets its changes over its keys and stores the results;
  // either every root of the batch is stored or none is. A damaged root is refused under
  // kKeepExisting (and with it the whole batch) and started afresh under kReplaceDamaged.
  virtual SaveResult ApplyAll(const std::vector<RootChanges>& batch) = 0;
  // ApplyAll with one root.
  SaveResult Apply(const std::string& root, const SaveValues& changes, WriteMode mode) {
    return ApplyAll({RootChanges{root, changes, mode}});
  }
  // A problem found when the store was opened ("" when none), such as a password that does not
  // match the database; shown to the player. May wait for the key stretch.
  virtual std::string OpenProblem() { return {}; }
  // The kind of OpenProblem() (kNone when there is none).
  virtual StoreProblem OpenProblemKind() {
    return OpenProblem().empty() ? StoreProblem::kNone : StoreProblem::kOther;
  }
  // Where the saves are kept (a file), for messages; "" when nowhere in particular.
  virtual std::string Location() { return {}; }

  SaveReader Reader(const std::string& root) { return SaveReader(Load(root)); }
  SaveWriter Writer(const std::string& root, WriteMode mode = WriteMode::kKeepExisting) {
    return SaveWriter(*this, root, mode);
  }
};

// Roots in memory. `Damage` marks a root unreadable, as a wrong password or damaged bytes
// would, so callers' handling of damaged roots can be tested without a database.
//
// `StandIn` makes the store that takes the place of a database that could not be opened: the
// game can still be played in it, but every commit says that nothing was kept, and why.
class MemorySaveStore : public ISaveStore {
 public:
  MemorySaveStore() = default;
  explicit MemorySaveStore(std::string openProblem, StoreProblem kind = StoreProblem::kOther,
                           std::string location = "")
      : openProblem_(std::move(openProblem)), openKind_(kind), location_(std::move(location)) {}
  static std::unique_ptr<MemorySaveStore> StandIn(std::string problem,
                                                  StoreProblem kind = StoreProblem::kOther,
                                                  std::string location = "");

  bool Exists(const std::string& root) override;
  SaveResult Delete(const std::string& root) override;
  SaveResult DeleteKeepingVersion(const std::string& root, int keepVersions) override;
  std::vector<RootVersion> Versions(const std::string& root) override;
  RootLoad LoadVersion(const std::string& root, int64_t id) override;
  RootLoad Load(const std::string& root) override;
  SaveResult ApplyAll(const std::vector<RootChanges>& batch) override;
  std::string OpenProblem() override { return openProblem_; }
  StoreProblem OpenProblemKind() override {
    return openProblem_.empty() ? StoreProblem::kNone : openKind_;
  }
  std::string Location() override { return location_; }
  // Whether commits are kept only in memory and reported as not saved.
  bool standIn() const { return standIn_; }

  void Damage(const std::string& root, std::string problem);
  // Marks one kept version unreadable.
  void DamageVersion(const std::string& root, int64_t id, std::string problem);
  // Makes every later commit and delete fail (a full disk, a locked file).
  void FailWrites(std::string problem, StoreProblem kind = StoreProblem::kOther) {
    writeProblem_ = std::move(problem);
    writeKind_ = kind;
  }
  int commits() const { return commits_; }
  // Roots and versions read so far (each read of the database would open a seal).
  int loads() const { return loads_; }

 private:
  struct Root {
    SaveValues values;
    std::string damage;  // non-empty: unreadable
  };
  struct Version {
    int64_t id = 0;
    int64_t keptAt = 0;
    Root root;
  };
  // Keeps `root` as it stands as its newest version, then at most `keep` versions.
  void KeepVersion(const std::string& root, int keep);
  std::map<std::string, Root> roots_;
  std::map<std::string, std::vector<Version>> versions_;  // oldest first
  int64_t nextVersion_ = 1;
  std::string openProblem_;
  StoreProblem openKind_ = StoreProblem::kOther;
  std::string location_;
  std::string writeProblem_;
  StoreProblem writeKind_ = StoreProblem::kOther;
  bool standIn_ = false;
  int commits_ = 0;
  int loads_ = 0;
};

// The password every root is sealed with unless the settings name another one.
inline constexpr const char* kDefaultSavePassword = "mzqt";
// PBKDF2 rounds for a new save database unless the settings name another count.
inline constexpr int kDefaultSaveKdfIterations = 600000;
// The most rounds a database or a setting may ask for (some seconds of stretching); a file that
// names more is treated as damaged rather than freezing the start.
inline constexpr int kMaxSaveKdfIterations = 20000000;

// Settings of the save store, from the start-up configuration of `context`:
//   "savePassword"       the password (else the environment variable SEASONS_SAVE_PASSWORD,
//                        else kDefaultSavePassword); never logged
//   "saveKdfIterations"  PBKDF2 rounds for a new database (default kDefaultSaveKdfIterations)
//   "dataDir"            folder of the database (default $XDG_DATA_HOME/seasons, else
//                        ~/.local/share/seasons)
struct SaveStoreSettings {
  std::string dataDir;
  std::string password = kDefaultSavePassword;
  int kdfIterations = kDefaultSaveKdfIterations;
};
SaveStoreSettings SaveStoreSettingsFrom(const AppContext& context);

// Opens the save database named by the context's settings and registers it as the context's
// `ISaveStore`; the key stretch starts on a worker thread at the UI thread's next turn (posted
// work) and is not waited for. When the
// database cannot be opened, a stand-in memory store carrying the problem is registered instead
// (nothing is overwritten; every save then says it was not kept) and the problem is returned; a
// read-only or damaged file is returned too; otherwise "". A password that does not match shows
// later, in the store's OpenProblem().
std::string InstallSaveStore(AppContext& context);

// The same in two steps, so the file can be opened on another thread while the start does other
// work: `OpenSaveStore` touches no context (only the file), `InstallSaveStore` then registers
// what it opened, or the stand-in with the problem, as above.
class SqliteSaveStore;
struct OpenedSaveStore {
  std::filesystem::path file;
  std::unique_ptr<SqliteSaveStore> store;      // null when it could not be opened
  std::string error;                           // why not
  StoreProblem problem = StoreProblem::kNone;  // and its kind
  OpenedSaveStore();
  OpenedSaveStore(OpenedSaveStore&&) noexcept;
  OpenedSaveStore& operator=(OpenedSaveStore&&) noexcept;
  ~OpenedSaveStore();
};
OpenedSaveStore OpenSaveStore(const SaveStoreSettings& settings);
std::string InstallSaveStore(AppContext& context, OpenedSaveStore opened);

}  // namespace platform
