#pragma once
// The application's data assets: tables, language files, sounds, the web client.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The asset folder: $SEASONS_ASSET_DIR when set, else the source tree's assets/ (a build run
// from the checkout), else "assets" beside the executable.
std::filesystem::path AssetDir();
// Overrides the folder (tests pointing at fixtures; nullopt goes back to the default).
void SetAssetDir(std::optional<std::filesystem::path> dir);
// Reads a file under the asset folder; nullopt when it is missing or unreadable.
std::optional<std::string> ReadAssetText(const std::filesystem::path& relative);
// Reads any file whole; nullopt when missing or unreadable.
std::optional<std::string> ReadFileText(const std::filesystem::path& path);
// The folder of the browser client.
std::filesystem::path WebDir();
// The page's fonts, built next to the executable ($SEASONS_FONT_DIR when set).
std::filesystem::path FontDir();

}  // namespace platform
