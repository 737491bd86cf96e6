#include "platform/assets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {
std::optional<std::filesystem::path> g_override;

std::filesystem::path ExecutableDir() {
  // On Linux this link names the running binary; if it cannot be read, the current directory
  // stands in.
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}
}  // namespace

std::filesystem::path AssetDir() {
  if (g_override) return *g_override;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("SEASONS_ASSET_DIR"); env && *env) return env;
  std::filesystem::path source = SEASONS_SOURCE_ASSETS;
  std::error_code ec;
  if (std::filesystem::is_directory(source, ec)) return source;
  return ExecutableDir() / "assets";
}

void SetAssetDir(std::optional<std::filesystem::path> dir) {
  g_override = std::move(dir);
}

// One open, one fstat and (for a regular file) one read of its whole size: the start reads
// every table and language file this way, and a stream copied through a string buffer cost
// a fifth of a millisecond more on a cold start. A file that grows while it is read is read
// to its end; a folder or an unreadable file gives nothing.
std::optional<std::string> ReadFileText(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Fills up to room bytes, fewer at the end of the file; false on a read error.
  auto readInto = [fd](char* into, size_t room, size_t& got) {
    got = 0;
    while (got < room) {
      const ssize_t n = ::read(fd, into + got, room - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    return true;
  };
  struct stat info {};
  std::string text;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    text.resize(static_cast<size_t>(info.st_size));
  }
  size_t got = 0;
  bool ok = readInto(text.data(), text.size(), got);
  text.resize(got);
  // Whatever lies past the size fstat gave (a growing file, a pipe): read on to the end.
  char more[4096];
  while (ok) {
    ok = readInto(more, sizeof more, got);
    text.append(more, got);
    if (got < sizeof more) break;
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return text;
}

std::optional<std::string> ReadAssetText(const std::filesystem::path& relative) {
  return ReadFileText(AssetDir() / relative);
}

std::filesystem::path WebDir() {
  if (const char* env = std::getenv("SEASONS_WEB_DIR"); env && *env) return env;
  std::filesystem::path source = SEASONS_SOURCE_WEB;
  std::error_code ec;
  if (std::filesystem::is_directory(source, ec)) return source;
  return ExecutableDir() / "web";
}

std::filesystem::path FontDir() {
  if (const char* env = std::getenv("SEASONS_FONT_DIR"); env && *env) return env;
  return ExecutableDir() / "web-fonts";
}

}  // namespace platform
