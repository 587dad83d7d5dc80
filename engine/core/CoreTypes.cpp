#include "engine/core/CoreTypes.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"

namespace engine {

void RegisterCoreTypes(Registry&) {
  // Transform is built into every object; the core has no other scene components.
}

void RegisterCoreLoaders(Resources& resources, Engine& engine) {
  resources.RegisterLoader<Prefab>({".prefab"}, [&engine](const std::filesystem::path& file, const std::string& path) {
    return std::make_shared<Prefab>(Prefab{path, engine.scenes().parseCache().Get(file, path)});
  });
}

}  // namespace engine
