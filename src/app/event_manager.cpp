/*
 * Delivers named events synchronously while letting the handlers subscribe, unsubscribe or push
 * again. A push that finds subscribers takes the next number, and a subscription removed meanwhile
 * is stamped with the latest number instead of being erased. Stamped entries go when the outermost
 * push ends.
 */
#include "app/event_manager.h"

#include <algorithm>

namespace BrelkEvent {

void EventManager::Register(const std::string& name, EventHandler handler) {
  m_dicHandlerDic[name].push_back(Subscription{std::move(handler)});
}

void EventManager::UnRegister(const std::string& name, const EventHandler& handler) {
  auto it = m_dicHandlerDic.find(std::string_view(name));
  if (it == m_dicHandlerDic.end()) return;
  auto& list = it->second;
  for (auto h = list.begin(); h != list.end(); ++h) {
    // Skipping stamped entries lets a second removal during the same push reach another equal
    // subscription.
    if (h->removed() || !h->handler.SameAs(handler)) continue;
    if (pushing_ > 0) {
      // A push may be walking this list: mark it, drop it when the pushes are over.
      h->removedAfter = pushes_;
      removedDuringPush_ = true;
    } else {
      list.erase(h);
    }
    return;
  }
}

void EventManager::PushEvent(std::string_view name, const void* sender,
                             std::vector<std::any> args) {
  auto it = m_dicHandlerDic.find(name);
  if (it == m_dicHandlerDic.end() || it->second.empty()) return;
  Event e{name, sender, MEventArgs{std::move(args)}};
  Subscriptions& list = it->second;
  // Only the subscriptions there when the push starts; the list itself is not copied.
  const size_t count = list.size();
  const uint64_t push = ++pushes_;
  ++pushing_;
  for (size_t i = 0; i < count; ++i) {
    // Unregistered while push 5 is the latest, a handler is still called by push 5 (5 <= 5) but
    // not by push 6.
    if (push <= list[i].removedAfter) list[i].handler(sender, e);
  }
  // After a nested push the count is still above zero, so nothing shifts under the outer loop's
  // index.
  if (--pushing_ == 0 && removedDuringPush_) DropRemoved();
}

void EventManager::DropRemoved() {
  removedDuringPush_ = false;
  for (auto& [name, list] : m_dicHandlerDic) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [](const Subscription& s) { return s.removed(); }),
        list.end());
  }
}

size_t EventManager::SubscriberCount(std::string_view name) const {
  auto it = m_dicHandlerDic.find(name);
  if (it == m_dicHandlerDic.end()) return 0;
  return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(),
                                           [](const Subscription& s) { return !s.removed(); }));
}

}  // namespace BrelkEvent
