/*
 * Checks that the default bridge turns each request into an effect on the context's queue, and
 * that an installed bridge takes its place. The effects are drained and compared in the order of
 * the calls.
 */
#include "platform/host_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_context.h"

namespace {

class HostBridgeTest : public ContextTest {};

TEST_F(HostBridgeTest, DesktopRequestsBecomeEffectsForTheFrontEnd) {
  auto& bridge = platform::HostBridge();
  bridge.Share("I lived 12 days");
  bridge.ShowToast("Saved");
  bridge.CopyToClipboard("archive text");
  EXPECT_TRUE(bridge.OpenUrl("https://example.org/privacy"));
  bridge.Quit();

  auto effects = context_.effects().Drain();
  ASSERT_EQ(effects.size(), 5u);
  EXPECT_EQ(effects[0].kind, "share");
  EXPECT_EQ(effects[0].data["text"], "I lived 12 days");
  EXPECT_EQ(effects[1].kind, "toast");
  EXPECT_EQ(effects[1].data["text"], "Saved");
  EXPECT_EQ(effects[2].kind, "clipboard");
  EXPECT_EQ(effects[2].data["text"], "archive text");
  EXPECT_EQ(effects[3].kind, "openUrl");
  EXPECT_EQ(effects[3].data["url"], "https://example.org/privacy");
  EXPECT_EQ(effects[4].kind, "quit");
}

TEST_F(HostBridgeTest, ChannelIsTheStartUpValue) {
  // With no channel in the config the name is empty, and a value set later is seen by the next
  // call.
  EXPECT_EQ(platform::HostBridge().ChannelName(), "");
  context_.config()["channel"] = "TapTap";
  EXPECT_EQ(platform::HostBridge().ChannelName(), "TapTap");
}

TEST_F(HostBridgeTest, OnlyWebAddressesAreOpened) {
  // The return value and the effect queue are both checked: a refused address has to return false
  // and also leave no effect behind.
  struct Case {
    std::string url;
    bool opened;
  };
  const std::vector<Case> cases = {
      {"https://example.org/", true},
      {"http://example.org/a?b=c", true},
      {"HTTPS://Example.org", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"data:text/html,hi", false},
      {"", false},
      {"https://", false},
      {"https://a.org/x y", false},
      {"https://a.org/\nx", false},
      {"//example.org/", false},
      {" https://example.org/", false},
  };
  // The scheme may be in capitals, but it must be http or https and start at the first character,
  // with a host after it. Spaces and line breaks are refused wherever they stand.
  for (const auto& c : cases) {
    EXPECT_EQ(platform::HostBridge().OpenUrl(c.url), c.opened) << c.url;
  }
  size_t opened = 0;
  for (auto& e : context_.effects().Drain()) opened += e.kind == "openUrl";
  // Equals the number of rows marked true.
  EXPECT_EQ(opened, 3u);
}

TEST_F(HostBridgeTest, TheDesktopBridgeIsMadeOnceAndAnInstalledOneIsUsed) {
  auto* first = &platform::HostBridge();
  EXPECT_EQ(&platform::HostBridge(), first);
  EXPECT_EQ(context_.Service<platform::IHostBridge>(), first);

  // Stands in for a platform bridge: it keeps the shared texts and ignores the other requests.
  class Recording : public platform::IHostBridge {
   public:
    std::string ChannelName() const override { return "HYKB"; }
    void Share(const std::string& t) override { seen.push_back(t); }
    void ShowToast(const std::string&) override {}
    void CopyToClipboard(const std::string&) override {}
    bool OpenUrl(const std::string&) override { return true; }
    void Quit() override {}
    std::vector<std::string> seen;
  };
  auto* fake = context_.SetService<platform::IHostBridge>(std::make_unique<Recording>());
  platform::HostBridge().Share("hello");
  // The context owns the bridge and hands back a pointer to the interface, so the cast is needed
  // to reach the recorded texts.
  EXPECT_EQ(static_cast<Recording*>(fake)->seen, (std::vector<std::string>{"hello"}));
  EXPECT_EQ(platform::HostBridge().ChannelName(), "HYKB");
  // The share went to the installed bridge alone; the desktop one would have queued an effect.
  EXPECT_TRUE(context_.effects().Drain().empty());
}

}  // namespace
