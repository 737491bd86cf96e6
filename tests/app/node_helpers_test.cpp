/*
 * Runs one set of checks against both screen bases, so that their node lookups stay alike. Two
 * probe classes share a small layout and make the protected helpers public; a template then uses
 * each helper with a valid path and with a wrong one.
 */
#include "app/node_helpers.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "app/base_panel_ui.h"
#include "app/screen.h"
#include "support/test_context.h"
#include "support/ui_probe.h"

namespace {

using namespace platform::ui;

NodeSpec TwoControls() {
  return Panel("Probe", {Label("Title", "title"), Btn("OkBtn", "OK")});
}

class ProbeScreen : public Screen {
 public:
  using Screen::Need;
  using Screen::OnClick;
  using Screen::SetShown;
  using Screen::SetText;

 protected:
  NodeSpec Layout() const override { return TwoControls(); }
};

class ProbePanel : public BasePanelUI {
 public:
  using BasePanelUI::Need;
  using BasePanelUI::OnClick;
  using BasePanelUI::SetShown;
  using BasePanelUI::SetText;

 protected:
  NodeSpec Layout() const override { return TwoControls(); }
};

using NodeHelpersTest = ContextTest;

// Both bases take their lookups from the one set of helpers: a path that is there works, one
// that is not fails the test that runs it (the tests' missing-node handler).
template <class Owner>
void ExpectPathsChecked() {
  // Texts and click handlers are set before Show, so lookups have to work while the owner has not
  // been shown yet.
  Owner owner;
  int clicks = 0;
  owner.SetText("Title", "changed");
  owner.OnClick("OkBtn", [&] { ++clicks; });
  owner.Show();
  EXPECT_TRUE(probe::Press(*owner.root(), "OkBtn"));
  EXPECT_EQ(clicks, 1);
  // `template` is required because the type of `owner` depends on the template parameter.
  EXPECT_EQ(owner.root()->Find("Title")->template GetComponent<platform::Text>()->text(),
            "changed");
  owner.SetShown("Title", false);
  EXPECT_FALSE(owner.root()->Find("Title")->activeSelf());
  // The macro passes only if the statement causes exactly one non-fatal failure containing this
  // text, so the misspelt path has to be reported with both path and root name.
  EXPECT_NONFATAL_FAILURE(owner.SetText("Titel", "x"), "no text at Titel of Probe");
  EXPECT_NONFATAL_FAILURE(owner.SetShown("Titel", true), "no node at Titel of Probe");
  EXPECT_NE(owner.template Need<platform::Button>("OkBtn"), nullptr);
  // The node exists but lacks a button, hence a different message from that for a missing node.
  EXPECT_NONFATAL_FAILURE(owner.template Need<platform::Button>("Title"),
                          "no such component at Title of Probe");
  EXPECT_NONFATAL_FAILURE(owner.OnClick("Ok", [] {}), "no button at Ok of Probe");
  // A label is not a button.
  EXPECT_NONFATAL_FAILURE(owner.OnClick("Title", [] {}), "no button at Title");
}

TEST_F(NodeHelpersTest, AScreenFailsOnAPathItsLayoutDoesNotHave) {
  ExpectPathsChecked<ProbeScreen>();
}

TEST_F(NodeHelpersTest, ADialogFailsOnAPathItsLayoutDoesNotHave) {
  ExpectPathsChecked<ProbePanel>();
}

}  // namespace
