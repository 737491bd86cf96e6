/*
 * Runs the house ad on a hand-driven frame loop and checks the panel's labels against the order of
 * its events. A rewarded show counts down, earns once at zero, and reports closed and then loaded
 * when it is closed. Start() has to come after SetTitles(), because Init() fails when there is no
 * title to show.
 */
#include "platform/house_ad_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/layout_builder.h"
#include "support/test_context.h"
#include "support/ui_probe.h"

using namespace platform;

namespace {

class HouseAdTest : public ContextTest {
 protected:
  HouseAdTest() : ad(scene(), loop(), context_.random()) {
    // With a single title the choice is fixed, so the tests can expect its name on the panel.
    ad.SetTitles({{"Other Title", "A line about it", "UI/Art/AdsImage/other.png"}});
    AdEvents e;
    e.onRewardEarned = [this](const std::string& p) { events.push_back("earned " + p); };
    e.onRewardedClosed = [this](const std::string& p) { events.push_back("closed " + p); };
    e.onRewardedLoaded = [this](const std::string& p) { events.push_back("loaded " + p); };
    ad.SetEvents(std::move(e));
  }
  void Start(const std::string& appId = "app", const std::string& appKey = "key") {
    ad.Init(appId, appKey, [this](bool ok, const std::string& message) {
      initOk = ok;
      initMessage = message;
    });
    ad.AddAutoLoadRewarded("reward");
    ad.SetInterstitialPlacement("inter", "Default");
    // Drops the events of setting up, so each test's list starts with what the show itself causes.
    events.clear();
  }
  std::string Countdown() { return probe::TextOf(scene().uiRoot(), "HouseAd/CountdownText"); }

  HouseAdSource ad;
  std::vector<std::string> events;
  bool initOk = false;
  std::string initMessage;
};

TEST_F(HouseAdTest, RewardOnlyAfterTheCountdownRanOutOnTheFrameLoop) {
  Start();
  ASSERT_TRUE(ad.IsRewardedReady("reward"));
  ad.ShowRewarded("reward");
  EXPECT_TRUE(probe::IsShown(scene().uiRoot(), "HouseAd"));
  EXPECT_EQ(probe::TextOf(scene().uiRoot(), "HouseAd/TitleText"), "Other Title");
  EXPECT_EQ(Countdown(), "Reward in 5 s");
  // From 5 seconds, 4.0 leaves 1 on the label, 4.9 still earns nothing, and 5.1 is past the end.
  loop().Advance(4.0);
  EXPECT_EQ(Countdown(), "Reward in 1 s");
  loop().Advance(0.9);
  EXPECT_TRUE(events.empty());
  loop().Advance(0.2);
  EXPECT_EQ(events, std::vector<std::string>{"earned reward"});
  EXPECT_EQ(Countdown(), "Reward earned");
  // Earned once; the panel waits for the player to close it.
  loop().Advance(10);
  EXPECT_EQ(events.size(), 1u);
  ASSERT_TRUE(probe::Press(scene().uiRoot(), "HouseAd/CloseBtn"));
  // Closing makes the placement ready again at once, which is why loaded follows closed.
  EXPECT_EQ(events, (std::vector<std::string>{"earned reward", "closed reward", "loaded reward"}));
  EXPECT_FALSE(probe::IsShown(scene().uiRoot(), "HouseAd"));
  EXPECT_TRUE(ad.IsRewardedReady("reward"));
}

TEST_F(HouseAdTest, CloseIsAlwaysThereAndClosingEarlyEarnsNothing) {
  Start();
  ad.ShowRewarded("reward");
  loop().Advance(2.5);
  ASSERT_TRUE(probe::Press(scene().uiRoot(), "HouseAd/CloseBtn"));
  loop().Advance(10);
  // Closed at 2.5 of 5 seconds. The further 10 seconds show that the countdown stopped with the
  // panel and cannot pay out later.
  EXPECT_EQ(events, (std::vector<std::string>{"closed reward", "loaded reward"}));
}

TEST_F(HouseAdTest, CountdownLengthIsASetting) {
  struct Case {
    double seconds;
    double earnedBy;
  };
  // A length of 0 earns inside ShowRewarded() itself, with no frame in between. For 2 seconds the
  // checks fall at 1.95, where nothing is earned yet, and at 2.05.
  for (Case c : {Case{2, 2.0}, Case{0, 0.0}, Case{0.5, 0.5}}) {
    SCOPED_TRACE(c.seconds);
    ad.SetCountdownSeconds(c.seconds);
    Start();
    ad.ShowRewarded("reward");
    if (c.earnedBy > 0) {
      loop().Advance(c.earnedBy - 0.05);
      EXPECT_TRUE(events.empty());
      loop().Advance(0.1);
    }
    EXPECT_EQ(events, std::vector<std::string>{"earned reward"});
    // The same source serves all the cases, so the panel is closed here, and the next Start()
    // clears the events this causes.
    ad.Close();
  }
}

TEST_F(HouseAdTest, ANewShowWhileOpenStartsAFreshCountdown) {
  Start();
  ad.ShowRewarded("reward");
  loop().Advance(4);
  ad.ShowRewarded("reward");
  loop().Advance(4);
  // Eight seconds have passed in all, but only four since the second show. The empty list also
  // shows that replacing a show reports no close for the first one.
  EXPECT_TRUE(events.empty());
  loop().Advance(1.1);
  EXPECT_EQ(events, std::vector<std::string>{"earned reward"});
}

TEST_F(HouseAdTest, NotReadyWithoutIdsTitlesOrAPlacement) {
  Start("", "key");
  EXPECT_FALSE(initOk);
  EXPECT_FALSE(ad.IsRewardedReady("reward"));
  // A show that is not ready is ignored: no panel opens.
  ad.ShowRewarded("reward");
  EXPECT_FALSE(ad.showing());

  ad.SetTitles({});
  Start();
  EXPECT_FALSE(initOk);
  EXPECT_EQ(initMessage, "there is no title to show");

  // A title needs neither a text line nor a picture; only an empty list stops Init().
  ad.SetTitles({{"T", "", ""}});
  Start();
  EXPECT_TRUE(initOk);
  EXPECT_FALSE(ad.IsRewardedReady("other placement"));
}

TEST_F(HouseAdTest, InterstitialHasNoCountdownAndNoReward) {
  Start();
  ad.ShowInterstitial("inter");
  EXPECT_TRUE(ad.showing());
  loop().Advance(10);
  ad.Close();
  // Stays empty after the close too, so an interstitial sends none of the rewarded events, closed
  // included.
  EXPECT_TRUE(events.empty());
}

TEST_F(HouseAdTest, ThePanelIsModal) {
  int presses = 0;
  Node* game = ui::BuildUnder(scene().uiRoot(), ui::Panel("Game", {ui::Btn("ActBtn", "Act")}));
  game->Find("ActBtn")->GetComponent<Button>()->onClick().AddListener([&] { ++presses; });
  Start();
  ad.ShowRewarded("reward");
  // The button sits outside the ad's panel, so while the ad is open the scene names that panel as
  // what blocks it.
  EXPECT_EQ(scene().BlockingModal(*game->Find("ActBtn")), ad.panel());
  EXPECT_FALSE(probe::Press(scene().uiRoot(), "Game/ActBtn"));
  EXPECT_EQ(presses, 0);
  ad.Close();
  // The same press works once the ad is closed, so the block ends with the panel.
  EXPECT_TRUE(probe::Press(scene().uiRoot(), "Game/ActBtn"));
  EXPECT_EQ(presses, 1);
}

}  // namespace
