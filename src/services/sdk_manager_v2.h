#pragma once
// The one way the game uses outside services: rewarded ads, interstitials, analytics. Game code
// never talks to a service directly; rules reach the rewarded ad through
// `GameHooks::showRewardedAd`, which `InstallServices` points here.
//
//   SDKManagerV2::Instance().ShowRewardVideo([] { GrantBonus(); }, false);
//
// The promise to every caller of `ShowRewardVideo`: the callback runs at most once per request,
// on the UI thread, and only after the player earned the reward (the ad ran to its end, or the
// thank-you letter's get-reward button was pressed). An ad closed early, an ad that is not ready
// or a source that never shows one (the second and third networks) grant nothing and never call
// back; the not-ready case shows a tip. A second request while an ad plays takes the place of
// the first: only the second caller is rewarded.
//
// Every `thankShowAdCount` completed ads (with `useThanks` on), the next request is answered by
// the thank-you letter instead of an ad. The count lives in memory only.
#include <functional>
#include <memory>
#include <string>

#include "app/singleton.h"
#include "platform/ad_source.h"
#include "platform/inert_services.h"
#include "services/sdk_data_v2.h"

class SDKManagerV2 : public Singleton<SDKManagerV2> {
 public:
  using RewardVideoCallBack = std::function<void()>;
  static constexpr const char* kInterScenario = "Default";
  static constexpr const char* kSubChannel = "desktop";

  SDKManagerV2();
  ~SDKManagerV2();

  // --- switches and counters (from the settings file, see sdk_data_v2.h) ----------------------
  bool useThanks = false;
  int thankShowAdCount = 2;
  int curShowAdCount = 0;
  bool useMediation = false;
  bool useAnalytics = false;
  bool useGame4399 = false;
  bool useSecondNetwork = false;
  bool secondNetworkTestMode = false;
  bool useThirdNetwork = false;

  // The settings file, read on first use.
  const SDKDataV2& sdkData();

  // Starts every switched-on service, once (the start-up calls it only with a network).
  void InitSDKManager();
  bool started() const { return started_; }

  void ShowRewardVideo(RewardVideoCallBack callback, bool notUseThanks);
  void LoadRewardVideo();
  bool RewardVideoIsReady();
  void AddRewardVideoCount() { ++curShowAdCount; }
  void ShowInterAd();
  void LoadInterAd();

  // --- the services' wrappers ---------------------------------------------------------------
  // The working ad source (the house ad unless a test or embedder put another in). Set it
  // before `InitSDKManager`.
  platform::AdSource& mediation();
  void SetMediationSource(std::unique_ptr<platform::AdSource> source);
  platform::ServiceObject& mediationObject() { return mediationObject_; }
  platform::SecondAdNetwork& secondNetwork() { return secondNetwork_; }
  platform::ThirdAdNetwork& thirdNetwork() { return thirdNetwork_; }
  platform::ChannelIdService& game4399() { return game4399_; }
  platform::Analytics& analytics() { return analytics_; }

  // --- the rewarded part's state ------------------------------------------------------------
  bool rewardEarned() const { return rewardEarned_; }
  bool playing() const { return playing_; }
  bool hasStoredCallback() const { return static_cast<bool>(storedCallback_); }
  const std::string& rewardedPlacementId() const { return rewardedPlacementId_; }
  const std::string& interPlacementId() const { return interPlacementId_; }

 private:
  void ApplySettings(const SDKDataV2& data);
  void StartMediation();
  void ShowMediationReward(RewardVideoCallBack wrapped);
  void ShowNotReadyTip();
  void OnRewardEarned(const std::string& placementId);
  void OnRewardedClosed(const std::string& placementId);
  void OnRewardedLoaded(const std::string& placementId);

  std::unique_ptr<SDKDataV2> sdkData_;
  bool started_ = false;

  std::unique_ptr<platform::AdSource> mediation_;
  platform::ServiceObject mediationObject_;
  platform::SecondAdNetwork secondNetwork_;
  platform::ThirdAdNetwork thirdNetwork_;
  platform::ChannelIdService game4399_;
  platform::Analytics analytics_;

  std::string rewardedPlacementId_;
  std::string interPlacementId_;
  RewardVideoCallBack storedCallback_;
  bool rewardEarned_ = false;
  bool playing_ = false;
};

// Points the game's rewarded-ad hook at the facade and has the start-up start the services.
void InstallServices();
