/*
 * Keeps the stack of live contexts behind one global pointer and controls the order in which a
 * context's objects die. Creating a context remembers the previous one and takes its place;
 * destroying the current one puts the previous one back.
 */
#include "platform/app_context.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>

namespace platform {
namespace {
AppContext* g_current = nullptr;
}

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : type.name();
  std::free(demangled);
  // Drop namespaces but keep template arguments readable: "Core::Pool<int>" -> "Pool<int>".
  auto angle = name.find('<');
  // Searching backwards from the bracket skips any scope inside the arguments: "a::Pool<b::C>"
  // gives "Pool<b::C>". Without a bracket, `angle` is npos and the whole name is searched.
  auto scope = name.rfind("::", angle);
  if (scope != std::string::npos) name = name.substr(scope + 2);
  return name;
}

void SingletonRegistry::Clear() {
  // Newest first: a manager made later may lean on one made earlier.
  while (!order_.empty()) {
    auto type = order_.back();
    order_.pop_back();
    auto it = entries_.find(type);
    // A type that was forgotten, or adopted twice, leaves a spare mark in order_.
    if (it == entries_.end()) continue;
    // The entry goes before the object dies, so a destructor that looks up its own type finds null
    // and may change the map freely.
    auto owned = std::move(it->second.owned);
    entries_.erase(it);
    owned.reset();
  }
  entries_.clear();
}

AppContext::AppContext(Options options)
    : previous_(g_current),
      loop_(std::make_unique<FrameLoop>(options.manualClock)),
      scene_(std::make_unique<Scene>()),
      random_(options.seeded ? std::make_unique<SeededRandom>(options.seed)
                             : std::make_unique<SeededRandom>()),
      clock_(std::make_unique<SystemClock>()),
      settings_(std::make_unique<MemorySettingsStore>()) {
  g_current = this;
}

AppContext::~AppContext() {
  // Runs while g_current still points here, so destructors of the single instances can still reach
  // this context and its services.
  singletons_.Clear();
  services_.clear();
  if (g_current == this) g_current = previous_;
}

AppContext& AppContext::Current() {
  assert(g_current && "no AppContext: create one before using the game");
  // Still stops the program in builds where NDEBUG removes the assert.
  if (!g_current) std::abort();
  return *g_current;
}

AppContext* AppContext::TryCurrent() {
  return g_current;
}

std::string AppContext::Config(const std::string& key, const std::string& def) const {
  auto it = config_.find(key);
  return it == config_.end() ? def : it->second;
}

}  // namespace platform
