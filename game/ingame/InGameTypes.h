#pragma once
// Registers the in-game GUI's components for scene and prefab files.

namespace engine {
class Registry;
}

namespace Game {

void RegisterInGameTypes(engine::Registry& registry);

}  // namespace Game
