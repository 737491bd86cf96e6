// The time step runs after every action, and a long sleep runs it for every hour: once a game is
// going, passing time must not touch the heap. This binary counts every allocation made while a
// test asks it to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "app/event_manager.h"
#include "core/core_fixture.h"

namespace {
bool g_counting = false;
long g_allocations = 0;

void* Allocate(std::size_t n) {
  if (g_counting) ++g_allocations;
  void* p = std::malloc(n == 0 ? 1 : n);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t n) {
  return Allocate(n);
}
void* operator new[](std::size_t n) {
  return Allocate(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

class AllocationTest : public CoreTest {
 protected:
  // A busy game away from home: every place open, every facility that time drives built and
  // filled, offers open, worn equipment that warms, cools and restores.
  void SetUp() override {
    CoreTest::SetUp();
    auto& db = DBManager::Instance();
    for (const auto& place : db.GetPlaceDataArray()) game().AddNewPlace(place.id);
    for (const char* b : {"well", "trap", "farm", "alco", "toilet", "bigBox"}) {
      data().buildingUpdateDic[b] = 1;
    }
    data().trapDataList = {{"1", 2}, {"2", 2}, {"3", 2}};
    data().cropDataList = {{"1", 0}, {"2", 0}};
    data().alcoDataList = {{"1", 0}};
    data().marshGasTank.thingsList = {{"apple", 400}, {"meat", 400}};
    data().coolDownDic = {{"shit", 500.f}, {"shower", 500.f}};
    data().equipDic["body"] = {"coat", 1};
    data().equipDic["neck"] = {"ring", 1};
    data().equipDic["head"] = {"furHat", 1};
    data().bigBoxItemCountList = {{"apple", 40}, {"meat", 9}};
    game().InitDefaultTradeData();
    game().curPlaceId = "forest";
    // Two days of hourly steps: every container the step touches has reached its size.
    for (int i = 0; i < 48; ++i) game().AddTime(1);
    ASSERT_FALSE(game().IsDeath());
  }

  template <class Fn>
  long AllocationsOf(Fn&& fn) {
    g_allocations = 0;
    g_counting = true;
    fn();
    g_counting = false;
    return g_allocations;
  }
};

TEST_F(AllocationTest, TheCounterSeesAllocations) {
  EXPECT_GT(AllocationsOf([&] { game().AddEvent(std::string(40, 'x')); }), 0);
}

TEST_F(AllocationTest, AnHourPassesWithoutAllocating) {
  game().hour = 6;
  EXPECT_EQ(AllocationsOf([&] {
              for (int i = 0; i < 6; ++i) game().AddTime(1);
            }),
            0);
  game().hour = 23;  // a night hour away from home
  EXPECT_EQ(AllocationsOf([&] { game().AddTime(0.5f); }), 0);
}

TEST_F(AllocationTest, AQuietMidnightAllocatesNothing) {
  // An odd day draws no offers; a robber who just came cannot come again; no announcement.
  game().day = 7;
  game().hour = 23.5f;
  data().robberData.lastData = 7;
  EXPECT_EQ(AllocationsOf([&] { game().AddTime(1); }), 0);
  EXPECT_EQ(game().day, 8);
}

TEST_F(AllocationTest, APushToListeningScreensCopiesNothing) {
  // Screens subscribe to the state and time events; a push to them copies neither the name nor
  // the subscriber list.
  auto& bus = BrelkEvent::EventManager::Instance();
  int heard = 0;
  struct Listener {
    int* heard;
    void OnEvent() { ++*heard; }
  } a{&heard}, b{&heard};
  bus.Register(GameEvents::kStateChange, BrelkEvent::EventHandler::Of(&a, &Listener::OnEvent));
  bus.Register(GameEvents::kTimeChange, BrelkEvent::EventHandler::Of(&b, &Listener::OnEvent));
  game().hour = 6;
  EXPECT_EQ(AllocationsOf([&] { game().AddTime(1); }), 0);
  EXPECT_GE(heard, 2);  // both screens heard the step
  EXPECT_EQ(AllocationsOf([&] { bus.PushEvent(GameEvents::kStateChange); }), 0);
}

}  // namespace
