// Start-up: channel and version label, install id, the enter-game counter, the network test and
// its blocking box, store links and the screen-fitting rules.
#include "app/main_app.h"

#include <gtest/gtest.h>

#include "app/logo_panel.h"
#include "support/test_context.h"
#include "support/ui_probe.h"

namespace {

class MainAppTest : public ContextTest {
 protected:
  Main& Fresh(const std::string& channel = "") {
    // The channel has to be in the config before Awake runs. An empty argument leaves the config
    // untouched, as if the host had named no channel.
    if (!channel.empty()) context_.config()["channel"] = channel;
    Main& m = Main::Instance();
    // Awake appends the channel suffix to this text, so it is set to a plain version first.
    m.showVersion = "1.0.0";
    m.Awake();
    return m;
  }
  bool Effect(const std::string& kind) {
    // Reading from 0 covers the effects recorded since the context was made.
    for (auto& e : context_.effects().Since(0)) {
      if (e.kind == kind) return true;
    }
    return false;
  }
};

TEST_F(MainAppTest, TheHostsChannelStringPicksTheChannelExactly) {
  struct Case {
    std::string raw;
    EChannelType type;
  };
  // The match is exact and case-sensitive: "taptap" and a name with a prefix both fall back to
  // None.
  for (const Case& c : std::vector<Case>{{"TapTap", EChannelType::TapTap},
                                         {"taptap", EChannelType::None},
                                         {"GooglePlay", EChannelType::GooglePlay},
                                         {"AppleStore", EChannelType::None},
                                         {"MiniGame_TapTap", EChannelType::None},
                                         {"", EChannelType::None}}) {
    EXPECT_EQ(ChannelFromHostString(c.raw), c.type) << c.raw;
  }
}

TEST_F(MainAppTest, TheVersionLabelEndsInTheChannelsNumberOrItsInitial) {
  EXPECT_EQ(Fresh("TapTap").showVersion, "1.0.0_6");
  // The version without the suffix is kept separately, so code that needs the plain number does
  // not have to cut the label apart.
  EXPECT_EQ(Main::Instance().startShowVersion, "1.0.0");
}

TEST_F(MainAppTest, WithoutAHostChannelTheLabelTakesTheFirstLetter) {
  // The N is the first letter of None, the channel used when the host gives no name.
  EXPECT_EQ(Fresh().showVersion, "1.0.0_N");
}

TEST_F(MainAppTest, TheInstallIdIsKeptOnceMadeAndAnEmptyOneIsReplaced) {
  // The two numbers are joined as digits without padding, so 57 and 5 give ids of different
  // lengths.
  EXPECT_EQ(Main::MakeUtid(1700000000123, 57), "170000000012357");
  EXPECT_EQ(Main::MakeUtid(1700000000123, 5), "17000000001235");
  context_.settings().SetString("userTimeId", "42");
  Main& m = Fresh();
  m.InitUtid();
  EXPECT_EQ(m.utid, "42");
  // A stored empty string counts as no id. The new one must also be written back, or the next
  // start would make yet another.
  context_.settings().SetString("userTimeId", "");
  m.InitUtid();
  EXPECT_NE(m.utid, "");
  EXPECT_EQ(context_.settings().GetString("userTimeId", ""), m.utid);
}

TEST_F(MainAppTest, EveryStartCountsAnEntry) {
  Main& m = Fresh();
  // The probe is replaced so that the test does not depend on the machine's real connection.
  m.networkProbe = [] { return true; };
  m.Start();
  m.Start();
  EXPECT_EQ(m.enterGameNumber, 2);
  EXPECT_EQ(context_.settings().GetInt("EnterGameNumber_u", 0), 2);
}

TEST_F(MainAppTest, WithANetworkTheServicesStartAndWithoutOneTheOnlyButtonQuits) {
  Main& m = Fresh();
  int services = 0;
  bool quit = false;
  m.startServices = [&] { ++services; };
  m.quitApplication = [&] { quit = true; };
  m.networkProbe = [] { return true; };
  m.Start();
  EXPECT_EQ(services, 1);
  EXPECT_FALSE(m.noNetworkShown());

  // The probe still answers true here, so the offline setting alone is enough to block the start.
  context_.config()["offline"] = "1";
  m.Start();
  EXPECT_EQ(services, 1);
  ASSERT_TRUE(m.noNetworkShown());
  platform::Node* box = nullptr;
  // The box is found as an active child of the UI root, so the test does not depend on its name.
  for (auto& c : scene().uiRoot().children()) {
    if (c->activeSelf()) box = c.get();
  }
  ASSERT_NE(box, nullptr);
  platform::Button* only = box->GetComponentInChildren<platform::Button>();
  ASSERT_NE(only, nullptr);
  only->Press();
  EXPECT_TRUE(quit);
}

TEST_F(MainAppTest, TheNoNetworkTextFollowsTheDeviceLanguage) {
  // True selects the Chinese texts. The pair holds the message first and the button label second.
  EXPECT_EQ(Main::NoNetworkTexts(true).second, "好的");
  EXPECT_EQ(Main::NoNetworkTexts(false).first,
            "Network connection failed,Please check the network and try again!");
}

TEST_F(MainAppTest, StoreLinksFollowTheChannel) {
  Main& m = Fresh();
  GameTitleData data;
  data.androidLink = "android";
  data.hykbLink = "hykb";
  data.tapTapLink = "taptap";
  data.coolApkLink = "coolapk";
  struct Case {
    EChannelType channel;
    bool storeChannel;
    std::string url;
  };
  // The flag changes the fallback: with true, None gets the hykb link, and with false, WDJ gets
  // the taptap link.
  for (const Case& c : std::vector<Case>{{EChannelType::GooglePlay, true, "android"},
                                         {EChannelType::HYKB, true, "hykb"},
                                         {EChannelType::None, true, "hykb"},
                                         {EChannelType::GooglePlay, false, "android"},
                                         {EChannelType::CoolApk, false, "coolapk"},
                                         {EChannelType::WDJ, false, "taptap"}}) {
    m.channelType = c.channel;
    EXPECT_EQ(m.StoreUrlFor(data, c.storeChannel), c.url) << static_cast<int>(c.channel);
  }
  // The loop leaves the channel at its last case, so it is set again before the link is opened.
  m.channelType = EChannelType::GooglePlay;
  m.OpenCurGameOnMarket(false);
  EXPECT_TRUE(Effect("openUrl"));
  m.gameType = 999;
  EXPECT_EQ(m.GetGameData(999), nullptr);
}

TEST_F(MainAppTest, TheCanvasMatchesWidthOnTallScreensAndHeightOnSquatOnes) {
  // 0 matches the width and 1 the height. 1080 / 2400 = 0.45 is narrower than the 0.5625 of
  // 1080x1920, so the width counts; 1536 / 2048 = 0.75 is wider, so the height does. Landscape
  // compares with 1920x1080 in the same way. A square has no orientation and gets no value.
  EXPECT_EQ(ScreenFit::CanvasMatch(1080, 2400), 0.0f);
  EXPECT_EQ(ScreenFit::CanvasMatch(1536, 2048), 1.0f);
  EXPECT_EQ(ScreenFit::CanvasMatch(2400, 1080), 1.0f);
  EXPECT_EQ(ScreenFit::CanvasMatch(2048, 1536), 0.0f);
  EXPECT_FALSE(ScreenFit::CanvasMatch(1000, 1000).has_value());
  EXPECT_EQ(ScreenFit::ReferenceResolution(1080, 2400), (ScreenFit::Size{1080, 1920}));
  EXPECT_EQ(ScreenFit::ReferenceResolution(2400, 1080), (ScreenFit::Size{1920, 1080}));
}

TEST_F(MainAppTest, TheCameraSizeRunsBetweenItsBoundsWithTheScreensRate) {
  ScreenFit::CameraSettings landscape;
  // The rate is width over height, and a wider screen gets a smaller size: 1.334 gives 9 and 1.77
  // gives 5. A rate of 1.0 lies below the range and stays at 9.
  EXPECT_FLOAT_EQ(ScreenFit::CameraSize(1334, 1000, landscape), 9);  // rate exactly rateMin
  EXPECT_FLOAT_EQ(ScreenFit::CameraSize(1770, 1000, landscape), 5);  // rate exactly rateMax
  EXPECT_FLOAT_EQ(ScreenFit::CameraSize(1000, 1000, landscape), 9);
  ScreenFit::CameraSettings portrait;
  portrait.orientation = ScreenFit::Orientation::Portrait;
  EXPECT_FLOAT_EQ(ScreenFit::CameraSize(1000, 2000, portrait), 9);
  // A square gets 5 here but 9 with the landscape settings, so the orientation must be set before
  // the size is asked for.
  EXPECT_FLOAT_EQ(ScreenFit::CameraSize(1000, 1000, portrait), 5);
}

TEST_F(MainAppTest, BackgroundsFillTheCanvasTheWayItsShapeAsks) {
  // The image's ratio of 4 is wider than the canvas's 1.78, so the height is fitted and the width
  // becomes 1080 * 4 = 4320. The square image below is narrower, so its width is fitted to 1920,
  // and the extra height hangs down from the top.
  auto wide = ScreenFit::FitBackground({2000, 500}, {1920, 1080});
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->anchor, ScreenFit::BackgroundPlacement::Anchor::Center);
  EXPECT_EQ(wide->size, (ScreenFit::Size{4320, 1080}));
  auto tall = ScreenFit::FitBackground({1000, 1000}, {1920, 1080});
  EXPECT_EQ(tall->anchor, ScreenFit::BackgroundPlacement::Anchor::TopCenter);
  EXPECT_EQ(tall->size, (ScreenFit::Size{1920, 1920}));
  // On this portrait canvas the width is fitted: 1080 * 500 / 1000 = 540.
  auto portrait = ScreenFit::FitBackground({1000, 500}, {1080, 1920});
  EXPECT_EQ(portrait->size, (ScreenFit::Size{1080, 540}));
  // An image without a size has no ratio to scale by, so no placement is returned.
  EXPECT_FALSE(ScreenFit::FitBackground({0, 0}, {1080, 1920}));
}

TEST_F(MainAppTest, TheLogoHandsOverAfterItsTime) {
  bool next = false;
  LogoPanel::Instance().nextScene = [&] { next = true; };
  LogoPanel::Instance().Show();
  // The loop's clock is moved by hand: nothing happens at 1.0 seconds, and by 1.6 the logo has
  // closed and handed over.
  loop().Advance(1.0);
  EXPECT_FALSE(next);
  loop().Advance(0.6);
  EXPECT_TRUE(next);
  EXPECT_FALSE(LogoPanel::Instance().IsShow());
}

}  // namespace
