#pragma once
// Start-up of the application: `Main`, the first application-level object, and the rules that fit
// the canvas to the screen.
//
// `Main` fixes the frame rate, determines the distribution channel and the version label, keeps
// the install id, counts game entries, tests the network (starting the platform services when it
// is reachable, and otherwise showing a blocking box whose only button quits), and opens the
// store page and the document pages. It does not start the game: the game manager does that.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base_panel_ui.h"
#include "app/screen.h"
#include "app/singleton.h"

class MessageBoxUI;

// Distribution channel.
enum class EChannelType {
  GooglePlay = 0,
  AppleStore = 1,
  HYKB = 2,
  CoolApk = 3,
  Game4399 = 4,
  WDJ = 5,
  TapTap = 6,
  Game7723 = 7,
  CCZS = 8,
  TapIO = 9,
  MoMoYu = 10,
  DYOffical = 11,
  MiniGame_TapTap = 12,
  None = 13,
};

// The enumeration name ("GooglePlay", "None" ...).
std::string_view ChannelTypeName(EChannelType type);
// The channel a host's channel string selects: exact, case-sensitive; anything else is None
// (AppleStore and MiniGame_TapTap are never produced by a host).
EChannelType ChannelFromHostString(std::string_view channel);

// One title of the studio's list (cross-promotion and this title's own store links).
struct GameTitleData {
  std::string nameCn, introCn, nameEn, introEn;
  std::string appleId;
  std::string androidLink;  // the general Android store link
  std::string tapTapLink, hykbLink, coolApkLink, game4399Link;
  std::string iconFile, picturePath, packageName;
  int id = 0;
};

// Settings keys of the web addresses and their defaults (the addresses are configuration).
namespace MainSettings {
inline constexpr const char* kUserTimeId = "userTimeId";
inline constexpr const char* kEnterGameNumber = "EnterGameNumber_u";
inline constexpr const char* kUserAgreementUrl = "url_user_agreement";
inline constexpr const char* kPrivacyUrlGlobal = "url_privacy_global";  // GooglePlay, AppleStore
inline constexpr const char* kPrivacyUrl = "url_privacy";               // every other channel
inline constexpr const char* kAgeTipUrl = "url_age_tip";
inline constexpr const char* kStoreAndroidUrl = "url_store_android";
inline constexpr const char* kStoreTapTapUrl = "url_store_taptap";
inline constexpr const char* kStoreHykbUrl = "url_store_hykb";
inline constexpr const char* kStoreCoolApkUrl = "url_store_coolapk";
inline constexpr const char* kStore4399Url = "url_store_4399";
inline constexpr const char* kMoreGamesUrl = "url_more_games";  // the studio's catalogue
inline constexpr const char* kCommunityUrl = "url_community";   // the players' group
// The default of a web-address key ("" for an unknown key).
std::string DefaultUrl(std::string_view key);
}  // namespace MainSettings

// Screen fitting. Screen and canvas sizes are in pixels of the screen and of the canvas.
namespace ScreenFit {
inline constexpr float kScreenSmall = 1080;
inline constexpr float kScreenBig = 1920;
inline constexpr float kScreenMiddleRate = 1.778f;

struct Size {
  float width = 0;
  float height = 0;
  bool operator==(const Size&) const = default;
};

// 1080 x 1920 when the screen is narrower than tall, else 1920 x 1080.
Size ReferenceResolution(float screenWidth, float screenHeight);
// Canvas match value: 0 = match width, 1 = match height; nullopt for a square screen (left as is).
std::optional<float> CanvasMatch(float screenWidth, float screenHeight,
                                 float rate = kScreenMiddleRate);
// The canvas size the match gives (a square screen keeps width matching).
Size CanvasSize(float screenWidth, float screenHeight, float rate = kScreenMiddleRate);
// Scale from canvas pixels to screen pixels.
float CanvasScale(float screenWidth, float screenHeight, float rate = kScreenMiddleRate);

enum class Orientation { Portrait = 0, Landscape = 1 };
struct CameraSettings {
  Orientation orientation = Orientation::Landscape;
  float sizeMin = 5;
  float sizeMax = 9;
  float rateMin = 1.334f;
  float rateMax = 1.77f;
};
// The orthographic camera size for a screen.
float CameraSize(float screenWidth, float screenHeight, const CameraSettings& settings = {});

// How a background picture is sized against the canvas.
struct BackgroundPlacement {
  enum class Anchor { Center, TopCenter } anchor = Anchor::Center;
  Size size;
};
// nullopt when there is no picture or no canvas (a size of zero): nothing is done then.
std::optional<BackgroundPlacement> FitBackground(Size picture, Size canvas);
}  // namespace ScreenFit

class Main : public Singleton<Main> {
 public:
  Main();
  ~Main();

  // --- fields (editor values first) -------------------------------------------------------
  bool isDebug = false;
  std::string showVersion;  // version label; the channel suffix is appended at start
  std::string startShowVersion;
  std::string identifier = "com.brelk.seasons";
  std::string gameName = "Seasons";
  int curVersion = 1;
  std::string utid;
  int gameType = 1;  // this title's id in the title list
  EChannelType channelType = EChannelType::None;
  std::vector<GameTitleData> gameList;
  std::optional<GameTitleData> curGameData;
  int enterGameNumber = 0;
  bool sdkCallGameLigic = true;
  // Listeners of the hook fired once the platform services were started.
  std::vector<std::function<void()>> gameLogicCB;

  // --- start-up -------------------------------------------------------------------------------
  // A1..A6: title list, frame rate, channel and version suffix, logger.
  void Awake();
  // S1..S5: install id, network test, then the platform services or the no-network box.
  void Start();
  bool started() const { return started_; }

  // The raw channel string of the host ("" when there is none); sets channelType and the
  // version suffix.
  std::string GetChannel();
  void InitUtid();
  void ResetUtid();
  void SetEnterGameNumber();

  // --- links ----------------------------------------------------------------------------------
  void OpenCurGameOnMarket(bool isStoreChannel);
  // The store address of a title by the store-page rule ("" when none applies).
  std::string StoreUrlFor(const GameTitleData& data, bool isStoreChannel) const;
  void OpenUserAgreement();
  void OpenPrivacy();
  // The studio's catalogue page and the players' community (settings screen).
  void OpenMoreGames();
  void OpenCommunity();
  void OpenAgeTip();
  const GameTitleData* GetGameData(int id) const;

  void CallGameLogicCB();
  void AndroidNativeShare(const std::string& text);

  // --- platform hooks (main.cpp and tests set them) ---------------------------------------------
  // Whether the network is reachable; default: a non-loopback interface is up. The start-up
  // value config()["offline"] == "1" forces the unreachable path.
  std::function<bool()> networkProbe;
  // Starts the platform services (the ads facade) when the network is reachable.
  std::function<void()> startServices;
  // Ends the application.
  std::function<void()> quitApplication;

  // The screen size the front-end reported; the canvas is fitted to it.
  void SetScreenSize(float width, float height);
  float screenWidth = 1080;
  float screenHeight = 1920;

  // Whether the no-network box is up (tests and the automation read it).
  bool noNetworkShown() const { return noNetworkShown_; }
  // The no-network text and button label in the device's language.
  static std::pair<std::string, std::string> NoNetworkTexts(bool chineseDevice);
  // Desktop network test: some interface other than loopback is up with an address.
  static bool AnyNonLoopbackInterfaceUp();
  // The install id of `localMillis` and a draw of 0..999, concatenated without zero-filling.
  static std::string MakeUtid(int64_t localMillis, int draw);

 private:
  void FillGameList();
  void OpenUrl(const std::string& url);
  std::string Setting(const char* key) const;
  void Quit();

  bool started_ = false;
  bool noNetworkShown_ = false;
  std::unique_ptr<MessageBoxUI> noNetworkBox_;
};
