#pragma once
// Registers the level elements (zones, pickups, the goal flag, crates, foliage, enemies,
// platforms, buttons, doors, teleporters and the gem's idle motion) and their authored fields for scene and prefab files.

namespace engine {
class Registry;
}

namespace Game {

void RegisterElementTypes(engine::Registry& registry);

}  // namespace Game
