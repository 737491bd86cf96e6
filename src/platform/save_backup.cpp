/*
 * Keeps a last good copy of the save file and a list of the root names in it, and notices when a
 * later start finds fewer of them. CheckOpened or CheckUnopened first decides whether to offer the
 * copy; without an offer, RecordDue refreshes copy and list. Restore and Decline settle an offer.
 * While one stands, RecordDue does nothing, so the good copy is not overwritten by a damaged save.
 */
#include "platform/save_backup.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <vector>

#include "platform/app_context.h"
#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "platform/save_store_sqlite.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
// The roots the last start recorded: "roots N" then one name a line; false when there is no
// usable record.
bool RecordedRoots(const fs::path& facts, std::vector<std::string>& names) {
  std::ifstream in(facts);
  std::string word;
  long long n = -1;
  if (!(in >> word >> n) || word != "roots" || n < 0 || n > 100000) return false;
  std::string line;
  // Takes the rest of the count line; otherwise the first name read would be empty.
  std::getline(in, line);
  names.clear();
  while (static_cast<long long>(names.size()) < n && std::getline(in, line)) names.push_back(line);
  // A list shorter than its count was cut off and is not usable.
  return static_cast<long long>(names.size()) == n;
}

std::string Stamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
  return buffer;
}

// Appends to the full name, so save.db becomes save.db.replaced-<stamp> in the same folder, where
// a plain rename can reach it.
fs::path Aside(const fs::path& file, const std::string& why) {
  fs::path out = file;
  out += "." + why + "-" + Stamp();
  return out;
}
}  // namespace

fs::path SaveBackup::copyFile() const {
  fs::path p = file_;
  p += ".last-good";
  return p;
}

fs::path SaveBackup::factsFile() const {
  fs::path p = file_;
  p += ".facts";
  return p;
}

void SaveBackup::Record(SqliteSaveStore& store, const std::vector<std::string>& roots) {
  // The copy comes first: if it fails, the list of names is left as it was.
  if (std::string why = store.BackupTo(copyFile()); !why.empty()) {
    problem_ = "the save file could not be backed up: " + why;
    log::Warn("{}", problem_);
    return;
  }
  std::string facts = "roots " + std::to_string(roots.size()) + "\n";
  for (const std::string& name : roots) facts += name + "\n";
  std::string error;
  if (!WriteFileAtomically(factsFile(), facts, &error)) {
    problem_ = "the backup's record could not be written: " + error;
    log::Warn("{}", problem_);
  }
}

void SaveBackup::CheckOpened(SqliteSaveStore& store) {
  std::error_code ec;
  offer_ = false;
  openProblem_.clear();
  std::vector<std::string> now = store.RootNames();
  std::vector<std::string> before;
  now_ = static_cast<int>(now.size());
  // -1 stands for no usable record, as opposed to a record of zero roots.
  before_ = RecordedRoots(factsFile(), before) ? static_cast<int>(before.size()) : -1;
  // Roots are never removed in play (a slot that is cleared is made again at once), so a root
  // the last start saw and this one does not means the file lost saves.
  size_t lost = 0;
  // Names are compared, not counts: with a, b, c before and a, c, d now, both counts are 3 but one
  // save is lost. New names do not matter.
  for (const std::string& name : before) {
    if (name.find('\n') == std::string::npos &&
        std::find(now.begin(), now.end(), name) == now.end()) {
      ++lost;
    }
  }
  if (lost > 0 && fs::exists(copyFile(), ec)) {
    offer_ = true;
    due_ = false;
    log::Error("the save file lost {} of the {} saves the last start saw; the copy {} is kept",
               lost, before.size(), copyFile().string());
    return;
  }
  // Also reached when saves are missing but there is no copy to offer.
  due_ = true;
}

void SaveBackup::RecordDue(AppContext& context) {
  if (!due_ || offer_) return;
  // Cleared before the attempt, so one check leads to at most one recording, even if that fails.
  due_ = false;
  if (auto* store = dynamic_cast<SqliteSaveStore*>(context.Service<ISaveStore>())) {
    if (!store->readOnly()) Record(*store, store->RootNames());
  }
}

void SaveBackup::CheckUnopened(const std::string& problem) {
  std::error_code ec;
  offer_ = false;
  due_ = false;
  before_ = now_ = -1;
  // An offer needs both the unreadable file and a copy to replace it with.
  if (!fs::exists(file_, ec) || !fs::exists(copyFile(), ec)) return;
  openProblem_ = problem;
  offer_ = true;
}

std::string SaveBackup::Restore(AppContext& context, fs::path* keptAs) {
  // Close the database first (its journal is folded back into it on closing).
  context.SetService<ISaveStore>(std::make_unique<MemorySaveStore>());
  std::error_code ec;
  fs::path aside = Aside(file_, "replaced");
  if (fs::exists(file_, ec)) {
    fs::rename(file_, aside, ec);
    if (ec) return "the current file could not be moved aside (" + ec.message() + ")";
    // SQLite's side files belong to the database just moved; left here, they could be applied to
    // the restored copy.
    for (const char* suffix : {"-wal", "-shm"}) {
      fs::path side = file_.string() + suffix;
      if (fs::exists(side, ec)) fs::rename(side, aside.string() + suffix, ec);
    }
  }
  fs::copy_file(copyFile(), file_, fs::copy_options::overwrite_existing, ec);
  std::string problem;
  if (ec) {
    problem = "the copy could not be put in place (" + ec.message() + ")";
    fs::rename(aside, file_, ec);  // put the current file back where it was
  }
  // Runs after a failed copy too, so the context gets a store on whatever file is now in place.
  InstallSaveStore(context);
  if (!problem.empty()) return problem;
  // The failure returns above skip this line.
  offer_ = false;
  if (keptAs) *keptAs = aside;
  log::Warn("the save file was put back from {}; the one it replaced is kept as {}",
            copyFile().string(), aside.string());
  return {};
}

void SaveBackup::Decline(SqliteSaveStore* store) {
  offer_ = false;
  due_ = false;
  std::error_code ec;
  // Must precede Record, which writes to the same path; moved aside, the declined copy is kept
  // under its own name.
  fs::rename(copyFile(), Aside(file_, "declined-copy"), ec);
  if (store) Record(*store, store->RootNames());
}

}  // namespace platform
