#include "engine/render/Environment.h"

#include "engine/core/Engine.h"

namespace engine {

EnvironmentSettings& RenderSettings::defaults() {
  static EnvironmentSettings settings;
  return settings;
}

EnvironmentSettings RenderSettings::Current() {
  if (Engine* e = Engine::TryCurrent())
    for (Environment* env : e->world().FindObjectsOfType<Environment>())
      if (env->enabled()) return env->settings;
  return defaults();
}

}  // namespace engine
