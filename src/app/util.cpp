/*
 * Makes node copies from templates and opens web pages through the host bridge. Each address is
 * looked up by key in the configuration, with a built-in default behind it, and the public
 * operations pass the result to Open. CreateItem attaches and resets a copy before its widgets are
 * bound.
 */
#include "app/util.h"

#include <cctype>
#include <cstdio>

#include "app/widgets/node_widget.h"
#include "platform/app_context.h"
#include "platform/host_bridge.h"
#include "platform/log.h"

namespace {
constexpr const char* kMoreGamesTapTap = "https://www.taptap.cn/";
constexpr const char* kMoreGamesHykb = "https://www.3839.com/";
constexpr const char* kMoreGamesGooglePlay = "https://play.google.com/store/apps";
constexpr const char* kStoreGame4399 = "https://www.4399.cn/";
constexpr const char* kCommunity = "https://qm.qq.com/";
constexpr const char* kMarket = "https://play.google.com/store/apps/details?id={0}";

// An empty configured value counts as unset, so a key cannot be used to blank out an address.
std::string Setting(const std::string& key, const char* fallback) {
  std::string value = platform::AppContext::Current().Config(key);
  return value.empty() ? std::string(fallback) : value;
}

// Percent-encodes everything but the unreserved characters of an address.
std::string EncodeComponent(const std::string& text) {
  std::string out;
  // Reading the bytes as unsigned char keeps std::isalnum defined for values above 127.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Room for the percent sign, two hex digits and the terminator: a space becomes %20, a slash
      // %2F.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

void Open(const std::string& url) {
  if (url.empty()) return;
  platform::HostBridge().OpenUrl(url);
}
}  // namespace

platform::Node* Util::CreateItem(const platform::Node* templ, platform::Node* parent) {
  if (!templ) {
    platform::log::Warn("CreateItem: no template");
    return nullptr;
  }
  platform::Node* home = parent ? parent : templ->parent();
  if (!home) home = &platform::AppContext::Current().scene().top();
  platform::Node* copy = home->AddChild(templ->Clone());
  copy->SetLocalPosition({0, 0});
  copy->SetLocalScale({1, 1});
  copy->SetActive(true);
  // Binding comes after attaching because an image shadow looks for its node's parent in OnBind
  // and makes no shadow without one.
  NodeWidget::BindAll(*copy);
  return copy;
}

void Util::DiscardCopy(platform::Node* copy) {
  platform::log::Warn("CreateItem: the copy of {} lacks the wanted part", copy->name());
  copy->Destroy();
}

std::string Util::MoreGameAddress(const std::string& channel) {
  // Exact, case-sensitive channel names, as the host reports them.
  if (channel == "HYKB") return Setting("url.moreGames.HYKB", kMoreGamesHykb);
  if (channel == "GooglePlay") return Setting("url.moreGames.GooglePlay", kMoreGamesGooglePlay);
  if (channel == "Game4399") return Setting("url.store.Game4399", kStoreGame4399);
  return Setting("url.moreGames.TapTap", kMoreGamesTapTap);
}

std::string Util::CommunityAddress() {
  return Setting("url.community", kCommunity);
}

std::string Util::MarketAddress(const std::string& packageId) {
  if (packageId.empty()) return "";
  std::string url = Setting("url.market", kMarket);
  std::string id = EncodeComponent(packageId);
  auto at = url.find("{0}");
  // A configured address without a placeholder, such as one ending in "id=", gets the id appended.
  if (at == std::string::npos) return url + id;
  while (at != std::string::npos) {
    url.replace(at, 3, id);
    // The search resumes behind the inserted id, so replaced text is not scanned again. For the id
    // "a b", "x={0}&y={0}" becomes "x=a%20b&y=a%20b".
    at = url.find("{0}", at + id.size());
  }
  return url;
}

void Util::MoreGame() {
  Open(MoreGameAddress(platform::HostBridge().ChannelName()));
}

void Util::JionQQ() {
  Open(CommunityAddress());
}

void Util::OpenOnMarket(const std::string& packageId) {
  std::string url = MarketAddress(packageId);
  if (url.empty()) {
    platform::log::Warn("OpenOnMarket: no package id");
    return;
  }
  Open(url);
}
