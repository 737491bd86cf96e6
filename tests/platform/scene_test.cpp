/*
 * Checks the scene tree through small hand-made trees: nodes are created or built under a root,
 * changed, then read back by path, by revision or by a probe that reads texts and presses buttons.
 * Sibling order is the state most of the path and modal tests turn on, since it sets both the
 * index in a path and what counts as drawn above a modal node. The text and slider tests at the
 * middle need no scene.
 */
#include <gtest/gtest.h>

#include "platform/scene/layout_builder.h"
#include "support/test_context.h"
#include "support/ui_probe.h"

using namespace platform;

class SceneTest : public ContextTest {};

TEST_F(SceneTest, PathsNameSameNamedSiblingsByIndex) {
  Node* list = scene().uiRoot().CreateChild("Items");
  list->CreateChild("Cell");
  Node* second = list->CreateChild("Cell");
  list->CreateChild("Other");
  EXPECT_EQ(second->Path(), "UIRoot/Items/Cell#1");
  EXPECT_EQ(scene().Find("UIRoot/Items/Cell#1"), second);
  // "Other" is the third child but has no namesake, so its path carries no index.
  EXPECT_EQ(scene().Find("UIRoot/Items/Other")->Path(), "UIRoot/Items/Other");
  EXPECT_EQ(scene().Find("UIRoot/Items/Cell#5"), nullptr);
  // The index is worked out from the present order, so this move turns Cell#1 into Cell#0. A path
  // kept from before a reorder may name another node.
  second->SetAsFirstSibling();
  EXPECT_EQ(second->Path(), "UIRoot/Items/Cell#0");
  EXPECT_EQ(list->GetChild(0), second);
}

TEST_F(SceneTest, BuiltScreenCanBeFoundPressedAndRead) {
  int presses = 0;
  Node* panel = ui::BuildUnder(
      scene().uiRoot(),
      ui::Panel("UIBed", {ui::Label("Title", "<b>Bed</b>"), ui::Btn("SleepBtn", "Sleep")}));
  panel->Find("SleepBtn")->GetComponent<Button>()->onClick().AddListener([&] { ++presses; });
  EXPECT_EQ(probe::TextOf(scene().top(), "UIRoot/UIBed/Title"), "Bed");
  EXPECT_TRUE(probe::Press(scene().top(), "UIRoot/UIBed/SleepBtn"));
  EXPECT_EQ(presses, 1);
  // Only the panel is switched off; the button under it must refuse the press all the same,
  // without running its listener.
  panel->SetActive(false);
  EXPECT_FALSE(probe::Press(scene().top(), "UIRoot/UIBed/SleepBtn"));
  EXPECT_EQ(presses, 1);
}

TEST_F(SceneTest, SettersMarkDirtyOnlyOnChange) {
  Node* n = scene().uiRoot().CreateChild("Label");
  auto* text = n->AddComponent<Text>("a");
  // Read after the node and its component exist, so that creating them does not count as the
  // change under test.
  uint64_t before = scene().revision();
  text->SetText("a");
  EXPECT_EQ(scene().revision(), before);
  text->SetText("b");
  EXPECT_GT(scene().revision(), before);
  // The node is stamped with the scene's own counter, not a count of its own, so the two numbers
  // can be compared.
  EXPECT_EQ(n->revision(), scene().revision());
}

TEST_F(SceneTest, CloneCopiesTreeButNotListeners) {
  Node* tmpl = ui::BuildUnder(scene().hidden(), ui::Btn("Cell", "x"));
  int clicks = 0;
  tmpl->GetComponent<Button>()->onClick().AddListener([&] { ++clicks; });
  Node* copy = scene().uiRoot().AddChild(tmpl->Clone());
  EXPECT_EQ(probe::TextOf(*copy, "Text"), "x");
  // Pressed on the component itself, so a count of zero cannot come from a path that was not
  // found.
  copy->GetComponent<Button>()->Press();
  EXPECT_EQ(clicks, 0);
}

TEST_F(SceneTest, StructuralChangesWaitForTheWalkToEnd) {
  Node* a = scene().uiRoot().CreateChild("A");
  {
    // The guard lives until the inner brace closes. Until then lookups see the old tree, with A
    // still there and B not yet; both changes show once it is gone.
    Scene::WalkGuard walk(scene());
    a->Destroy();
    scene().uiRoot().CreateChild("B");
    EXPECT_NE(scene().Find("UIRoot/A"), nullptr);
    EXPECT_EQ(scene().Find("UIRoot/B"), nullptr);
  }
  EXPECT_EQ(scene().Find("UIRoot/A"), nullptr);
  EXPECT_NE(scene().Find("UIRoot/B"), nullptr);
}

TEST(RichText, PlainTextDropsOnlyKnownTags) {
  EXPECT_EQ(Text::StripTags("<color=#FF0000>hot</color> <size=20><b>x</b></size> a<b"),
            "hot x a<b");
  EXPECT_EQ(Text::StripTags("1 < 2 > 0"), "1 < 2 > 0");
  // The page works plain texts out with its own copy of this (stripTags in web/wire.js); the
  // browser walk of the stream checks it on the same cases.
  for (const auto& [rich, plain] : std::vector<std::pair<std::string, std::string>>{
           {"<color=#FF0000>Red</color> <b>bold</b>", "Red bold"},
           {"<size=40>big</size><i>it</i>", "bigit"},
           {"2 < 3 <b>x</b>", "2 < 3 x"},
           {"<u>under</u> <b >b</b>", "<u>under</u> <b >b"},
           {"</color=x>a<", "a<"},
           {"", ""}}) {
    // Tags are matched one by one, not in pairs: "<b >" stays because of its space, while the
    // "</b>" after it is dropped.
    EXPECT_EQ(Text::StripTags(rich), plain) << rich;
  }
}

TEST(Widgets, SliderClampsRoundsAndNotifiesOnChange) {
  Node n("S");
  auto* s = n.AddComponent<Slider>();
  s->SetWholeNumbers(true);
  s->SetRange(1, 10);
  std::vector<float> heard;
  // Added after the range is set, so a value moved by SetRange itself would not be recorded.
  s->onValueChanged().AddListener([&](float v) { heard.push_back(v); });
  // Rounding comes before the comparison: 4.6 becomes 5 and is heard, 5.4 becomes 5 again and is
  // silent, 99 is clamped to 10 and heard.
  s->SetValue(4.6f);
  s->SetValue(5.4f);  // still 5
  s->SetValue(99);
  EXPECT_EQ(heard, (std::vector<float>{5, 10}));
}

// --- modal panels ------------------------------------------------------------------------------

namespace {
// UIRoot: Home{Btn}, Sheet{Box{Btn}, Part{Btn}}, Above{Btn} — the case says which node is modal
// and which buttons a player can still press.
struct ModalCase {
  const char* name;
  const char* modal;  // "" for none
  // Compared as a vector, so the paths must stand in the order in which the test's loop visits
  // them.
  std::vector<std::string> pressable;
};

class ModalTable : public SceneTest, public ::testing::WithParamInterface<ModalCase> {};

TEST_P(ModalTable, OnlyTheModalNodeAndWhatIsDrawnAboveItTakeInput) {
  using namespace ui;
  BuildUnder(scene().uiRoot(), Panel("Home", {Btn("Btn")}));
  BuildUnder(scene().uiRoot(),
             Panel("Sheet", {Group("Box", {Btn("Btn")}), Group("Part", {Btn("Btn")})}));
  BuildUnder(scene().uiRoot(), Panel("Above", {Btn("Btn")}));
  const ModalCase& c = GetParam();
  if (*c.modal) scene().Find(std::string("UIRoot/") + c.modal)->SetModal(true);
  std::vector<std::string> pressable;
  for (const char* path : {"Home/Btn", "Sheet/Box/Btn", "Sheet/Part/Btn", "Above/Btn"}) {
    Node* n = scene().uiRoot().Find(path);
    // A null result means that nothing blocks the node.
    if (!scene().BlockingModal(*n)) pressable.push_back(path);
  }
  EXPECT_EQ(pressable, c.pressable);
}

// Order decides inside a panel too: with Box modal, the later Part stays pressable, but with Part
// modal, the earlier Box is blocked. The case names become test names, so each must be unique.
INSTANTIATE_TEST_SUITE_P(
    Scene, ModalTable,
    ::testing::Values(
        ModalCase{"None", "", {"Home/Btn", "Sheet/Box/Btn", "Sheet/Part/Btn", "Above/Btn"}},
        ModalCase{"TopLayer", "Above", {"Above/Btn"}},
        ModalCase{"MiddleLayer", "Sheet", {"Sheet/Box/Btn", "Sheet/Part/Btn", "Above/Btn"}},
        ModalCase{"InnerPart", "Sheet/Box", {"Sheet/Box/Btn", "Sheet/Part/Btn", "Above/Btn"}},
        ModalCase{"LaterPartWins", "Sheet/Part", {"Sheet/Part/Btn", "Above/Btn"}}),
    [](const auto& info) { return std::string(info.param.name); });
}  // namespace

TEST_F(SceneTest, AHiddenModalBlocksNothingAndTheTopmostOneWins) {
  using namespace ui;
  Node* home = BuildUnder(scene().uiRoot(), Panel("Home", {Btn("Btn")}));
  Node* box = BuildUnder(scene().uiRoot(), Panel("Box", {Btn("Btn")}).Modal());
  Node* over = BuildUnder(scene().uiRoot(), Panel("Over", {Btn("Btn")}).Modal());
  EXPECT_EQ(scene().TopModal(), over);
  // Being modal does not help box here, as a later modal node covers it.
  EXPECT_EQ(scene().BlockingModal(*box->Find("Btn")), over);
  EXPECT_EQ(scene().BlockingModal(*home->Find("Btn")), over);
  over->SetActive(false);
  EXPECT_EQ(scene().TopModal(), box);
  EXPECT_EQ(scene().BlockingModal(*box->Find("Btn")), nullptr);
  // Brought to the top, the home screen is drawn over the box and takes input again.
  home->SetAsLastSibling();
  EXPECT_EQ(scene().BlockingModal(*home->Find("Btn")), nullptr);
  EXPECT_TRUE(probe::Press(scene().top(), "UIRoot/Home/Btn"));
  // A clone keeps the property.
  EXPECT_TRUE(box->Clone()->modal());
}
