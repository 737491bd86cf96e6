#pragma once
// The bus event names the core publishes, as strings made once: the time step publishes
// several events per call and must not build a new string each time.
#include <string>

#include "app/event_manager.h"

namespace core::events {

inline const std::string& UpdateBag() {
  static const std::string name = GameEvents::kUpdateBag;
  return name;
}
inline const std::string& StateChange() {
  static const std::string name = GameEvents::kStateChange;
  return name;
}
inline const std::string& TimeChange() {
  static const std::string name = GameEvents::kTimeChange;
  return name;
}
inline const std::string& PlaceChange() {
  static const std::string name = GameEvents::kPlaceChange;
  return name;
}

}  // namespace core::events
