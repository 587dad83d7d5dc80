/*
 * Runs authored calls in list order, looking up component and method by name each time and
 * skipping a call whose target, component or method is not found.
 */
#include "engine/core/EventList.h"

#include "engine/core/Codec.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace engine {

void InvokePersistentCalls(const std::vector<PersistentCall>& calls) {
  // Leaves before Current(), which throws without an engine.
  if (calls.empty()) return;
  const Registry& registry = Engine::Current().registry();
  for (const PersistentCall& call : calls) {
    GameObject* go = call.target.Get();
    if (!go) continue;
    Component* c = detail::FindComponentByName(*go, call.component, registry);
    if (!c || !c->Type()) continue;
    if (const MethodInfo* m = c->Type()->FindMethod(call.method)) m->call(*c, call.argument);
  }
}

}  // namespace engine
