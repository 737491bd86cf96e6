/*
 * Brings the application up to the point where the platform services run, or a box ends it, and
 * computes how canvas, camera and background fit a screen. Awake comes first: it fills the title
 * list that the store links are read from and settles the channel that later picks the store and
 * privacy pages. Start then restores the install id, counts the entry and branches on the network
 * test. Addresses come from the settings store, with a built-in default behind each known key. The
 * ScreenFit functions keep no state and depend only on their arguments.
 */
#include "app/main_app.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <chrono>
#include <cmath>

#include "app/localization.h"
#include "app/message_box_ui.h"
#include "platform/app_context.h"
#include "platform/host_bridge.h"
#include "platform/log.h"

namespace {

struct ChannelName {
  EChannelType type;
  const char* name;
};
// Serves both directions, code to name and host string to code, so a new channel needs its row
// here. A type without a row is named "None", and its host string selects None.
constexpr ChannelName kChannels[] = {
    {EChannelType::GooglePlay, "GooglePlay"},
    {EChannelType::AppleStore, "AppleStore"},
    {EChannelType::HYKB, "HYKB"},
    {EChannelType::CoolApk, "CoolApk"},
    {EChannelType::Game4399, "Game4399"},
    {EChannelType::WDJ, "WDJ"},
    {EChannelType::TapTap, "TapTap"},
    {EChannelType::Game7723, "Game7723"},
    {EChannelType::CCZS, "CCZS"},
    {EChannelType::TapIO, "TapIO"},
    {EChannelType::MoMoYu, "MoMoYu"},
    {EChannelType::DYOffical, "DYOffical"},
    {EChannelType::MiniGame_TapTap, "MiniGame_TapTap"},
    {EChannelType::None, "None"},
};

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so that a leap day falls at the end of its year; January and February
  // belong to the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day within the March-based year: 1 March gives 0, and 1 January gives (153 * 10 + 2) / 5 + 1 -
  // 1 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 years, and 719468 moves the origin from 0000-03-01 to
  // 1970-01-01. For 1970-01-01 itself: y = 1969, era 4, yoe 369, doe 135080, and 584388 + 135080 -
  // 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

std::string_view ChannelTypeName(EChannelType type) {
  for (auto& c : kChannels) {
    if (c.type == type) return c.name;
  }
  // The fallback is not empty, which GetChannel relies on when it takes the first letter of the
  // name.
  return "None";
}

EChannelType ChannelFromHostString(std::string_view channel) {
  for (auto& c : kChannels) {
    if (c.type == EChannelType::AppleStore || c.type == EChannelType::MiniGame_TapTap ||
        c.type == EChannelType::None) {
      continue;
    }
    if (channel == c.name) return c.type;
  }
  return EChannelType::None;
}

std::string MainSettings::DefaultUrl(std::string_view key) {
  struct Entry {
    const char* key;
    const char* url;
  };
  static constexpr Entry kDefaults[] = {
      {kUserAgreementUrl, "https://seasons.brelk.example/agreement.html"},
      {kPrivacyUrlGlobal, "https://seasons.brelk.example/privacy-global.html"},
      {kPrivacyUrl, "https://seasons.brelk.example/privacy.html"},
      {kAgeTipUrl, "https://seasons.brelk.example/age-notice.html"},
      {kStoreAndroidUrl, "https://play.google.com/store/apps/details?id=com.brelk.seasons"},
      {kStoreTapTapUrl, "https://www.taptap.cn/app/seasons"},
      {kStoreHykbUrl, "https://www.3839.com/a/seasons.htm"},
      {kStoreCoolApkUrl, "https://www.coolapk.com/game/com.brelk.seasons"},
      {kStore4399Url, "https://www.4399.cn/seasons"},
      {kMoreGamesUrl, "https://seasons.brelk.example/games.html"},
      {kCommunityUrl, "https://seasons.brelk.example/community.html"},
  };
  for (auto& e : kDefaults) {
    if (key == e.key) return e.url;
  }
  return {};
}

// --- screen fitting ----------------------------------------------------------------------------

namespace ScreenFit {

Size ReferenceResolution(float screenWidth, float screenHeight) {
  if (screenWidth < screenHeight) return {kScreenSmall, kScreenBig};
  return {kScreenBig, kScreenSmall};
}

// Picks the side that leaves room to spare on the other one. With the default rate, 1080 x 2400
// (2.22) matches the width and gives a 1080 x 2400 canvas, while 1536 x 2048 (1.33) matches the
// height: scale 2048 / 1920 = 1.067, canvas 1440 x 1920.
std::optional<float> CanvasMatch(float w, float h, float rate) {
  if (w <= 0 || h <= 0) return std::nullopt;
  if (w < h) return h / w < rate ? 1.0f : 0.0f;
  if (h < w) return w / h < rate ? 0.0f : 1.0f;
  return std::nullopt;
}

float CanvasScale(float w, float h, float rate) {
  if (w <= 0 || h <= 0) return 1;
  Size ref = ReferenceResolution(w, h);
  float match = CanvasMatch(w, h, rate).value_or(0.0f);
  return match >= 0.5f ? h / ref.height : w / ref.width;
}

Size CanvasSize(float w, float h, float rate) {
  // With no usable screen size yet, the portrait reference stands in, which also keeps the
  // division below away from zero.
  if (w <= 0 || h <= 0) return ReferenceResolution(1080, 1920);
  float s = CanvasScale(w, h, rate);
  return {w / s, h / s};
}

float CameraSize(float w, float h, const CameraSettings& c) {
  bool portrait = c.orientation == Orientation::Portrait;
  float rate = portrait ? h / w : w / h;
  if (rate >= c.rateMax) return portrait ? c.sizeMax : c.sizeMin;
  if (rate >= c.rateMin) {
    // Linear between the two rates, falling as the screen gets wider: with the default settings a
    // landscape rate of 1.5 gives 9 - 0.166 / 0.436 * 4, about 7.48.
    return c.sizeMax - (rate - c.rateMin) / (c.rateMax - c.rateMin) * (c.sizeMax - c.sizeMin);
  }
  return portrait ? c.sizeMin : c.sizeMax;
}

std::optional<BackgroundPlacement> FitBackground(Size picture, Size canvas) {
  if (picture.width <= 0 || picture.height <= 0 || canvas.width <= 0 || canvas.height <= 0) {
    return std::nullopt;
  }
  float w = picture.width, h = picture.height, W = canvas.width, H = canvas.height;
  BackgroundPlacement out;
  // Landscape canvas and a relatively wider picture: the height fits and the width overflows. A
  // 2400 x 1000 picture on 1920 x 1080 becomes 2592 x 1080.
  if (W > H && w / h > W / H) {
    out.anchor = BackgroundPlacement::Anchor::Center;
    out.size = {w * H / h, H};
  } else if (W > H) {
    // The picture is relatively taller or of equal shape, so the width fits and extra height hangs
    // over: 1000 x 1000 on 1920 x 1080 becomes 1920 x 1920.
    out.anchor = BackgroundPlacement::Anchor::TopCenter;
    out.size = {W, h * W / w};
  } else {
    // On a portrait or square canvas the width alone decides: 1000 x 2000 on 1080 x 1920 becomes
    // 1080 x 2160.
    out.anchor = BackgroundPlacement::Anchor::Center;
    out.size = {W, h * W / w};
  }
  return out;
}

}  // namespace ScreenFit

// --- Main --------------------------------------------------------------------------------------

Main::Main() : showVersion(SEASONS_VERSION) {}
// Defined here because the header only forward-declares MessageBoxUI, and destroying the
// unique_ptr needs the complete type.
Main::~Main() = default;

// A stored empty string counts as not set, so clearing a setting brings its default back.
std::string Main::Setting(const char* key) const {
  auto& settings = platform::AppContext::Current().settings();
  std::string value = settings.GetString(key, "");
  return value.empty() ? MainSettings::DefaultUrl(key) : value;
}

void Main::FillGameList() {
  // Lets the list be filled again without doubling the title. The store links are copied from the
  // settings at this moment; a setting changed later shows only after another fill.
  gameList.clear();
  GameTitleData seasons;
  // Must equal the default of gameType, by which OpenCurGameOnMarket finds this title.
  seasons.id = 1;
  seasons.nameCn = "四季";
  seasons.introCn = "在四季更替中生存下去：采集、建造、烹饪、探险，一代代传承。";
  seasons.nameEn = "Seasons";
  seasons.introEn =
      "Survive the turning seasons: gather, build, cook and explore, one generation after "
      "another.";
  seasons.androidLink = Setting(MainSettings::kStoreAndroidUrl);
  seasons.tapTapLink = Setting(MainSettings::kStoreTapTapUrl);
  seasons.hykbLink = Setting(MainSettings::kStoreHykbUrl);
  seasons.coolApkLink = Setting(MainSettings::kStoreCoolApkUrl);
  seasons.game4399Link = Setting(MainSettings::kStore4399Url);
  seasons.iconFile = "seasons_icon.png";
  seasons.packageName = identifier;
  gameList.push_back(std::move(seasons));
}

void Main::Awake() {
  auto& context = platform::AppContext::Current();
  platform::log::Info("{} channel {}", gameName, ChannelTypeName(channelType));
  FillGameList();
  // The frame loop runs at a fixed 30 frames a second (FrameLoop::kFramesPerSecond).
  startShowVersion = showVersion;
  // Must follow the saving of startShowVersion, from which the label is rebuilt.
  GetChannel();
  platform::log::Info("{} channel {}", gameName, ChannelTypeName(channelType));
  // Either source can turn debugging on; the configuration cannot turn off a flag that is already
  // set. The logger is set up only after both are merged.
  isDebug = isDebug || context.Config("debug") == "1";
  platform::log::Init(isDebug);
}

std::string Main::GetChannel() {
  // The desktop's host is the command line: --channel plays the part of the Android shell.
  std::string raw = platform::HostBridge().ChannelName();
  bool fromHost = !raw.empty();
  if (fromHost) {
    platform::log::Info("cur channel {}", raw);
    channelType = ChannelFromHostString(raw);
  }
  // Starts from the bare version, so repeated calls do not pile up suffixes. A host string adds
  // the channel number ("_0" for GooglePlay, "_13" for an unrecognised one); without a host the
  // channel keeps its value and adds its first letter ("_N" for None).
  showVersion = startShowVersion;
  if (fromHost) {
    showVersion += "_" + std::to_string(static_cast<int>(channelType));
  } else {
    showVersion += "_" + std::string(1, ChannelTypeName(channelType)[0]);
  }
  return raw;
}

// For example, 1700000000123 and 7 give "17000000001237".
std::string Main::MakeUtid(int64_t localMillis, int draw) {
  return std::to_string(localMillis) + std::to_string(draw);
}

void Main::InitUtid() {
  auto& context = platform::AppContext::Current();
  utid = context.settings().GetString(MainSettings::kUserTimeId, "");
  if (utid.empty()) ResetUtid();
  platform::log::Info("utid : {}", utid);
}

void Main::ResetUtid() {
  auto& context = platform::AppContext::Current();
  platform::LocalDateTime t = context.clock().Local();
  // The local wall-clock time is counted as if it were UTC, so the id reflects local time:
  // 1970-01-02 01:00:00 gives 86400 + 3600 = 90000 seconds, whatever the time zone.
  int64_t seconds =
      DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) * 86400 +
      t.hour * 3600 + t.minute * 60 + t.second;
  auto now = std::chrono::system_clock::now().time_since_epoch();
  // Only the part below one second, 0 to 999, is taken from the system clock; the date and time
  // come from the context's clock.
  int64_t subMillis = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
  int draw = context.random().Range(0, 1000);
  utid = MakeUtid(seconds * 1000 + subMillis, draw);
  context.settings().SetString(MainSettings::kUserTimeId, utid);
  // Saved at once, so that the next start finds this id instead of drawing another.
  context.settings().Save();
}

void Main::SetEnterGameNumber() {
  auto& settings = platform::AppContext::Current().settings();
  int n = settings.GetInt(MainSettings::kEnterGameNumber, 0) + 1;
  settings.SetInt(MainSettings::kEnterGameNumber, n);
  settings.Save();
  enterGameNumber = n;
}

bool Main::AnyNonLoopbackInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    // An interface can be listed without an address, so the pointer is tested before its family is
    // read. IFF_UP alone means enabled; IFF_RUNNING is also required.
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) ||
        !(i->ifa_flags & IFF_RUNNING)) {
      continue;
    }
    int family = i->ifa_addr->sa_family;
    // Entries of other families, such as link-layer ones, do not count. The first match ends the
    // loop through its condition rather than a return, so the list is still freed below.
    up = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return up;
}

std::pair<std::string, std::string> Main::NoNetworkTexts(bool chineseDevice) {
  if (chineseDevice) return {"网络连接失败,请检查网络后重试!!!", "好的"};
  return {"Network connection failed,Please check the network and try again!", "OK"};
}

void Main::Start() {
  auto& context = platform::AppContext::Current();
  platform::log::Info("main start");
  InitUtid();
  // Runs before the network test, so a start that ends in the no-network box is counted too.
  SetEnterGameNumber();
  // The screen stays awake while the game runs (the browser takes a wake lock).
  context.effects().Push("keepAwake", {{"on", true}});

  bool reachable;
  // The forced offline setting wins over an installed probe.
  if (context.Config("offline") == "1") {
    reachable = false;
  } else if (networkProbe) {
    reachable = networkProbe();
  } else {
    reachable = AnyNonLoopbackInterfaceUp();
  }
  // Set on both paths: it tells that Start got this far, not that the services run.
  started_ = true;
  if (reachable) {
    if (startServices) startServices();
    // With the flag set, as it is by default, the listeners wait for a CallGameLogicCB from
    // elsewhere; otherwise they run as soon as startServices returns.
    if (!sdkCallGameLigic) CallGameLogicCB();
    return;
  }
  auto [text, button] =
      NoNetworkTexts(Localization::IsChineseFamily(Localization::DeviceLanguage()));
  noNetworkShown_ = true;
  if (!noNetworkBox_) noNetworkBox_ = std::make_unique<MessageBoxUI>();
  noNetworkBox_->ShowOneBtn(text, button, [this] { Quit(); });
  noNetworkBox_->SetAsLast();
}

void Main::Quit() {
  auto& context = platform::AppContext::Current();
  // Pushed before either way of quitting, to undo the request made in Start.
  context.effects().Push("keepAwake", {{"on", false}});
  if (quitApplication) {
    quitApplication();
  } else {
    platform::HostBridge().Quit();
  }
}

void Main::CallGameLogicCB() {
  // Works on a copy, so a listener may add or remove listeners while the loop runs; such changes
  // take effect from the next call.
  auto listeners = gameLogicCB;
  for (auto& fn : listeners) {
    if (fn) fn();
  }
}

void Main::AndroidNativeShare(const std::string& text) {
  platform::HostBridge().Share(text);
}

const GameTitleData* Main::GetGameData(int id) const {
  for (auto& g : gameList) {
    // The pointer refers into gameList and is invalid once the list is refilled or grows.
    if (g.id == id) return &g;
  }
  return nullptr;
}

std::string Main::StoreUrlFor(const GameTitleData& data, bool isStoreChannel) const {
  // On this path every channel except GooglePlay gets the HYKB page; the channel's own link is
  // used only in the switch below.
  if (isStoreChannel) {
    return channelType == EChannelType::GooglePlay ? data.androidLink : data.hykbLink;
  }
  switch (channelType) {
    case EChannelType::GooglePlay:
      return data.androidLink;
    case EChannelType::HYKB:
      return data.hykbLink;
    case EChannelType::CoolApk:
      return data.coolApkLink;
    case EChannelType::Game4399:
      return data.game4399Link;
    // On TapTap the platform service shows the page itself; the desktop has no such service,
    // so its TapTap page is opened.
    case EChannelType::TapTap:
      return data.tapTapLink;
    default:
      return data.tapTapLink;
  }
}

void Main::OpenUrl(const std::string& url) {
  if (url.empty()) {
    platform::log::Error("no address to open");
    return;
  }
  platform::HostBridge().OpenUrl(url);
}

void Main::OpenCurGameOnMarket(bool isStoreChannel) {
  const GameTitleData* data = GetGameData(gameType);
  if (!data) {
    platform::log::Error("data is null");
    return;
  }
  // Kept as a copy, so it stays valid when gameList changes.
  curGameData = *data;
  OpenUrl(StoreUrlFor(*data, isStoreChannel));
}

void Main::OpenUserAgreement() {
  OpenUrl(Setting(MainSettings::kUserAgreementUrl));
}

void Main::OpenMoreGames() {
  OpenUrl(Setting(MainSettings::kMoreGamesUrl));
}

void Main::OpenCommunity() {
  OpenUrl(Setting(MainSettings::kCommunityUrl));
}

void Main::OpenPrivacy() {
  bool global = channelType == EChannelType::GooglePlay || channelType == EChannelType::AppleStore;
  OpenUrl(Setting(global ? MainSettings::kPrivacyUrlGlobal : MainSettings::kPrivacyUrl));
}

void Main::OpenAgeTip() {
  std::string url = Setting(MainSettings::kAgeTipUrl);
  if (url.empty()) platform::log::Error("no age notice page is configured");
  OpenUrl(url);
}

void Main::SetScreenSize(float width, float height) {
  // Written as negated comparisons so that NaN is refused along with zero and negative sizes. A
  // refused report leaves the previous size in place.
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return;
  screenWidth = width;
  screenHeight = height;
}
