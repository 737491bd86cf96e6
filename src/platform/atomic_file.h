#pragma once
#include <filesystem>
#include <string>

namespace platform {

// Writes `contents` to a temporary file beside `path`, syncs it and renames it over `path`, so a
// crash leaves either the old file or the new one. Creates missing parent folders.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& contents,
                         std::string* error);

}  // namespace platform
