/*
 * Checks how the scene tree is turned into JSON for the page, in a full form and in a compact wire
 * form. FullSnapshot and WireSnapshot write the whole tree, while DiffSince returns the nodes
 * changed after a given revision, each with the child indices that lead to it. The diff tests
 * therefore read the revision first, change the scene and then ask for the difference. One small
 * panel built in SetUp serves as the tree, and its child order is what the indices in the checks
 * refer to.
 */
#include "web/snapshot.h"

#include <gtest/gtest.h>

#include "platform/scene/layout_builder.h"
#include "support/test_context.h"
#include "web/wire_format.h"

namespace {

using namespace platform::ui;
using nlohmann::json;

// Below the root, Home is child 0; within it Title is 0, Grid is 1 and Closed is 2. Inserting a
// node before one of these shifts the indices that the tests expect.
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
  // Dereferences the result without a check, so it relies on SetUp having built the panel.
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
  // The text is sent twice: as written, with its tags, and as "plain" with the tags removed.
  EXPECT_EQ(title["components"][0]["text"], "<color=#FF0000>Red</color> <b>bold</b>");
  EXPECT_EQ(title["components"][0]["plain"], "Red bold");
  const json& grid = home["children"][1];
  EXPECT_EQ(grid["components"][0]["layout"], "grid");
  EXPECT_EQ(grid["components"][0]["columns"], 4);
  // The suffix counts same-named siblings from zero, so Cell#1 is the second cell.
  EXPECT_EQ(grid["children"][1]["path"], "UIRoot/Home/Grid/Cell#1");
  EXPECT_TRUE(grid["children"][1]["interactable"]);
  // A button's label is a text node of its own below the button.
  EXPECT_EQ(grid["children"][1]["children"][0]["components"][0]["plain"], "b");
}

TEST_F(SnapshotTest, InactiveNodesAreStubs) {
  json closed = web::FullSnapshot(scene())["root"]["children"][0]["children"][2];
  EXPECT_EQ(closed["name"], "Closed");
  EXPECT_FALSE(closed["active"]);
  EXPECT_FALSE(closed.contains("children"));
  // Searches the whole output, so the closed panel's text may not turn up anywhere in it, not just
  // under that node.
  EXPECT_EQ(web::FullSnapshot(scene()).dump().find("secret"), std::string::npos);

  // The flag asks for inactive nodes in full as well. Their contents then appear but are still
  // marked as not interactable.
  json all = web::FullSnapshot(scene(), {true})["root"]["children"][0]["children"][2];
  EXPECT_EQ(all["children"][0]["components"][0]["plain"], "secret");
  EXPECT_FALSE(all["children"][0]["interactable"]);
}

// The cell itself stays active; it is the parent's state that makes it unusable, so the check has
// to look up the tree.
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
  // Reads as Home, Grid, the second cell and its text node, starting below the root.
  EXPECT_EQ(patches[0].at, (std::vector<int>{0, 1, 1, 0}));
  json node = web::NodeJson(*patches[0].node);
  EXPECT_EQ(node["path"], "UIRoot/Home/Grid/Cell#1/Text");
  EXPECT_EQ(node["components"][0]["plain"], "c");
}

// Makes three edits that the page has no need to hear of, and expects an empty diff after all of
// them.
TEST_F(SnapshotTest, NothingChangedGivesNoPatch) {
  uint64_t since = scene().revision();
  scene()
      .Find("UIRoot/Home/Title")
      ->GetComponent<platform::Text>()
      ->SetText("<color=#FF0000>Red</color> <b>bold</b>");  // same text: no change
  scene().hidden().CreateChild("Pool");                     // outside the canvas
  // The closed panel is sent as a stub, so a change inside it alters nothing that the page was
  // given.
  scene().Find("UIRoot/Home/Closed/Inside")->GetComponent<platform::Text>()->SetText("x");
  EXPECT_TRUE(web::DiffSince(scene(), since).empty());
}

// Indices and path suffixes below a node depend on its list of children, so a changed list is sent
// as the whole parent.
TEST_F(SnapshotTest, AddingAChildReplacesTheParentWhole) {
  uint64_t since = scene().revision();
  platform::Node* grid = scene().Find("UIRoot/Home/Grid");
  grid->AddChild(grid->GetChild(0)->Clone());
  // Also changes a text below the same grid. The grid's patch already carries it, so no second
  // patch may appear.
  grid->GetChild(0)->GetChild(0)->GetComponent<platform::Text>()->SetText("changed");
  auto patches = web::DiffSince(scene(), since);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0].at, (std::vector<int>{0, 1}));
  json node = web::NodeJson(*patches[0].node);
  EXPECT_EQ(node["children"].size(), 3u);
  EXPECT_EQ(node["children"][2]["path"], "UIRoot/Home/Grid/Cell#2");
}

// The page has had just a stub of this panel, so showing it must send the children too, though
// they did not change themselves.
TEST_F(SnapshotTest, ShowingAClosedPanelSendsItsContents) {
  uint64_t since = scene().revision();
  scene().Find("UIRoot/Home/Closed")->SetActive(true);
  auto patches = web::DiffSince(scene(), since);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(web::NodeJson(*patches[0].node)["children"][0]["components"][0]["plain"], "secret");
}

TEST_F(SnapshotTest, ValuesOfEveryInteractiveKind) {
  // The checks below address these by position: toggle 0, slider 1, choice 2, input 3 and bar 4.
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

TEST_F(SnapshotTest, ChangesInDifferentBranchesGiveOnePatchEach) {
  uint64_t since = scene().revision();
  // The first of several equal names can be addressed as #0 or without a suffix.
  scene().Find("UIRoot/Home/Grid/Cell#0/Text")->GetComponent<platform::Text>()->SetText("x");
  scene().Find("UIRoot/Home/Title")->SetStyle("title big");
  auto patches = web::DiffSince(scene(), since);
  ASSERT_EQ(patches.size(), 2u);
  // Patches come in tree order, not in the order of the changes: the title was changed last but is
  // listed first.
  EXPECT_EQ(patches[0].at, (std::vector<int>{0, 0}));
  EXPECT_EQ(patches[1].at, (std::vector<int>{0, 1, 0, 0}));
  // A later diff starts where this one ended.
  since = scene().revision();
  EXPECT_TRUE(web::DiffSince(scene(), since).empty());
}

// --- the compact form of the event stream -------------------------------------------------------

TEST_F(SnapshotTest, WireFormLeavesOutWhatThePageCanDerive) {
  // The revision is passed in by the caller, so 42 comes back whatever the scene's own revision
  // is.
  json wire = json::parse(web::WireSnapshot(scene(), 42));
  EXPECT_EQ(wire["rev"], 42);
  // On a node "k" holds the children, while inside a component it names the kind, as the button's
  // "b" below shows.
  const json& home = wire["root"]["k"][0];
  EXPECT_EQ(home["n"], "Home");
  EXPECT_EQ(home["s"], "panel");
  EXPECT_FALSE(home.contains("a"));  // active is the default
  EXPECT_FALSE(home.contains("path"));
  // The title's text sits on the node itself.
  const json& title = home["k"][0];
  // A node whose sole component is a text has no component list; the text moves up to the node as
  // "t".
  EXPECT_FALSE(title.contains("c"));
  EXPECT_EQ(title["t"], "<color=#FF0000>Red</color> <b>bold</b>");
  EXPECT_FALSE(title.contains("tp"));  // the page strips the tags itself
  EXPECT_FALSE(title.contains("tc"));  // default colour, size and weight
  EXPECT_FALSE(title.contains("tz"));
  EXPECT_FALSE(title.contains("tb"));
  const json& cell = home["k"][1]["k"][1];
  EXPECT_EQ(cell["c"], (json{{{"k", "b"}}}));  // interactable follows from the button
  EXPECT_FALSE(cell.contains("i"));
  EXPECT_EQ(cell["k"][0]["t"], "b");
  EXPECT_FALSE(cell["k"][0].contains("tp"));  // plain "b" is the text itself
  // Comparing the whole object also makes sure that no other layout field is written when it has
  // its default value.
  EXPECT_EQ(home["k"][1]["c"][0], (json{{"k", "l"}, {"l", "grid"}, {"cl", 4}}));
  // An inactive node is a stub and gives nothing of its contents away.
  EXPECT_EQ(home["k"][2], (json{{"n", "Closed"}, {"s", "panel"}, {"a", 0}}));
  EXPECT_EQ(web::WireSnapshot(scene(), 1).find("secret"), std::string::npos);
}

TEST_F(SnapshotTest, WireFormCarriesWhatDiffersFromTheDefaults) {
  BuildUnder(Home(), Column("Form", {
                                        ToggleBox("Lock", "lock", true),
                                        SliderBar("Hours", 1, 12, true),
                                        Choice("Lang", {"English", "中文"}),
                                        Input("Code", "gift code", 12),
                                        Bar("Wear"),
                                    }));
  platform::Node* form = scene().Find("UIRoot/Home/Form");
  // A position is left out by default, so it is moved here to make "p" appear.
  form->SetLocalPosition({3, -4.5f});
  form->GetChild(4)->GetComponent<platform::ProgressBar>()->SetValue(0.3f);
  // Added to the toggle after its own children, which is why the check below takes the last child.
  auto* label = form->GetChild(0)->CreateChild("Note")->AddComponent<platform::Text>();
  label->SetText("hi");
  label->SetColor(platform::Color{1, 0, 0, 1});
  label->SetBold(true);
  form->GetChild(1)->GetComponent<platform::Slider>()->SetInteractable(false);
  // AppendWireNode adds to the string it is given, so it has to start empty for the result to
  // parse on its own.
  std::string text;
  web::AppendWireNode(*form, text);
  json wire = json::parse(text);
  EXPECT_EQ(wire["p"], (json{3, -4.5}));
  EXPECT_EQ(wire["k"][0]["c"][0]["on"], 1);
  const json& slider = wire["k"][1]["c"][0];
  EXPECT_EQ(slider["hi"], 12);
  EXPECT_EQ(slider["w"], 1);
  // Being interactable is the default, so it is the switched-off state that is written, as "o"
  // with 0.
  EXPECT_EQ(slider["o"], 0);
  EXPECT_EQ(wire["k"][2]["c"][0]["op"][1], "中文");
  EXPECT_EQ(wire["k"][3]["c"][0]["ph"], "gift code");
  EXPECT_EQ(wire["k"][3]["c"][0]["l"], 12);
  // 0.3f widened to double is about 0.300000012. The value must be written with the shortest
  // digits that identify the float, or this comparison with 0.3 fails.
  EXPECT_EQ(wire["k"][4]["c"][0]["v"], 0.3);  // the float's own shortest form
  const json& note = wire["k"][0]["k"].back();
  EXPECT_EQ(note["tc"], "#FF0000FF");
  EXPECT_EQ(note["tb"], 1);
}

// "from" repeats the revision that the diff starts at and "rev" the one it leads to, both as the
// caller passed them. The patched node uses the same short keys as the wire snapshot.
TEST_F(SnapshotTest, WireDiffAddressesPatchesByIndex) {
  uint64_t since = scene().revision();
  scene().Find("UIRoot/Home/Grid/Cell#1/Text")->GetComponent<platform::Text>()->SetText("c");
  json diff = json::parse(web::WireDiff(web::DiffSince(scene(), since), since, 99));
  EXPECT_EQ(diff["from"], since);
  EXPECT_EQ(diff["rev"], 99);
  ASSERT_EQ(diff["patches"].size(), 1u);
  EXPECT_EQ(diff["patches"][0]["at"], (json{0, 1, 1, 0}));
  EXPECT_EQ(diff["patches"][0]["node"]["t"], "c");
}

TEST(WireFormat, StringsAreEscapedAndBrokenUtf8Replaced) {
  struct Case {
    std::string in;
    std::string want;  // the string the page reads back
  };
  // The length 5 keeps the zero byte in the middle, where a plain literal would end the string.
  // Broken UTF-8 gives one U+FFFD per byte: the two bytes of a cut character become two, and the
  // three of an encoded surrogate become three.
  const Case cases[] = {
      {"plain", "plain"},
      {"quote \" back \\ nl \n tab \t", "quote \" back \\ nl \n tab \t"},
      {std::string("nul\0x", 5), std::string("nul\0x", 5)},
      {"中文 ñ 😀", "中文 ñ 😀"},
      {"cut \xE4\xB8", "cut \uFFFD\uFFFD"},
      {"lone \x80 byte", "lone \uFFFD byte"},
      {"overlong \xC0\xAF", "overlong \uFFFD\uFFFD"},
      {"surrogate \xED\xA0\x80", "surrogate \uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    std::string out;
    web::AppendJsonString(c.in, out);
    // The false turns exceptions off, so broken output gives a discarded value, and the failure
    // can print the text that did not parse.
    json parsed = json::parse(out, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << out;
    EXPECT_EQ(parsed.get<std::string>(), c.want) << out;
  }
}

}  // namespace
