#pragma once
// The last good copy of the save database, made beside it at every start.
//
// SQLite recovers what it can and says nothing: a journal that was damaged is dropped, a file that
// was emptied opens as a new database. So at every start the store compares the database with
// what the previous start recorded (the roots it held) and, when nothing was lost, copies it
// to "<file>.last-good" and records it again. When roots are gone, or the file cannot be opened
// at all, the copy is left as it is and the player is asked whether to put it back; whatever is
// replaced is kept under another name, never deleted.
//
//   auto* backup = context.Service<platform::SaveBackup>();   // registered by InstallSaveStore
//   if (backup && backup->offer()) { ask; backup->Restore(context) or backup->Decline() }
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class AppContext;
class SqliteSaveStore;

class SaveBackup {
 public:
  explicit SaveBackup(std::filesystem::path file) : file_(std::move(file)) {}

  // After the store opened for writing: checks it against the last start; on a loss offers the
  // copy, else marks the copy as due (RecordDue makes it, after the start has shown the page).
  void CheckOpened(SqliteSaveStore& store);
  // Makes the copy if one is due, from the context's current store.
  void RecordDue(AppContext& context);
  // The store could not be opened (`problem`): offers the copy when there is one.
  void CheckUnopened(const std::string& problem);

  // Whether the player should be asked to put the copy back.
  bool offer() const { return offer_; }
  // How many roots the last start and this one saw, or -1 when the file could not be opened.
  int rootsBefore() const { return before_; }
  int rootsNow() const { return now_; }
  const std::string& openProblem() const { return openProblem_; }
  std::filesystem::path copyFile() const;
  std::filesystem::path factsFile() const;

  // Closes the store, moves the current database aside (it is kept as `keptAs`), puts the copy
  // in its place and opens the store again. "" or why it could not.
  std::string Restore(AppContext& context, std::filesystem::path* keptAs);
  // The player keeps the current file: the copy is kept under another name, and from now on the
  // current file is the one backed up.
  void Decline(SqliteSaveStore* store);

  // A problem met while backing up ("" when none); logged, not shown.
  const std::string& problem() const { return problem_; }

 private:
  void Record(SqliteSaveStore& store, const std::vector<std::string>& roots);
  std::filesystem::path file_;
  bool offer_ = false;
  bool due_ = false;
  int before_ = -1;
  int now_ = -1;
  std::string openProblem_;
  std::string problem_;
};

}  // namespace platform
