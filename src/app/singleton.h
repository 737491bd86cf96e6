#pragma once
// The single-instance accessor every manager and most screens are reached through.
//
//   class GameManager : public Singleton<GameManager> { ... };
//   GameManager::Instance().UseTime(...);
//
// The first `Instance()` of a type creates it (default constructor) together with a holder node
// named "Singleton of <Type>" under the scene's hidden branch; later calls return the same one.
// Instances live in the current AppContext, so every test starts from nothing.
#include <stdexcept>

#include "platform/app_context.h"

template <class T>
class Singleton {
 public:
  static T& Instance() {
    auto& context = platform::AppContext::Current();
    if (T* existing = context.singletons().Find<T>()) return *existing;
    if (creating())
      throw std::logic_error("Singleton of " + TypeName() +
                             " asked for itself while being created");
    creating() = true;
    std::unique_ptr<T> made;
    try {
      made = std::make_unique<T>();
    } catch (...) {
      creating() = false;
      throw;
    }
    creating() = false;
    // Another singleton made during construction may already have recorded us; keep that one.
    if (T* raced = context.singletons().Find<T>()) return *raced;
    context.scene().hidden().CreateChild(HolderName());
    return *context.singletons().Adopt<T>(std::move(made));
  }
  // Records an instance made elsewhere (not owned by the registry).
  static void SetInstance(T* instance) {
    platform::AppContext::Current().singletons().Record<T>(instance);
  }
  static bool HasInstance() {
    auto* context = platform::AppContext::TryCurrent();
    return context && context->singletons().Find<T>() != nullptr;
  }
  static std::string TypeName() { return platform::ShortTypeName(typeid(T)); }
  static std::string HolderName() { return "Singleton of " + TypeName(); }

 protected:
  Singleton() = default;
  ~Singleton() = default;

 private:
  static bool& creating() {
    static thread_local bool flag = false;
    return flag;
  }
};
