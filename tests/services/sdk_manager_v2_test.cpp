/*
 * Drives the ad facade through a hand-worked ad source, and checks the settings parser separately
 * from plain JSON text. The fixture gives the facade the fake source and sets its switches. A test
 * then usually calls InitSDKManager, which registers the placements, and asks for an ad with
 * ShowRewardVideo. The fake merely records the show, so the reward stays pending until the test
 * raises the earned and closed events itself. One table replays scripts of such steps, and the
 * single tests after it cover start-up, the other networks, interstitials and the game hook.
 */
#include "services/sdk_manager_v2.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/localization.h"
#include "app/ui_manager.h"
#include "core/game_manager.h"
#include "data/global_function.h"
#include "support/test_context.h"
#include "support/ui_probe.h"

namespace {

// An ad source the test drives by hand: it shows when asked and reports what the test says.
class FakeAdSource : public platform::AdSource {
 public:
  // Half of the answer of IsRewardedReady; the placement must also have been added, so true here
  // is not enough before start-up.
  bool ready = true;
  int shows = 0;
  std::string shownPlacement;
  std::set<std::string> placements;
  // Decides what Init tells its listener: success with an empty message, or failure with
  // "refused".
  bool initOk = true;
  int interstitialShows = 0;
  int interstitialLoads = 0;

  void Configure(const platform::AdSourceSettings& s) override { settings = s; }
  int ConsentLevel() const override { return 1; }
  bool IsEuTraffic() const override { return false; }
  std::string UserLocation() const override { return "test"; }
  // The listener runs before Init returns, so a test can check the outcome of the start straight
  // after InitSDKManager without waiting.
  void Init(const std::string& appId, const std::string& appKey,
            std::function<void(bool, const std::string&)> listener) override {
    initAppId = appId;
    initAppKey = appKey;
    listener(initOk, initOk ? "" : "refused");
  }
  void AddAutoLoadRewarded(const std::string& p) override { placements.insert(p); }
  // Asking about a placement that was never added gives false even while `ready` is true, which
  // keeps a facade that skipped registration from passing.
  bool IsRewardedReady(const std::string& p) const override {
    return ready && placements.contains(p);
  }
  // Raises no event. The caller's reward stays open until the test calls Earn and Closed, which
  // report the placement remembered here.
  void ShowRewarded(const std::string& p) override {
    ++shows;
    shownPlacement = p;
  }
  void SetInterstitialPlacement(const std::string& p, const std::string& scenario) override {
    interPlacement = p;
    interScenario = scenario;
  }
  bool IsInterstitialReady(const std::string&) const override { return interReady; }
  // Loading does not make an interstitial ready; a test sets interReady itself. The options of the
  // latest call replace those of earlier ones.
  void LoadInterstitial(const std::string&, const std::map<std::string, std::string>& o) override {
    ++interstitialLoads;
    loadOptions = o;
  }
  void ShowInterstitial(const std::string&) override { ++interstitialShows; }

  // What the service reports.
  void Earn() { events().onRewardEarned(shownPlacement); }
  // Closing without a preceding Earn stands for a player who left before the reward.
  void Closed() { events().onRewardedClosed(shownPlacement); }
  void Loaded() { events().onRewardedLoaded(shownPlacement); }

  platform::AdSourceSettings settings;
  std::string initAppId, initAppKey, interPlacement, interScenario;
  bool interReady = false;
  std::map<std::string, std::string> loadOptions;
};

// Shared set-up for the facade tests: mediation is the one network switched on, the thank-you
// letter is off, and tips are collected instead of displayed. A test changes the switches it needs
// before it makes its request.
class SDKManagerTest : public ContextTest {
 protected:
  SDKManagerTest() {
    // Tests outside the table expect the English tip text; the table sets a language for each row.
    context_.settings().SetString("systemLanguage", "English");
    UIManager::Instance();
    GlobalFunction::Instance().SetTipHandler([this](const std::string& text, float seconds) {
      tips.push_back({text, seconds});
    });
    auto fake = std::make_unique<FakeAdSource>();
    // The raw pointer has to be taken before the move on the next line, which leaves `fake` null.
    ad = fake.get();
    sdk().SetMediationSource(std::move(fake));
    sdk().useMediation = true;
    sdk().useAnalytics = false;
    sdk().useGame4399 = false;
    sdk().useSecondNetwork = false;
    sdk().useThirdNetwork = false;
    sdk().useThanks = false;
    sdk().thankShowAdCount = 2;
  }
  SDKManagerV2& sdk() { return SDKManagerV2::Instance(); }
  // Reads the scene as it is now, so it tells that a letter is open, not that the latest request
  // opened it.
  bool LetterShown() { return probe::IsShown(scene().uiRoot(), "ThanksUI"); }

  struct Tip {
    std::string text;
    float seconds;
  };
  std::vector<Tip> tips;
  // Not owned: the source itself was handed over to the facade.
  FakeAdSource* ad = nullptr;
};

// --- the request table -------------------------------------------------------------------------

enum class Op {
  Request,     // a watch-an-ad request numbered `id`
  Finish,      // the ad runs to its end, then closes
  CloseEarly,  // the player closes the ad before the reward
  PressLetter  // the get-reward button of the thank-you letter
};
// One action of a script. The id and the flag matter to Request alone; the other operations act on
// whatever ad or letter is open.
struct Step {
  Op op;
  int id = 0;
  // Asks for an ad even when a letter is due. Three such requests with a limit of 2 give three ads
  // and leave the count at 3, past the limit.
  bool notUseThanks = false;
};
struct RequestCase {
  // Becomes part of the test's name, so it must be unique in the table and hold just letters,
  // digits or underscores.
  const char* name;
  bool useThanks;
  // How many finished ads come before a letter when letters are on. With 2, requests 1 and 2 play
  // ads and request 3 meets the letter; with 0 the very first request does, even if no ad is
  // ready.
  int thankShowAdCount;
  SystemLanguage language;
  bool adReady;
  std::vector<Step> steps;
  // What each request met, in order: "ad", "letter" or the tip's text.
  std::vector<std::string> met;
  std::vector<int> rewarded;  // request ids whose callback ran, in order
  int countAfter;             // curShowAdCount at the end
};

// Builds a request step, so a row reads as a short script such as Req(1), kFinish, Req(2).
Step Req(int id, bool notUseThanks = false) {
  return {Op::Request, id, notUseThanks};
}
const Step kFinish{Op::Finish};
const Step kCloseEarly{Op::CloseEarly};
const Step kLetter{Op::PressLetter};

class RequestTable : public SDKManagerTest, public ::testing::WithParamInterface<RequestCase> {};

// Plays the script of one row and notes what met each request and whose callback ran. Both lists
// are compared whole at the end, so a missing, extra or misplaced entry fails the row.
TEST_P(RequestTable, GrantsOnlyEarnedRewardsOncePerRequest) {
  const RequestCase& c = GetParam();
  Localization::Instance().SetLanguage(c.language);
  sdk().useThanks = c.useThanks;
  sdk().thankShowAdCount = c.thankShowAdCount;
  ad->ready = c.adReady;
  sdk().InitSDKManager();

  std::vector<std::string> met;
  std::vector<int> rewarded;
  for (const Step& step : c.steps) {
    switch (step.op) {
      case Op::Request: {
        // Both counters are noted before the call, so a show or tip left by an earlier step is not
        // taken for the answer to this request.
        int showsBefore = ad->shows;
        size_t tipsBefore = tips.size();
        // Copied so that the callback can hold it by value: the callback usually runs in a later
        // step, when this block's variables are gone. `rewarded` lives outside the loop and can be
        // captured by reference.
        int id = step.id;
        sdk().ShowRewardVideo([&rewarded, id] { rewarded.push_back(id); }, step.notUseThanks);
        // The ad comes first because a risen counter proves what this very call did, while
        // LetterShown reports a state. If nothing happened, "nothing" is recorded, which no row
        // expects.
        if (ad->shows > showsBefore) {
          met.push_back("ad");
        } else if (LetterShown()) {
          met.push_back("letter");
        } else if (tips.size() > tipsBefore) {
          met.push_back(tips.back().text);
          EXPECT_EQ(tips.back().seconds, 2.0f);
        } else {
          met.push_back("nothing");
        }
        break;
      }
      case Op::Finish:
        // Earned comes before closed. The early close below sends the same events without this
        // one, and its rows expect no reward and no change of the count.
        ad->Earn();
        ad->Closed();
        ad->Loaded();
        break;
      case Op::CloseEarly:
        ad->Closed();
        ad->Loaded();
        break;
      case Op::PressLetter:
        // A failed press ends the test here, since the rest of the script would run against the
        // wrong screen.
        ASSERT_TRUE(probe::Press(scene().uiRoot(), "ThanksUI/Buttons/GetRewardBtn"));
        break;
    }
  }
  EXPECT_EQ(met, c.met);
  EXPECT_EQ(rewarded, c.rewarded);
  EXPECT_EQ(sdk().curShowAdCount, c.countAfter);
}

const SystemLanguage kEn = SystemLanguage::English;

// In the early-close row, request 1 finishes and the count is 1; request 2 is closed early and
// adds nothing; request 3 brings it to 2, so request 4 meets the letter. Pressing the button pays
// request 4 and sets the count back to 0. In the replacement row, request 2 arrives while ad 1 is
// open, so one finish pays 2 and never 1, and counts once.
INSTANTIATE_TEST_SUITE_P(
    Facade, RequestTable,
    ::testing::Values(
        RequestCase{"ThanksOffEveryRequestIsAnAd",
                    false,
                    2,
                    kEn,
                    true,
                    {Req(1), kFinish, Req(2), kFinish, Req(3), kFinish, Req(4), kFinish},
                    {"ad", "ad", "ad", "ad"},
                    {1, 2, 3, 4},
                    4},
        RequestCase{"ThanksOnCountTwoLetterEveryThird",
                    true,
                    2,
                    kEn,
                    true,
                    {Req(1), kFinish, Req(2), kFinish, Req(3), kLetter, Req(4), kFinish, Req(5),
                     kFinish, Req(6), kLetter},
                    {"ad", "ad", "letter", "ad", "ad", "letter"},
                    {1, 2, 3, 4, 5, 6},
                    0},
        RequestCase{"LetterEvenWhenNoAdIsReady",
                    true,
                    0,
                    kEn,
                    false,
                    {Req(1), kLetter},
                    {"letter"},
                    {1},
                    0},
        RequestCase{"NotUseThanksAlwaysSkipsTheLetter",
                    true,
                    2,
                    kEn,
                    true,
                    {Req(1, true), kFinish, Req(2, true), kFinish, Req(3, true), kFinish},
                    {"ad", "ad", "ad"},
                    {1, 2, 3},
                    3},
        RequestCase{"SecondRequestWhilePlayingReplacesTheFirst",
                    false,
                    2,
                    kEn,
                    true,
                    {Req(1), Req(2), kFinish},
                    {"ad", "ad"},
                    {2},
                    1},
        RequestCase{"ClosedEarlyGrantsNothingAndDoesNotCount",
                    true,
                    2,
                    kEn,
                    true,
                    {Req(1), kFinish, Req(2), kCloseEarly, Req(3), kFinish, Req(4), kLetter},
                    {"ad", "ad", "ad", "letter"},
                    {1, 3, 4},
                    0},
        RequestCase{"NotReadyEnglish", false, 2, kEn, false, {Req(1)}, {"Ad is not ready"}, {}, 0},
        RequestCase{"NotReadyChinese",
                    false,
                    2,
                    SystemLanguage::ChineseSimplified,
                    false,
                    {Req(1)},
                    {"广告加载中......"},
                    {},
                    0},
        RequestCase{"NotReadyTraditionalChinese",
                    false,
                    2,
                    SystemLanguage::ChineseTraditional,
                    false,
                    {Req(1)},
                    {"廣告載入中......"},
                    {},
                    0},
        RequestCase{"NotReadySpanish",
                    false,
                    2,
                    SystemLanguage::Spanish,
                    false,
                    {Req(1)},
                    {"El anuncio no está listo"},
                    {},
                    0}),
    [](const auto& c) { return std::string(c.param.name); });

// --- the rest of the contract ----------------------------------------------------------------

TEST_F(SDKManagerTest, ARepeatedCloseEventDoesNotRewardTwice) {
  // The first close pays and drops the stored callback, so the second pair of events finds nothing
  // to run.
  sdk().InitSDKManager();
  int rewards = 0;
  sdk().ShowRewardVideo([&] { ++rewards; }, false);
  ad->Earn();
  ad->Closed();
  ad->Earn();  // a late duplicate from the service
  ad->Closed();
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(sdk().hasStoredCallback());
}

TEST_F(SDKManagerTest, WithoutStartedServicesARequestMeetsTheNotReadyTip) {
  // InitSDKManager is left out on purpose: no placement has been added, so the fake is not ready
  // although its `ready` flag is true.
  int rewards = 0;
  sdk().ShowRewardVideo([&] { ++rewards; }, false);
  EXPECT_EQ(rewards, 0);
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].text, "Ad is not ready");
  EXPECT_FALSE(sdk().RewardVideoIsReady());
}

TEST_F(SDKManagerTest, StartConfiguresTheSourceFromTheSettingsFile) {
  ad->initOk = false;  // a start failure is logged; later requests meet the not-ready path
  sdk().InitSDKManager();
  sdk().InitSDKManager();  // once only
  const SDKDataV2& data = sdk().sdkData();
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(data.problems.empty()) << data.problems.front();
  // Expected ids come from the loaded data rather than literals, so the test follows the settings
  // file when its ids change.
  EXPECT_EQ(ad->initAppId, data.mediationAndroid.appId);
  EXPECT_EQ(ad->initAppKey, data.mediationAndroid.appKey);
  EXPECT_EQ(ad->placements, std::set<std::string>{data.mediationAndroid.rewardedPlacementId});
  EXPECT_EQ(ad->interPlacement, data.mediationAndroid.interstitialPlacementId);
  EXPECT_EQ(ad->interScenario, "Default");
  EXPECT_EQ(ad->settings.channel, "None");
  EXPECT_EQ(ad->settings.subChannel, SDKManagerV2::kSubChannel);
  // Still active although the start was refused above: a failed start does not switch the
  // mediation object off.
  EXPECT_TRUE(sdk().mediationObject().active());
  EXPECT_FALSE(sdk().analytics().active());
}

TEST_F(SDKManagerTest, InertNetworksNeverCallBack) {
  // With mediation off and both other networks on, requests must go to the second network and
  // leave the fake untouched.
  sdk().useMediation = false;
  sdk().useSecondNetwork = true;
  sdk().useThirdNetwork = true;
  sdk().InitSDKManager();
  EXPECT_TRUE(sdk().secondNetwork().started());
  int rewards = 0;
  sdk().ShowRewardVideo([&] { ++rewards; }, false);
  EXPECT_EQ(ad->shows, 0);
  sdk().LoadRewardVideo();
  EXPECT_EQ(sdk().secondNetwork().loadRequests(), 1);
  EXPECT_EQ(sdk().thirdNetwork().loadRequests(), 0);  // the second network comes first

  // The switch is read at the time of the request, so turning the second network off after
  // start-up is enough to pass the next one to the third.
  sdk().useSecondNetwork = false;
  sdk().ShowRewardVideo([&] { ++rewards; }, false);
  EXPECT_TRUE(sdk().thirdNetwork().hasStoredCallback());
  sdk().LoadRewardVideo();
  EXPECT_EQ(sdk().thirdNetwork().loadRequests(), 1);
  EXPECT_EQ(rewards, 0);
  // These networks take a request silently: the callback is kept but not run, and the player gets
  // no tip.
  EXPECT_TRUE(tips.empty());
  EXPECT_FALSE(sdk().RewardVideoIsReady());
}

TEST_F(SDKManagerTest, InterstitialsLoadOnlyWhenNoneIsReadyAndShowWithoutCallback) {
  sdk().InitSDKManager();
  sdk().LoadInterAd();
  EXPECT_EQ(ad->interstitialLoads, 1);
  EXPECT_EQ(ad->loadOptions.at("UseRewardedVideoAsInterstitial"), "0");
  // Once one is ready, another load request must not reach the source, so the count stays at 1.
  ad->interReady = true;
  sdk().LoadInterAd();
  EXPECT_EQ(ad->interstitialLoads, 1);
  sdk().ShowInterAd();
  EXPECT_EQ(ad->interstitialShows, 1);
  // With the second network on, showing an interstitial no longer reaches the mediation source.
  sdk().useSecondNetwork = true;
  sdk().ShowInterAd();
  EXPECT_EQ(ad->interstitialShows, 1);
}

TEST_F(SDKManagerTest, TheGameHookRewardsThroughTheFacade) {
  InstallServices();
  sdk().InitSDKManager();
  int rewards = 0;
  // The request enters by the hook that game code uses, and must be paid and counted like a direct
  // call to the facade.
  GameManager::Instance().hooks.showRewardedAd([&] { ++rewards; });
  EXPECT_EQ(ad->shows, 1);
  EXPECT_EQ(rewards, 0);
  ad->Earn();
  ad->Closed();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(sdk().curShowAdCount, 1);
}

// --- the settings file --------------------------------------------------------------------------

struct DataCase {
  const char* name;
  const char* json;
  // The full messages in the order the parser reports them; an empty list means the text is
  // accepted.
  std::vector<std::string> problems;
};

class DataTable : public ::testing::TestWithParam<DataCase> {};

TEST_P(DataTable, ReportsEveryProblemAndKeepsDefaults) {
  SDKDataV2 d = ParseSDKDataV2(GetParam().json);
  EXPECT_EQ(d.problems, GetParam().problems);
}

// Broken text and valid JSON of the wrong kind get different messages. The row with three wrong
// types shows that parsing goes on after a problem, and that titleId is reported last although it
// stands first in the text. A countdown of -1 is a number, so it fails the range and not the type.
INSTANTIATE_TEST_SUITE_P(
    Settings, DataTable,
    ::testing::Values(
        DataCase{"Empty", "{}", {}}, DataCase{"NotJson", "{", {"not valid JSON"}},
        DataCase{"NotAnObject", "[]", {"the file must be an object"}},
        DataCase{"UnknownField",
                 R"({"mediation": {"android": {"appSecret": "x"}}})",
                 {"unknown field mediation.android.appSecret"}},
        DataCase{
            "WrongTypes",
            R"({"titleId": "one", "services": {"mediation": 1}, "houseAd": {"countdownSeconds": "5"}})",
            // (in the order of the field names)
            {"houseAd.countdownSeconds must be a number",
             "services.mediation must be true or false", "titleId must be a whole number"}},
        DataCase{"CountdownOutOfRange",
                 R"({"houseAd": {"countdownSeconds": -1}})",
                 {"houseAd.countdownSeconds must be between 0 and 600"}}),
    [](const auto& c) { return std::string(c.param.name); });

// Reads the real settings file instead of a literal, so an edit that breaks a field or changes one
// of these defaults fails here.
TEST(SDKDataV2File, ShippedFileReadsCleanlyWithPlaceholders) {
  SDKDataV2 d = LoadSDKDataV2();
  EXPECT_TRUE(d.problems.empty()) << d.problems.front();
  EXPECT_TRUE(d.useMediation);
  EXPECT_FALSE(d.useSecondNetwork);
  EXPECT_FALSE(d.useThirdNetwork);
  EXPECT_EQ(d.houseAdCountdownSeconds, 5);
  EXPECT_FALSE(d.mediationAndroid.rewardedPlacementId.empty());
}

}  // namespace
