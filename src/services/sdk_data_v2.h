#pragma once
// The outside services' identifiers and the ads facade's switches, read from
// assets/config/sdk_data_v2.json. The shipped file holds placeholders: nothing here is a secret,
// and this build talks to no outside ad or analytics service.
//
//   {"titleId": 1, "appName": "Seasons", "appOrientation": 1,
//    "analytics": {"androidAppKey": "...", "iosAppKey": "..."},
//    "hykbGameId": "...", "game4399GameId": "...",
//    "tapTap": {"appId", "clientId", "clientToken", "serverUrl"},
//    "mediation": {"android": {"appId", "appKey", "interstitialPlacementId",
//                              "rewardedPlacementId"}, "ios": {...}},
//    "secondNetwork": {"android": {"appId", "bannerId", "interstitialId", "rewardedId",
//                                  "nativeId"}, "ios": {...}},
//    "thirdNetwork": {"mediaId", "mediaKey", "rewardedSlotId", "splashSlotId",
//                     "interstitialSlotId"},
//    "services": {"mediation", "analytics", "game4399", "secondNetwork",
//                 "secondNetworkTestMode", "thirdNetwork"},
//    "thanks": {"useThanks", "thankShowAdCount"},
//    "houseAd": {"countdownSeconds": 5}}
//
// Every field may be left out (it keeps its default); an unknown field or a value of the wrong
// type is a problem, reported with its place, and that field keeps its default.
#include <string>
#include <vector>

#include "platform/inert_services.h"

struct SDKDataV2 {
  struct MediationIds {
    std::string appId, appKey, interstitialPlacementId, rewardedPlacementId;
  };
  struct SecondNetworkIds {
    std::string appId, bannerId, interstitialId, rewardedId, nativeId;
  };

  int titleId = 0;
  std::string appName;
  int appOrientation = 0;
  std::string analyticsAndroidAppKey, analyticsIosAppKey;
  std::string hykbGameId, game4399GameId;
  std::string tapTapAppId, tapTapClientId, tapTapClientToken, tapTapServerUrl;
  MediationIds mediationAndroid, mediationIos;
  SecondNetworkIds secondNetworkAndroid, secondNetworkIos;
  platform::ThirdAdNetworkIds thirdNetwork;

  // The facade's switches and the thank-you letter (all off unless the file turns them on).
  bool useMediation = false;
  bool useAnalytics = false;
  bool useGame4399 = false;
  bool useSecondNetwork = false;
  bool secondNetworkTestMode = false;
  bool useThirdNetwork = false;
  bool useThanks = false;
  int thankShowAdCount = 2;
  // Length of the house ad's countdown, in seconds.
  double houseAdCountdownSeconds = 5;

  // What was wrong in the file; empty when it was read cleanly.
  std::vector<std::string> problems;
};

// Reads the file's text (see above).
SDKDataV2 ParseSDKDataV2(const std::string& json);
// Reads assets/config/sdk_data_v2.json; a missing file is a problem and gives the defaults.
SDKDataV2 LoadSDKDataV2();
