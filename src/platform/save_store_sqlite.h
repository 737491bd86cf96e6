#pragma once
// The save store on disk: one SQLite database, a row per root (or per save and section of a
// root kept with its earlier saves).
//
// Each root's key/value map is serialised and sealed with AES-256-GCM: a fresh random 96-bit
// nonce per seal, the root's name as associated data, a 16-byte tag, and the 128-bit root salt
// stored with the row. The root key comes from the master key by HKDF-SHA256 over the root salt
// and the root's name; a store draws a fresh salt for a root the first time it commits it and
// keeps the key it gives for the root's later commits (a fresh salt again after kKeyCommits
// commits), so a save derives no key. The master key comes from the password by
// PBKDF2-HMAC-SHA256 with a salt stored in the database, once per process (a later store on the
// same database and password reuses it), so a save never pays for the stretch again.
//
// The database runs in WAL mode with synchronous=FULL (an acknowledged commit survives power
// loss) and is checked with PRAGMA quick_check when it opens. A commit is one transaction: a
// crash leaves the old root or the new one, never a mix. Every statement is parameterised.
//
// A save is one transaction however many roots it touches (ApplyAll: the slot and its title).
// The statements are prepared once, and the plaintext of every root read or written is kept in
// memory, so a commit seals the new map without opening the old one again, and a root of one
// sealed map whose keys all stay as they are is not sealed nor written again. Only this process
// writes the database while it runs (the data-folder lock), so the copy cannot go stale. A
// caller that leaves out the keys it did not change names the root's WriteStamp of its last
// commit (RootChanges::since); the store refuses the batch, before writing anything, when the
// root was committed, deleted or read from a row it did not know since.
//
// A commit may keep the root it replaces as an earlier version (RootChanges::keepVersions). Such
// a root lives in the table of versions itself: its row in `roots` only says so, its contents are
// its newest row there, and a commit adds the new row and leaves the one it replaces in place
// (stamped with the time it was replaced) instead of copying it; the oldest beyond the count are
// dropped in the same transaction. A root still in `roots` (a file from before, or a commit that
// keeps no versions) has its sealed row copied over as it is the first time. A restore
// (RootChanges::fromVersion) opens the version, seals it as the root again and keeps the root it
// replaces. Files made before versions get their table when they are first opened for writing.
//
// A root kept among its versions is stored in sections (the file's layout 3): a save seals the
// keys that changed since the last one into one row of `root_sections`, and its row in
// `root_versions` is a sealed list of the section rows it is made of (and which keys of each
// are its own), sealed over their tags, so it shares the unchanged keys with the saves before
// it. A section row goes with the last kept save that names it (its place taken by the next
// new row). Rows of the earlier layouts (one sealed map per save) are read as they are; a root
// moves over to sections on its first save.
//
// Nothing is thrown away silently:
// - a database that fails quick_check opens read-only (its roots can still be read) and says so;
// - a file or folder that cannot be written opens read-only: the saves are listed and can be
//   played, and every save says why it was not kept;
// - a key stretch count outside 1..kMaxSaveKdfIterations marks the file as damaged;
// - a password that does not match the database locks it against writes and says so;
// - a root that fails authentication reads as damaged, naming the root, and is only replaced
//   by a writer opened with WriteMode::kReplaceDamaged.
#include <array>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/save_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

struct SqliteSaveStoreOptions {
  std::filesystem::path file;
  std::string password = kDefaultSavePassword;
  // PBKDF2 rounds when the database is created; an existing database keeps the count it was
  // made with (another count would derive another key and lock every root).
  int kdfIterations = kDefaultSaveKdfIterations;
  // Open for reading only, as a read-only folder or file is (nothing is written, not even the
  // file's set-up).
  bool readOnly = false;
};

class SqliteSaveStore : public ISaveStore {
 public:
  // Opens (or creates) the database. On failure returns nullptr and sets `error`; the file, if
  // any, is left as it is.
  static std::unique_ptr<SqliteSaveStore> Open(const SqliteSaveStoreOptions& options,
                                               std::string* error, StoreProblem* problem = nullptr);
  ~SqliteSaveStore() override;
  SqliteSaveStore(const SqliteSaveStore&) = delete;
  SqliteSaveStore& operator=(const SqliteSaveStore&) = delete;

  // Starts the key stretch on a worker thread (the first operation that needs the key waits for
  // it). Calling it again does nothing.
  void BeginKeyStretch();
  // Waits for the stretch. False when the password does not match the database.
  bool WaitForKey();

  bool Exists(const std::string& root) override;
  SaveResult Delete(const std::string& root) override;
  SaveResult DeleteKeepingVersion(const std::string& root, int keepVersions) override;
  std::vector<RootVersion> Versions(const std::string& root) override;
  RootLoad LoadVersion(const std::string& root, int64_t id) override;
  RootLoad Load(const std::string& root) override;
  uint64_t WriteStamp(const std::string& root) override;
  SaveResult ApplyAll(const std::vector<RootChanges>& batch) override;
  std::string OpenProblem() override;
  StoreProblem OpenProblemKind() override;
  std::string Location() override { return file_.string(); }

  const std::filesystem::path& file() const { return file_; }
  int kdfIterations() const { return iterations_; }
  bool readOnly() const { return !integrityProblem_.empty(); }
  // What opening found without waiting for the key (a damaged or read-only file), or "".
  const std::string& integrityProblem() const { return integrityProblem_; }
  // The names of every root in the database (damaged ones too); empty when it cannot be read.
  std::vector<std::string> RootNames();
  // Copies the database, as of its last commit, into `target` (replacing it); "" or why not.
  std::string BackupTo(const std::filesystem::path& target);

  using Key = std::array<unsigned char, 32>;
  struct MasterKey;
  struct Statements;

 private:
  SqliteSaveStore();
  bool Prepare(const SqliteSaveStoreOptions& options, std::string* error);
  const MasterKey* Master();
  std::string WriteRefusal();
  // Where a root's current sealed row is: its own row in `roots`, or (inVersions) the row `id`
  // of `root_versions`.
  struct RowPlace {
    bool exists = false;
    bool inVersions = false;
    int64_t id = 0;
    bool fromCache = false;  // ReadRoot: the row was the one kept in memory
  };
  // A section row of a root stored in sections: the keys one save changed, sealed together. A
  // save's list names the rows it is made of, with the keys of each that are still its own.
  struct Pack {
    int64_t id = 0;
    std::string tag;                // the row's tag, which the list is sealed over
    std::vector<std::string> keys;  // in the row's order
    std::vector<bool> live;         // which of them the save takes from this row
    size_t bytes = 0;               // the size of its sealed keys
  };
  using SectionRefs = std::vector<Pack>;
  // With `takeCached` the kept plaintext is moved out rather than copied and the store forgets
  // it (a commit about to replace the root puts its own back). `refs` gets the section rows the
  // root is made of (none when it is one sealed map).
  // `row` gets the bytes of the row the root was read from (its values left empty).
  struct Cached;
  RootLoad ReadRoot(const MasterKey* master, const std::string& root, bool takeCached = false,
                    RowPlace* place = nullptr, SectionRefs* refs = nullptr, Cached* row = nullptr);
  // Opens a stored row of `root` (its format and columns): one sealed map, or the list of a
  // root stored in sections with the section rows it names.
  void OpenRow(const MasterKey* master, const std::string& root, int64_t format,
               std::string_view salt, std::string_view nonce, std::string_view tag,
               std::string_view sealed, RootLoad& load, SectionRefs* refs);
  // Inside a commit's transaction. Drops the version row `id` of `root`, adding the section rows
  // it listed to `freed`; drops the versions beyond the newest `keep` the same way; deletes the
  // rows of `freed` that no kept version of `root` lists any more, nor `keep` names (or, with
  // `spare`, hands them out there with their sizes instead). "" or why not.
  std::string DropVersionRow(const std::string& root, int64_t id, std::vector<int64_t>& freed);
  // With `listed`, PruneVersions adds there the section rows the kept versions' lists name, and
  // FreeSections takes them from `named` instead of reading the lists again.
  std::string PruneVersions(const std::string& root, int keep, std::vector<int64_t>& freed,
                            std::vector<int64_t>* listed = nullptr);
  std::string FreeSections(const std::string& root, std::vector<int64_t>& freed,
                           const std::vector<int64_t>* keep = nullptr,
                           std::vector<std::pair<size_t, int64_t>>* spare = nullptr,
                           const std::vector<int64_t>* named = nullptr);
  // Where the root's row is, without opening it.
  RowPlace PlaceOf(const std::string& root);
  // Inside a commit's transaction: keeps `current` (the root as it stands, at `place`) as a
  // version when `c` asks for it, else lets its row in the versions go, and for a restore puts
  // the version's contents in `current`. "" or why not.
  std::string KeepVersion(const MasterKey* master, const RootChanges& c, const RowPlace& place,
                          RootLoad& current, std::vector<int64_t>& freed);

  // The key a commit of a root seals with: the one derived for that root (and purpose, `info`)
  // earlier in this process, with the salt it came from, or a fresh salt's. Each seal still
  // takes a fresh random nonce; a key is given up for a fresh salt's after kKeyCommits commits,
  // far below the bound for random nonces under one key. Null when it cannot be derived.
  struct RootKey;
  const RootKey* CommitKey(const MasterKey* master, const std::string& info,
                           const std::string& freshSalt);
  bool NeedsSalt(const std::string& info) const;

  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> stmts_;
  std::map<std::string, std::unique_ptr<RootKey>, std::less<>> keys_;
  // WriteStamp of each root written, deleted or read afresh (from one counter for every store).
  std::map<std::string, uint64_t, std::less<>> stamps_;
  void Touch(const std::string& root);
  // The plaintext of roots as last read or committed (readable roots only), with the sealed row
  // it came from: a row changed behind the store's back, in any byte, is opened again.
  struct Cached {
    SaveValues values;
    int64_t format = 0;
    std::string salt, nonce, tag, ciphertext;
    SectionRefs sections;  // a root stored in sections: its section rows
  };
  std::map<std::string, Cached> cache_;
  std::filesystem::path file_;
  std::string password_;
  std::string kdfSalt_;
  std::string verifier_;
  int iterations_ = 0;
  int schema_ = 0;  // the file's layout (kSchemaVersion in save_store_sqlite.cpp)
  std::shared_future<std::shared_ptr<const MasterKey>> stretch_;
  bool stretchStarted_ = false;
  bool keyChecked_ = false;
  std::string passwordProblem_;
  std::string integrityProblem_;
  StoreProblem integrityKind_ = StoreProblem::kNone;
  // Why Prepare failed, when it knows better than SQLite's last error.
  StoreProblem prepareKind_ = StoreProblem::kNone;
};

}  // namespace platform
