/*
 * Runs tweens and the actions built on them against the test context's loop, and checks positions,
 * scales, colours and end counts after known stretches of time. A test usually puts a node under
 * the UI root, starts something on it, calls Advance with seconds and then reads the node or a
 * counter. Leaf actions drive a tween on a node, while serial and parallel lists play child
 * actions and hear of their ends through the children's finish callbacks. Where real timing would
 * get in the way, hand-ended children take the place of tweens, and their calls land in one log
 * whose order the tests compare.
 */
#include "app/tween/tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tween/act_parallel.h"
#include "app/tween/act_serial.h"
#include "app/tween/ease.h"
#include "app/tween/ui_act_color.h"
#include "app/tween/ui_act_position.h"
#include "app/tween/ui_act_scale.h"
#include "support/test_context.h"

namespace {

using platform::Node;
using platform::Vec2;
using tween::EaseType;

// An action that ends when the test says so; it writes what happens to it into a shared log.
class ManualAct : public Act {
 public:
  // The log is borrowed, so it must outlive the action; the fixture's log_ does, because the
  // actions are locals of the test body.
  ManualAct(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  // Finish is not overridden and so writes nothing: after A ends and B starts, the log reads "play
  // A", "play B".
  void Play() override {
    Act::Play();
    log_->push_back("play " + name_);
  }
  // Logged even if the action was never played, which lets a test see that a Stop reached a child
  // still waiting for its delay.
  void Stop() override {
    Act::Stop();
    log_->push_back("stop " + name_);
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

class TweenTest : public ContextTest {
 protected:
  Node* MakeNode(const std::string& name = "Box") { return scene().uiRoot().CreateChild(name); }
  // Shared ownership lets a test keep its handle and finish or inspect the child after a list has
  // dropped it.
  std::shared_ptr<ManualAct> Manual(const std::string& name) {
    return std::make_shared<ManualAct>(name, &log_);
  }
  // One log for every ManualAct of a test, so it shows the order between actions too. The
  // framework builds a new fixture per test, so it starts empty.
  std::vector<std::string> log_;
};

// --- easing ---

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  // The curves are listed by hand, so a new one is not covered until it is added here.
  for (EaseType e : {EaseType::Linear, EaseType::InQuad, EaseType::OutQuad, EaseType::InOutQuad,
                     EaseType::InCubic, EaseType::OutCubic, EaseType::InOutCubic, EaseType::InBack,
                     EaseType::OutBack, EaseType::InOutBack}) {
    EXPECT_FLOAT_EQ(tween::Ease(e, 0.0f), 0.0f) << tween::EaseName(e);
    // The end value gets 1e-5 of room for rounding in the curve's arithmetic.
    EXPECT_NEAR(tween::Ease(e, 1.0f), 1.0f, 1e-5) << tween::EaseName(e);
  }
}

TEST(Ease, BackCurvesOvershootOnTheirSide) {
  EXPECT_FLOAT_EQ(tween::Ease(EaseType::Linear, 0.25f), 0.25f);
  EXPECT_LT(tween::Ease(EaseType::InBack, 0.2f), 0.0f);   // pulls back first
  EXPECT_GT(tween::Ease(EaseType::OutBack, 0.8f), 1.0f);  // overshoots, then settles
  // Progress past 1 is held at 1, so a late frame cannot push a back curve beyond its end value.
  EXPECT_FLOAT_EQ(tween::Ease(EaseType::OutBack, 2.0f), tween::Ease(EaseType::OutBack, 1.0f));
}

// --- the tween kit ---

TEST_F(TweenTest, PositionTweenMovesEachFrameAndEndsOnce) {
  Node* box = MakeNode();
  auto t = tween::Tween::Position(box, {0, 0}, {100, 50}, 0.5f);
  int ends = 0;
  t->onFinished().AddListener([&] { ++ends; });
  t->PlayForward();
  EXPECT_EQ(box->localPosition(), (Vec2{0, 0}));

  // Half of the 0.5 s run, so a linear move from 0 to 100 stands at 50.
  loop().Advance(0.25);
  EXPECT_NEAR(box->localPosition().x, 50, 0.01);
  EXPECT_EQ(ends, 0);
  loop().Advance(0.25);
  // Compared exactly, unlike the midpoint: the last step has to land on the end value itself, not
  // on a sum of frame steps.
  EXPECT_EQ(box->localPosition(), (Vec2{100, 50}));
  EXPECT_EQ(ends, 1);
  // Two more run lengths pass, to catch a tween that reports its end again on later frames.
  loop().Advance(1.0);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(t->playing());
}

TEST_F(TweenTest, DisabledTweenHoldsItsPlaceAndGoesOnWhenEnabled) {
  Node* box = MakeNode();
  auto t = tween::Tween::Scale(box, 1, 3, 1.0f);
  t->PlayForward();
  loop().Advance(0.5);
  // The scale is 2 here, half-way from 1 to 3. The two disabled seconds must not count, which
  // leaves exactly 0.5 s to run after enabling.
  t->SetEnabled(false);
  loop().Advance(2.0);
  EXPECT_NEAR(box->localScale().x, 2, 0.01);
  EXPECT_FALSE(t->finished());
  t->SetEnabled(true);
  loop().Advance(0.5);
  EXPECT_TRUE(t->finished());
  EXPECT_EQ(box->localScale(), (Vec2{3, 3}));
}

// The same call serves both nodes: one carries an Image, the other a Text, and the tween has to
// find whichever is there.
TEST_F(TweenTest, ColourGoesToThePictureOrElseTheText) {
  Node* picture = MakeNode("Picture");
  picture->AddComponent<platform::Image>();
  Node* label = MakeNode("Label");
  label->AddComponent<platform::Text>("hi");
  platform::Color red{1, 0, 0, 1};
  auto a = tween::Tween::Color(picture, {1, 1, 1, 1}, red, 0.1f);
  auto b = tween::Tween::Color(label, {1, 1, 1, 1}, red, 0.1f);
  a->PlayForward();
  b->PlayForward();
  loop().Advance(0.1);
  EXPECT_EQ(picture->GetComponent<platform::Image>()->color(), red);
  EXPECT_EQ(label->GetComponent<platform::Text>()->color(), red);
}

TEST_F(TweenTest, LoopingTweensNeverEndAndPingPongComesBack) {
  Node* a = MakeNode("A");
  Node* b = MakeNode("B");
  auto loopT = tween::Tween::Position(a, {0, 0}, {10, 0}, 0.5f);
  loopT->SetLoopStyle(tween::LoopStyle::Loop);
  auto ping = tween::Tween::Position(b, {0, 0}, {10, 0}, 0.5f);
  ping->SetLoopStyle(tween::LoopStyle::PingPong);
  int ends = 0;
  loopT->onFinished().AddListener([&] { ++ends; });
  ping->onFinished().AddListener([&] { ++ends; });
  loopT->PlayForward();
  ping->PlayForward();

  loop().Advance(0.75);  // half-way into the second pass
  // At 0.75 s both are half-way through their second 0.5 s pass: one again from 0 towards 10, the
  // other from 10 back to 0. Both read 5, so this moment cannot tell the styles apart.
  EXPECT_NEAR(a->localPosition().x, 5, 0.01);
  EXPECT_NEAR(b->localPosition().x, 5, 0.01);
  // At 0.95 s the second pass is 90% done, which puts the looping node near 9 and the returning
  // one near 1.
  loop().Advance(0.2);
  EXPECT_GT(a->localPosition().x, 5);  // going out again
  EXPECT_LT(b->localPosition().x, 5);  // coming back
  loop().Advance(5.0);
  EXPECT_EQ(ends, 0);
}

// The tween outlives its node here, so it has to notice the loss before writing a position. It
// then counts as no longer playing, but its end event stays silent.
TEST_F(TweenTest, ATweenWhoseNodeIsDestroyedStopsWithoutEnding) {
  Node* box = MakeNode();
  auto t = tween::Tween::Position(box, {0, 0}, {10, 0}, 0.5f);
  int ends = 0;
  t->onFinished().AddListener([&] { ++ends; });
  t->PlayForward();
  loop().Advance(0.1);
  box->Destroy();
  loop().Advance(1.0);
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(t->playing());
}

TEST_F(TweenTest, FreeingATweenFromItsEndEventIsSafe) {
  Node* box = MakeNode();
  auto t = tween::Tween::Scale(box, 1, 2, 0.1f);
  // The listener drops the test's handle while the tween is still raising the event, so the tween
  // must not rely on its own members once the call returns.
  t->onFinished().AddListener([&] { t.reset(); });
  t->PlayForward();
  loop().Advance(0.2);
  EXPECT_EQ(t, nullptr);
}

// --- actions ---

TEST_F(TweenTest, BeginPlayWaitsForTheDelayAndStopCancelsIt) {
  auto a = Manual("A");
  a->SetDely(0.5f);
  a->BeginPlay();
  loop().Advance(0.4);
  EXPECT_TRUE(log_.empty());
  // Brings the total to the full 0.5 s, the moment the delayed Play is due.
  loop().Advance(0.1);
  EXPECT_EQ(log_, (std::vector<std::string>{"play A"}));

  auto b = Manual("B");
  b->SetDely(0.5f);
  b->BeginPlay();
  // B is stopped while its start is still pending, so the log gets "stop B" without a "play B"
  // before or after it.
  b->Stop();
  loop().Advance(1.0);
  EXPECT_EQ(log_, (std::vector<std::string>{"play A", "stop B"}));
}

TEST_F(TweenTest, FinishReportsOnceAndReleaseDropsCallbackAndDelay) {
  auto a = Manual("A");
  int calls = 0;
  Act* seen = nullptr;
  a->SetFinishCallBack([&](Act* act) {
    ++calls;
    seen = act;
  });
  a->Play();
  a->Finish();
  // A second Finish without a new Play in between is ignored, so the callback count stays at 1.
  a->Finish();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, a.get());

  // Gives the action a pending start on top of its callback, so that Release has both to clear.
  a->SetDely(2.0f);
  a->BeginPlay();
  a->Release();
  EXPECT_FALSE(a->HasFinishCallBack());
  EXPECT_FALSE(a->HasPendingStart());
  EXPECT_EQ(a->delayTime(), 0.0f);
  loop().Advance(3.0);
  EXPECT_EQ(log_, (std::vector<std::string>{"play A"}));  // the delayed start never came
}

TEST_F(TweenTest, SerialStartsEachChildAfterThePreviousEndedAndEndsOnceAfterTheLast) {
  auto a = Manual("A");
  auto b = Manual("B");
  auto c = Manual("C");
  auto list = std::make_shared<ActSerial>();
  list->AddChildAct(std::vector<ActPtr>{a, b, c});
  int ends = 0;
  list->SetFinishCallBack([&](Act*) {
    ++ends;
    log_.push_back("list end");
  });

  list->Play();
  EXPECT_EQ(log_, (std::vector<std::string>{"play A"}));
  // This early end must not use up B's real one: once B has been played, its next Finish counts
  // and moves the list on.
  b->Finish();  // not B's turn: ignored
  EXPECT_EQ(list->curIndex(), 0u);
  // The next child is played inside the Finish call of the one before it; no frame has to pass
  // between them.
  a->Finish();
  b->Finish();
  EXPECT_EQ(ends, 0);
  c->Finish();
  EXPECT_EQ(log_, (std::vector<std::string>{"play A", "play B", "play C", "list end"}));
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(list->IsPlaying());
}

// The move takes 0 to 0.5 s and the scale 0.5 to 1.0 s, so at 0.75 s the scale is half-way from 1
// to 2. The list ends at 1.0 s, the sum of both durations.
TEST_F(TweenTest, SerialOfTweensRunsThemBackToBack) {
  Node* box = MakeNode();
  auto moveOut = std::make_shared<UIActPosition>(box, Vec2{0, 0}, Vec2{100, 0}, 0.5f);
  auto grow = std::make_shared<UIActScale>(box, 1.0f, 2.0f, 0.5f);
  auto list = std::make_shared<ActSerial>();
  list->AddChildAct(std::vector<ActPtr>{moveOut, grow});
  int ends = 0;
  list->SetFinishCallBack([&](Act*) { ++ends; });
  list->Play();

  loop().Advance(0.5);
  EXPECT_EQ(box->localPosition(), (Vec2{100, 0}));
  EXPECT_EQ(box->localScale(), (Vec2{1, 1}));  // the scale starts only now
  loop().Advance(0.25);
  EXPECT_NEAR(box->localScale().x, 1.5, 0.01);
  EXPECT_EQ(ends, 0);
  loop().Advance(0.25);
  EXPECT_EQ(box->localScale(), (Vec2{2, 2}));
  EXPECT_EQ(ends, 1);
}

// With no child there is no finish callback to wait for, so Play itself has to report the end
// before it returns.
TEST_F(TweenTest, EmptySerialEndsAtOnce) {
  ActSerial list;
  int ends = 0;
  list.SetFinishCallBack([&](Act*) { ++ends; });
  list.Play();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(list.IsPlaying());
}

TEST_F(TweenTest, SerialStopStopsTheRestWithoutEnding) {
  auto a = Manual("A");
  auto b = Manual("B");
  ActSerial list;
  list.AddChildAct(std::vector<ActPtr>{a, b});
  int ends = 0;
  list.SetFinishCallBack([&](Act*) { ++ends; });
  list.Play();
  a->Finish();
  list.Stop();
  // A had already ended and gets no stop; B was running and does.
  EXPECT_EQ(log_, (std::vector<std::string>{"play A", "play B", "stop B"}));
  // Stopping moves the index to the number of children, past the last one, so no child is current
  // any more and B's late Finish below finds no turn to complete.
  EXPECT_EQ(list.curIndex(), 2u);
  EXPECT_FALSE(list.IsPlaying());
  b->Finish();  // a late end changes nothing
  EXPECT_EQ(ends, 0);
}

TEST_F(TweenTest, SerialCanStartAgainFromItsOwnEnd) {
  auto a = Manual("A");
  auto list = std::make_shared<ActSerial>();
  list->AddChildAct(a);
  int ends = 0;
  list->SetFinishCallBack([&](Act* self) {
    // Replays the list from inside its own end callback, so the list must have left its playing
    // state before it reports. Ends 1 and 2 start it again and the third does not, which gives
    // three "play A" entries.
    if (++ends < 3) self->Play();
  });
  list->Play();
  for (int i = 0; i < 3; ++i) a->Finish();
  EXPECT_EQ(ends, 3);
  EXPECT_EQ(log_.size(), 3u);
}

TEST_F(TweenTest, ChildrenCannotBeAddedOrRemovedWhileAListPlays) {
  auto a = Manual("A");
  auto b = Manual("B");
  ActSerial list;
  list.AddChildAct(a);
  list.AddChildAct(a);         // already there
  list.AddChildAct(ActPtr{});  // missing
  ASSERT_EQ(list.children().size(), 1u);

  list.Play();
  // Both add overloads and the removal are ignored while the list plays, so the children it is
  // stepping through stay fixed.
  list.AddChildAct(b);
  list.AddChildAct(std::vector<ActPtr>{b});
  list.RemoveChildAct(a);
  EXPECT_EQ(list.children(), (std::vector<ActPtr>{a}));

  list.Stop();
  // Once stopped, the list accepts the removal and also takes its callback off the child, which
  // could otherwise still call a list it has left.
  list.RemoveChildAct(a);
  EXPECT_TRUE(list.children().empty());
  EXPECT_FALSE(a->HasFinishCallBack());  // no longer reports to the list
}

TEST_F(TweenTest, ParallelStartsAllAndEndsWhenEveryChildEnded) {
  auto a = Manual("A");
  auto b = Manual("B");
  ActParallel list;
  list.AddChildAct(std::vector<ActPtr>{a, b});
  int ends = 0;
  list.SetFinishCallBack([&](Act*) { ++ends; });
  list.Play();
  EXPECT_EQ(log_, (std::vector<std::string>{"play A", "play B"}));

  // A reporting twice counts once.
  list.OnChildActFinishCallBack(a.get());
  list.OnChildActFinishCallBack(a.get());
  EXPECT_EQ(ends, 0);
  b->Finish();
  EXPECT_EQ(ends, 1);
}

TEST_F(TweenTest, StoppedParallelDoesNotEndAndAReplayRestartsEveryChild) {
  auto a = Manual("A");
  auto b = Manual("B");
  ActParallel list;
  list.AddChildAct(std::vector<ActPtr>{a, b});
  int ends = 0;
  list.SetFinishCallBack([&](Act*) { ++ends; });
  list.Play();
  a->Finish();
  // A has ended, so B alone is stopped; its late Finish must not complete the stopped run.
  list.Stop();
  EXPECT_EQ(log_, (std::vector<std::string>{"play A", "play B", "stop B"}));
  b->Finish();
  EXPECT_EQ(ends, 0);

  log_.clear();
  // A replay forgets the ends of the earlier run: A and B are both played again, and both have to
  // end before the list does.
  list.Play();
  EXPECT_EQ(log_, (std::vector<std::string>{"play A", "play B"}));
  a->Finish();
  b->Finish();
  EXPECT_EQ(ends, 1);
}

// A second Play on a running list is ignored, so its child is played once. A leaf action differs:
// it starts over.
TEST_F(TweenTest, ParallelPlayedTwiceKeepsTheFirstRun) {
  auto a = Manual("A");
  ActParallel list;
  list.AddChildAct(a);
  list.Play();
  list.Play();
  EXPECT_EQ(log_.size(), 1u);
}

// As with an empty serial list, the end is reported within Play.
TEST_F(TweenTest, EmptyParallelEndsAtOnce) {
  ActParallel list;
  int ends = 0;
  list.SetFinishCallBack([&](Act*) { ++ends; });
  list.Play();
  EXPECT_EQ(ends, 1);
}

TEST_F(TweenTest, ParallelOfTweensEndsWithTheLongest) {
  Node* box = MakeNode();
  box->AddComponent<platform::Image>();
  auto fade = std::make_shared<UIActColor>(box, platform::Color{1, 1, 1, 1},
                                           platform::Color{1, 1, 1, 0}, 0.2f);
  auto move = std::make_shared<UIActPosition>(box, Vec2{0, 0}, Vec2{0, 40}, 0.6f);
  auto list = std::make_shared<ActParallel>();
  list->AddChildAct(std::vector<ActPtr>{fade, move});
  int ends = 0;
  list->SetFinishCallBack([&](Act*) { ++ends; });
  list->Play();
  // The 0.2 s fade is complete and its alpha exactly 0, but the list stays open until the move
  // ends at 0.6 s.
  loop().Advance(0.3);
  EXPECT_EQ(box->GetComponent<platform::Image>()->color().a, 0.0f);
  EXPECT_EQ(ends, 0);
  loop().Advance(0.3);
  EXPECT_EQ(ends, 1);
}

TEST_F(TweenTest, LeafReplayedMidWayEndsOnceAtTheEndOfTheNewRun) {
  Node* box = MakeNode();
  UIActScale grow(box, 1.0f, 2.0f, 0.5f);
  int ends = 0;
  grow.SetFinishCallBack([&](Act*) { ++ends; });
  grow.Play();
  loop().Advance(0.3);
  // The first run would have ended at 0.5 s. Replaying at 0.3 s puts the scale back to 1 at once
  // and moves the end to 0.8 s, so at 0.6 s nothing may have been reported; a leftover first tween
  // would show up as an early end.
  grow.Play();
  EXPECT_EQ(box->localScale(), (Vec2{1, 1}));
  loop().Advance(0.3);
  EXPECT_EQ(ends, 0);
  loop().Advance(0.2);
  EXPECT_EQ(ends, 1);
}

TEST_F(TweenTest, StoppedLeafFreezesAndNeverEnds) {
  Node* box = MakeNode();
  UIActPosition move(box, {0, 0}, {10, 0}, 0.5f);
  int ends = 0;
  move.SetFinishCallBack([&](Act*) { ++ends; });
  move.Play();
  loop().Advance(0.25);
  move.Stop();
  float frozen = box->localPosition().x;
  loop().Advance(1.0);
  // An exact comparison is right here, because a stopped tween must not write the position at all.
  EXPECT_EQ(box->localPosition().x, frozen);
  EXPECT_EQ(ends, 0);
}

TEST_F(TweenTest, ReleasedLeafForgetsItsTargetUntilSetAnew) {
  Node* box = MakeNode();
  UIActPosition move(box, {0, 0}, {10, 0}, 0.5f);
  move.Play();
  move.Release();
  EXPECT_EQ(move.target(), nullptr);
  EXPECT_EQ(move.currentTween(), nullptr);
  loop().Advance(1.0);
  EXPECT_EQ(box->localPosition(), (Vec2{0, 0}));  // the tween went with the release

  // Init gives the released action a target and values again. The callback is set afterwards,
  // since Release drops callbacks as well.
  move.Init(box, {0, 0}, {0, 8}, 0.1f);
  int ends = 0;
  move.SetFinishCallBack([&](Act*) { ++ends; });
  move.Play();
  loop().Advance(0.1);
  EXPECT_EQ(box->localPosition(), (Vec2{0, 8}));
  EXPECT_EQ(ends, 1);
}

TEST_F(TweenTest, SerialReleaseReleasesEveryChild) {
  Node* box = MakeNode();
  auto move = std::make_shared<UIActPosition>(box, Vec2{0, 0}, Vec2{10, 0}, 0.5f);
  auto a = Manual("A");
  auto list = std::make_shared<ActSerial>();
  list->AddChildAct(std::vector<ActPtr>{move, a});
  list->Play();
  list->Release();
  EXPECT_TRUE(list->children().empty());
  EXPECT_TRUE(move->IsRelease());
  EXPECT_TRUE(a->IsRelease());
  EXPECT_FALSE(list->IsPlaying());
  loop().Advance(1.0);  // nothing runs any more
  // The log stays empty because the move came first and never ended, so A was still waiting for
  // its turn, and releasing A does not go through its logging Stop.
  EXPECT_EQ(log_, (std::vector<std::string>{}));
}

TEST_F(TweenTest, EaseTypeOfAUIActShapesItsTween) {
  Node* box = MakeNode();
  UIActScale pop(box, 0.0f, 1.0f, 0.5f);
  pop.SetEaseType(EaseType::OutBack);
  pop.Play();
  // 0.4 s of 0.5 s is progress 0.8, where this curve is above 1. The scale runs from 0 to 1, so it
  // equals the eased value.
  loop().Advance(0.4);
  EXPECT_GT(box->localScale().x, 1.0f);  // overshoot
  loop().Advance(0.1);
  EXPECT_EQ(box->localScale(), (Vec2{1, 1}));
}

TEST_F(TweenTest, ActionOnADestroyedElementNeitherCrashesNorEnds) {
  Node* box = MakeNode();
  auto move = std::make_shared<UIActPosition>(box, Vec2{0, 0}, Vec2{10, 0}, 0.5f);
  ActSerial list;
  list.AddChildAct(move);
  int ends = 0;
  list.SetFinishCallBack([&](Act*) { ++ends; });
  list.Play();
  loop().Advance(0.1);
  box->Destroy();
  loop().Advance(1.0);
  // Playing the action directly on the lost element must do nothing as well. The list's end count
  // stays 0: a vanished target is not a finished child.
  move->Play();
  loop().Advance(1.0);
  EXPECT_EQ(ends, 0);
}

TEST_F(TweenTest, ListFreedBeforeItsChildLeavesTheChildHarmless) {
  auto a = Manual("A");
  {
    // The list dies while A is still playing, so it has to take its callback off A when it is
    // destroyed.
    ActSerial list;
    list.AddChildAct(a);
    list.Play();
  }
  a->Finish();  // must not call into the freed list
  EXPECT_TRUE(a->IsFinish());
}

}  // namespace
