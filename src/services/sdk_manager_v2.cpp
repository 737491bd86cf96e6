/*
 * Routes ad requests to one of several services and holds each reward until the ad has closed.
 * Construction reads the settings, copies the switches and installs a house ad as the mediation
 * source; InitSDKManager then starts what is switched on, which also fills in the placement ids
 * used by later ad calls. A rewarded request passes through ShowRewardVideo, which may answer with
 * the thank-you letter or wrap the callback for a network. On the mediation route the callback
 * waits in storedCallback_ while the source's events drive rewardEarned_ and playing_.
 */
#include "services/sdk_manager_v2.h"

#include "app/ads_panel.h"
#include "app/localization.h"
#include "app/main_app.h"
#include "app/ui_manager.h"
#include "core/game_manager.h"
#include "data/global_function.h"
#include "platform/app_context.h"
#include "platform/house_ad_source.h"
#include "platform/log.h"

namespace {

// An empty text counts as a missing translation, so the English fallback is used.
std::string Or(const std::string& text, const char* fallback) {
  return text.empty() ? std::string(fallback) : text;
}

// Handed to the house ad as a function, not as finished texts, so each call looks the words up in
// the language current at that moment.
platform::HouseAdLabels HouseAdTexts() {
  auto& loc = Localization::Instance();
  platform::HouseAdLabels labels;
  labels.badge = Or(loc.GetString("house_ad_badge"), "Ad");
  labels.countdown = Or(loc.GetString("house_ad_countdown"), "Reward in {0} s");
  labels.earned = Or(loc.GetString("house_ad_earned"), "Reward earned");
  labels.close = Or(loc.GetString("house_ad_close"), "Close");
  return labels;
}

// The house ad shows the studio's titles of the cross-promotion list.
std::unique_ptr<platform::AdSource> MakeHouseAd(double countdownSeconds) {
  auto& context = platform::AppContext::Current();
  auto ad =
      std::make_unique<platform::HouseAdSource>(context.scene(), context.loop(), context.random());
  CrossPromoConfig promo = LoadCrossPromoConfig();
  std::vector<platform::HouseAdTitle> titles;
  for (const CrossPromoEntry& entry : promo.entries) {
    if (entry.kind == CrossPromoEntry::Kind::Group) continue;  // a community, not a title
    // An entry with no title is listed under its appId, so it still has a name.
    titles.push_back(
        {entry.title.empty() ? entry.appId : entry.title, entry.intro, entry.Picture()});
  }
  ad->SetTitles(std::move(titles));
  ad->SetCountdownSeconds(countdownSeconds);
  ad->SetLabels(HouseAdTexts);
  return ad;
}

}  // namespace

// The settings come first because the house ad's countdown is taken from them. The source is
// installed even when useMediation is off, so mediation() has an object to return.
SDKManagerV2::SDKManagerV2() {
  ApplySettings(sdkData());
  SetMediationSource(MakeHouseAd(sdkData().houseAdCountdownSeconds));
}

SDKManagerV2::~SDKManagerV2() = default;

// Loads once and keeps the result, so problems are logged a single time and the returned reference
// stays valid as long as the manager lives.
const SDKDataV2& SDKManagerV2::sdkData() {
  if (!sdkData_) {
    sdkData_ = std::make_unique<SDKDataV2>(LoadSDKDataV2());
    for (const auto& problem : sdkData_->problems) {
      platform::log::Warn("config/sdk_data_v2.json: {}", problem);
    }
  }
  return *sdkData_;
}

// These are copies: changing a public switch later affects routing but leaves sdkData() as it was
// read.
void SDKManagerV2::ApplySettings(const SDKDataV2& data) {
  useMediation = data.useMediation;
  useAnalytics = data.useAnalytics;
  useGame4399 = data.useGame4399;
  useSecondNetwork = data.useSecondNetwork;
  secondNetworkTestMode = data.secondNetworkTestMode;
  useThirdNetwork = data.useThirdNetwork;
  useThanks = data.useThanks;
  thankShowAdCount = data.thankShowAdCount;
}

// The reference goes stale once SetMediationSource puts in another source, so fetch it again
// instead of keeping it.
platform::AdSource& SDKManagerV2::mediation() {
  return *mediation_;
}

// Destroys the source held before and connects the new one, which must not be null. Only events
// are connected here; configuration and placements are given in StartMediation, which is why a
// replacement has to arrive before the start.
void SDKManagerV2::SetMediationSource(std::unique_ptr<platform::AdSource> source) {
  mediation_ = std::move(source);
  platform::AdEvents events;
  events.onRewardEarned = [this](const std::string& p) { OnRewardEarned(p); };
  events.onRewardedClosed = [this](const std::string& p) { OnRewardedClosed(p); };
  events.onRewardedLoaded = [this](const std::string& p) { OnRewardedLoaded(p); };
  events.onRewardedLoadFailed = [](const std::string& p, const std::string& error) {
    platform::log::Info("rewarded ad {} failed to load: {}", p, error);
  };
  events.onOther = [](const std::string& what, const std::string& p) {
    platform::log::Info("ad {}: {}", p, what);
  };
  mediation_->SetEvents(std::move(events));
}

// --- start -------------------------------------------------------------------------------------

void SDKManagerV2::InitSDKManager() {
  if (started_) return;
  // Set before any service starts, so a repeated call returns at once, even one made during the
  // start.
  started_ = true;
  platform::log::Info("SDKManagerV2 start");
  const SDKDataV2& data = sdkData();
  if (useMediation) StartMediation();
  if (useAnalytics) {
    analytics_.SetActive(true);
    // Without a Main instance the channel is reported as None.
    std::string channel(Main::HasInstance() ? ChannelTypeName(Main::Instance().channelType)
                                            : ChannelTypeName(EChannelType::None));
    analytics_.Start(data.analyticsAndroidAppKey, channel);
  }
  if (useGame4399) {
    game4399_.SetActive(true);
    game4399_.ReadIds(data.game4399GameId, data.appOrientation);
  }
  if (useSecondNetwork) {
    secondNetwork_.SetActive(true);
    secondNetwork_.Start(secondNetworkTestMode);
  }
  if (useThirdNetwork) {
    thirdNetwork_.SetActive(true);
    thirdNetwork_.ReadIds(data.thirdNetwork);
  }
}

// Both placement ids are empty until this has run, so rewarded and interstitial calls depend on
// it. The source is configured first, then initialised, then given its placements.
void SDKManagerV2::StartMediation() {
  mediationObject_.SetActive(true);
  const SDKDataV2::MediationIds& ids = sdkData().mediationAndroid;
  rewardedPlacementId_ = ids.rewardedPlacementId;
  interPlacementId_ = ids.interstitialPlacementId;

  platform::AdSourceSettings settings;
  bool debug = false;
  EChannelType channel = EChannelType::None;
  if (Main::HasInstance()) {
    channel = Main::Instance().channelType;
    debug = Main::Instance().isDebug;
  }
  settings.channel = std::string(ChannelTypeName(channel));
  settings.subChannel = kSubChannel;
  settings.customMap = {{"test", "1"}};
  settings.debugLog = debug;
  platform::AdSource& source = mediation();
  source.Configure(settings);
  platform::log::Info("ads consent level {}, EU traffic {}, location {}", source.ConsentLevel(),
                      source.IsEuTraffic(), source.UserLocation());
  // The result is only logged. The placements below are registered without waiting for it, and a
  // failure does not switch mediation off.
  source.Init(ids.appId, ids.appKey, [](bool ok, const std::string& message) {
    if (ok) {
      platform::log::Info("Developer callback SDK initSuccess");
    } else {
      platform::log::Warn("Developer callback SDK initFail------------------------:{}", message);
    }
  });
  source.SetInterstitialPlacement(interPlacementId_, kInterScenario);
  source.AddAutoLoadRewarded(rewardedPlacementId_);
}

// --- rewarded ads ----------------------------------------------------------------------------

void SDKManagerV2::ShowRewardVideo(RewardVideoCallBack callback, bool notUseThanks) {
  platform::log::Info("curShowAdCount : {}  thankShowAdCount : {}", curShowAdCount,
                      thankShowAdCount);
  // With thankShowAdCount at 2, two completed ads bring the count to 2 and the third request gets
  // the letter. Passing notUseThanks skips the letter but leaves the count, so the next ordinary
  // request can still get it.
  if (!notUseThanks && useThanks && curShowAdCount >= thankShowAdCount) {
    // Reset when the letter is shown, not when its button is pressed, so a letter closed without
    // pressing it still begins a new round.
    curShowAdCount = 0;
    platform::log::Info("reset curShowAdCount : {}  thankShowAdCount : {}", curShowAdCount,
                        thankShowAdCount);
    // The letter grants the reward itself when its get-reward button is pressed.
    UIManager::Instance().thanksUI().Show(std::move(callback), false);
    return;
  }
  // Only a completed ad counts towards the next letter.
  RewardVideoCallBack wrapped = [this, callback = std::move(callback)] {
    // The reward runs before the count rises, so a request made inside the callback sees the old
    // count: at 1 of 2 it still gets an ad, not the letter.
    if (callback) callback();
    AddRewardVideoCount();
  };
  // The first switch that is on takes the request, and there is no falling through: with the
  // second network on, mediation is not tried even if it has an ad ready.
  if (useSecondNetwork) {
    secondNetwork_.ShowRewarded(std::move(wrapped));
  } else if (useMediation) {
    ShowMediationReward(std::move(wrapped));
  } else if (useThirdNetwork) {
    thirdNetwork_.ShowRewarded(std::move(wrapped));
  } else {
    ShowNotReadyTip();
  }
}

void SDKManagerV2::ShowMediationReward(RewardVideoCallBack wrapped) {
  platform::AdSource& source = mediation();
  // Checked before any state changes, so a refused request leaves an earlier request's callback
  // and flags untouched.
  if (!source.IsRewardedReady(rewardedPlacementId_)) {
    ShowNotReadyTip();
    return;
  }
  // A request while an ad plays takes the place of the one before.
  storedCallback_ = std::move(wrapped);
  // The flags are set before the show: a source may report the reward while showing.
  rewardEarned_ = false;
  playing_ = true;
  source.ShowRewarded(rewardedPlacementId_);
}

// Falls back to a built-in text chosen by language family when the translation is empty.
void SDKManagerV2::ShowNotReadyTip() {
  std::string tip = Localization::Instance().GetString("ad_not_ready");
  if (tip.empty())
    tip = Localization::Instance().IsChineseFamily() ? "广告加载中......" : "Ad is not ready";
  GlobalFunction::Instance().ShowTip(tip, 2.0f);
}

// Only notes the reward. The callback waits for the close event, so the game's reward does not run
// while the ad is still on screen.
void SDKManagerV2::OnRewardEarned(const std::string& /*placementId*/) {
  rewardEarned_ = true;
}

// Ends a show and grants at most once. After an early close the stored callback stays in place,
// unused, until the next request replaces it, so hasStoredCallback() can be true with no ad
// playing.
void SDKManagerV2::OnRewardedClosed(const std::string& /*placementId*/) {
  playing_ = false;
  if (!rewardEarned_) return;  // closed early: nothing is granted
  // Cleared before granting, so a second close event for the same ad stops at the check above.
  rewardEarned_ = false;
  // Taken out before the call: one reward per request, and the callback may ask for another ad.
  RewardVideoCallBack callback = std::move(storedCallback_);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly. Doing this
  // after the call would wipe the callback of an ad requested from inside it.
  storedCallback_ = nullptr;
  if (callback) callback();
}

// A finished load also ends the playing state, whichever placement it reports.
void SDKManagerV2::OnRewardedLoaded(const std::string& /*placementId*/) {
  playing_ = false;
}

// Follows the same precedence as ShowRewardVideo, so the network that loads is the one that will
// be asked to show.
void SDKManagerV2::LoadRewardVideo() {
  if (useSecondNetwork) {
    if (!secondNetwork_.HasRewardedReady()) secondNetwork_.LoadRewarded();
  } else if (!useMediation && useThirdNetwork) {
    thirdNetwork_.LoadRewarded();
  }
  // The mediation service loads the next rewarded ad by itself.
}

bool SDKManagerV2::RewardVideoIsReady() {
  // True only when a request would go to mediation and its ad is ready; with the second or third
  // network in charge it is false. A due thank-you letter is not considered.
  return !useSecondNetwork && useMediation && mediation().IsRewardedReady(rewardedPlacementId_);
}

// --- interstitials -----------------------------------------------------------------------------

void SDKManagerV2::LoadInterAd() {
  platform::log::Info("load inter ad");
  // The second network blocks interstitials altogether, here and in ShowInterAd, even with
  // mediation on.
  if (useSecondNetwork) return;
  if (useMediation) {
    platform::AdSource& source = mediation();
    // Skips the request when an interstitial is already waiting.
    if (!source.IsInterstitialReady(interPlacementId_)) {
      source.LoadInterstitial(interPlacementId_, {{"UseRewardedVideoAsInterstitial", "0"}});
    }
  }
}

void SDKManagerV2::ShowInterAd() {
  if (useSecondNetwork) return;
  if (useMediation) mediation().ShowInterstitial(interPlacementId_);
}

// --- start-up wiring -----------------------------------------------------------------------------

void InstallServices() {
  // The hook passes false for notUseThanks, so game rewards can be answered by the letter. The
  // added load request travels inside the callback and therefore runs after a letter's reward too.
  GameManager::Instance().hooks.showRewardedAd = [](std::function<void()> onReward) {
    SDKManagerV2::Instance().ShowRewardVideo(
        [onReward = std::move(onReward)] {
          if (onReward) onReward();
          // Every reward asks for the next ad once it is granted.
          SDKManagerV2::Instance().LoadRewardVideo();
        },
        false);
  };
  // Only stores the start; no service is started until Main calls this.
  Main::Instance().startServices = [] { SDKManagerV2::Instance().InitSDKManager(); };
}
