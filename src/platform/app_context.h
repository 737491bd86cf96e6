#pragma once
// Everything one run of the game owns: the scene, the frame loop, the platform services and the
// registry of single instances. Tests build a fresh context each, so nothing leaks between them.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/clock.h"
#include "platform/effects.h"
#include "platform/frame_loop.h"
#include "platform/random.h"
#include "platform/scene/scene.h"
#include "platform/settings_store.h"

namespace platform {

// Readable name of a type without namespaces: "GameManager" for ::GameManager.
std::string ShortTypeName(const std::type_info& type);

class SingletonRegistry {
 public:
  SingletonRegistry() = default;
  SingletonRegistry(const SingletonRegistry&) = delete;
  SingletonRegistry& operator=(const SingletonRegistry&) = delete;
  ~SingletonRegistry() { Clear(); }

  template <class T>
  T* Find() const {
    auto it = entries_.find(std::type_index(typeid(T)));
    return it == entries_.end() ? nullptr : static_cast<T*>(it->second.object);
  }
  // Records an object made elsewhere; the registry does not own it.
  template <class T>
  void Record(T* object) {
    auto& e = entries_[std::type_index(typeid(T))];
    e.object = object;
    e.owned.reset();
  }
  // Records an object and takes ownership; freed in reverse order of recording.
  template <class T>
  T* Adopt(std::unique_ptr<T> object) {
    T* raw = object.get();
    auto& e = entries_[std::type_index(typeid(T))];
    e.object = raw;
    e.owned = std::shared_ptr<void>(object.release(), [](void* p) { delete static_cast<T*>(p); });
    order_.push_back(std::type_index(typeid(T)));
    return raw;
  }
  void Forget(std::type_index type) { entries_.erase(type); }
  // Frees every owned instance, newest first.
  void Clear();

 private:
  struct Entry {
    void* object = nullptr;
    std::shared_ptr<void> owned;
  };
  std::unordered_map<std::type_index, Entry> entries_;
  std::vector<std::type_index> order_;
};

class AppContext {
 public:
  struct Options {
    bool manualClock = true;
    uint64_t seed = 1;
    bool seeded = true;
  };

  AppContext() : AppContext(Options{}) {}
  explicit AppContext(Options options);
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  // The context of the running game (the most recently created one still alive).
  static AppContext& Current();
  static AppContext* TryCurrent();

  Scene& scene() { return *scene_; }
  FrameLoop& loop() { return *loop_; }
  EffectQueue& effects() { return effects_; }
  SingletonRegistry& singletons() { return singletons_; }

  IRandom& random() { return *random_; }
  void SetRandom(std::unique_ptr<IRandom> r) { random_ = std::move(r); }
  IClock& clock() { return *clock_; }
  void SetClock(std::unique_ptr<IClock> c) { clock_ = std::move(c); }
  ISettingsStore& settings() { return *settings_; }
  void SetSettings(std::unique_ptr<ISettingsStore> s) { settings_ = std::move(s); }

  // Further platform services by interface type (save store, host bridge, audio, ...).
  template <class I>
  I* Service() const {
    auto it = services_.find(std::type_index(typeid(I)));
    return it == services_.end() ? nullptr : static_cast<I*>(it->second.get());
  }
  template <class I>
  I* SetService(std::unique_ptr<I> service) {
    I* raw = service.get();
    services_[std::type_index(typeid(I))] =
        std::shared_ptr<void>(service.release(), [](void* p) { delete static_cast<I*>(p); });
    return raw;
  }

  // Free-form start-up values (channel, data directory, flags from the command line).
  std::unordered_map<std::string, std::string>& config() { return config_; }
  std::string Config(const std::string& key, const std::string& def = "") const;

 private:
  AppContext* previous_ = nullptr;
  std::unique_ptr<FrameLoop> loop_;
  std::unique_ptr<Scene> scene_;
  EffectQueue effects_;
  std::unique_ptr<IRandom> random_;
  std::unique_ptr<IClock> clock_;
  std::unique_ptr<ISettingsStore> settings_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::unordered_map<std::string, std::string> config_;
  SingletonRegistry singletons_;  // last member: freed first, while the rest still exists
};

}  // namespace platform
