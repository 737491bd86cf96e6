/*
 * Drives a FrameLoop by hand, with Advance for a stretch of time and Tick for one frame. The
 * routines record into locals, which the tests compare after each step to see what ran and in
 * which order.
 */
#include "platform/frame_loop.h"

#include <gtest/gtest.h>

#include <thread>

using platform::FrameLoop;

TEST(FrameLoop, DelayedRoutinesRunInDueThenStartOrder) {
  FrameLoop loop;
  std::vector<int> order;
  loop.Schedule(0.3, [&] { order.push_back(3); });
  loop.Schedule(0.1, [&] { order.push_back(1); });
  loop.Schedule(0.1, [&] { order.push_back(2); });
  loop.Advance(0.2);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  loop.Advance(0.1);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(FrameLoop, RepeatingAndCancelByOwner) {
  FrameLoop loop;
  int ticks = 0;
  int owner = 0;
  // The owner's address is the key for cancelling. Runs fall at 0.5, 1.0, 1.5 and 2.0, so one
  // Advance gives four ticks.
  loop.ScheduleRepeating(
      0.5, [&] { ++ticks; }, &owner);
  loop.Advance(2.0);
  EXPECT_EQ(ticks, 4);
  loop.CancelOwner(&owner);
  loop.Advance(2.0);
  EXPECT_EQ(ticks, 4);
}

TEST(FrameLoop, RoutineCancellingALaterOneInTheSameFrame) {
  FrameLoop loop;
  bool ran = false;
  FrameLoop::TaskId later = 0;
  // Captured by reference, so the id assigned on the next line is the one cancelled during Tick.
  loop.Schedule(0.0, [&] { loop.Cancel(later); });
  later = loop.Schedule(0.0, [&] { ran = true; });
  loop.Tick();
  EXPECT_FALSE(ran);
}

TEST(FrameLoop, PostedWorkFromAnotherThreadRunsOnTick) {
  FrameLoop loop;
  int value = 0;
  std::thread t([&] { loop.Post([&] { value = 7; }); });
  // After the join the post is complete, so a value still 0 shows that Post only queues.
  t.join();
  EXPECT_EQ(value, 0);
  loop.Tick();
  EXPECT_EQ(value, 7);
}

TEST(FrameLoop, EndOfFrameRunsAfterTheFramesRoutines) {
  FrameLoop loop;
  std::vector<std::string> order;
  loop.EveryFrame([&](double) { order.push_back("frame"); });
  loop.EndOfFrame([&] { order.push_back("end"); });
  loop.Tick();
  EXPECT_EQ(order, (std::vector<std::string>{"frame", "end"}));
}
