/*
 * Turns the game's requests to its shell into one-shot effects for the front-end and reads the
 * channel from the start-up configuration. Pushing an effect only queues it, so nothing here
 * reports whether the front-end carried it out. The result of OpenUrl says only whether the
 * address was accepted.
 */
#include "platform/host_bridge.h"

#include <algorithm>
#include <cctype>

#include "platform/app_context.h"
#include "platform/log.h"

namespace platform {

bool IsWebAddress(const std::string& url) {
  std::string lower(url.size(), '\0');
  std::transform(url.begin(), url.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  size_t rest = 0;
  if (lower.starts_with("https://")) {
    rest = 8;
  } else if (lower.starts_with("http://")) {
    rest = 7;
  } else {
    return false;
  }
  if (url.size() <= rest) return false;  // a host is needed
  // Unsigned matters: where char is signed, UTF-8 bytes above 0x7f would be negative and count as
  // control characters.
  return std::none_of(url.begin(), url.end(),
                      [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

std::string DesktopHostBridge::ChannelName() const {
  return context_.Config("channel");
}

void DesktopHostBridge::Share(const std::string& text) {
  context_.effects().Push("share", {{"text", text}});
}

void DesktopHostBridge::ShowToast(const std::string& text) {
  context_.effects().Push("toast", {{"text", text}});
}

void DesktopHostBridge::CopyToClipboard(const std::string& text) {
  context_.effects().Push("clipboard", {{"text", text}});
}

bool DesktopHostBridge::OpenUrl(const std::string& url) {
  // The front-end opens what it is given; anything but a web page (javascript:, file:, ...) is
  // kept out here.
  if (!IsWebAddress(url)) {
    log::Warn("not opened, not a web address: {}", url);
    return false;
  }
  context_.effects().Push("openUrl", {{"url", url}});
  return true;
}

void DesktopHostBridge::Quit() {
  context_.effects().Push("quit");
}

IHostBridge& HostBridge() {
  auto& context = AppContext::Current();
  // A bridge already set as the context's service wins, so one set earlier takes the desktop
  // bridge's place.
  if (auto* bridge = context.Service<IHostBridge>()) return *bridge;
  return *context.SetService<IHostBridge>(std::make_unique<DesktopHostBridge>(context));
}

}  // namespace platform
