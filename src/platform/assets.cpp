/*
 * Locates the data, web and font folders and reads whole files from disk. Each folder lookup runs
 * afresh per call and takes the first source that applies, ending at a folder beside the
 * executable; ReadAssetText() builds on AssetDir(), so an override affects its next read.
 */
#include "platform/assets.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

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

std::optional<std::string> ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // Only a read error fails here; an empty file gives an empty string, not nullopt.
  if (in.bad()) return std::nullopt;
  return buffer.str();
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
