#include "web/snapshot.h"

#include <gtest/gtest.h>

#include "platform/scene/layout_builder.h"
#include "support/test_context.h"

namespace {

using namespace platform::ui;
using nlohmann::json;

class SnapshotTest : public ContextTest {
 protected:
  void SetUp() override {
    BuildUnder(scene().uiRoot(),
               Panel("Home", {
                                 Label("Title", "<color=#FF0000>Red</color> <b>bold</b>"),
                                 Grid("Grid", 4, {Btn("Cell", "a"), Btn("Cell", "b")}),
                                 Panel("Closed", {Label("Inside", "secret")}).Inactive(),
                             }));
  }
  platform::Node& Home() { return *scene().Find("UIRoot/Home"); }
};

TEST_F(SnapshotTest, NodesCarryPathsComponentsAndTexts) {
  json snap = web::FullSnapshot(scene());
  EXPECT_EQ(snap["rev"], scene().revision());
  const json& home = snap["root"]["children"][0];
  EXPECT_EQ(home["path"], "UIRoot/Home");
  EXPECT_EQ(home["style"], "panel");
  const json& title = home["children"][0];
  EXPECT_EQ(title["components"][0]["kind"], "text");
  EXPECT_EQ(title["components"][0]["text"], "<color=#FF0000>Red</color> <b>bold</b>");
  EXPECT_EQ(title["components"][0]["plain"], "Red bold");
  const json& grid = home["children"][1];
  EXPECT_EQ(grid["components"][0]["layout"], "grid");
  EXPECT_EQ(grid["components"][0]["columns"], 4);
  EXPECT_EQ(grid["children"][1]["path"], "UIRoot/Home/Grid/Cell#1");
  EXPECT_TRUE(grid["children"][1]["interactable"]);
  EXPECT_EQ(grid["children"][1]["children"][0]["components"][0]["plain"], "b");
}

TEST_F(SnapshotTest, InactiveNodesAreStubs) {
  json closed = web::FullSnapshot(scene())["root"]["children"][0]["children"][2];
  EXPECT_EQ(closed["name"], "Closed");
  EXPECT_FALSE(closed["active"]);
  EXPECT_FALSE(closed.contains("children"));
  EXPECT_EQ(web::FullSnapshot(scene()).dump().find("secret"), std::string::npos);

  json all = web::FullSnapshot(scene(), {true})["root"]["children"][0]["children"][2];
  EXPECT_EQ(all["children"][0]["components"][0]["plain"], "secret");
  EXPECT_FALSE(all["children"][0]["interactable"]);
}

TEST_F(SnapshotTest, ButtonUnderAHiddenParentIsNotInteractable) {
  scene().Find("UIRoot/Home/Grid")->SetActive(false);
  json grid = web::FullSnapshot(scene(), {true})["root"]["children"][0]["children"][1];
  EXPECT_FALSE(grid["children"][0]["interactable"]);
}

TEST_F(SnapshotTest, TextChangeGivesOnePatchAtItsIndices) {
  uint64_t since = scene().revision();
  scene().Find("UIRoot/Home/Grid/Cell#1/Text")->GetComponent<platform::Text>()->SetText("c");
  auto patches = web::DiffSince(scene(), since);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0].at, (std::vector<int>{0, 1, 1, 0}));
  EXPECT_EQ(patches[0].node["path"], "UIRoot/Home/Grid/Cell#1/Text");
  EXPECT_EQ(patches[0].node["components"][0]["plain"], "c");
}

TEST_F(SnapshotTest, NothingChangedGivesNoPatch) {
  uint64_t since = scene().revision();
  scene().Find("UIRoot/Home/Title")->GetComponent<platform::Text>()->SetText(
      "<color=#FF0000>Red</color> <b>bold</b>");  // same text: no change
  scene().hidden().CreateChild("Pool");           // outside the canvas
  scene().Find("UIRoot/Home/Closed/Inside")->GetComponent<platform::Text>()->SetText("x");
  EXPECT_TRUE(web::DiffSince(scene(), since).empty());
}

TEST_F(SnapshotTest, AddingAChildReplacesTheParentWhole) {
  uint64_t since = scene().revision();
  platform::Node* grid = scene().Find("UIRoot/Home/Grid");
  grid->AddChild(grid->GetChild(0)->Clone());
  grid->GetChild(0)->GetChild(0)->GetComponent<platform::Text>()->SetText("changed");
  auto patches = web::DiffSince(scene(), since);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0].at, (std::vector<int>{0, 1}));
  EXPECT_EQ(patches[0].node["children"].size(), 3u);
  EXPECT_EQ(patches[0].node["children"][2]["path"], "UIRoot/Home/Grid/Cell#2");
}

TEST_F(SnapshotTest, ShowingAClosedPanelSendsItsContents) {
  uint64_t since = scene().revision();
  scene().Find("UIRoot/Home/Closed")->SetActive(true);
  auto patches = web::DiffSince(scene(), since);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0].node["children"][0]["components"][0]["plain"], "secret");
}

TEST_F(SnapshotTest, ValuesOfEveryInteractiveKind) {
  BuildUnder(Home(), Column("Form", {
                                        ToggleBox("Lock", "lock", true),
                                        SliderBar("Hours", 1, 12, true),
                                        Choice("Lang", {"English", "中文"}),
                                        Input("Code", "gift code", 12),
                                        Bar("Wear"),
                                    }));
  json form = web::NodeJson(*scene().Find("UIRoot/Home/Form"));
  EXPECT_EQ(form["children"][0]["components"][0]["isOn"], true);
  EXPECT_EQ(form["children"][1]["components"][0]["max"], 12.0);
  EXPECT_EQ(form["children"][2]["components"][0]["options"][1], "中文");
  EXPECT_EQ(form["children"][3]["components"][0]["placeholder"], "gift code");
  EXPECT_EQ(form["children"][3]["components"][0]["characterLimit"], 12);
  EXPECT_EQ(form["children"][4]["components"][0]["kind"], "progress");
}

}  // namespace
