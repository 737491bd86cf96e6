/*
 * Each capture builds a file name, cleans it and pushes it as a "screenshot" effect; no picture is
 * taken here. OnKeyDown leads to the same path when the key matches, ignoring case. The name
 * returned is the one sent, after cleaning.
 */
#include "app/screen_shot.h"

#include <algorithm>
#include <cctype>

#include "platform/log.h"

namespace {
bool SameKey(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // toupper is undefined for most negative values, which plain char can hold, hence the
           // casts.
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// The front-end saves under this name: keep it a plain file name.
std::string PlainFileName(std::string name) {
  for (char& c : name) {
    auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) c = '_';
  }
  if (name.empty() || name == "." || name == "..") name = "screenshot";
  return name;
}
}  // namespace

bool ScreenShot::OnKeyDown(const std::string& key) {
  if (kc.empty() || !SameKey(key, kc)) return false;
  Capture();
  return true;
}

std::string ScreenShot::CaptureName() const {
  auto now = platform::AppContext::Current().clock().Local();
  // Numbers are not padded, and two captures within one second get the same name.
  return prefix + channelType + "_" + std::to_string(screenWidth) + "X" +
         std::to_string(screenHeight) + "_" + std::to_string(now.hour) + "_" +
         std::to_string(now.minute) + "_" + std::to_string(now.second) + ".png";
}

std::string ScreenShot::Capture() {
  std::string file = PlainFileName(CaptureName());
  platform::AppContext::Current().effects().Push("screenshot", {{"file", file}});
  ++i;
  platform::log::Info("screenshot {}", file);
  return file;
}

std::string ScreenShot::Capture(const std::string& name) {
  // Cleaned before the extension is added: "a/b" gives "a_b.png", and an empty name or ".." gives
  // "screenshot.png".
  std::string file = PlainFileName(name) + ".png";
  platform::AppContext::Current().effects().Push("screenshot", {{"file", file}});
  ++i;
  platform::log::Info("screenshot {}", file);
  return file;
}

void ScreenShot::SetScreenSize(int width, int height) {
  if (width > 0) screenWidth = width;
  if (height > 0) screenHeight = height;
}
