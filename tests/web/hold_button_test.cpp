// Hold buttons on the wire: the snapshot marks them, a press is taken like a tap, and a release
// is taken whatever happened to the button since the press (switched off, covered, hidden).
#include <gtest/gtest.h>

#include "platform/scene/layout_builder.h"
#include "support/test_context.h"
#include "web/input.h"
#include "web/snapshot.h"

namespace {

using namespace platform::ui;

class HoldButtonTest : public ContextTest {
 protected:
  void SetUp() override {
    BuildUnder(scene().uiRoot(), Panel("Home", {HoldBtn("Act", "Chop"), Btn("Plain", "OK")}));
    Button()->onPointerDown().AddListener([this] { ++downs; });
    Button()->onPointerUp().AddListener([this] { ++ups; });
    Button()->onClick().AddListener([this] { ++taps; });
  }
  platform::Button* Button() {
    return scene().Find("UIRoot/Home/Act")->GetComponent<platform::Button>();
  }
  web::InputResult Send(web::InputCommand::Type type, const std::string& path = "UIRoot/Home/Act") {
    web::InputCommand cmd;
    cmd.type = type;
    cmd.path = path;
    return web::ApplyInput(scene(), cmd, {});
  }
  int downs = 0, ups = 0, taps = 0;
};

using Type = web::InputCommand::Type;

TEST_F(HoldButtonTest, TheSnapshotMarksHoldButtonsOnly) {
  // A hold button is one even before a screen listens to it.
  BuildUnder(scene().uiRoot(), HoldBtn("Fresh", "x"));
  auto holdOf = [&](const std::string& path) {
    platform::Node* n = scene().Find(path);
    return web::ComponentJson(*n->GetComponent<platform::Button>()).value("hold", false);
  };
  EXPECT_TRUE(holdOf("UIRoot/Home/Act"));
  EXPECT_TRUE(holdOf("UIRoot/Fresh"));
  EXPECT_FALSE(holdOf("UIRoot/Home/Plain"));
}

TEST_F(HoldButtonTest, PressAndReleaseAreTakenAndATapStaysATap) {
  EXPECT_TRUE(Send(Type::PointerDown).ok());
  EXPECT_TRUE(Button()->held());
  EXPECT_TRUE(Send(Type::PointerUp).ok());
  EXPECT_FALSE(Button()->held());
  EXPECT_TRUE(Send(Type::Tap).ok());
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(taps, 1);
  // A release without a press reaches no listener.
  EXPECT_TRUE(Send(Type::PointerUp).ok());
  EXPECT_EQ(ups, 1);
}

TEST_F(HoldButtonTest, AReleaseIsNeverLost) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"switched off", [this] { Button()->SetInteractable(false); }},
      {"covered by a modal panel",
       [this] { BuildUnder(scene().uiRoot(), Panel("Wait", {}).Modal()); }},
      {"hidden", [this] { scene().Find("UIRoot/Home")->SetActive(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Send(Type::PointerDown).ok());
    const int before = ups;
    c.change();
    // A new press is refused then ...
    EXPECT_FALSE(Send(Type::PointerDown).ok());
    // ... but the release of the one held gets through.
    EXPECT_TRUE(Send(Type::PointerUp).ok());
    EXPECT_FALSE(Button()->held());
    EXPECT_EQ(ups, before + 1);
    // Back as it was for the next case.
    Button()->SetInteractable(true);
    scene().Find("UIRoot/Home")->SetActive(true);
    if (platform::Node* wait = scene().Find("UIRoot/Wait")) wait->SetActive(false);
  }
  EXPECT_EQ(Send(Type::PointerUp, "UIRoot/Home").status, 422);  // not a button
}

}  // namespace
