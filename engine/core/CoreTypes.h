#pragma once
// The core's registrations: its component types and asset loaders.

namespace engine {

class Engine;
class Registry;
class Resources;

void RegisterCoreTypes(Registry& registry);
// Prefabs (.prefab), read through the scene manager's parse cache.
void RegisterCoreLoaders(Resources& resources, Engine& engine);

}  // namespace engine
