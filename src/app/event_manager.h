#pragma once
// The event bus: game operations push a named event after they changed something; visible
// screens subscribe to the names they care about and unsubscribe when hidden.
#include <any>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/singleton.h"

namespace BrelkEvent {

struct MEventArgs {
  std::vector<std::any> args;
};

struct Event {
  std::string_view type;      // valid while the push runs
  const void* obj = nullptr;  // the sender, may be absent
  MEventArgs eventArgs;
};

// One subscription: a target object and an operation on it. Two handlers are equal when both the
// target and the operation are the same, so a fresh handler built from them removes an earlier
// subscription.
class EventHandler {
 public:
  using Fn = std::function<void(const void* sender, const Event& e)>;

  EventHandler(const void* target, std::string operation, Fn fn)
      : target_(target), operation_(std::move(operation)), fn_(std::move(fn)) {}

  // A handler calling a member function: EventHandler::Of(this, &UIBag::OnUpdateBag).
  template <class C>
  static EventHandler Of(C* target, void (C::*method)(const void*, const Event&)) {
    std::string key(sizeof(method), '\0');
    std::memcpy(key.data(), &method, sizeof(method));
    return EventHandler(
        target, key, [target, method](const void* s, const Event& e) { (target->*method)(s, e); });
  }
  // A handler calling an argument-less member function.
  template <class C>
  static EventHandler Of(C* target, void (C::*method)()) {
    std::string key(sizeof(method), '\1');
    std::memcpy(key.data(), &method, sizeof(method));
    return EventHandler(target, key,
                        [target, method](const void*, const Event&) { (target->*method)(); });
  }

  bool SameAs(const EventHandler& other) const {
    return target_ == other.target_ && operation_ == other.operation_;
  }
  void operator()(const void* sender, const Event& e) const { fn_(sender, e); }
  const void* target() const { return target_; }

 private:
  const void* target_;
  std::string operation_;
  Fn fn_;
};

class EventManager : public Singleton<EventManager> {
 public:
  void Register(const std::string& name, EventHandler handler);
  // Removes one subscription equal to `handler`; a name never registered is ignored.
  void UnRegister(const std::string& name, const EventHandler& handler);
  // Calls every subscriber of `name` now, in subscription order. The list is fixed when the push
  // starts: changes made by handlers count from the next push. A push allocates nothing (it
  // runs after every game hour): no copy of the name or of the subscriber list.
  void PushEvent(std::string_view name, const void* sender = nullptr,
                 std::vector<std::any> args = {});
  size_t SubscriberCount(std::string_view name) const;

 private:
  struct Subscription {
    EventHandler handler;
    // Unsubscribed during a push: pushes started up to this one still call it (their list was
    // fixed before), later ones do not; it is dropped when the pushes are over.
    uint64_t removedAfter = kNotRemoved;
    bool removed() const { return removedAfter != kNotRemoved; }
  };
  static constexpr uint64_t kNotRemoved = ~uint64_t{0};
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // A deque: subscriptions added during a push leave the ones being called where they are.
  using Subscriptions = std::deque<Subscription>;
  void DropRemoved();

  std::unordered_map<std::string, Subscriptions, NameHash, std::equal_to<>> m_dicHandlerDic;
  int pushing_ = 0;
  uint64_t pushes_ = 0;  // pushes started so far
  bool removedDuringPush_ = false;
};

}  // namespace BrelkEvent

// Event names used by the game.
namespace GameEvents {
inline constexpr const char* kUpdateBag = "Event_UpdateBag";
inline constexpr const char* kStateChange = "Event_StateChange";
inline constexpr const char* kTimeChange = "Event_TimeChange";
inline constexpr const char* kPlaceChange = "Event_PlaceChange";
inline constexpr const char* kShowDetial = "Event_ShowDetial";
inline constexpr const char* kBuildingAdd = "Event_BuildingAdd";
inline constexpr const char* kLanguageChange = "language_change";
}  // namespace GameEvents
