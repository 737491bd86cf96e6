/*
 * Exercises the press widgets, the frame animation and the image shadow on nodes of the test
 * scene. Each widget is attached with AddTo, input is imitated by raising the events of the node's
 * Button, and time passes through the loop's Tick or Advance. Some effects show at once, such as a
 * flag set by a press, while others need the next frame, such as a hold event or a shadow
 * following its picture. The last test repeats this on a copied template, where the widgets must
 * work on the copy's own parts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/util.h"
#include "app/widgets/button_down.h"
#include "app/widgets/button_press.h"
#include "app/widgets/image_frame_animation.h"
#include "app/widgets/u_gui_image_shadow.h"
#include "support/test_context.h"

namespace {

using platform::Node;

class WidgetsTest : public ContextTest {
 protected:
  Node* MakeNode(const std::string& name) { return scene().uiRoot().CreateChild(name); }
  // What the front-end does: pointer events arrive between frames.
  static void PointerDown(Node* n) {
    // The lookup is not checked for null: the node must already have a Button, which attaching
    // either press widget provides.
    n->GetComponent<platform::Button>()->onPointerDown().Invoke();
  }
  static void PointerUp(Node* n) { n->GetComponent<platform::Button>()->onPointerUp().Invoke(); }
};

// --- ButtonPress ---

TEST_F(WidgetsTest, HoldingFor30FramesFiresTheHoldEvent30Times) {
  Node* node = MakeNode("Repeat");
  auto* press = ButtonPress::AddTo(*node);
  int downs = 0;
  int exits = 0;
  std::vector<bool> downInHoldFrames;
  press->OnDownEvent.AddListener([&] { ++downs; });
  // One entry per hold event, so the size counts the holds and the values tell in which of them
  // IsDown was set.
  press->m_voidEvent.AddListener([&] { downInHoldFrames.push_back(press->IsDown()); });
  press->m_ExitEvent.AddListener([&] { ++exits; });

  PointerDown(node);
  // The press came before the first Tick, so that frame already counts as held and 30 ticks give
  // 30 hold events.
  for (int frame = 0; frame < 30; ++frame) loop().Tick();
  // An assertion that ends the test, because the next line reads element 0.
  ASSERT_EQ(downInHoldFrames.size(), 30u);
  EXPECT_TRUE(downInHoldFrames[0]);  // IsDown only in the frame of the press
  for (size_t i = 1; i < downInHoldFrames.size(); ++i) EXPECT_FALSE(downInHoldFrames[i]) << i;
  EXPECT_TRUE(press->IsPress());
  EXPECT_EQ(downs, 1);

  PointerUp(node);
  loop().Advance(1.0);
  EXPECT_EQ(downInHoldFrames.size(), 30u);
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(press->IsPress());
}

TEST_F(WidgetsTest, InputPostedToTheLoopIsHeldFromThatFrame) {
  Node* node = MakeNode("Repeat");
  auto* press = ButtonPress::AddTo(*node);
  int holds = 0;
  press->m_voidEvent.AddListener([&] { ++holds; });
  // Posted work runs before the hold check of the same frame. The press therefore counts in its
  // own Tick, and the release below prevents a hold in its own.
  loop().Post([node] { PointerDown(node); });
  loop().Tick();
  EXPECT_EQ(holds, 1);
  loop().Post([node] { PointerUp(node); });
  loop().Tick();
  EXPECT_EQ(holds, 1);
}

TEST_F(WidgetsTest, AHeldButtonThatIsHiddenLetsGo) {
  Node* node = MakeNode("Repeat");
  auto* press = ButtonPress::AddTo(*node);
  int holds = 0;
  int exits = 0;
  press->m_voidEvent.AddListener([&] { ++holds; });
  press->m_ExitEvent.AddListener([&] { ++exits; });
  PointerDown(node);
  loop().Tick();
  // Hides an ancestor and not the button itself, so the widget has to respond to its effective
  // visibility. No pointer release arrives, yet the exit event fires once and the hold ends.
  scene().uiRoot().SetActive(false);
  loop().Advance(1.0);
  EXPECT_EQ(holds, 1);
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(press->IsPress());
}

TEST_F(WidgetsTest, DestroyingAHeldButtonStopsTheHold) {
  Node* node = MakeNode("Repeat");
  auto* press = ButtonPress::AddTo(*node);
  int holds = 0;
  press->m_voidEvent.AddListener([&] { ++holds; });
  PointerDown(node);
  // Destroyed before any frame has run, so not even the first hold may fire. The press pointer
  // must not be used after this line.
  node->Destroy();
  loop().Advance(1.0);
  EXPECT_EQ(holds, 0);
}

// --- ButtonDown ---

TEST_F(WidgetsTest, ButtonDownIsSetOnlyInTheFrameOfAPressAfterARelease) {
  Node* node = MakeNode("Down");
  auto* down = ButtonDown::AddTo(*node);
  int downs = 0;
  int ups = 0;
  down->onButtonDown.AddListener([&] { ++downs; });
  down->onButtonUp.AddListener([&] { ++ups; });

  PointerDown(node);
  EXPECT_TRUE(down->isButtonDown);
  EXPECT_FALSE(down->isButtonUp);
  // One frame clears the flag although the button is still held.
  loop().Tick();
  EXPECT_FALSE(down->isButtonDown);

  PointerDown(node);  // no release in between: the event fires, the flag does not come back
  EXPECT_FALSE(down->isButtonDown);
  EXPECT_EQ(downs, 2);

  // The release is what arms the flag again, so the press after it sets isButtonDown, unlike the
  // repeated press above.
  PointerUp(node);
  EXPECT_TRUE(down->isButtonUp);
  EXPECT_EQ(ups, 1);
  PointerDown(node);
  EXPECT_TRUE(down->isButtonDown);
}

// --- ImageFrameAnimation ---

TEST_F(WidgetsTest, FrameAnimationCyclesItsFramesAtItsRate) {
  Node* node = MakeNode("Fire");
  auto* anim = ImageFrameAnimation::AddTo(*node, {"f0", "f1", "f2"});
  // The test added no Image itself; AddTo supplied it.
  auto* picture = node->GetComponent<platform::Image>();
  ASSERT_NE(picture, nullptr);

  anim->Show();
  // Show puts up the first frame at once, so the list starts with f0 before any time passes.
  std::vector<std::string> shown{picture->sprite()};
  for (int i = 0; i < 4; ++i) {
    // Each step of the default rate moves on by one frame and wraps after the last: f1, f2, f0,
    // f1.
    loop().Advance(ImageFrameAnimation::kDefaultRate);
    shown.push_back(picture->sprite());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"f0", "f1", "f2", "f0", "f1"}));
}

TEST_F(WidgetsTest, HiddenFrameAnimationGoesOnFromTheNextFrame) {
  Node* node = MakeNode("Fire");
  auto* anim = ImageFrameAnimation::AddTo(*node, {"f0", "f1", "f2"});
  auto* picture = node->GetComponent<platform::Image>();
  anim->Show();
  loop().Advance(ImageFrameAnimation::kDefaultRate);  // f1
  // Hiding turns the node off and halts the cycle, so a whole second later the sprite is still f1.
  anim->Hide();
  EXPECT_FALSE(node->activeSelf());
  loop().Advance(1.0);
  EXPECT_EQ(picture->sprite(), "f1");

  // Each Show moves on one frame immediately: from f1 to f2 here, and to f0 on the repeated call.
  anim->Show();
  EXPECT_TRUE(node->activeSelf());
  EXPECT_EQ(picture->sprite(), "f2");
  anim->Show();  // showing again does not start a second animation
  EXPECT_EQ(picture->sprite(), "f0");
  // One step later the sprite is f1. Two animations running side by side would already have
  // reached f2.
  loop().Advance(ImageFrameAnimation::kDefaultRate);
  EXPECT_EQ(picture->sprite(), "f1");
}

TEST_F(WidgetsTest, FrameAnimationWithoutFramesShowsNothingAndSchedulesNothing) {
  Node* node = MakeNode("Empty");
  auto* anim = ImageFrameAnimation::AddTo(*node);
  // There is no frame to pick from an empty list, so Show must leave the animation not playing and
  // the sprite untouched.
  anim->Show();
  EXPECT_FALSE(anim->playing());
  loop().Advance(0.2);
  EXPECT_EQ(node->GetComponent<platform::Image>()->sprite(), "");
}

// --- UGuiImageShadow ---

TEST_F(WidgetsTest, ShadowSitsBehindAndFollowsThePicture) {
  Node* parent = MakeNode("Card");
  // A sibling ahead of the icon shows that the shadow goes to the very front of the child list,
  // index 0, and not merely to the place before its picture.
  parent->CreateChild("Title");
  Node* icon = parent->CreateChild("Icon");
  icon->AddComponent<platform::Image>()->SetSprite("apple");
  icon->SetLocalPosition({10, 20});
  auto* shadow = UGuiImageShadow::AddTo(*icon);

  Node* s = parent->Find("Icon_shadow");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(shadow->shadow(), s);
  EXPECT_EQ(s->GetSiblingIndex(), 0);
  auto* picture = s->GetComponent<platform::Image>();
  EXPECT_EQ(picture->sprite(), "apple");
  EXPECT_EQ(picture->color(), (platform::Color{0, 0, 0, 0.3f}));
  // The shadow sits 3 units off on both axes: 10, 20 becomes 13, 23.
  EXPECT_EQ(s->localPosition(), (platform::Vec2{13, 23}));

  icon->SetLocalPosition({0, 0});
  icon->SetLocalScale({2, 2});
  icon->SetActive(false);
  // Changes to the picture reach the shadow with the next frame, even though the picture is now
  // inactive. The offset is not scaled: at scale 2 it is still 3, 3.
  loop().Tick();
  EXPECT_EQ(s->localPosition(), (platform::Vec2{3, 3}));
  EXPECT_EQ(s->localScale(), (platform::Vec2{2, 2}));
  EXPECT_FALSE(s->activeSelf());
}

TEST_F(WidgetsTest, ShadowGoesWithItsPicture) {
  Node* parent = MakeNode("Card");
  Node* icon = parent->CreateChild("Icon");
  icon->AddComponent<platform::Image>();
  UGuiImageShadow::AddTo(*icon);
  ASSERT_NE(parent->Find("Icon_shadow"), nullptr);
  icon->Destroy();
  // The shadow is a sibling of the icon, not its child, so destroying the icon does not take it
  // along by itself; it is gone after this frame.
  loop().Tick();
  EXPECT_EQ(parent->Find("Icon_shadow"), nullptr);
  EXPECT_EQ(parent->childCount(), 0u);
}

TEST_F(WidgetsTest, DestroyingTheWholeBranchWithAShadowIsSafe) {
  Node* parent = MakeNode("Card");
  Node* icon = parent->CreateChild("Icon");
  icon->AddComponent<platform::Image>();
  UGuiImageShadow::AddTo(*icon);
  // Picture and shadow go down together here, so neither may reach for the other during the
  // teardown or in the frames after it.
  parent->Destroy();
  loop().Advance(0.2);
  EXPECT_EQ(scene().uiRoot().Find("Card"), nullptr);
}

// --- copies of templates ---

TEST_F(WidgetsTest, WidgetsOfACreatedItemWorkOnTheCopy) {
  Node* templ = scene().hidden().CreateChild("CellTemplate");
  ButtonPress::AddTo(*templ);
  Node* icon = templ->CreateChild("Icon");
  icon->AddComponent<platform::Image>();
  UGuiImageShadow::AddTo(*icon);
  Node* list = MakeNode("List");

  Node* copy = Util::CreateItem(templ, list);
  ASSERT_NE(copy, nullptr);
  auto* press = copy->GetComponent<ButtonPress>();
  ASSERT_NE(press, nullptr);
  int holds = 0;
  press->m_voidEvent.AddListener([&] { ++holds; });
  // Pressing the copy reaches the listener added to the copy's own widget, so the cloned
  // ButtonPress is connected to the cloned Button and not to the template's.
  PointerDown(copy);
  loop().Tick();
  EXPECT_EQ(holds, 1);
  // The copied shadow was taken over, not doubled.
  int shadows = 0;
  // Adds 1 for each direct child with the shadow's name. A copied widget that ignored the shadow
  // cloned with it would make another and give 2.
  for (auto& child : copy->children()) shadows += child->name() == "Icon_shadow";
  EXPECT_EQ(shadows, 1);
  // The widget must point at the shadow under the copy, not at the one still in the template.
  EXPECT_EQ(copy->Find("Icon")->GetComponent<UGuiImageShadow>()->shadow(),
            copy->Find("Icon_shadow"));
}

}  // namespace
