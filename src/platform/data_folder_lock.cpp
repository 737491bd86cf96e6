#include "platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
// What the holder wrote: one line, its process id and address. Read with a small bound, since
// the file could have been replaced by anything.
std::string ReadHolder(int fd) {
  char buffer[512];
  ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  if (n <= 0) return {};
  std::string text(buffer, static_cast<size_t>(n));
  text = text.substr(0, text.find('\n'));
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return text;
}
}  // namespace

std::filesystem::path DataFolderLock::FileIn(const std::filesystem::path& dataDir) {
  return dataDir / "seasons.lock";
}

DataFolderLock::~DataFolderLock() {
  Release();
}

bool DataFolderLock::Acquire(const std::filesystem::path& dataDir, std::string* why) {
  Release();
  const std::filesystem::path file = FileIn(dataDir);
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    // A read-only folder: nobody can write saves there, but two readers still must not race a
    // later writer; lock the file for reading if it exists.
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  }
  if (fd < 0) {
    if (errno == ENOENT) return true;  // a read-only folder without a lock file: nothing to guard
    if (why)
      *why = "the lock file " + file.string() + " cannot be opened (" + std::strerror(errno) + ")";
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    std::string holder = ReadHolder(fd);
    ::close(fd);
    if (why) {
      if (err == EWOULDBLOCK) {
        *why = "the game is already running with the data folder " + dataDir.string();
        std::string::size_type at = holder.find("http");
        if (at != std::string::npos) {
          *why += "; it is at " + holder.substr(at);
        } else if (!holder.empty()) {
          *why += " (" + holder + ")";
        }
        *why += ". Close it first, or give this one another folder with --data-dir.";
      } else {
        *why = "the data folder " + dataDir.string() + " cannot be locked (" + std::strerror(err) +
               ")";
      }
    }
    return false;
  }
  fd_ = fd;
  SetAddress("");
  return true;
}

void DataFolderLock::SetAddress(const std::string& address) {
  if (fd_ < 0) return;
  std::string line = "pid " + std::to_string(::getpid());
  if (!address.empty()) line += " " + address;
  line += "\n";
  // Written over the old line, then cut to its length: cheaper than emptying the file first
  // (which frees its block only for the write to take one again).
  if (::pwrite(fd_, line.data(), line.size(), 0) < 0) return;
  (void)!::ftruncate(fd_, static_cast<off_t>(line.size()));
}

void DataFolderLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
