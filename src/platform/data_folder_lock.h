#pragma once
// One game per data folder. Two processes writing the same saves would overwrite each other's
// newer saves, so the first one takes an exclusive lock on a file in the folder for as long as it
// runs, and a second one is told the game is already running there (and where, once the first
// wrote its address into the lock file).
//
//   platform::DataFolderLock lock;
//   std::string why;
//   if (!lock.Acquire(dataDir, &why)) { print why; exit }   // why names the first's address
//   ...
//   lock.SetAddress("http://127.0.0.1:8080/");               // for a second start to show
//
// The lock is an flock(2) on "<dataDir>/seasons.lock": the system drops it when the process ends
// however it ends, so a crash never leaves the folder locked.
#include <filesystem>
#include <string>

namespace platform {

class DataFolderLock {
 public:
  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // False with `why` when another process holds the folder (or the lock file cannot be made).
  bool Acquire(const std::filesystem::path& dataDir, std::string* why);
  // Records the address the game's page is served at (without its secret token).
  void SetAddress(const std::string& address);
  void Release();
  bool held() const { return fd_ >= 0; }
  static std::filesystem::path FileIn(const std::filesystem::path& dataDir);

 private:
  int fd_ = -1;
};

}  // namespace platform
