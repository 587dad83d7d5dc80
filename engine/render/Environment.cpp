/*
 * Resolves the light, fog and sky values by scanning the world on each call; without an engine or
 * an enabled Environment, shared defaults are copied out.
 */
#include "engine/render/Environment.h"

#include "engine/core/Engine.h"

namespace engine {

EnvironmentSettings& RenderSettings::defaults() {
  static EnvironmentSettings settings;
  return settings;
}

EnvironmentSettings RenderSettings::Current() {
  const Environment* found = nullptr;
  if (Engine* e = Engine::TryCurrent())
    e->world().ForEachObjectOfType<Environment>([&found](Environment& env) {
      if (!found && env.enabled()) found = &env;
    });
  return found ? found->settings : defaults();
}

}  // namespace engine
