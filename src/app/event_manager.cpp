#include "app/event_manager.h"

namespace BrelkEvent {

void EventManager::Register(const std::string& name, EventHandler handler) {
  m_dicHandlerDic[name].push_back(std::move(handler));
}

void EventManager::UnRegister(const std::string& name, const EventHandler& handler) {
  auto it = m_dicHandlerDic.find(name);
  if (it == m_dicHandlerDic.end()) return;
  auto& list = it->second;
  for (auto h = list.begin(); h != list.end(); ++h) {
    if (h->SameAs(handler)) {
      list.erase(h);
      return;
    }
  }
}

void EventManager::PushEvent(const std::string& name, const void* sender,
                             std::vector<std::any> args) {
  auto it = m_dicHandlerDic.find(name);
  if (it == m_dicHandlerDic.end() || it->second.empty()) return;
  Event e{name, sender, MEventArgs{std::move(args)}};
  // A copy: handlers may register or unregister while we dispatch.
  std::vector<EventHandler> subscribers = it->second;
  for (auto& handler : subscribers) handler(sender, e);
}

size_t EventManager::SubscriberCount(const std::string& name) const {
  auto it = m_dicHandlerDic.find(name);
  return it == m_dicHandlerDic.end() ? 0 : it->second.size();
}

}  // namespace BrelkEvent
