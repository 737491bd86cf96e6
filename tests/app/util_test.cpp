/*
 * Checks the helpers that copy template nodes, open web pages and take screenshots. Copies are
 * made and inspected in the test scene, while page openings and captures are read back as effects
 * recorded by the context. Draining empties that record, so each reading covers just what happened
 * since the one before. Channel and addresses come from the context's configuration, which a test
 * sets before the call that should see them.
 */
#include "app/util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screen_shot.h"
#include "platform/host_bridge.h"
#include "platform/scene/components.h"
#include "support/test_context.h"

namespace {

using platform::Node;

class UtilTest : public ContextTest {
 protected:
  // The addresses the host bridge was asked to open since the last call.
  std::vector<std::string> OpenedUrls() {
    std::vector<std::string> urls;
    // Drain takes out effects of every kind, so anything that is not a page opening is lost to
    // later readings.
    for (auto& e : context_.effects().Drain()) {
      // A request without an address is kept as an empty entry, so it still upsets the comparison
      // instead of vanishing.
      if (e.kind == "openUrl") urls.push_back(e.data.value("url", ""));
    }
    return urls;
  }
};

TEST_F(UtilTest, CreateItemPlacesAnActiveCopyUnderTheParent) {
  Node* templ = scene().hidden().CreateChild("TipTemplate");
  templ->AddComponent<platform::Text>("tip");
  templ->CreateChild("Icon");
  // Position, scale and the inactive state all differ from what the copy should have, so a plain
  // clone would fail the checks below.
  templ->SetLocalPosition({40, 50});
  templ->SetLocalScale({0.5f, 0.5f});
  templ->SetActive(false);
  Node* parent = scene().uiRoot().CreateChild("Tips");

  // The typed form returns the wanted component of the copy, and its node() leads back to the copy
  // itself.
  auto* text = Util::CreateItem<platform::Text>(templ, parent);
  ASSERT_NE(text, nullptr);
  Node* copy = text->node();
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_EQ(copy->localPosition(), (platform::Vec2{0, 0}));
  EXPECT_EQ(copy->localScale(), (platform::Vec2{1, 1}));
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_NE(copy->Find("Icon"), nullptr);
  EXPECT_EQ(text->text(), "tip");
  // The template stays as it was.
  EXPECT_FALSE(templ->activeSelf());
  EXPECT_EQ(templ->localPosition(), (platform::Vec2{40, 50}));
}

TEST_F(UtilTest, CreateItemWithoutParentPutsTheCopyBesideTheTemplate) {
  Node* shelf = scene().hidden().CreateChild("Shelf");
  Node* templ = shelf->CreateChild("Item");
  // With no parent given, the copy goes under the template's own parent.
  Node* copy = Util::CreateItem(templ, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), shelf);
}

TEST_F(UtilTest, CreateItemRefusesAMissingTemplateAndACopyWithoutTheWantedPart) {
  EXPECT_EQ(Util::CreateItem(nullptr, &scene().uiRoot()), nullptr);
  Node* templ = scene().hidden().CreateChild("Plain");
  Node* parent = scene().uiRoot().CreateChild("List");
  // The copy has to exist before its missing Slider can be noticed, so it is made first and then
  // taken out again; the child count is already 0 without a frame passing.
  EXPECT_EQ(Util::CreateItem<platform::Slider>(templ, parent), nullptr);
  EXPECT_EQ(parent->childCount(), 0u);  // the useless copy was removed
}

TEST_F(UtilTest, MoreGameOpensThePageOfTheChannel) {
  struct Case {
    std::string channel;
    std::string url;
  };
  const std::vector<Case> cases = {
      {"TapTap", "https://www.taptap.cn/"},
      {"HYKB", "https://www.3839.com/"},
      {"GooglePlay", "https://play.google.com/store/apps"},
      {"Game4399", "https://www.4399.cn/"},
      {"CoolApk", "https://www.taptap.cn/"},  // any other channel: TapTap
      {"taptap", "https://www.taptap.cn/"},   // names are case-sensitive
      {"", "https://www.taptap.cn/"},
  };
  // The channel is read anew on each call, and the drain after each one keeps a case from passing
  // on the address of the case before.
  for (const auto& c : cases) {
    context_.config()["channel"] = c.channel;
    Util::MoreGame();
    EXPECT_EQ(OpenedUrls(), (std::vector<std::string>{c.url})) << "channel " << c.channel;
  }
}

TEST_F(UtilTest, AddressesComeFromTheConfiguration) {
  context_.config()["channel"] = "HYKB";
  // The channel name is part of the key for this address, while the community address has one key
  // for all channels. The result lists the two in the order of the calls.
  context_.config()["url.moreGames.HYKB"] = "https://example.org/studio";
  context_.config()["url.community"] = "https://example.org/group";
  Util::MoreGame();
  Util::JionQQ();
  EXPECT_EQ(OpenedUrls(),
            (std::vector<std::string>{"https://example.org/studio", "https://example.org/group"}));
}

TEST_F(UtilTest, OpenOnMarketOpensThePackagePageWithTheIdMadeSafe) {
  Util::OpenOnMarket("com.brelk.forest");
  // Reserved characters are percent-encoded: & becomes %26, = becomes %3D, a space %20 and / %2F.
  // The text therefore stays one id value and cannot add a parameter or a path step.
  Util::OpenOnMarket("a&b=c d/../x");
  // An empty id opens nothing, so three calls leave two addresses.
  Util::OpenOnMarket("");
  EXPECT_EQ(OpenedUrls(),
            (std::vector<std::string>{
                "https://play.google.com/store/apps/details?id=com.brelk.forest",
                "https://play.google.com/store/apps/details?id=a%26b%3Dc%20d%2F..%2Fx"}));
}

TEST_F(UtilTest, AConfiguredAddressThatIsNoWebPageIsNotOpened) {
  // An address that is not a web page is dropped without a request, and no default page is opened
  // in its place.
  context_.config()["url.community"] = "javascript:alert(1)";
  Util::JionQQ();
  EXPECT_TRUE(OpenedUrls().empty());
}

// --- ScreenShot ---

class ScreenShotTest : public ContextTest {
 protected:
  // Puts the local time at 14:05:09 before each test, so the time in a file name is known in
  // advance.
  void SetUp() override {
    context_.SetClock(
        std::make_unique<platform::FixedClock>(0, platform::LocalDateTime{2026, 3, 4, 14, 5, 9}));
  }
  std::vector<std::string> Files() {
    std::vector<std::string> files;
    for (auto& e : context_.effects().Drain()) {
      if (e.kind == "screenshot") files.push_back(e.data.value("file", ""));
    }
    return files;
  }
};

TEST_F(ScreenShotTest, NameCarriesPrefixChannelScreenSizeAndLocalTime) {
  auto& shot = ScreenShot::Instance();
  shot.prefix = "Seasons_";
  shot.channelType = "TapTap";
  shot.SetScreenSize(1080, 2400);
  // Hour, minute and second are written without leading zeros: 14:05:09 becomes 14_5_9. The
  // returned name is the same one the recorded request carries.
  EXPECT_EQ(shot.Capture(), "Seasons_TapTap_1080X2400_14_5_9.png");
  EXPECT_EQ(Files(), (std::vector<std::string>{"Seasons_TapTap_1080X2400_14_5_9.png"}));
  EXPECT_EQ(shot.i, 1);
}

TEST_F(ScreenShotTest, TheKeyCapturesOtherKeysDoNot) {
  auto& shot = ScreenShot::Instance();
  EXPECT_FALSE(shot.OnKeyDown("A"));
  // Either case of the letter is accepted. The clock stands still between the two presses, yet
  // each makes its own request.
  EXPECT_TRUE(shot.OnKeyDown("s"));
  EXPECT_TRUE(shot.OnKeyDown("S"));
  EXPECT_EQ(Files().size(), 2u);
  EXPECT_EQ(shot.i, 2);
}

TEST_F(ScreenShotTest, AGivenNameGetsPngAndStaysAPlainFileName) {
  auto& shot = ScreenShot::Instance();
  EXPECT_EQ(shot.Capture("title"), "title.png");
  // Slashes turn into underscores while the dots stay, so a path-like name still ends up as one
  // file name with no folder part.
  EXPECT_EQ(shot.Capture("../up/there"), ".._up_there.png");
  EXPECT_EQ(shot.i, 2);
}

}  // namespace
