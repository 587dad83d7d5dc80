#pragma once
// Designer-wired event lists: calls read from the scene file (target object, component type,
// method, optional argument), then listeners added at run time, invoked in that order.

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

struct Argument {
  std::variant<std::monostate, bool, int, float, std::string> value;
  bool Empty() const { return std::holds_alternative<std::monostate>(value); }
};

struct PersistentCall {
  Ref<GameObject> target;
  std::string component;
  std::string method;
  Argument argument;
};

// Runs each call on its target's component through the registry; calls whose target is gone
// are skipped.
void InvokePersistentCalls(const std::vector<PersistentCall>& calls);

template <class... Args>
class EventList {
 public:
  std::vector<PersistentCall> calls;

  Subscription AddListener(typename Event<Args...>::Callback listener) {
    return listeners_.Subscribe(std::move(listener));
  }
  void RemoveListener(Subscription id) { listeners_.Unsubscribe(id); }
  void RemoveAllListeners() { listeners_.Clear(); }

  void Invoke(Args... args) {
    InvokePersistentCalls(calls);
    listeners_.Invoke(args...);
  }

 private:
  Event<Args...> listeners_;
};

}  // namespace engine
