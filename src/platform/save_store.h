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
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class AppContext;

using SaveValue = std::variant<std::string, bool>;
using SaveValues = std::map<std::string, SaveValue>;

// The outcome of a store operation. `message` is written for the player and never holds secrets.
struct SaveResult {
  bool ok = true;
  std::string message;

  static SaveResult Ok() { return {}; }
  static SaveResult Fail(std::string why) { return {false, std::move(why)}; }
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
};

enum class WriteMode {
  kKeepExisting,    // start from the root's keys; refuse to commit over a damaged root
  kReplaceDamaged,  // the player chose to start the damaged root afresh
};

class ISaveStore;

// The changes to one root in a batch that is stored in one transaction (`ISaveStore::ApplyAll`).
struct RootChanges {
  std::string root;
  SaveValues changes;
  WriteMode mode = WriteMode::kKeepExisting;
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
  SaveResult Commit();
  // What was written so far, for a batch with other roots (ISaveStore::ApplyAll).
  RootChanges Changes() const { return {root_, changes_, mode_}; }
  const std::string& root() const { return root_; }

 private:
  ISaveStore* store_;
  std::string root_;
  WriteMode mode_;
  SaveValues changes_;
};

class ISaveStore {
 public:
  virtual ~ISaveStore() = default;

  // Whether the root has been committed and not deleted (a damaged root exists).
  virtual bool Exists(const std::string& root) = 0;
  // Removes the root and all its keys.
  virtual SaveResult Delete(const std::string& root) = 0;
  // The root's current contents.
  virtual RootLoad Load(const std::string& root) = 0;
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
  explicit MemorySaveStore(std::string openProblem) : openProblem_(std::move(openProblem)) {}
  static std::unique_ptr<MemorySaveStore> StandIn(std::string problem);

  bool Exists(const std::string& root) override;
  SaveResult Delete(const std::string& root) override;
  RootLoad Load(const std::string& root) override;
  SaveResult ApplyAll(const std::vector<RootChanges>& batch) override;
  std::string OpenProblem() override { return openProblem_; }
  // Whether commits are kept only in memory and reported as not saved.
  bool standIn() const { return standIn_; }

  void Damage(const std::string& root, std::string problem);
  // Makes every later commit and delete fail (a full disk, a locked file).
  void FailWrites(std::string problem) { writeProblem_ = std::move(problem); }
  int commits() const { return commits_; }

 private:
  struct Root {
    SaveValues values;
    std::string damage;  // non-empty: unreadable
  };
  std::map<std::string, Root> roots_;
  std::string openProblem_;
  std::string writeProblem_;
  bool standIn_ = false;
  int commits_ = 0;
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
  std::unique_ptr<SqliteSaveStore> store;  // null when it could not be opened
  std::string error;                       // why not
  OpenedSaveStore();
  OpenedSaveStore(OpenedSaveStore&&) noexcept;
  OpenedSaveStore& operator=(OpenedSaveStore&&) noexcept;
  ~OpenedSaveStore();
};
OpenedSaveStore OpenSaveStore(const SaveStoreSettings& settings);
std::string InstallSaveStore(AppContext& context, OpenedSaveStore opened);

}  // namespace platform
