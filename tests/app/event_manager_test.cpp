/*
 * Exercises the event bus with listeners that count their calls, then the singleton base. Handlers
 * are registered under a name, a push runs those under that name, and the counts or the recorded
 * order show how duplicates, removal during a push, unknown names and nested pushes are treated.
 * The bus is one shared instance, reached again through Instance() in each bus test.
 */
#include "app/event_manager.h"

#include <gtest/gtest.h>

#include "support/test_context.h"

using BrelkEvent::Event;
using BrelkEvent::EventHandler;
using BrelkEvent::EventManager;

namespace {
struct Listener {
  int calls = 0;
  std::string name = "Event_UpdateBag";
  bool unregisterOnCall = false;
  void OnEvent(const void*, const Event&) {
    ++calls;
    // The handler is built anew here, so removal works by matching target and method; `name` must
    // equal the name used at registration.
    if (unregisterOnCall)
      EventManager::Instance().UnRegister(name, EventHandler::Of(this, &Listener::OnEvent));
  }
};
}  // namespace

class EventManagerTest : public ContextTest {};

TEST_F(EventManagerTest, SameTargetTwiceRunsTwiceAndOneUnregisterRemovesOne) {
  Listener l;
  auto& bus = EventManager::Instance();
  bus.Register("Event_UpdateBag", EventHandler::Of(&l, &Listener::OnEvent));
  bus.Register("Event_UpdateBag", EventHandler::Of(&l, &Listener::OnEvent));
  bus.PushEvent("Event_UpdateBag");
  EXPECT_EQ(l.calls, 2);
  bus.UnRegister("Event_UpdateBag", EventHandler::Of(&l, &Listener::OnEvent));
  bus.PushEvent("Event_UpdateBag");
  // One of the two equal entries is left, so the second push adds a single call: 2 + 1 = 3.
  EXPECT_EQ(l.calls, 3);
}

TEST_F(EventManagerTest, HandlerUnregisteringItselfFinishesThePush) {
  Listener first, second;
  first.unregisterOnCall = true;
  auto& bus = EventManager::Instance();
  bus.Register("Event_UpdateBag", EventHandler::Of(&first, &Listener::OnEvent));
  bus.Register("Event_UpdateBag", EventHandler::Of(&second, &Listener::OnEvent));
  bus.PushEvent("Event_UpdateBag");
  // The first listener left during the first push and stays at 1; the second hears both.
  bus.PushEvent("Event_UpdateBag");
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 2);
}

TEST_F(EventManagerTest, UnknownNamesAreIgnored) {
  Listener l;
  EventManager::Instance().UnRegister("never", EventHandler::Of(&l, &Listener::OnEvent));
  EventManager::Instance().PushEvent("never");
  EXPECT_EQ(l.calls, 0);
}

TEST_F(EventManagerTest, NestedPushIsDispatchedAtOnce) {
  std::vector<std::string> order;
  auto& bus = EventManager::Instance();
  int a = 0, b = 0;
  bus.Register("outer", EventHandler(&a, "outer", [&](const void*, const Event&) {
                 order.push_back("outer-start");
                 bus.PushEvent("inner");
                 order.push_back("outer-end");
               }));
  bus.Register("inner", EventHandler(&b, "inner",
                                     [&](const void*, const Event&) { order.push_back("inner"); }));
  bus.PushEvent("outer");
  // A bus that queued nested pushes would give outer-start, outer-end, inner instead.
  EXPECT_EQ(order, (std::vector<std::string>{"outer-start", "inner", "outer-end"}));
}

namespace {
struct Counted {
  static inline int made = 0;
  Counted() { ++made; }
};
struct CountedSingleton : Singleton<CountedSingleton> {
  CountedSingleton() { ++Counted::made; }
};
}  // namespace

TEST_F(EventManagerTest, SingletonIsMadeOnceWithItsHolderName) {
  // The counter is static and outlives a test, so it is reset before the first Instance().
  Counted::made = 0;
  auto& a = CountedSingleton::Instance();
  auto& b = CountedSingleton::Instance();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(Counted::made, 1);
  // Creating the singleton also leaves a holder node, named after its type, among the scene's
  // hidden nodes.
  EXPECT_NE(scene().hidden().Find("Singleton of CountedSingleton"), nullptr);
}
